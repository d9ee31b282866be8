// The TIFF and DNG reader, on files written with the library's own writer or byte by byte.
#include "ReaderTest.h"

#include "imgutil/formats/ByteOrder.h"

#include <QFile>

#include <zlib.h>

using GrlImgUt::Get16;
using GrlImgUt::Get32;
using PictureFixture::TBytes;
using PictureFixture::TTag;
using PictureFixture::TTiff;
using namespace PixelProbe;

namespace {

class Tiff : public ReaderTest {
protected:
    std::string Make(const TTiff& tiff, const std::string& name = "p.tif")
    {
        const std::string path = Folder + "/" + name;
        EXPECT_TRUE(PictureFixture::WriteTiff(path, tiff));
        return path;
    }
    std::string Exif() const { return Block(Image->Exif, Image->ExifSize); }
};

COLORREF CodedColour(int x, int y)
{
    return RGB(PictureFixture::CodedSample(x, y, 0), PictureFixture::CodedSample(x, y, 1),
               PictureFixture::CodedSample(x, y, 2));
}

// Make, Model, Orientation, XResolution and, through the Exif directory, its pointer.
std::vector<TTag> Ifd0()
{
    return {{271, 2, {}, std::string("Canon", 6)},
            {272, 2, {}, std::string("EOS", 4)},
            {274, 3, {6}},
            {282, 5, {72, 1}}};
}

}

TEST_F(Tiff, StripsTilesAndByteOrdersGiveTheSamePicture)
{
    struct Case {
        const char* What;
        int RowsPerStrip, Tile, Compression;
        bool BigEndian;
        int Width, Height;
    } cases[] = {
        {"one strip", 0, 0, 1, false, 5, 3},
        {"a strip per row, many bands", 1, 0, 1, false, 7, 150},
        {"strips of 48 rows", 48, 0, 8, true, 9, 130},
        {"tiles", 0, 16, 5, false, 40, 70},
        // Decoded a few megabytes at a time, so that a stop is seen soon.
        {"one strip taller than a band, read a row at a time", 1200, 0, 5, false, 1200, 1200},
        {"tile rows wider than a band, read a few tiles at a time", 0, 256, 8, false, 4300, 300},
    };
    for (const Case& c : cases) {
        TTiff tiff;
        tiff.Width = c.Width;
        tiff.Height = c.Height;
        tiff.RowsPerStrip = c.RowsPerStrip;
        tiff.Tile = c.Tile;
        tiff.Compression = c.Compression;
        tiff.BigEndian = c.BigEndian;
        tiff.Pixel = [](int x, int y, std::uint8_t* s) {
            s[0] = static_cast<std::uint8_t>(x);
            s[1] = static_cast<std::uint8_t>(y);
            s[2] = static_cast<std::uint8_t>(x + y);
        };
        ASSERT_TRUE(Load(Make(tiff))) << c.What;
        ASSERT_EQ(Image->Width, c.Width) << c.What;
        ASSERT_EQ(Image->Height, c.Height) << c.What;
        EXPECT_EQ(Image->Alpha, nullptr) << c.What;
        // Every pixel of the small pictures; every row, and columns that cross every tile, of the large.
        const int step = c.Width > 1000 ? 37 : 1;
        for (int y = 0; y < c.Height; ++y)
            for (int x = 0; x < c.Width; x += x + step < c.Width ? step : std::max(c.Width - 1 - x, 1))
                ASSERT_EQ(Get(*Image, x, y), RGB(x, y, (x + y) & 255)) << c.What << " at " << x << "," << y;
    }
}

TEST_F(Tiff, RowsStoredFromTheBottomAreTurnedUpright)
{
    TTiff tiff;
    tiff.Width = 6;
    tiff.Height = 150;
    tiff.RowsPerStrip = 10;
    tiff.Orientation = 4;   // the first row written is the bottom of the picture
    ASSERT_TRUE(Load(Make(tiff)));
    for (const int y : {0, 1, 63, 64, 65, 100, 149})
        EXPECT_EQ(Get(*Image, 2, 149 - y), CodedColour(2, y)) << y;
}

TEST_F(Tiff, StripsTooTallToBeTakenWholeAreRenderedRowByRowTurnedAsStored)
{
    // A strip of 4 MB and more of rendered pixels is decoded in bands, each once; stored from the
    // bottom right, the picture is turned upright and mirrored as a whole strip would be.
    for (const int orientation : {1, 3}) {
        TTiff tiff;
        tiff.Width = 1100;
        tiff.Height = 1100;
        tiff.Samples = 4;
        tiff.ExtraSample = 2;
        tiff.RowsPerStrip = 1100;
        tiff.Compression = 5;
        tiff.Orientation = orientation;
        tiff.Pixel = [](int x, int y, std::uint8_t* s) {
            s[0] = static_cast<std::uint8_t>(x);
            s[1] = static_cast<std::uint8_t>(y);
            s[2] = static_cast<std::uint8_t>(x ^ y);
            s[3] = static_cast<std::uint8_t>(x == 7 && y == 9 ? 0 : 255);
        };
        ASSERT_TRUE(Load(Make(tiff))) << orientation;
        ASSERT_NE(Image->Alpha, nullptr);
        const auto stored = [&](int x, int y) {
            return orientation == 1 ? std::pair{x, y} : std::pair{1099 - x, 1099 - y};
        };
        for (const auto& [x, y] : {std::pair{0, 0}, {7, 9}, {1099, 0}, {500, 700}, {1099, 1099}, {3, 1098}}) {
            const auto [sx, sy] = stored(x, y);
            const bool clear = sx == 7 && sy == 9;   // the library weighs colour by its alpha
            EXPECT_EQ(Get(*Image, x, y), clear ? RGB(0, 0, 0) : RGB(sx & 255, sy & 255, (sx ^ sy) & 255))
                << orientation << " " << x << "," << y;
            EXPECT_EQ(Image->Alpha[static_cast<std::size_t>(1099 - y) * 1100 + static_cast<std::size_t>(x)],
                      clear ? 0 : 255);
        }
    }
}

TEST_F(Tiff, PicturesUpToTheSharedPixelLimitAreRead)
{
    // 8200 x 8200 grey in one deflated strip: more than 67 megapixels, which the RGBA interface's
    // pixels for the whole picture would not fit in a reader's working memory.
    constexpr std::uint32_t Side = 8200;
    TBytes rows(std::size_t{Side} * Side);
    std::fill(rows.begin() + std::ptrdiff_t{Side} * 8100, rows.end(), 200);
    std::fill(rows.begin(), rows.begin() + std::ptrdiff_t{Side} * 8100, 90);
    uLongf size = compressBound(static_cast<uLong>(rows.size()));
    TBytes strip(size);
    ASSERT_EQ(compress2(strip.data(), &size, rows.data(), static_cast<uLong>(rows.size()), 9), Z_OK);
    strip.resize(size);
    TBytes file = PictureFixture::TiffStructure(
        false, {{256, 4, {Side}}, {257, 4, {Side}}, {258, 3, {8}}, {259, 3, {8}}, {262, 3, {1}}, {277, 3, {1}},
                {278, 4, {Side}}, {279, 4, {static_cast<std::uint32_t>(size)}}});
    file.resize(file.size() - 3);   // the structure's own pixel, where the strip goes
    file.insert(file.end(), strip.begin(), strip.end());
    ASSERT_TRUE(Load(Save("large.tif", file), 82, 82));
    EXPECT_EQ(Image->SourceWidth, 8200);
    ASSERT_EQ(Image->Width, 82);
    EXPECT_EQ(Get(*Image, 40, 40), RGB(90, 90, 90));
    EXPECT_EQ(Get(*Image, 40, 81), RGB(200, 200, 200));
    // The same header with a strip of a few bytes: the file cannot hold the picture it claims.
    file.resize(file.size() - strip.size() + 8);
    EXPECT_FALSE(Load(Save("claim.tif", file), 82, 82));
    EXPECT_TRUE(Untouched());
}

TEST_F(Tiff, GreyIsExpandedToThreeEqualBytes)
{
    TTiff tiff;
    tiff.Samples = 1;
    tiff.Photometric = 1;
    tiff.Pixel = [](int x, int, std::uint8_t* s) { s[0] = static_cast<std::uint8_t>(60 * x); };
    ASSERT_TRUE(Load(Make(tiff)));
    EXPECT_EQ(Get(*Image, 3, 1), RGB(180, 180, 180));
}

TEST_F(Tiff, AnAlphaPlaneIsKeptOnlyWhenSomePixelIsNotOpaque)
{
    TTiff tiff;
    tiff.Samples = 4;
    tiff.ExtraSample = 2;
    ASSERT_TRUE(Load(Make(tiff)));
    EXPECT_EQ(Image->Alpha, nullptr);
    EXPECT_EQ(Get(*Image, 1, 1), CodedColour(1, 1));

    tiff.Pixel = [](int x, int y, std::uint8_t* s) {
        s[0] = s[1] = s[2] = 255;
        s[3] = x == 3 && y == 0 ? 0 : 255;
    };
    ASSERT_TRUE(Load(Make(tiff)));
    ASSERT_NE(Image->Alpha, nullptr);
    EXPECT_EQ(Image->Alpha[2 * 4 + 3], 0);   // the top row is the last in memory
    EXPECT_EQ(Image->Alpha[0], 255);
    // A pixel far down the picture, in a later band: the rows before it are opaque.
    tiff.Width = 6;
    tiff.Height = 150;
    tiff.RowsPerStrip = 10;
    tiff.Pixel = [](int x, int y, std::uint8_t* s) {
        s[0] = s[1] = s[2] = 9, s[3] = x == 2 && y == 140 ? 7 : 255;
    };
    ASSERT_TRUE(Load(Make(tiff)));
    ASSERT_NE(Image->Alpha, nullptr);
    EXPECT_EQ(Image->Alpha[(149 - 140) * 6 + 2], 7);
    EXPECT_EQ(Image->Alpha[(149 - 140) * 6 + 3], 255);
    EXPECT_EQ(Image->Alpha[149 * 6 + 2], 255);   // the top row
    EXPECT_EQ(Image->Alpha[2], 255);             // the bottom row
    // Shrunk past the transparent pixel: no plane.
    tiff.Width = 8;
    tiff.Height = 6;
    tiff.Pixel = [](int x, int, std::uint8_t* s) { s[0] = s[1] = s[2] = 9, s[3] = x == 1 ? 0 : 255; };
    ASSERT_TRUE(Load(Make(tiff), 4, 3));
    ASSERT_EQ(Image->Width, 4);
    EXPECT_EQ(Image->Alpha, nullptr);
}

TEST_F(Tiff, ResolutionFollowsItsUnit)
{
    struct Case {
        float Resolution;
        int Unit, Dpi;
    } cases[] = {{300, 2, 300},
                 {118, 3, 300},
                 {300, 1, 72},
                 {0, 0, 72},
                 // Beyond any whole number of dots: the default.
                 {3.3e9f, 2, 72},
                 {1e9f, 3, 72}};
    for (const Case& c : cases) {
        TTiff tiff;
        tiff.XResolution = tiff.YResolution = c.Resolution;
        tiff.ResolutionUnit = c.Unit;
        ASSERT_TRUE(Load(Make(tiff)));
        EXPECT_EQ(Image->DpiX, c.Dpi) << c.Resolution << " " << c.Unit;
        EXPECT_EQ(Image->DpiY, c.Dpi) << c.Resolution << " " << c.Unit;
    }
}

TEST_F(Tiff, LargePicturesShrinkFromTheBottomRowUp)
{
    TTiff tiff;
    tiff.Width = 40;
    tiff.Height = 20;
    tiff.Pixel = [](int x, int y, std::uint8_t* s) {
        s[0] = static_cast<std::uint8_t>(x), s[1] = static_cast<std::uint8_t>(y), s[2] = 1;
    };
    ASSERT_TRUE(Load(Make(tiff), 10, 8));
    ASSERT_EQ(Image->Width, 10);
    ASSERT_EQ(Image->Height, 5);
    EXPECT_EQ(Image->SourceWidth, 40);
    EXPECT_EQ(Image->SourceHeight, 20);
    // The bottom row of the picture is used first: rows 19, 15, 11, 7, 3.
    EXPECT_EQ(Get(*Image, 0, 4), RGB(0, 19, 1));
    EXPECT_EQ(Get(*Image, 3, 0), RGB(12, 3, 1));
}

TEST_F(Tiff, TagsGiveTheProfileAndTheKeptMetadata)
{
    TTiff tiff;
    tiff.Icc = TBytes(40, 0x11);
    tiff.Xmp = TBytes{'<', 'x', '/', '>'};
    tiff.Iptc = {0x1C, 2, 0, 0, 2, 0, 4, 0x41};
    for (const bool bigEndian : {false, true}) {
        tiff.BigEndian = bigEndian;
        const std::string path = Make(tiff);
        Settings.KeepIptc = Settings.KeepXmp = false;
        ASSERT_TRUE(Load(path));
        EXPECT_EQ(Image->IccProfileSize, 40u);
        EXPECT_EQ(Image->Xmp, nullptr);
        EXPECT_EQ(Image->Iptc, nullptr);

        Settings.KeepIptc = Settings.KeepXmp = true;
        ASSERT_TRUE(Load(path));
        EXPECT_EQ(Block(Image->Xmp, Image->XmpSize), "<x/>");
        // The IPTC bytes as the file stores them, whatever its byte order.
        EXPECT_EQ(Block(Image->Iptc, Image->IptcSize), std::string("\x1C\x02\0\0\x02\0\x04\x41", 8))
            << bigEndian;
    }
    // Photoshop's resources stand in for missing IPTC.
    TTiff photoshop;
    photoshop.Photoshop = {'8', 'B', 'I', 'M', 4, 4, 0, 0};
    ASSERT_TRUE(Load(Make(photoshop)));
    EXPECT_EQ(Block(Image->Iptc, Image->IptcSize), std::string("8BIM\4\4\0\0", 8));

    Settings.NoMetadata = true;
    ASSERT_TRUE(Load(Make(tiff)));
    EXPECT_EQ(Image->IccProfile, nullptr);
    EXPECT_EQ(Image->Xmp, nullptr);
}

TEST_F(Tiff, ExifBlockKeepsTheDescriptiveEntriesWithTheirValuesPacked)
{
    Settings.KeepExif = true;
    const std::vector<TTag> exif = {{33434, 5, {1, 100}}, {36864, 7, {}, "0230"}, {37500, 16, {5}}};
    ASSERT_TRUE(Load(Save(
        "e.tif", PictureFixture::TiffStructure(false, Ifd0(), exif, {{1, 2, {}, std::string("R98", 4)}}))));
    const std::string e = Exif();
    const auto* b = reinterpret_cast<const std::uint8_t*>(e.data());
    ASSERT_GE(e.size(), 68u);
    EXPECT_EQ(e.substr(0, 8), std::string("II*\0\x08\0\0\0", 8));
    ASSERT_EQ(Get16(b + 8, false), 4);   // XResolution is left out
    // Make's six bytes are copied behind the directory; Model and Orientation stay inline.
    EXPECT_EQ(Get16(b + 10, false), 271);
    EXPECT_EQ(Get32(b + 18, false), 62u);
    EXPECT_EQ(e.substr(62, 6), std::string("Canon", 6));
    EXPECT_EQ(e.substr(22 + 8, 4), std::string("EOS", 4));
    EXPECT_EQ(e.substr(34 + 8, 4), std::string("\x06\0\0\0", 4));
    EXPECT_EQ(e.substr(58, 4), std::string(4, '\0'));
    // The Exif directory follows Make's bytes at once, at an odd offset if need be.
    EXPECT_EQ(Get16(b + 46, false), 34665);
    ASSERT_EQ(Get32(b + 54, false), 68u);
    ASSERT_EQ(Get16(b + 68, false), 4);   // its three entries and the interoperability pointer
    // An unknown type becomes a single number; the rational goes behind the directory.
    const std::uint8_t* unknown = b + 70 + 2 * 12;
    EXPECT_EQ(Get16(unknown, false), 37500);
    EXPECT_EQ(Get16(unknown + 2, false), 4);
    EXPECT_EQ(Get32(unknown + 4, false), 1u);
    EXPECT_EQ(Get32(unknown + 8, false), 5u);
    const std::size_t valuesAt = 68 + 6 + 4 * 12;
    EXPECT_EQ(Get32(b + 70 + 8, false), valuesAt);
    EXPECT_EQ(Get32(b + valuesAt + 4, false), 100u);
    // The interoperability directory comes last and its pointer finds it.
    const std::size_t interop = valuesAt + 8;
    EXPECT_EQ(Get32(b + 70 + 3 * 12 + 8, false), interop);
    EXPECT_EQ(Get16(b + interop, false), 1);
    EXPECT_EQ(e.substr(interop + 2 + 8, 4), std::string("R98", 4));
    EXPECT_EQ(e.size(), interop + 6 + 12);
}

TEST_F(Tiff, ExifBlockOfABigEndianFileIsBigEndian)
{
    Settings.KeepExif = true;
    ASSERT_TRUE(Load(Save("e.tif", PictureFixture::TiffStructure(true, Ifd0(), {{33434, 5, {1, 100}}}))));
    const std::string e = Exif();
    const auto* b = reinterpret_cast<const std::uint8_t*>(e.data());
    ASSERT_GE(e.size(), 90u);
    EXPECT_EQ(e.substr(0, 8), std::string("MM\0*\0\0\0\x08", 8));
    EXPECT_EQ(Get16(b + 8, true), 4);
    EXPECT_EQ(Get32(b + 18, true), 62u);
    EXPECT_EQ(Get16(b + 34, true), 274);
    EXPECT_EQ(Get16(b + 34 + 8, true), 6);   // the short, inline, in the file's order
    EXPECT_EQ(Get32(b + 54, true), 68u);
    EXPECT_EQ(Get32(b + 68 + 2 + 8, true), 68u + 6 + 12);
}

TEST_F(Tiff, ExifValueSizesAreSixteenBitAndShortFilesStopTheBuilder)
{
    Settings.KeepExif = true;
    // 70000 bytes of type UNDEFINED: a 16-bit size of 4464; the count stays.
    const std::vector<TTag> exif = {{37510, 7, {}, std::string(70000, 'u')}};
    ASSERT_TRUE(Load(Save("e.tif", PictureFixture::TiffStructure(false, Ifd0(), exif))));
    const std::string e = Exif();
    EXPECT_EQ(e.size(), 68u + 6 + 12 + 4464);
    EXPECT_EQ(Get32(reinterpret_cast<const std::uint8_t*>(e.data()) + 70 + 4, false), 70000u);

    // A file cut inside an out-of-line value: the block ends up with zeros where it is missing.
    TBytes cut = PictureFixture::TiffStructure(false, {{271, 2, {}, std::string(40, 'm')}});
    const std::size_t makeAt = cut.size() - 3 - 40;
    cut.resize(makeAt + 10);
    ASSERT_FALSE(Load(Save("cut.tif", cut)));   // the pixel is missing too
    ASSERT_EQ(Image->ExifSize, 14u + 12 + 40);
    EXPECT_EQ(Exif().substr(26, 10), std::string(10, 'm'));
    EXPECT_EQ(Exif().substr(36), std::string(30, '\0'));

    // Without any of the kept tags there is no block; without keep-EXIF none is looked for.
    ASSERT_TRUE(Load(Save("none.tif", PictureFixture::TiffStructure(false, {}))));
    EXPECT_EQ(Image->Exif, nullptr);
    Settings.KeepExif = false;
    ASSERT_TRUE(Load(Save("e.tif", PictureFixture::TiffStructure(false, Ifd0()))));
    EXPECT_EQ(Image->Exif, nullptr);
}

TEST_F(Tiff, PicturesTheRgbaInterfaceCannotRenderOrHoldAreRefused)
{
    // A DNG whose first directory holds colour-filter-array data.
    const TBytes cfa =
        PictureFixture::TiffStructure(false, {{262, 3, {32803}}, {277, 3, {1}}, {258, 3, {16}}});
    EXPECT_FALSE(Load(Save("raw.dng", cfa)));
    EXPECT_EQ(Image->Width, 1);
    EXPECT_FALSE(Load(Save("text.tif", TBytes{'n', 'o', 't', ' ', 'a', ' ', 't', 'i', 'f'})));
    // A few bytes claiming a gigantic picture.
    const TBytes huge = PictureFixture::TiffStructure(false, {{256, 4, {100000}}, {257, 4, {100000}}});
    EXPECT_FALSE(Load(Save("huge.tif", huge)));
    EXPECT_FALSE(Load(Save("huge.tif", huge), 100, 100));
    EXPECT_EQ(Image->Width, 1);
    // Strips cut short.
    TTiff tiff;
    tiff.Width = tiff.Height = 64;
    TBytes bytes;
    {
        const std::string path = Make(tiff);
        QFile file(QString::fromStdString(path));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray all = file.readAll();
        bytes.assign(all.begin(), all.begin() + all.size() / 2);
    }
    EXPECT_FALSE(Load(Save("half.tif", bytes)));
}
