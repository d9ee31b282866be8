// The Sun raster reader, on files written here, reached through the loader's ".ras".
#include "support/PixelProbe.h"
#include "support/ReaderFixture.h"
#include "support/SunRasterFixture.h"

using namespace PixelProbe;
using SunRasterFixture::TRaster;

namespace {

class SunRaster : public ReaderFixture {};

}

TEST_F(SunRaster, EachDepthAndTypeShowsItsColours)
{
    // A named raster and the colours expected at chosen pixels.
    struct Case {
        const char* Name;
        TRaster Raster;
        std::vector<std::pair<std::pair<int, int>, COLORREF>> Pixels;
    };
    TRaster bgr;   // odd row length: 3 pixels of 3 bytes and a pad byte
    bgr.Width = 3;
    bgr.Height = 2;
    bgr.Rows = {{10, 20, 30, 40, 50, 60, 70, 80, 90}, {1, 2, 3, 4, 5, 6, 7, 8, 9}};
    // Type 3 holds the same bytes as red, green, blue, while type 0 reads like the default, blue
    // first: bytes 10, 20, 30 give RGB(30, 20, 10).
    TRaster rgb = bgr;
    rgb.Type = 3;
    TRaster old = bgr;
    old.Type = 0;
    TRaster xbgr;
    xbgr.Width = 1;
    xbgr.Height = 1;
    xbgr.Depth = 32;
    // At 32 bits the first byte of each pixel is skipped, and the other three read as they do at
    // 24 bits.
    xbgr.Rows = {{0xFF, 10, 20, 30}};
    TRaster xrgb = xbgr;
    xrgb.Type = 3;
    TRaster mapped;   // three entries; index 5 lies beyond them
    mapped.Width = 4;
    mapped.Height = 1;
    mapped.Depth = 8;
    mapped.MapType = 1;
    // The map is stored in thirds: reds 255, 0, 7, greens 0, 255, 8, blues 0, 0, 9. So index 2 is
    // RGB(7, 8, 9), and index 5 comes out black.
    mapped.Map = {255, 0, 7, 0, 255, 8, 0, 0, 9};
    mapped.Rows = {{0, 1, 2, 5}};
    TRaster grey = mapped;
    // Without a map an 8-bit value is a grey level: value 2 gives RGB(2, 2, 2).
    grey.MapType = 0;
    grey.Map.clear();
    TRaster bits;   // 10 pixels take 2 bytes, no pad needed
    bits.Width = 10;
    bits.Height = 1;
    bits.Depth = 1;
    // 0x80 sets pixel 0 and 0x40 in the second byte sets pixel 9; every other pixel is clear.
    bits.Rows = {{0x80, 0x40}};
    TRaster mappedBits = bits;
    mappedBits.MapType = 1;
    // Two entries in thirds (reds 10 and 200, greens 20 and 210, blues 30 and 220): a set bit
    // takes entry 1, a clear bit entry 0.
    mappedBits.Map = {10, 200, 20, 210, 30, 220};
    const Case cases[] = {
        {"24 bits", bgr, {{{0, 0}, RGB(30, 20, 10)}, {{2, 0}, RGB(90, 80, 70)}, {{1, 1}, RGB(6, 5, 4)}}},
        {"24 bits RGB", rgb, {{{0, 0}, RGB(10, 20, 30)}, {{2, 1}, RGB(7, 8, 9)}}},
        {"old type", old, {{{0, 0}, RGB(30, 20, 10)}}},
        {"32 bits", xbgr, {{{0, 0}, RGB(30, 20, 10)}}},
        {"32 bits RGB", xrgb, {{{0, 0}, RGB(10, 20, 30)}}},
        {"colour map",
         mapped,
         {{{0, 0}, RGB(255, 0, 0)},
          {{1, 0}, RGB(0, 255, 0)},
          {{2, 0}, RGB(7, 8, 9)},
          {{3, 0}, RGB(0, 0, 0)}}},
        {"grey", grey, {{{1, 0}, RGB(1, 1, 1)}, {{2, 0}, RGB(2, 2, 2)}}},
        // Without a map a set bit is black.
        {"bitmap", bits, {{{0, 0}, RGB(0, 0, 0)}, {{1, 0}, RGB(255, 255, 255)}, {{9, 0}, RGB(0, 0, 0)}}},
        {"mapped bitmap", mappedBits, {{{0, 0}, RGB(200, 210, 220)}, {{1, 0}, RGB(10, 20, 30)}}},
    };
    for (const Case& c : cases) {
        // Every case is written to the same path and read back; a wrong size stops the case before
        // its pixels are probed.
        ASSERT_TRUE(Load(WriteFile("p.ras", c.Raster.Bytes()))) << c.Name;
        ASSERT_EQ(Image->Width, static_cast<int>(c.Raster.Width)) << c.Name;
        ASSERT_EQ(Image->Height, static_cast<int>(c.Raster.Height)) << c.Name;
        for (const auto& [at, colour] : c.Pixels)
            EXPECT_EQ(Get(*Image, at.first, at.second), colour)
                << c.Name << " at " << at.first << "," << at.second;
    }
}

TEST_F(SunRaster, WhatTheReaderCannotShowAnswersFalse)
{
    TRaster good;
    good.Rows = {{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}};
    // The unedited raster must load, so each failure below comes from its one edit.
    ASSERT_TRUE(Load(WriteFile("good.ras", good.Bytes())));

    struct Case {
        const char* Name;
        std::vector<std::uint8_t> Bytes;
    };
    std::vector<Case> cases;
    // Copies the good raster, applies one edit and keeps the resulting bytes under a name.
    const auto change = [&](const char* name, auto edit) {
        TRaster r = good;
        edit(r);
        cases.push_back({name, r.Bytes()});
    };
    change("run-length encoded", [](TRaster& r) { r.Type = 2; });
    change("unknown type", [](TRaster& r) { r.Type = 4; });
    change("16 bits", [](TRaster& r) { r.Depth = 16; });
    change("raw colour map", [](TRaster& r) { r.MapType = 2; });
    change("width 0", [](TRaster& r) { r.Width = 0; });
    // 0x80000000 is negative when read as a signed 32-bit height.
    change("negative height", [](TRaster& r) { r.Height = 0x80000000u; });
    // Four map bytes cannot split into red, green and blue thirds; width 6 keeps the 8-bit rows at
    // the six bytes the data hold.
    change("a map not in thirds", [](TRaster& r) {
        r.Depth = 8;
        r.Width = 6;
        r.MapType = 1;
        r.Map = {1, 2, 3, 4};
    });
    // Nine map bytes make three entries, more than a 1-bit pixel can pick from; width 48 again
    // fits six bytes per row.
    change("more entries than 8 bits name", [](TRaster& r) {
        r.Depth = 1;
        r.Width = 48;
        r.MapType = 1;
        r.Map = std::vector<std::uint8_t>(9, 1);
    });
    change("a few bytes claiming gigabytes", [](TRaster& r) {
        r.Width = 15000;   // the surface could be made; the data are not there
        r.Height = 15000;
    });
    std::vector<std::uint8_t> cut = good.Bytes();
    cut.pop_back();
    cases.push_back({"cut short", cut});
    // Twenty bytes stop inside the 32-byte header.
    cases.push_back({"header only", std::vector<std::uint8_t>(cut.begin(), cut.begin() + 20)});
    for (const Case& c : cases) {
        EXPECT_FALSE(Load(WriteFile("bad.ras", c.Bytes))) << c.Name;
        // A refused file must leave the fixture's image as it was.
        EXPECT_TRUE(Untouched()) << c.Name;
    }
}

TEST_F(SunRaster, BigPicturesShrinkByTheRule)
{
    // 600 x 300 against 100 x 100: both sides exceed, and the width's ratio of 1/6 is the smaller.
    // So the output is 100 x 50, and each output pixel comes from source (6x, 6y).
    TRaster big;
    big.Width = 600;
    big.Height = 300;
    for (std::uint32_t y = 0; y < big.Height; ++y) {
        std::vector<std::uint8_t> row;
        for (std::uint32_t x = 0; x < big.Width; ++x) {
            // Coded gives each position its own colour, written blue first as the reader expects.
            const COLORREF c = Coded(static_cast<int>(x), static_cast<int>(y));
            row.insert(row.end(),
                       {static_cast<std::uint8_t>(GetBValue(c)), static_cast<std::uint8_t>(GetGValue(c)),
                        static_cast<std::uint8_t>(GetRValue(c))});
        }
        big.Rows.push_back(row);
    }
    ASSERT_TRUE(Load(WriteFile("big.ras", big.Bytes()), 100, 100));
    ASSERT_EQ(Image->Width, 100);
    ASSERT_EQ(Image->Height, 50);
    EXPECT_EQ(Image->SourceWidth, 600);
    for (const auto& [x, y] : {std::pair{0, 0}, {10, 3}, {99, 49}})
        EXPECT_EQ(Get(*Image, x, y), Coded(6 * x, 6 * y)) << x << "," << y;
}
