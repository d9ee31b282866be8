// The PNM reader, on files written here, reached through the loader's ".ppm" and by content.
#include "support/PixelProbe.h"
#include "support/ReaderFixture.h"

using namespace PixelProbe;
using namespace std::string_literals;

namespace {

class Pnm : public ReaderFixture {};

// A raw P6 file of width x height pixels, each with its own colour (PixelProbe::Coded).
std::vector<std::uint8_t> CodedP6(int width, int height)
{
    const std::string head = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
    std::vector<std::uint8_t> bytes(head.begin(), head.end());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const COLORREF c = Coded(x, y);
            bytes.insert(bytes.end(),
                         {static_cast<std::uint8_t>(GetRValue(c)), static_cast<std::uint8_t>(GetGValue(c)),
                          static_cast<std::uint8_t>(GetBValue(c))});
        }
    return bytes;
}

}

TEST_F(Pnm, EveryKindIsReadWithItsSamplesScaledToEightBits)
{
    struct Case {
        const char* Name;
        std::string Bytes;
        int Width, Height;
        std::vector<std::pair<std::pair<int, int>, COLORREF>> Pixels;
    } cases[] = {
        // A set bit is black; plain bits need no white space between them.
        {"plain bitmap",
         "P1\n# a comment\n3 2\n1 0 1\n010",
         3,
         2,
         {{{0, 0}, RGB(0, 0, 0)}, {{1, 0}, RGB(255, 255, 255)}, {{1, 1}, RGB(0, 0, 0)}}},
        {"plain grey",
         "P2 3 1 15 0 5 15",
         3,
         1,
         {{{0, 0}, RGB(0, 0, 0)}, {{1, 0}, RGB(85, 85, 85)}, {{2, 0}, RGB(255, 255, 255)}}},
        {"plain colour",
         "P3\n2 1\n255\n255 0 0  0 0 255\n",
         2,
         1,
         {{{0, 0}, RGB(255, 0, 0)}, {{1, 0}, RGB(0, 0, 255)}}},
        // Rows of a raw bitmap start on a byte: 10 bits take 2 bytes.
        {"raw bitmap",
         "P4 10 2\n\x80\x40\x00\x40"s,
         10,
         2,
         {{{0, 0}, RGB(0, 0, 0)},
          {{1, 0}, RGB(255, 255, 255)},
          {{9, 1}, RGB(0, 0, 0)},
          {{0, 1}, RGB(255, 255, 255)}}},
        {"raw grey, low maximum",
         std::string("P5 3 1 3\n") + "\x01\x02\x03",
         3,
         1,
         {{{0, 0}, RGB(85, 85, 85)}, {{1, 0}, RGB(170, 170, 170)}, {{2, 0}, RGB(255, 255, 255)}}},
        // Two bytes per sample, most significant first.
        {"raw grey, 16 bits",
         "P5 2 1 65535\n\x80\x00\xFF\xFF"s,
         2,
         1,
         {{{0, 0}, RGB(128, 128, 128)}, {{1, 0}, RGB(255, 255, 255)}}},
        {"raw colour",
         std::string("P6 1 2 255\n") + "\x10\x20\x30\xC0\xB0\xA0",
         1,
         2,
         {{{0, 0}, RGB(0x10, 0x20, 0x30)}, {{0, 1}, RGB(0xC0, 0xB0, 0xA0)}}},
        // A sample above the maximum shows as the maximum.
        {"above the maximum", "P2 1 1 100 250", 1, 1, {{{0, 0}, RGB(255, 255, 255)}}},
        {"raw above the maximum",
         "P5 2 1 2\n\x32\x01"s,
         2,
         1,
         {{{0, 0}, RGB(255, 255, 255)}, {{1, 0}, RGB(128, 128, 128)}}},
        {"raw 16 bits above the maximum", "P5 1 1 1000\n\xFF\xFF"s, 1, 1, {{{0, 0}, RGB(255, 255, 255)}}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Load(WriteFile("p.ppm", c.Bytes))) << c.Name;
        ASSERT_EQ(Image->Width, c.Width) << c.Name;
        ASSERT_EQ(Image->Height, c.Height) << c.Name;
        EXPECT_EQ(Image->DpiX, 72);
        for (const auto& [at, colour] : c.Pixels)
            EXPECT_EQ(Get(*Image, at.first, at.second), colour)
                << c.Name << " at " << at.first << "," << at.second;
    }
    // The top row of the picture is the last row in memory.
    ASSERT_TRUE(Load(WriteFile("p.ppm", std::string("P6 1 2 255\n") + "\x10\x20\x30\xC0\xB0\xA0")));
    EXPECT_EQ(Image->Row(1)[2], 0x10);
    EXPECT_EQ(Image->Row(1)[0], 0x30);
}

TEST_F(Pnm, TheContentDecidesForEveryCodeButTheJp2One)
{
    const std::string p2 = "P2 2 1 255 10 20";
    for (const char* name : {"a.ppm", "b.jpc", "c.ras", "d.PPM"}) {
        EXPECT_TRUE(Load(WriteFile(name, p2))) << name;
        EXPECT_EQ(Get(*Image, 1, 0), RGB(20, 20, 20)) << name;
    }
    EXPECT_FALSE(Load(WriteFile("e.jp2", p2)));
    EXPECT_FALSE(Load(WriteFile("f.j2k", p2)));
}

TEST_F(Pnm, BadHeadersAndShortDataAnswerFalseAndLeaveTheImageAlone)
{
    const char* cases[] = {
        "P7 1 1 255\n...",   // an unknown magic (PAM)
        "P0 1 1",
        "Q6 1 1 255\nabc",
        "P",
        "P2 1 1 0 0",               // maximum 0
        "P5 1 1 65536\n\x01\x01",   // maximum beyond 16 bits
        "P2 0 1 255 0",
        "P2 1 0 255",
        "P2 99999999999 1 255 0",     // a side beyond any number the reader keeps
        "P5 2 2 255",                 // the header ends without its white space
        "P3 2 1 255 1 2 3 4 5",       // one sample short
        "P2 2 1 255 1 x",             // not a number
        "P1 2 1 1 2",                 // not a bit
        "P6 2 1 255\n\x01\x02\x03",   // raw data cut short
        "P6 30000 30000 255\n\x01",   // a few bytes claiming gigabytes
        "P1 40000 40000 1",
    };
    for (const char* text : cases) {
        EXPECT_FALSE(Load(WriteFile("bad.ppm", std::string(text)))) << text;
        EXPECT_TRUE(Untouched()) << text;
    }
}

TEST_F(Pnm, BigPicturesShrinkByTheRule)
{
    const std::string path = WriteFile("big.ppm", CodedP6(1000, 500));
    ASSERT_TRUE(Load(path, 200, 200));
    ASSERT_EQ(Image->Width, 200);
    ASSERT_EQ(Image->Height, 100);
    EXPECT_EQ(Image->SourceWidth, 1000);
    EXPECT_EQ(Image->SourceHeight, 500);
    // Steps of 5: output pixel (x, y) is source pixel (5x, 5y).
    for (const auto& [x, y] : {std::pair{0, 0}, {1, 1}, {37, 12}, {199, 99}})
        EXPECT_EQ(Get(*Image, x, y), Coded(5 * x, 5 * y)) << x << "," << y;
    // Only one side beyond its limit: read whole.
    ASSERT_TRUE(Load(path, 200, 600));
    EXPECT_EQ(Image->Width, 1000);
    EXPECT_EQ(Get(*Image, 999, 499), Coded(999, 499));
}

// Plain samples are parsed from a read-ahead of the file: numbers, white space and comments that
// run over the end of one read-ahead into the next are read whole.
TEST_F(Pnm, PlainSamplesAcrossTheReadAheadAreReadWhole)
{
    constexpr int Width = 251, Height = 300;
    const char* separators[] = {" ", "\n", "\t\r\n  ", " # a comment between samples\n", "#\r", "   "};
    std::string text = "P2\n" + std::to_string(Width) + " " + std::to_string(Height) + "\n65535\n";
    for (int i = 0; i < Width * Height; ++i)
        // Leading zeros lengthen some numbers, so that the read-ahead's end falls at every place.
        text += std::string(static_cast<std::size_t>(i % 5), '0') + std::to_string(i * 257 % 65536)
            + separators[i % 6];
    ASSERT_GT(text.size(), 3u * 65536);
    ASSERT_TRUE(Load(WriteFile("plain.ppm", text)));
    ASSERT_EQ(Image->Width, Width);
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            const int i = y * Width + x;
            const auto v = static_cast<std::uint8_t>((i * 257 % 65536 * 255 + 65535 / 2) / 65535);
            ASSERT_EQ(Get(*Image, x, y), RGB(v, v, v)) << x << "," << y;
        }
}
