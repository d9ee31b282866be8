// The bitmap reader, on files written byte by byte.
#include "ReaderTest.h"

using PictureFixture::TBmp;
using namespace PixelProbe;

namespace {

// Make writes the bytes that the fixture builds from a TBmp description to p.bmp and returns the
// path that Load takes.
class Bmp : public ReaderTest {
protected:
    std::string Make(const TBmp& bmp) { return Save("p.bmp", PictureFixture::Bmp(bmp)); }
};

// The colour that the fixture's coded samples give at (x, y), with sample channels 0, 1 and 2
// passed to RGB as red, green and blue.
COLORREF CodedColour(int x, int y)
{
    return RGB(PictureFixture::CodedSample(x, y, 0), PictureFixture::CodedSample(x, y, 1),
               PictureFixture::CodedSample(x, y, 2));
}

}

TEST_F(Bmp, RowsLandBottomUpOrTopDownInEveryDepth)
{
    // A positive height stores rows bottom-up and a negative one top-down. Every case must load as
    // 3 by 2 with the coded colours, so the reported height is the absolute value. The core header
    // is tried at 24 bits only.
    struct Case {
        int BitCount, Height;
        bool Core;
    } cases[] = {{24, 2, false}, {24, -2, false}, {32, 2, false}, {32, -2, false}, {24, 2, true}};
    for (const Case& c : cases) {
        TBmp bmp;
        bmp.Width = 3;
        bmp.Height = c.Height;
        bmp.BitCount = c.BitCount;
        bmp.Core = c.Core;
        ASSERT_TRUE(Load(Make(bmp))) << c.BitCount << " " << c.Height;
        ASSERT_EQ(Image->Width, 3);
        ASSERT_EQ(Image->Height, 2);
        EXPECT_EQ(Image->SourceWidth, 3);
        EXPECT_EQ(Image->SourceHeight, 2);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ(Get(*Image, x, y), CodedColour(x, y))
                    << c.BitCount << " " << c.Height << " at " << x;
    }
    // The first file row is the surface's first memory row, or its last when stored top-down.
    TBmp bmp;
    bmp.Width = 3;
    bmp.Height = 2;
    // Picture row 0, the top, is 10 and row 1 is 200, so the memory row each lands in shows the
    // storage order.
    bmp.Pixel = [](int, int y, std::uint8_t* p) {
        p[0] = p[1] = p[2] = static_cast<std::uint8_t>(y ? 200 : 10);
    };
    ASSERT_TRUE(Load(Make(bmp)));
    // Bottom-up, the file starts with picture row 1, which becomes memory row 0.
    EXPECT_EQ(Image->Row(0)[0], 200);
    bmp.Height = -2;
    ASSERT_TRUE(Load(Make(bmp)));
    // Top-down, the file starts with picture row 0, which becomes the last memory row.
    EXPECT_EQ(Image->Row(1)[0], 10);
}

TEST_F(Bmp, EightBitIndexesTheColourTable)
{
    // Pixel 0 uses index 1, pixel 1 uses index 7 and pixel 2 uses index 200.
    const auto indexed = [](int x, int, std::uint8_t* p) {
        *p = static_cast<std::uint8_t>(x == 0 ? 1 : x == 1 ? 7 : 200);
    };
    // Two colours used: index 7 is beyond the table and shows entry 0.
    TBmp bmp;
    bmp.Width = 3;
    bmp.Height = 1;
    bmp.BitCount = 8;
    bmp.ColoursUsed = 2;
    bmp.Table = {{10, 20, 30}, {40, 50, 60}};
    bmp.Pixel = indexed;
    ASSERT_TRUE(Load(Make(bmp)));
    // Table entries are stored blue, green, red, so entry 1 {40, 50, 60} reads as RGB(60, 50, 40).
    EXPECT_EQ(Get(*Image, 0, 0), RGB(60, 50, 40));
    EXPECT_EQ(Get(*Image, 1, 0), RGB(30, 20, 10));

    // A table said to have 256 entries that the file cuts short: the missing ones are black.
    bmp.ColoursUsed = 0;
    // Zero colours used means a table of 256 entries, of which only two are written. Index 200
    // finds no entry and reads black, while index 1 still reads its own entry.
    ASSERT_TRUE(Load(Make(bmp)));
    EXPECT_EQ(Get(*Image, 0, 0), RGB(60, 50, 40));
    EXPECT_EQ(Get(*Image, 2, 0), RGB(0, 0, 0));

    // The core header's table has three-byte entries and always 256 of them.
    bmp.Core = true;
    // Entries 2 to 255 become {1, 2, 3}, so index 200 reads RGB(3, 2, 1).
    bmp.Table.resize(256, {1, 2, 3});
    ASSERT_TRUE(Load(Make(bmp)));
    EXPECT_EQ(Get(*Image, 0, 0), RGB(60, 50, 40));
    EXPECT_EQ(Get(*Image, 2, 0), RGB(3, 2, 1));
}

TEST_F(Bmp, ResolutionComesFromPixelsPerMetre)
{
    struct Case {
        std::int32_t PerMetre;
        bool Core;
        int Dpi;
    } cases[] = {{2835, false, 72}, {3780, false, 96}, {0, false, 72}, {11811, false, 300}, {3780, true, 72}};
    for (const Case& c : cases) {
        TBmp bmp;
        bmp.Core = c.Core;
        bmp.PixelsPerMetreX = bmp.PixelsPerMetreY = c.PerMetre;
        ASSERT_TRUE(Load(Make(bmp)));
        EXPECT_EQ(Image->DpiX, c.Dpi) << c.PerMetre;
        EXPECT_EQ(Image->DpiY, c.Dpi) << c.PerMetre;
    }
}

TEST_F(Bmp, LargePicturesShrinkToNearestPixels)
{
    TBmp bmp;
    bmp.Width = 1000;
    bmp.Height = 500;
    // Bytes 0 and 1 hold the column as x % 251 and x / 251, and byte 2 holds y % 251, so each
    // sample's source position can be read back.
    bmp.Pixel = [](int x, int y, std::uint8_t* p) {
        p[0] = static_cast<std::uint8_t>(x % 251);
        p[1] = static_cast<std::uint8_t>(x / 251);
        p[2] = static_cast<std::uint8_t>(y % 251);
    };
    const std::string path = Make(bmp);
    // Both sides exceed 200 by 200, so 1000 by 500 shrinks by 5 to 200 by 100 and keeps its
    // aspect.
    ASSERT_TRUE(Load(path, 200, 200));
    ASSERT_EQ(Image->Width, 200);
    ASSERT_EQ(Image->Height, 100);
    EXPECT_EQ(Image->SourceWidth, 1000);
    EXPECT_EQ(Image->SourceHeight, 500);
    // Source columns 0, 5, 10, ... and rows counted from the bottom of the file in steps of 5.
    for (const int x : {0, 1, 57, 199}) {
        // Memory row 3 is source row 499 - 15 = 484. Column x comes from source column 5x: for x =
        // 57 that is 285, stored as 34 and 1.
        const std::uint8_t* p = Image->Row(3) + 3 * x;
        EXPECT_EQ(p[0] + 251 * p[1], 5 * x) << x;
        EXPECT_EQ(p[2], (499 - 15) % 251);
    }
    // Only one side over its limit: full size.
    ASSERT_TRUE(Load(path, 200, 600));
    EXPECT_EQ(Image->Width, 1000);
    EXPECT_EQ(Image->Height, 500);
}

TEST_F(Bmp, UnsupportedOrDamagedFilesAreRefused)
{
    // Even after a refusal, Image must be non-null and one pixel wide.
    const auto refused = [&](const PictureFixture::TBytes& bytes, const char* what) {
        EXPECT_FALSE(Load(Save("bad.bmp", bytes))) << what;
        ASSERT_NE(Image, nullptr);
        EXPECT_EQ(Image->Width, 1) << what;
    };
    const auto with = [](auto change) {
        TBmp bmp;
        change(bmp);
        return PictureFixture::Bmp(bmp);
    };
    refused(with([](TBmp& b) { b.BitCount = 16; }), "16 bits");
    refused(with([](TBmp& b) { b.BitCount = 4; }), "4 bits");
    refused(with([](TBmp& b) { b.BitCount = 8, b.Compression = 1; }), "RLE");
    refused(with([](TBmp& b) { b.BitCount = 32, b.Compression = 3; }), "bit fields");
    refused(with([](TBmp& b) { b.Width = 0; }), "no width");
    refused(with([](TBmp& b) { b.Height = 0; }), "no height");
    PictureFixture::TBytes bytes = with([](TBmp&) {});
    // The signature no longer reads BM.
    bytes[1] = 'A';
    refused(bytes, "no signature");
    // Twenty bytes end inside the info header, which starts at byte 14.
    refused(PictureFixture::TBytes(bytes.begin(), bytes.begin() + 20), "short header");
    bytes[1] = 'M';
    // With the signature restored, dropping 4 bytes leaves the last row short.
    bytes.resize(bytes.size() - 4);
    refused(bytes, "a row cut short");
}

TEST_F(Bmp, CraftedSizesClaimNothingBeyondTheFile)
{
    struct Case {
        std::uint32_t Width, Height, Offset;
    } cases[] = {
        {0x55555556u, 1, 54},   // width x 3 wraps to 2 in 32 bits
        {0x40000001u, 4, 54},   // width x 4 wraps
        {1, 0x80000000u, 54},   // the smallest height
        {30000, 30000, 54},     // a picture of 2.7 GB from a few bytes
        {4, 3, 0xFFFFFFF0u},    // pixels far beyond the end
        {0x7FFFFFFFu, 0x7FFFFFFFu, 54},
    };
    for (const Case& c : cases) {
        // Bytes 10, 18 and 22 hold the little-endian pixel offset, width and height of an
        // otherwise default file.
        PictureFixture::TBytes bytes = PictureFixture::Bmp(TBmp{});
        for (int i = 0; i < 4; ++i) {
            bytes[10 + i] = static_cast<std::uint8_t>(c.Offset >> (8 * i));
            bytes[18 + i] = static_cast<std::uint8_t>(c.Width >> (8 * i));
            bytes[22 + i] = static_cast<std::uint8_t>(c.Height >> (8 * i));
        }
        EXPECT_FALSE(Load(Save("crafted.bmp", bytes))) << c.Width << "x" << c.Height;
        EXPECT_EQ(Image->Width, 1);
        // Loading with a 100 by 100 limit must refuse the same files.
        EXPECT_FALSE(Load(Save("crafted.bmp", bytes), 100, 100)) << c.Width << "x" << c.Height;
    }
}
