// Writes the seeds of the BMP, PSD, PNG and TIFF fuzz targets: a few small files that reach each
// part of the readers (every depth and layout, the metadata they take, interlacing, directories).
#include "support/PictureFixture.h"

#include <cstdio>
#include <filesystem>
#include <string>

using namespace PictureFixture;

// Each group of seeds goes under its own fuzz_ folder of the given root; the exit code is 2 for
// wrong usage and 1 if any file failed to write.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_bmp_psd_png_tiff_seeds FOLDER\n");
        return 2;
    }
    const std::string root = argv[1];
    // Each write comes before && ok, so one failure does not skip the files after it.
    bool ok = true;
    // Creates the folder if needed and returns it with a trailing slash, ready for file names to
    // be appended.
    const auto folder = [&](const char* name) {
        std::filesystem::create_directories(root + "/" + name);
        return root + "/" + name + "/";
    };

    const std::string bmp = folder("fuzz_bmp");
    // The default BMP with a resolution added, then an 8-bit indexed bitmap, a 32-bit bitmap whose
    // negative height stores its rows top to bottom, and the core header form.
    TBmp colour;
    colour.PixelsPerMetreX = colour.PixelsPerMetreY = 3780;
    ok = WriteFile(bmp + "colour24.bmp", Bmp(colour)) && ok;
    TBmp indexed;
    indexed.BitCount = 8;
    indexed.ColoursUsed = 3;
    indexed.Table = {{0, 0, 255}, {0, 255, 0}, {255, 0, 0}};
    indexed.Pixel = [](int x, int, std::uint8_t* p) { *p = static_cast<std::uint8_t>(x % 4); };
    ok = WriteFile(bmp + "indexed8.bmp", Bmp(indexed)) && ok;
    TBmp topDown;
    topDown.BitCount = 32;
    topDown.Height = -3;
    ok = WriteFile(bmp + "topdown32.bmp", Bmp(topDown)) && ok;
    TBmp core;
    core.Core = true;
    ok = WriteFile(bmp + "core24.bmp", Bmp(core)) && ok;

    const std::string psd = folder("fuzz_psd");
    TBytes resolution(16, 0);
    resolution[1] = 96;
    resolution[9] = 96;
    TPsd rgb;
    // The resource numbers and bytes are written as given; the other PSDs vary the mode, channel
    // count, depth, compression and colour mode data.
    rgb.Resources = {{1005, resolution},
                     {1039, TBytes(9, 1)},
                     {1028, TBytes(4, 2)},
                     {1058, TBytes{'I', 'I', 42, 0}},
                     {1060, TBytes{'<', 'x', '/', '>'}}};
    ok = WriteFile(psd + "rgb.psd", Psd(rgb)) && ok;
    TPsd cmyk;
    cmyk.Mode = 4;
    cmyk.Channels = 5;
    cmyk.Depth = 16;
    cmyk.Compression = 1;
    ok = WriteFile(psd + "cmyk16.psd", Psd(cmyk)) && ok;
    TPsd palette;
    palette.Mode = 2;
    palette.Channels = 1;
    palette.ColourModeData = TBytes(12, 80);
    palette.Compression = 1;
    palette.Sample = [](int, int x, int) { return std::uint16_t(x); };
    ok = WriteFile(psd + "indexed.psd", Psd(palette)) && ok;
    TPsd grey;
    grey.Mode = 1;
    grey.Channels = 2;
    ok = WriteFile(psd + "grey.psd", Psd(grey)) && ok;

    const std::string png = folder("fuzz_png");
    TPng plain;
    // The first PNG carries a profile from IccProfile and entries in both Texts and EndTexts,
    // including raw-profile text. The others cover an interlaced 4-bit palette image with two
    // alpha entries, 2-bit grey, and compressed text in 16-bit RGBA.
    plain.Icc = IccProfile(200, false);
    plain.Texts = {{"Title", "Cards"},
                   {"Raw profile type exif", "\nexif\n 10\n457869660000\n49492a0008000000\n"}};
    plain.EndTexts = {{"Author", "X"}};
    ok = WritePng(png + "rgb.png", plain) && ok;
    TPng interlaced;
    interlaced.Width = 9;
    interlaced.Height = 9;
    interlaced.ColourType = 3;
    interlaced.BitDepth = 4;
    interlaced.Interlaced = true;
    for (int i = 0; i < 16; ++i)
        interlaced.Palette.push_back({static_cast<std::uint8_t>(i * 16), 1, 2});
    interlaced.PaletteAlpha = {0, 100};
    ok = WritePng(png + "palette-interlaced.png", interlaced) && ok;
    TPng greyPng;
    greyPng.ColourType = 0;
    greyPng.BitDepth = 2;
    ok = WritePng(png + "grey2.png", greyPng) && ok;
    TPng rgba;
    rgba.ColourType = 6;
    rgba.BitDepth = 16;
    rgba.CompressText = true;
    rgba.Texts = {{"Raw profile type iptc", "\niptc\n 4\n1c020000\n"}};
    ok = WritePng(png + "rgba16.png", rgba) && ok;

    const std::string tiff = folder("fuzz_tiff");
    // The TIFF seeds cover one-row strips with a resolution, tiled data with an extra sample and
    // compression, and a big-endian one-sample file carrying orientation, a profile, XMP and IPTC
    // bytes.
    TTiff strips;
    strips.RowsPerStrip = 1;
    strips.XResolution = strips.YResolution = 300;
    strips.ResolutionUnit = 2;
    ok = WriteTiff(tiff + "strips.tif", strips) && ok;
    TTiff tiles;
    tiles.Width = tiles.Height = 20;
    tiles.Tile = 16;
    tiles.Samples = 4;
    tiles.ExtraSample = 2;
    tiles.Compression = 8;
    ok = WriteTiff(tiff + "tiles-alpha.tif", tiles) && ok;
    TTiff meta;
    meta.BigEndian = true;
    meta.Samples = 1;
    meta.Photometric = 1;
    meta.Orientation = 4;
    meta.Icc = TBytes(20, 3);
    meta.Xmp = TBytes{'<', 'x', '/', '>'};
    meta.Iptc = TBytes{0x1C, 2, 0, 0};
    ok = WriteTiff(tiff + "grey-metadata.tif", meta) && ok;
    // exif.tif is built from raw directory entries; std::string("Make", 5) and std::string("R98",
    // 4) keep the terminating zero byte in the value.
    ok = WriteFile(tiff + "exif.tif",
                   TiffStructure(false, {{271, 2, {}, std::string("Make", 5)}, {274, 3, {1}}},
                                 {{33434, 5, {1, 60}}, {37510, 7, {}, "comment"}},
                                 {{1, 2, {}, std::string("R98", 4)}}))
        && ok;
    return ok ? 0 : 1;
}
