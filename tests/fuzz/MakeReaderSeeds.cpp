// Writes the seeds of the PNM, Sun raster, TGA, JPEG 2000 and video-frame fuzz targets, into
// FOLDER/fuzz_pnm, FOLDER/fuzz_sunraster, FOLDER/fuzz_tga, FOLDER/fuzz_jpeg2000 and
// FOLDER/fuzz_video: a few small files that reach each kind of picture each reader knows.
#include "support/Jpeg2000Fixture.h"
#include "support/SunRasterFixture.h"
#include "support/TgaFixture.h"
#include "support/VideoFixture.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Every write below ANDs its result into this flag, so one failed file makes the program exit with
// 1 while the remaining seeds are still written.
bool ok = true;

void Write(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    // When fopen fails, the short-circuit skips both fwrite and fclose and leaves the flag false.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ok = file && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && ok;
    // The close is checked as well, since buffered bytes may only fail to reach the disk when the
    // file is closed.
    ok = file && std::fclose(file) == 0 && ok;
}

// Sends the text's bytes to the byte writer unchanged, so binary PNM headers and samples can be
// built up in a std::string.
void Write(const std::string& path, const std::string& text)
{
    Write(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

// Gives a stepped ramp cut to 8 bits: for example, Ramp(16, 17) gives 0, 17, ..., 255, and
// Ramp(36, 7) ends at 245.
std::vector<std::uint8_t> Ramp(std::size_t count, int step)
{
    std::vector<std::uint8_t> bytes(count);
    for (std::size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<std::uint8_t>(i * static_cast<std::size_t>(step));
    return bytes;
}

void PnmSeeds(const std::string& folder)
{
    // Each of the six PNM kinds is written once: P1 with a comment line and both spaced and packed
    // bits, and P2 with its whole header on one line.
    Write(folder + "/p1.ppm", "P1\n# bits\n4 2\n1 0 1 0\n0101\n");
    Write(folder + "/p2.ppm", "P2 3 2 15\n0 5 15\n15 5 0\n");
    Write(folder + "/p3.ppm", "P3\n2 2\n255\n255 0 0 0 255 0\n0 0 255 9 9 9\n");
    const std::vector<std::uint8_t> bits = {0x80, 0x40, 0x00, 0xC0};
    // Ten pixels of one bit need two bytes per row, so two rows take the four bytes above.
    std::string p4 = "P4 10 2\n";
    p4.append(bits.begin(), bits.end());
    Write(folder + "/p4.ppm", p4);
    // A maximum of 65535 means two bytes per sample, so 4 x 2 grey samples take 16 bytes.
    std::string p5 = "P5 4 2 65535\n";
    for (const std::uint8_t b : Ramp(16, 17))
        p5 += static_cast<char>(b);
    Write(folder + "/p5.ppm", p5);
    // The picture has 4 x 3 pixels of three samples each, which makes 36 bytes.
    std::string p6 = "P6 4 3 255\n";
    for (const std::uint8_t b : Ramp(36, 7))
        p6 += static_cast<char>(b);
    Write(folder + "/p6.ppm", p6);
}

void SunRasterSeeds(const std::string& folder)
{
    // The same raster is reused: first three pixels of three bytes per row, then type 3 at depth
    // 32 with four bytes per pixel, so 12 bytes per row.
    SunRasterFixture::TRaster colour;
    colour.Width = 3;
    colour.Rows = {Ramp(9, 20), Ramp(9, 3)};
    Write(folder + "/bgr.ras", colour.Bytes());
    colour.Type = 3;
    colour.Depth = 32;
    colour.Rows = {Ramp(12, 20), Ramp(12, 3)};
    Write(folder + "/xrgb.ras", colour.Bytes());
    // An 8-bit raster whose pixels index a 12-byte colour map.
    SunRasterFixture::TRaster mapped;
    mapped.Width = 4;
    mapped.Depth = 8;
    mapped.MapType = 1;
    mapped.Map = Ramp(12, 21);
    mapped.Rows = {{0, 1, 2, 3}, {3, 2, 1, 9}};
    Write(folder + "/mapped.ras", mapped.Bytes());
    // A 12-pixel row of one bit fills 12 bits of the two bytes each row holds.
    SunRasterFixture::TRaster bits;
    bits.Width = 12;
    bits.Depth = 1;
    bits.Rows = {{0xA5, 0x50}, {0x0F, 0xF0}};
    Write(folder + "/bits.ras", bits.Bytes());
}

void TgaSeeds(const std::string& folder)
{
    // Written first with the default descriptor, then with descriptor 0x20 and a 4-byte ID field,
    // so both row orders and a skipped ID field are reached.
    TgaFixture::TTga colour;
    colour.Width = 3;
    colour.Pixels = Ramp(18, 13);
    Write(folder + "/bottom-up.tga", colour.Bytes());
    colour.Descriptor = 0x20;
    colour.IdLength = 4;
    Write(folder + "/top-down.tga", colour.Bytes());
    TgaFixture::TTga packets;
    // Image type 10 is run-length true colour at 32 bits per pixel, and type 9 below is run-length
    // colour-mapped, with three 24-bit map entries.
    packets.ImageType = 10;
    packets.Depth = 32;
    packets.Width = 4;
    packets.Pixels = {0x83, 1, 2, 3, 4, 0x01, 5, 6, 7, 8, 9, 10, 11, 12, 0x81, 0, 0, 0, 0};
    Write(folder + "/packets.tga", packets.Bytes());
    TgaFixture::TTga sixteen;
    sixteen.Depth = 16;
    sixteen.Pixels = {0xFF, 0x7F, 0x1F, 0x00, 0xE0, 0x03, 0x00, 0x7C};
    Write(folder + "/sixteen.tga", sixteen.Bytes());
    TgaFixture::TTga mapped;
    mapped.ImageType = 9;
    mapped.Depth = 8;
    mapped.MapType = 1;
    mapped.MapLength = 3;
    mapped.MapEntryBits = 24;
    mapped.Map = Ramp(9, 28);
    mapped.Pixels = {0x81, 2, 0x01, 0, 1};
    Write(folder + "/mapped.tga", mapped.Bytes());
}

void Jpeg2000Seeds(const std::string& folder)
{
    // The same picture is written as a lossless JP2 file and then as a lossy bare code stream,
    // keeping its size and samples.
    Jpeg2000Fixture::TPicture colour;
    colour.Width = 12;
    colour.Height = 8;
    colour.Sample = [](int c, int x, int y) { return (x * 20 + y * 9 + c * 50) & 255; };
    ok = Jpeg2000Fixture::Write(folder + "/colour.jp2", colour) && ok;
    colour.CodeStream = true;
    colour.Lossless = false;
    ok = Jpeg2000Fixture::Write(folder + "/lossy.j2k", colour) && ok;
    Jpeg2000Fixture::TPicture grey;
    grey.Width = grey.Height = 8;
    grey.Components = {{12, true}};
    grey.CodeStream = true;
    // Samples run from -630 to 700 over the 8 x 8 picture.
    grey.Sample = [](int, int x, int y) { return x * 100 - y * 90; };
    ok = Jpeg2000Fixture::Write(folder + "/grey12.j2k", grey) && ok;
    Jpeg2000Fixture::TPicture subsampled;
    subsampled.Width = subsampled.Height = 8;
    // Of four components, the second and third carry 2 and 2 in their last two fields.
    subsampled.Components = {{}, {8, false, 2, 2}, {8, false, 2, 2}, {}};
    subsampled.Sample = [](int c, int x, int y) { return (c * 60 + x * y) & 255; };
    ok = Jpeg2000Fixture::Write(folder + "/subsampled.jp2", subsampled) && ok;
    // Tiles of 32 at several resolutions, which the shrunk read decodes a level down.
    Jpeg2000Fixture::TPicture tiled;
    tiled.Width = 100;
    tiled.Height = 80;
    tiled.Tile = 32;
    tiled.Lossless = false;
    tiled.Sample = [](int c, int x, int y) { return (x * 3 + y * 5 + c * 70) & 255; };
    ok = Jpeg2000Fixture::Write(folder + "/tiled.jp2", tiled) && ok;
    // About a hundred bytes that cut a picture into thousands of tiles, with one tile-part, bare
    // and in a JP2 file; and a grid whose file holds a tile-part for every tile.
    Write(folder + "/tiles16384.jpc", Jpeg2000Fixture::TileGrid(128, 128, 1, 117));
    // The 76 x 57 grid is wrapped in a JP2 file given the same width and height.
    Write(folder + "/tiles4332.jp2", Jpeg2000Fixture::InJp2File(Jpeg2000Fixture::TileGrid(76, 57, 1, 102), 76, 57));
    Write(folder + "/grid.jpc", Jpeg2000Fixture::TileGrid(8, 8, 64));
}

// Short clips of tiny pictures that reach 1.5 s in the usual containers, with lossless, lossy and
// intra-only pictures, a sound stream before the pictures, and a clip that ends before 1.5 s.
void VideoSeeds(const std::string& folder)
{
    // Each clip starts as 16 frames of 16 x 8 pixels in the given container and codec, and
    // `adjust` changes it before it is written.
    const auto write = [&](const char* name, const std::string& container, const std::string& codec,
                           auto&& adjust) {
        VideoFixture::TClip clip;
        clip.Width = 16;
        clip.Height = 8;
        clip.Frames = 16;
        clip.Container = container;
        clip.Codec = codec;
        adjust(clip);
        ok = VideoFixture::Write(folder + "/" + name, clip) && ok;
    };
    // Leaves the clip as built.
    const auto asIs = [](VideoFixture::TClip&) {};
    write("lossless.mkv", "matroska", "ffv1", [](VideoFixture::TClip& c) { c.PixelFormat = "yuv420p"; });
    write("lossy.mp4", "mp4", "mpeg4", asIs);
    write("stream.ts", "mpegts", "mpeg2video", asIs);
    write("intra.mov", "mov", "mjpeg", [](VideoFixture::TClip& c) { c.PixelFormat = "yuvj420p"; });
    write("lossy.avi", "avi", "mpeg4", asIs);
    write("short-sound-first.mkv", "matroska", "mpeg4", [](VideoFixture::TClip& c) {
        c.SoundFirst = true;
        c.Frames = 4;
    });
}

}

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_reader_seeds FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    // Creates FOLDER/name, throwing if it cannot, and has the seed writer fill it.
    const auto make = [&](const char* name, void (*write)(const std::string&)) {
        const std::string target = folder + "/" + name;
        std::filesystem::create_directories(target);
        write(target);
    };
    make("fuzz_pnm", PnmSeeds);
    make("fuzz_sunraster", SunRasterSeeds);
    make("fuzz_tga", TgaSeeds);
    make("fuzz_jpeg2000", Jpeg2000Seeds);
    make("fuzz_video", VideoSeeds);
    return ok ? 0 : 1;
}
