// The PNG reader, on files written with the library's own writer or chunk by chunk.
#include "ReaderTest.h"
#include "support/AllocationMeter.h"

#include "imgutil/formats/ReaderKit.h"

#include <QFile>

#include <zlib.h>

using PictureFixture::TBytes;
using PictureFixture::TPng;
using namespace PixelProbe;

namespace {

void Put32(TBytes& bytes, std::uint32_t v)
{
    for (const int shift : {24, 16, 8, 0})
        bytes.push_back(static_cast<std::uint8_t>(v >> shift));
}

void PutChunk(TBytes& bytes, const char* type, const TBytes& data)
{
    Put32(bytes, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = bytes.size();
    bytes.insert(bytes.end(), type, type + 4);
    bytes.insert(bytes.end(), data.begin(), data.end());
    Put32(
        bytes,
        static_cast<std::uint32_t>(crc32(0, bytes.data() + start, static_cast<uInt>(bytes.size() - start))));
}

// A PNG file made chunk by chunk: its header, and image data that are the given rows of
// filter byte and samples, deflated at the best compression.
TBytes RawPng(std::uint32_t width, std::uint32_t height, int depth, int colourType, const TBytes& rows)
{
    TBytes bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    TBytes header;
    Put32(header, width);
    Put32(header, height);
    header.insert(header.end(),
                  {static_cast<std::uint8_t>(depth), static_cast<std::uint8_t>(colourType), 0, 0, 0});
    PutChunk(bytes, "IHDR", header);
    uLongf size = compressBound(static_cast<uLong>(rows.size()));
    TBytes data(size);
    EXPECT_EQ(compress2(data.data(), &size, rows.data(), static_cast<uLong>(rows.size()), 9), Z_OK);
    data.resize(size);
    PutChunk(bytes, "IDAT", data);
    PutChunk(bytes, "IEND", {});
    return bytes;
}

class Png : public ReaderTest {
protected:
    std::string Make(const TPng& png, const std::string& name = "p.png")
    {
        const std::string path = Folder + "/" + name;
        EXPECT_TRUE(PictureFixture::WritePng(path, png));
        return path;
    }
};

std::uint8_t Coded(int x, int y, int c) { return PictureFixture::CodedSample(x, y, c); }

}

TEST_F(Png, EveryColourTypeAndDepthBecomesEightBitColour)
{
    struct Case {
        int Type, Depth;
        bool Alpha;
    } cases[] = {{0, 1, false}, {0, 2, false},  {0, 4, false}, {0, 8, false}, {0, 16, false},
                 {2, 8, false}, {2, 16, false}, {3, 1, false}, {3, 2, false}, {3, 4, false},
                 {3, 8, false}, {4, 8, true},   {4, 16, true}, {6, 8, true},  {6, 16, true}};
    for (const Case& c : cases) {
        TPng png;
        png.Width = 6;
        png.Height = 2;
        png.ColourType = c.Type;
        png.BitDepth = c.Depth;
        const int levels = c.Depth >= 8 ? 256 : 1 << c.Depth;
        if (c.Type == 3)
            for (int i = 0; i < levels; ++i)
                png.Palette.push_back(
                    {static_cast<std::uint8_t>(i * 3), static_cast<std::uint8_t>(i + 1), 77});
        // Sample k of pixel (x, y) at the file's depth; 16-bit samples carry their value in the high byte.
        const auto value = [levels](int x, int y, int k) { return (x * 7 + y * 3 + k * 5) % levels; };
        png.Pixel = [&](int x, int y, std::uint16_t* s) {
            for (int k = 0; k < 4; ++k)
                s[k] =
                    static_cast<std::uint16_t>(c.Depth == 16 ? value(x, y, k) << 8 | 0x7F : value(x, y, k));
        };
        ASSERT_TRUE(Load(Make(png))) << c.Type << "/" << c.Depth;
        ASSERT_EQ(Image->Width, 6);
        ASSERT_EQ(Image->Height, 2);
        EXPECT_EQ(Image->DpiX, 72);
        ASSERT_EQ(Image->Alpha != nullptr, c.Alpha) << c.Type << "/" << c.Depth;
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 6; ++x) {
                // Grey below 8 bits is spread over 0 to 255.
                const auto grey = [&](int v) { return c.Depth < 8 ? v * 255 / (levels - 1) : v; };
                COLORREF want;
                if (c.Type == 0 || c.Type == 4)
                    want = RGB(grey(value(x, y, 0)), grey(value(x, y, 0)), grey(value(x, y, 0)));
                else if (c.Type == 3)
                    want = RGB(value(x, y, 0) * 3 % 256, value(x, y, 0) + 1, 77);
                else
                    want = RGB(value(x, y, 0), value(x, y, 1), value(x, y, 2));
                EXPECT_EQ(Get(*Image, x, y), want) << c.Type << "/" << c.Depth << " at " << x << "," << y;
                if (c.Alpha) {
                    EXPECT_EQ(Image->Alpha[(1 - y) * 6 + x], value(x, y, c.Type == 4 ? 1 : 3));
                }
            }
    }
}

TEST_F(Png, InterlacedPicturesComeOutWhole)
{
    for (const int type : {2, 6})
        for (const bool shrink : {false, true}) {
            TPng png;
            png.Width = 12;
            png.Height = 10;
            png.ColourType = type;
            png.Interlaced = true;
            ASSERT_TRUE(Load(Make(png), shrink ? 6 : 0, shrink ? 5 : 0)) << type << shrink;
            const int step = shrink ? 2 : 1;
            ASSERT_EQ(Image->Width, shrink ? 6 : 12);
            for (int y = 0; y < Image->Height; ++y)
                for (int x = 0; x < Image->Width; ++x)
                    ASSERT_EQ(Get(*Image, x, y),
                              RGB(Coded(x * step, y * step, 0), Coded(x * step, y * step, 1),
                                  Coded(x * step, y * step, 2)))
                        << type << " " << shrink << " at " << x << "," << y;
        }
}

TEST_F(Png, TransparencyChunksGiveAnAlphaPlane)
{
    TPng palette;
    palette.Width = 3;
    palette.Height = 1;
    palette.ColourType = 3;
    palette.Palette = {{10, 20, 30}, {40, 50, 60}, {70, 80, 90}};
    palette.PaletteAlpha = {0, 128};   // the third entry stays opaque
    palette.Pixel = [](int x, int, std::uint16_t* s) { s[0] = static_cast<std::uint16_t>(x); };
    ASSERT_TRUE(Load(Make(palette)));
    ASSERT_NE(Image->Alpha, nullptr);
    EXPECT_EQ(Image->Alpha[0], 0);
    EXPECT_EQ(Image->Alpha[1], 128);
    EXPECT_EQ(Image->Alpha[2], 255);
    EXPECT_EQ(Get(*Image, 1, 0), RGB(40, 50, 60));

    TPng rgb;
    rgb.Width = 2;
    rgb.Height = 1;
    rgb.TransparentColour = {1, 2, 3};
    rgb.Pixel = [](int x, int, std::uint16_t* s) {
        s[0] = s[1] = s[2] = static_cast<std::uint16_t>(x ? 9 : 0);
        s[0] += 1;
        s[1] += 2;
        s[2] += 3;
    };
    ASSERT_TRUE(Load(Make(rgb)));
    ASSERT_NE(Image->Alpha, nullptr);
    EXPECT_EQ(Image->Alpha[0], 0);
    EXPECT_EQ(Image->Alpha[1], 255);
}

TEST_F(Png, LargePicturesShrinkWithTheirAlpha)
{
    TPng png;
    png.ColourType = 6;
    png.Width = png.Height = 4;
    png.Pixel = [](int x, int y, std::uint16_t* s) {
        s[0] = static_cast<std::uint16_t>(x * 50);
        s[1] = static_cast<std::uint16_t>(y * 50);
        s[2] = 5;
        s[3] = static_cast<std::uint16_t>(x * 10 + y);
    };
    ASSERT_TRUE(Load(Make(png), 2, 2));
    ASSERT_EQ(Image->Width, 2);
    ASSERT_EQ(Image->Height, 2);
    EXPECT_EQ(Image->SourceWidth, 4);
    // Source columns 0 and 2 of source rows 0 and 2.
    EXPECT_EQ(Get(*Image, 1, 1), RGB(100, 100, 5));
    EXPECT_EQ(Get(*Image, 1, 0), RGB(100, 0, 5));
    ASSERT_NE(Image->Alpha, nullptr);
    EXPECT_EQ(Image->Alpha[0], 2);    // bottom-left: column 0, row 2
    EXPECT_EQ(Image->Alpha[3], 20);   // top-right: column 2, row 0
}

TEST_F(Png, ProfileIsTakenAndThePhysicalSizeIsNot)
{
    TPng png;
    png.Icc = PictureFixture::IccProfile(200, false);
    png.Dpi = 300;
    const std::string path = Make(png);
    ASSERT_TRUE(Load(path));
    EXPECT_EQ(Image->DpiX, 72);
    EXPECT_EQ(Image->DpiY, 72);
    EXPECT_EQ(Block(Image->IccProfile, Image->IccProfileSize), std::string(png.Icc.begin(), png.Icc.end()));
    Settings.NoMetadata = true;
    ASSERT_TRUE(Load(path));
    EXPECT_EQ(Image->IccProfile, nullptr);
}

TEST_F(Png, TextChunksBecomeCommentsOrRawProfiles)
{
    TPng png;
    png.Texts = {{"Title", "Cards"}, {"Raw profile type iptc", "\niptc\n      4\n1c020000\n"}};
    png.EndTexts = {{"Author", "X"}};
    const std::string path = Make(png);
    // No keep flag: text is not read at all.
    ASSERT_TRUE(Load(path));
    EXPECT_EQ(Image->Comment, nullptr);

    Settings.KeepComments = true;
    ASSERT_TRUE(Load(path));
    const std::string comment = Block(Image->Comment, Image->CommentSize);
    EXPECT_EQ(comment.substr(0, 14), "Title = Cards\n");
    // Without keep-IPTC the raw IPTC profile is a line like any other; the text after the image
    // data comes last.
    EXPECT_NE(comment.find("Raw profile type iptc = "), std::string::npos);
    EXPECT_EQ(comment.substr(comment.size() - 11), "Author = X\n");

    // Consumed as a profile, it is no comment, and no block is made of it.
    Settings.KeepIptc = true;
    ASSERT_TRUE(Load(path));
    EXPECT_EQ(Image->CommentSize, 25u);
    EXPECT_EQ(Image->Iptc, nullptr);

    Settings.NoMetadata = true;
    ASSERT_TRUE(Load(path));
    EXPECT_EQ(Image->Comment, nullptr);
}

TEST_F(Png, ARawExifProfileGivesTheTiffStructure)
{
    TPng png;
    // "Exif\0\0" then a big-endian TIFF header, among the profile's header line and line breaks.
    png.Texts = {{"Raw profile type exif", "\nexif\n      14\n457869660000\n4d4d002a00000008\n0000"}};
    png.CompressText = true;
    const std::string path = Make(png);
    Settings.KeepExif = true;
    ASSERT_TRUE(Load(path));
    EXPECT_EQ(Block(Image->Exif, Image->ExifSize), std::string("MM\0*\0\0\0\x08\0\0", 10));
    EXPECT_EQ(Image->Comment, nullptr);

    // Info only: the text is read, the picture is not.
    ASSERT_TRUE(Load(path, 0, 0, true));
    EXPECT_EQ(Image->ExifSize, 10u);
    EXPECT_EQ(Image->Width, 1);
}

TEST_F(Png, DamageBeforeTheLastRowFailsAndAfterItDoesNot)
{
    TPng png;
    png.Width = 64;
    png.Height = 64;
    const std::string path = Make(png);
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray whole = file.readAll();
    file.close();
    const auto write = [&](const QByteArray& bytes) {
        return Save("d.png", PictureFixture::TBytes(bytes.begin(), bytes.end()));
    };

    // Cut inside the image data: the rows so far stay in the new surface.
    EXPECT_FALSE(Load(write(whole.left(whole.size() - 40))));
    EXPECT_EQ(Image->Width, 64);
    // A damaged end chunk comes after the rows: the picture is in.
    QByteArray damaged = whole;
    damaged[damaged.size() - 1] = static_cast<char>(damaged[damaged.size() - 1] ^ 0x55);
    EXPECT_TRUE(Load(write(damaged)));
    EXPECT_EQ(Get(*Image, 63, 63), RGB(Coded(63, 63, 0), Coded(63, 63, 1), Coded(63, 63, 2)));
    // Not a PNG file.
    QByteArray other = whole;
    other[1] = 'Q';
    EXPECT_FALSE(Load(write(other)));
    EXPECT_EQ(Image->Width, 1);
}

TEST_F(Png, AFileTooSmallForThePictureItClaimsIsRefusedBeforeAnythingIsMade)
{
    // Deflate makes at most 1032 bytes of a byte: 40 KB cannot hold 18000 x 18000 colour pixels,
    // nor a 4000 x 4000 one (48 MB of rows). The rows given run out at once.
    for (const auto& [width, height, depth, type] :
         {std::tuple{18000u, 18000u, 8, 2}, {4000u, 4000u, 8, 2}, {18000u, 18000u, 8, 6}}) {
        EXPECT_FALSE(Load(Save("claim.png", RawPng(width, height, depth, type, TBytes(40000, 0))))) << width;
        EXPECT_TRUE(Untouched()) << width;
    }
    // A picture at deflate's best is read: 3000 x 3000 blank bits in 1 KB.
    const std::uint32_t side = 3000;
    const TBytes blank((1 + side / 8) * side, 0);
    const TBytes best = RawPng(side, side, 1, 0, blank);
    ASSERT_LT(best.size(), 1500u);
    ASSERT_TRUE(Load(Save("best.png", best), 100, 100));
    EXPECT_EQ(Image->SourceWidth, 3000);
    EXPECT_EQ(Get(*Image, 50, 50), RGB(0, 0, 0));
}

TEST_F(Png, TextCostsNoMoreThanItsShareOfTheBudget)
{
    // Compressed entries of just over half the budget each, and a small one: the second large one
    // is left out, and so is the small one after it, whose share the second one's inflating used.
    const std::size_t half = static_cast<std::size_t>(GrlImgUt::MaxMetadataBytes / 2 + 1);
    TPng png;
    png.Texts = {{"A", std::string(half, 'a')}, {"B", std::string(half, 'b')}, {"C", "c"}};
    png.CompressText = true;
    const std::string path = Make(png);
    Settings.KeepComments = true;
    ASSERT_TRUE(Load(path));
    const std::string comment = Block(Image->Comment, Image->CommentSize);
    EXPECT_EQ(comment.size(), 1 + 3 + half + 1);
    EXPECT_EQ(comment.compare(0, 6, "A = aa"), 0);
}

TEST_F(Png, TextNotWantedIsNotInflatedAndCommentsGrowInLinearTime)
{
    if (!TAllocationMeter::Available())
        GTEST_SKIP() << "needs the address sanitizer's allocator hooks";
    // 8 MB of compressed text in a file of a few kilobytes: no keep flag asks for it.
    TPng big;
    big.Texts = {{"Big", std::string(std::size_t{8} << 20, 'x')}};
    big.CompressText = true;
    const std::string bigPath = Make(big, "big.png");
    {
        const TAllocationMeter meter;
        ASSERT_TRUE(Load(bigPath));
        EXPECT_LT(meter.Largest(), std::size_t{1} << 20);
    }
    // 900 comments of 1 KB: the block grows by doubling, not by a copy of itself for each.
    TPng many;
    for (int i = 0; i < 900; ++i)
        many.Texts.emplace_back("K" + std::to_string(i), std::string(1000, 'v'));
    const std::string manyPath = Make(many, "many.png");
    Settings.KeepComments = true;
    const TAllocationMeter meter;
    ASSERT_TRUE(Load(manyPath));
    EXPECT_GT(Image->CommentSize, 900u * 1000u);
    EXPECT_LT(meter.Total(), std::size_t{32} << 20);
}
