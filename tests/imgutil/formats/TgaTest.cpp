// The TGA reader, on files written here: through the loader's ".tga", and through the picture
// reader itself where the error code that ends a read matters.
#include "imgutil/formats/Tga.h"

#include "support/PixelProbe.h"
#include "support/ReaderFixture.h"
#include "support/TgaFixture.h"

#include <cstdio>
#include <functional>

using GrlImgUt::TTgaOutcome;
using namespace PixelProbe;
using TgaFixture::TTga;

namespace {

// Reader fixture plus a direct path to ReadTgaPicture, so a test can see the outcome code that the
// loader's true or false hides.
class Tga : public ReaderFixture {
protected:
    // Reads through the picture reader, into the loader's kind of fresh image.
    TTgaOutcome Read(const TTga& tga, int maxWidth = 0, int maxHeight = 0)
    {
        // Each call writes the picture to the same file and replaces Image with a new empty one
        // before reading.
        const std::string path = WriteFile("t.tga", tga.Bytes());
        Image = std::make_unique<GrlImgUt::TDibImage>();
        std::FILE* file = std::fopen(path.c_str(), "rb");
        EXPECT_NE(file, nullptr);
        GrlImgUt::TByteSource source(file);
        const TTgaOutcome outcome = GrlImgUt::ReadTgaPicture(source, *Image, maxWidth, maxHeight, {});
        // The file is closed only after the read returns, and the outcome is passed back as it
        // came.
        std::fclose(file);
        return outcome;
    }
};

// Concatenates the given number of copies of one stored pixel; a count of zero or less gives an
// empty vector.
std::vector<std::uint8_t> Repeat(std::vector<std::uint8_t> pixel, int times)
{
    std::vector<std::uint8_t> out;
    for (int i = 0; i < times; ++i)
        out.insert(out.end(), pixel.begin(), pixel.end());
    return out;
}

// Pixels in the order TGA stores them, blue first: Blue is 255, 0, 0 and Red is 0, 0, 255.
const std::vector<std::uint8_t> Blue = {255, 0, 0}, Red = {0, 0, 255}, Green = {0, 255, 0};

}

TEST_F(Tga, RowsComeTopFirstWhicheverWayTheFileStoresThem)
{
    TTga tga;   // bottom-up: blue, blue, then red, red
    tga.Pixels = Repeat(Blue, 2);
    const auto reds = Repeat(Red, 2);
    tga.Pixels.insert(tga.Pixels.end(), reds.begin(), reds.end());
    // The file is bottom-up, so the first stored pixels end on the picture's bottom row.
    ASSERT_TRUE(Load(WriteFile("b.tga", tga.Bytes())));
    ASSERT_EQ(Image->Width, 2);
    // Top-left is red, since the red pixels came last in the file; bottom-right is blue.
    EXPECT_EQ(Get(*Image, 0, 0), RGB(255, 0, 0));
    EXPECT_EQ(Get(*Image, 1, 1), RGB(0, 0, 255));
    // Surface rows run bottom-up, so row 1 of two is the top; byte 2 of a blue-first pixel is red.
    EXPECT_EQ(Image->Row(1)[2], 255);   // the top surface row is red
    // The header carries no resolution, and the picture reads as 72 dpi.
    EXPECT_EQ(Image->DpiX, 72);

    tga.Descriptor = 0x20;   // the same bytes, top-down
    // An upper-case extension loads as well.
    ASSERT_TRUE(Load(WriteFile("t.TGA", tga.Bytes())));
    EXPECT_EQ(Get(*Image, 0, 0), RGB(0, 0, 255));
    EXPECT_EQ(Get(*Image, 0, 1), RGB(255, 0, 0));
}

TEST_F(Tga, PixelFormatsAndPackets)
{
    struct Case {
        const char* Name;
        TTga Tga;
        std::vector<COLORREF> Row;   // the top row, left to right
    };
    // Builds a one-row picture of the given image type, depth and width from raw pixel bytes.
    const auto one = [](int type, int depth, int width, std::vector<std::uint8_t> pixels) {
        TTga t;
        t.ImageType = type;
        t.Depth = depth;
        t.Width = width;
        t.Height = 1;
        t.Pixels = std::move(pixels);
        return t;
    };
    TTga mapped = one(1, 8, 3, {2, 0, 1});
    mapped.MapType = 1;
    mapped.MapLength = 3;
    mapped.MapEntryBits = 24;
    // Map entries are blue first: entry 0 is blue, 1 green and 2 red, so indices 2, 0, 1 read red,
    // blue, green.
    mapped.Map = {255, 0, 0, 0, 255, 0, 0, 0, 255};
    TTga mappedRle = mapped;
    mappedRle.ImageType = 9;
    // Type 9 packs the indices: 0x81 is a run of two copies of index 1 (green), and 0x00 is one
    // raw index 2 (red).
    mappedRle.Pixels = {0x81, 1, 0x00, 2};
    TTga crossing = one(10, 24, 2, {0x82, 0, 0, 255});   // 3 repeats: a row and a pixel
    crossing.Height = 2;
    // Top-down rows, two by two: the red run covers row 0 and the first pixel of row 1, and the
    // raw packet puts blue at (1, 1).
    crossing.Descriptor = 0x20;
    crossing.Pixels.insert(crossing.Pixels.end(), {0x00, 255, 0, 0});
    // A packet byte's top bit marks a run, and its low seven bits hold the count less one: 0x83
    // repeats one pixel four times, 0x02 holds three raw ones. At 16 bits each little-endian word
    // holds five bits each of red, green and blue: 0x4210 has 16 in each, scaled to 132.
    const Case cases[] = {
        {"run packet 0x83", one(10, 24, 4, {0x83, 1, 2, 3}), std::vector<COLORREF>(4, RGB(3, 2, 1))},
        {"raw packet 0x02",
         one(10, 24, 3, {0x02, 1, 2, 3, 4, 5, 6, 7, 8, 9}),
         {RGB(3, 2, 1), RGB(6, 5, 4), RGB(9, 8, 7)}},
        {"16 bits",
         one(2, 16, 3, {0xFF, 0x7F, 0x1F, 0x00, 0x10, 0x42}),
         {RGB(255, 255, 255), RGB(0, 0, 255), RGB(132, 132, 132)}},
        {"15 bits is 16", one(2, 15, 1, {0xE0, 0x03}), {RGB(0, 255, 0)}},
        {"32 bits", one(2, 32, 1, {1, 2, 3, 99}), {RGB(3, 2, 1)}},
        {"colour map", mapped, {RGB(255, 0, 0), RGB(0, 0, 255), RGB(0, 255, 0)}},
        {"mapped packets", mappedRle, {RGB(0, 255, 0), RGB(0, 255, 0), RGB(255, 0, 0)}},
    };
    for (const Case& c : cases) {
        // A failing outcome stops the case at once, before the pixels are compared.
        ASSERT_EQ(Read(c.Tga), TTgaOutcome::Read) << c.Name;
        ASSERT_EQ(Image->Width, static_cast<int>(c.Row.size())) << c.Name;
        for (std::size_t x = 0; x < c.Row.size(); ++x)
            EXPECT_EQ(Get(*Image, static_cast<int>(x), 0), c.Row[x]) << c.Name << " at " << x;
    }
    // A run goes on into the next row.
    ASSERT_EQ(Read(crossing), TTgaOutcome::Read);
    EXPECT_EQ(Get(*Image, 1, 0), RGB(255, 0, 0));
    EXPECT_EQ(Get(*Image, 0, 1), RGB(255, 0, 0));
    EXPECT_EQ(Get(*Image, 1, 1), RGB(0, 0, 255));
}

// Files long enough that most packets are taken straight out of the read-ahead: packets of every
// length, runs and raw ones in turn, running on across rows of an odd width, at each pixel size.
TEST_F(Tga, LongFilesOfPacketsOfEveryLength)
{
    // The width of 37 is odd, so packets keep crossing row ends; each depth is read top-down.
    for (const int depth : {16, 24, 32}) {
        const int bytes = depth / 8;
        TTga t;
        t.ImageType = 10;
        t.Depth = depth;
        t.Width = 37;
        t.Height = 160;
        t.Descriptor = 0x20;
        std::vector<std::uint8_t> stored;   // every pixel as stored, in file order
        const std::size_t total = static_cast<std::size_t>(t.Width) * static_cast<std::size_t>(t.Height);
        // Packet k holds k % 128 + 1 pixels, capped at the pixels still left so that the last
        // packet ends on the picture's last pixel; even packets are runs and odd ones raw.
        for (int k = 0; stored.size() < total * static_cast<std::size_t>(bytes); ++k) {
            const int count = std::min<int>(k % 128 + 1,
                                            static_cast<int>(total - stored.size() / static_cast<std::size_t>(bytes)));
            const bool run = k % 2 == 0;
            // The count byte is 128 for a run plus count - 1, so the first packet is 0x80 and a
            // raw packet of two is 0x01.
            t.Pixels.push_back(static_cast<std::uint8_t>((run ? 128 : 0) + count - 1));
            for (int i = 0; i < count; ++i) {
                std::vector<std::uint8_t> pixel;
                for (int b = 0; b < bytes; ++b)
                    pixel.push_back(static_cast<std::uint8_t>((k * 7 + (run ? 0 : i) * 13 + b * 29) & 255));
                if (!run || i == 0)
                    t.Pixels.insert(t.Pixels.end(), pixel.begin(), pixel.end());
                stored.insert(stored.end(), pixel.begin(), pixel.end());
            }
        }
        ASSERT_EQ(Read(t), TTgaOutcome::Read) << depth;
        // Turns a five-bit channel into eight bits, rounded: 31 gives 255 and 16 gives 132.
        const auto five = [](unsigned c) { return static_cast<int>((c * 255 + 15) / 31); };
        for (int y = 0; y < t.Height; ++y)
            for (int x = 0; x < t.Width; ++x) {
                const std::uint8_t* p = &stored[(static_cast<std::size_t>(y) * t.Width + x) * bytes];
                // The low byte comes first in the file. At 16 bits red is bits 10 to 14, green 5
                // to 9 and blue 0 to 4, with the top bit ignored.
                const unsigned v = p[0] | (bytes > 1 ? p[1] << 8 : 0);
                const COLORREF want =
                    depth == 16 ? RGB(five((v >> 10) & 31), five((v >> 5) & 31), five(v & 31)) : RGB(p[2], p[1], p[0]);
                ASSERT_EQ(Get(*Image, x, y), want) << depth << " bits at " << x << ", " << y;
            }
    }
}

TEST_F(Tga, HeaderFaultsEndTheReadWithTheirCode)
{
    // Four green pixels in the fixture's otherwise default layout; it must read before any edit is
    // tried.
    TTga good;
    good.Pixels = Repeat(Green, 4);
    ASSERT_EQ(Read(good), TTgaOutcome::Read);

    // Each edit breaks one header field and names the outcome code that must end the read.
    struct Case {
        const char* Name;
        TTgaOutcome Outcome;
        std::function<void(TTga&)> Edit;
    } cases[] = {
        {"grey", TTgaOutcome::Grey, [](TTga& t) { t.ImageType = 3, t.Depth = 8, t.Pixels.resize(4); }},
        {"grey packets", TTgaOutcome::Grey,
         [](TTga& t) {
             // Grey pictures, raw (3) or packed (11), get their own outcome, Grey, rather than
             // BadFile.
             t.ImageType = 11, t.Depth = 8, t.Pixels = {0x83, 9};
         }},
        {"16-bit map entries", TTgaOutcome::BadColourMap,
         [](TTga& t) { t.MapLength = 2, t.MapEntryBits = 16, t.Map.resize(4); }},
        {"map of 257", TTgaOutcome::BadColourMap, [](TTga& t) { t.MapLength = 257, t.MapEntryBits = 24; }},
        {"map from 1", TTgaOutcome::BadColourMap,
         [](TTga& t) { t.MapLength = 1, t.FirstIndex = 1, t.MapEntryBits = 24; }},
        {"interleaved", TTgaOutcome::BadFile, [](TTga& t) { t.Descriptor = 0x40; }},
        {"map type 2", TTgaOutcome::BadFile, [](TTga& t) { t.MapType = 2; }},
        {"width 0", TTgaOutcome::BadFile, [](TTga& t) { t.Width = 0; }},
        {"height 0", TTgaOutcome::BadFile, [](TTga& t) { t.Height = 0; }},
        {"depth 12", TTgaOutcome::BadFile, [](TTga& t) { t.Depth = 12; }},
        {"depth 40", TTgaOutcome::BadFile, [](TTga& t) { t.Depth = 40; }},
        {"true colour of 8 bits", TTgaOutcome::BadFile, [](TTga& t) { t.Depth = 8; }},
        {"mapped without a map type", TTgaOutcome::BadFile, [](TTga& t) { t.ImageType = 1, t.Depth = 8; }},
        {"mapped without a map", TTgaOutcome::BadFile,
         [](TTga& t) { t.ImageType = 1, t.Depth = 8, t.MapType = 1; }},
        {"type 4", TTgaOutcome::BadFile, [](TTga& t) { t.ImageType = 4; }},
        {"ID field cut short", TTgaOutcome::InputEnded,
         [](TTga& t) { t.IdLength = 10, t.Pixels.clear(), t.Cut = 5; }},
        {"map cut short", TTgaOutcome::InputEnded,
         [](TTga& t) { t.MapLength = 200, t.MapEntryBits = 24, t.Map.resize(30), t.Pixels.clear(); }},
        {"pixels cut short", TTgaOutcome::InputEnded, [](TTga& t) { t.Pixels.pop_back(); }},
        {"a few bytes claiming gigabytes", TTgaOutcome::InputEnded,
         [](TTga& t) { t.Width = t.Height = 18000; }},
        {"packets claiming gigabytes", TTgaOutcome::InputEnded,
         [](TTga& t) {
             // One run of 128 pixels against a picture of 324 million: the expected code is
             // InputEnded, as for raw data that run out.
             t.ImageType = 10, t.Width = t.Height = 18000, t.Pixels = {0xFF, 1, 2, 3};
         }},
    };
    // Each case is checked twice: through ReadTgaPicture for its code and the untouched image, and
    // through the loader, which must answer false.
    for (const Case& c : cases) {
        TTga tga = good;
        c.Edit(tga);
        EXPECT_EQ(Read(tga), c.Outcome) << c.Name;
        EXPECT_TRUE(Untouched()) << c.Name;
        EXPECT_FALSE(Load(WriteFile("bad.tga", tga.Bytes()))) << c.Name;
    }
    TTga header = good;
    header.Pixels.clear();
    std::vector<std::uint8_t> bytes = header.Bytes();
    // Seventeen bytes stop one short of the 18-byte header.
    bytes.resize(17);
    EXPECT_FALSE(Load(WriteFile("short.tga", bytes)));
}

TEST_F(Tga, FaultsAmongThePixelsLeaveTheSurfaceAsTheFileOrderAllows)
{
    // A colour-mapped picture whose third row names an entry beyond the map.
    TTga tga;
    tga.ImageType = 1;
    tga.Depth = 8;
    tga.MapType = 1;
    tga.MapLength = 2;
    tga.MapEntryBits = 24;
    // Entries are blue first, so 0 is red 200 and 1 is green 200. Rows 0, 0 and 1, 1 are fine, and
    // row 2 holds index 7.
    tga.Map = {0, 0, 200, 0, 200, 0};
    tga.Width = 2;
    tga.Height = 4;
    tga.Descriptor = 0x20;
    tga.Pixels = {0, 0, 1, 1, 7, 0, 0, 0};
    ASSERT_EQ(Read(tga), TTgaOutcome::BadFile);
    ASSERT_EQ(Image->Height, 4);   // the surface was made
    EXPECT_EQ(Get(*Image, 0, 0), RGB(200, 0, 0));
    EXPECT_EQ(Get(*Image, 1, 1), RGB(0, 200, 0));
    // (1, 2) holds the valid index 0, yet it stays black: a row shows only when all of it was
    // read.
    EXPECT_EQ(Get(*Image, 1, 2), RGB(0, 0, 0));   // the failed row shows nothing
    // Stored bottom-up, the picture is read whole before any of it shows.
    tga.Descriptor = 0;
    // Bottom-up, the bad index sits in file row 2, picture row 1, and still no row shows.
    ASSERT_EQ(Read(tga), TTgaOutcome::BadFile);
    ASSERT_EQ(Image->Height, 4);
    for (int y = 0; y < 4; ++y)
        EXPECT_EQ(Get(*Image, 0, y), RGB(0, 0, 0)) << y;

    // Packets that run out before the last row.
    TTga packets;
    packets.ImageType = 10;
    packets.Width = 16;
    packets.Height = 16;
    packets.Descriptor = 0x20;
    packets.Pixels = {0xFF, 1, 2, 3, 0x01, 1, 2, 3, 4};   // 128 pixels, then 1 of 2
    // 0xFF runs 128 pixels, exactly rows 0 to 7 of 16; the raw packet wants two pixels but has
    // four bytes, so the input ends in row 8.
    ASSERT_EQ(Read(packets), TTgaOutcome::InputEnded);
    EXPECT_EQ(Image->Width, 16);
    EXPECT_EQ(Get(*Image, 15, 7), RGB(3, 2, 1));
    // Row 8 got one whole pixel yet stays black, like a row with a bad index.
    EXPECT_EQ(Get(*Image, 0, 8), RGB(0, 0, 0));
}

TEST_F(Tga, BigPicturesShrinkByTheRule)
{
    // Bottom-up, so that the rows the rule picks from the top arrive last first.
    TTga big;
    big.Width = 1000;
    big.Height = 500;
    // Rows go into the file from y = 499 down to 0, each pixel blue first.
    for (int y = big.Height - 1; y >= 0; --y)
        for (int x = 0; x < big.Width; ++x) {
            const COLORREF c = Coded(x, y);
            big.Pixels.insert(big.Pixels.end(),
                              {static_cast<std::uint8_t>(GetBValue(c)),
                               static_cast<std::uint8_t>(GetGValue(c)),
                               static_cast<std::uint8_t>(GetRValue(c))});
        }
    // Whole, its rows read into the surface in one piece.
    const std::string path = WriteFile("big.tga", big.Bytes());
    ASSERT_TRUE(Load(path));
    ASSERT_EQ(Image->Width, 1000);
    for (const auto& [x, y] : {std::pair{0, 0}, {999, 0}, {3, 7}, {0, 499}, {999, 499}})
        EXPECT_EQ(Get(*Image, x, y), Coded(x, y)) << x << "," << y;

    // 1000 x 500 against 200 x 200: the width's ratio of 0.2 wins, giving 200 x 100 at a step of 5
    // both ways.
    ASSERT_TRUE(Load(path, 200, 200));
    ASSERT_EQ(Image->Width, 200);
    ASSERT_EQ(Image->Height, 100);
    EXPECT_EQ(Image->SourceHeight, 500);
    for (const auto& [x, y] : {std::pair{0, 0}, {3, 7}, {199, 99}})
        EXPECT_EQ(Get(*Image, x, y), Coded(5 * x, 5 * y)) << x << "," << y;
}
