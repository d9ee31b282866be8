/*
 * Tests of TDibImage, a 24-bit surface with its own drawing context: the state of a new image,
 * pixel memory that starts zeroed whether mapped or not, the stride, header and DPI that Create
 * sets and the sizes it refuses, what a second Create or a CopyFrom keeps and drops, the contrast
 * and sharpen filters, and a round trip through the clipboard. Pixels are read and written through
 * PixelProbe, where FillCoded gives every pixel a colour derived from its coordinates and Coded(x,
 * y) returns that colour. A copied or moved pixel can therefore be checked against the place it
 * came from.
 */
#include "support/PixelProbe.h"

#include "imgutil/DibImage.h"
#include "platform/Clipboard.h"

#include <gtest/gtest.h>

#include <cstring>

using GrlImgUt::NewBlock;
using GrlImgUt::TDibImage;
using namespace PixelProbe;

namespace {

// The text goes in without a terminating zero and CommentSize counts only its characters, so
// "kept" gives 4, as the recreate test expects.
void SetComment(TDibImage& image, const char* text)
{
    const std::size_t n = std::strlen(text);
    image.Comment = NewBlock(n);
    std::memcpy(image.Comment.get(), text, n);
    image.CommentSize = static_cast<std::uint32_t>(n);
}

}

TEST(DibImage, NewImageIsOneBlackPixelAt72Dpi)
{
    TDibImage image;
    EXPECT_EQ(image.Width, 1);
    EXPECT_EQ(image.Height, 1);
    // One pixel is 3 bytes, and each row is rounded up to a multiple of 4, which gives a stride of
    // 4.
    EXPECT_EQ(image.Stride, 4);
    EXPECT_EQ(image.SourceWidth, 1);
    EXPECT_EQ(image.SourceHeight, 1);
    EXPECT_EQ(image.DpiX, 72);
    EXPECT_EQ(image.DpiY, 72);
    ASSERT_NE(image.Bits, nullptr);
    EXPECT_EQ(Get(image, 0, 0), RGB(0, 0, 0));
    EXPECT_FALSE(image.HasBrush || image.HasPen || image.HasFont);
    EXPECT_FALSE(image.Alpha || image.IccProfile || image.Comment);
    ASSERT_NE(image.DC(), nullptr);
}

TEST(DibImage, PixelMemoryStartsZeroedAndHoldsEveryByteMappedOrNot)
{
    // The extra 3 bytes keep the size off any page boundary. Sampling every 4093 bytes, which is
    // less than 4096, lands at least once in each 4096-byte page at a shifting offset. The last
    // byte is checked on its own.
    const std::size_t bytes = (std::size_t{5} << 20) + 3;
    for (const bool mapped : {true, false}) {
        GrlImgUt::TPixelMemory memory(bytes, mapped);
        ASSERT_NE(memory.Data(), nullptr);
        EXPECT_EQ(memory.Mapped(), mapped);
        std::uint8_t* p = memory.Data();
        int nonzero = 0;
        for (std::size_t i = 0; i < bytes; i += 4093)
            nonzero += p[i] != 0;
        nonzero += p[bytes - 1] != 0;
        EXPECT_EQ(nonzero, 0) << mapped;
        // Each sampled byte gets a value derived from its offset and is then read back, so two
        // offsets that shared storage would show up as wrong.
        for (std::size_t i = 0; i < bytes; i += 4093)
            p[i] = static_cast<std::uint8_t>(i * 7 + 1);
        p[bytes - 1] = 0xA5;
        int wrong = 0;
        for (std::size_t i = 0; i < bytes; i += 4093)
            wrong += p[i] != static_cast<std::uint8_t>(i * 7 + 1);
        EXPECT_EQ(wrong, 0) << mapped;
        EXPECT_EQ(p[bytes - 1], 0xA5);
    }
}

TEST(DibImage, MappedMemoryMadeAgainAfterUseStartsZeroed)
{
    // A mapping given back is kept for the next one of its size, which must not see the old bytes.
    const std::size_t bytes = (std::size_t{3} << 20) + 5;
    // Each round fills every byte with 0x5A before the memory is given back, so the next round
    // sees nonzero bytes if the kept mapping is not cleared.
    for (int round = 0; round < 3; ++round) {
        GrlImgUt::TPixelMemory memory(bytes, true);
        ASSERT_NE(memory.Data(), nullptr);
        EXPECT_TRUE(memory.Mapped());
        std::uint8_t* p = memory.Data();
        std::size_t nonzero = 0;
        // Every byte is scanned rather than a sample, because old bytes could survive anywhere in
        // a reused mapping.
        for (std::size_t i = 0; i < bytes; ++i)
            nonzero += p[i] != 0;
        EXPECT_EQ(nonzero, 0u) << round;
        std::memset(p, 0x5A, bytes);
    }
}

TEST(DibImage, LargeSurfacesStartBlackEveryTimeTheyAreMade)
{
    TDibImage image;
    // Samples every 7th row and every 5th column. The top-right pixel is added because column 1499
    // falls between the steps of 5.
    const auto black = [&image] {
        int wrong = 0;
        for (int y = 0; y < image.Height; y += 7)
            for (int x = 0; x < image.Width; x += 5)
                wrong += Get(image, x, y) != RGB(0, 0, 0);
        return wrong + (Get(image, image.Width - 1, 0) != RGB(0, 0, 0));
    };
    ASSERT_TRUE(image.Create(1500, 1000, 0, 0));
    EXPECT_EQ(black(), 0);
    // The coded fill followed by a second Create of the same size shows that the recreated surface
    // is cleared and not left holding the old pixels.
    FillCoded(image);
    EXPECT_EQ(Get(image, image.Width - 1, 0), Coded(image.Width - 1, 0));
    ASSERT_TRUE(image.Create(1500, 1000, 0, 0));
    EXPECT_EQ(black(), 0);
    FillCoded(image);
    ASSERT_TRUE(image.Create(1920, 1080, 0, 0));
    EXPECT_EQ(black(), 0);

    // A copy of a large surface is exact, to its last pixel.
    FillCoded(image);
    TDibImage copy;
    ASSERT_TRUE(copy.CopyFrom(image));
    int wrong = 0;
    for (int y = 0; y < copy.Height; y += 3)
        for (int x = 0; x < copy.Width; ++x)
            wrong += Get(copy, x, y) != Coded(x, y);
    EXPECT_EQ(wrong, 0);
    // Rows are sampled in steps of 3, which stop at 1077, so the bottom-right pixel is checked on
    // its own.
    EXPECT_EQ(Get(copy, 1919, 1079), Coded(1919, 1079));
}

TEST(DibImage, CreateSetsStrideHeaderAndDpi)
{
    // Stride is three bytes per pixel rounded up to 4: width 5 gives 15, rounded to 16, and width
    // 3 gives 9, rounded to 12. A zero DpiX turns both values into 72. A zero DpiY alone is kept.
    struct Case {
        int W, H, DpiX, DpiY;
        int Stride, ExpectDpiX, ExpectDpiY;
    } cases[] = {
        {5, 3, 0, 0, 16, 72, 72},      {4, 3, 0, 96, 12, 72, 72}, {1, 2, 96, 0, 4, 96, 0},
        {2, 1, 300, 200, 8, 300, 200}, {3, 7, 1, 1, 12, 1, 1},
    };
    for (const Case& c : cases) {
        TDibImage image;
        ASSERT_TRUE(image.Create(c.W, c.H, c.DpiX, c.DpiY));
        EXPECT_EQ(image.Stride, c.Stride) << c.W;
        EXPECT_EQ(image.DpiX, c.ExpectDpiX);
        EXPECT_EQ(image.DpiY, c.ExpectDpiY);
        EXPECT_EQ(image.BitmapInfo.HeaderSize, 40u);
        EXPECT_EQ(image.BitmapInfo.Width, c.W);
        EXPECT_EQ(image.BitmapInfo.Height, c.H);
        EXPECT_EQ(image.BitmapInfo.Planes, 1);
        EXPECT_EQ(image.BitmapInfo.BitCount, 24);
        // The image size in the header is stride times height, for example 16 * 3 = 48 for the
        // first case.
        EXPECT_EQ(image.BitmapInfo.SizeImage, static_cast<std::uint32_t>(c.Stride * c.H));
        EXPECT_EQ(image.SourceWidth, c.W);
        EXPECT_EQ(image.DC()->Width(), c.W);
        EXPECT_EQ(image.DC()->Stride(), c.Stride);
    }
}

TEST(DibImage, CreateRefusesSizesNoSurfaceCanHave)
{
    TDibImage image;
    ASSERT_TRUE(image.Create(3, 2, 0, 0));
    // A marker byte that shows the refused calls kept the old buffer rather than replacing it.
    image.Bits[0] = 7;
    for (const auto& [w, h] : {std::pair{0, 5}, std::pair{5, 0}, std::pair{-1, 4}, std::pair{100000, 100000},
                               std::pair{2147483647, 1}, std::pair{20000, 20000}}) {
        EXPECT_FALSE(image.Create(w, h, 0, 0)) << w << "x" << h;
        // The image stays as it was and usable.
        EXPECT_EQ(image.Width, 3);
        EXPECT_EQ(image.Height, 2);
        ASSERT_NE(image.Bits, nullptr);
        EXPECT_EQ(image.Bits[0], 7);
    }
}

TEST(DibImage, RecreateKeepsDrawingObjectsAndMetadataButNotAnOldAlphaPlane)
{
    TDibImage image;
    ASSERT_TRUE(image.Create(4, 4, 0, 0));
    image.SetBrush(RGB(1, 2, 3));
    image.SetPen(RGB(4, 5, 6), 2);
    image.SetFont("Arial", 10, 700, 0, 0, RGB(7, 8, 9), RGB(10, 11, 12), 1);
    SetComment(image, "kept");
    // 16 bytes are one per pixel of the 4 x 4 image. This block is kept on a same-size recreate
    // and dropped when the size changes.
    image.Alpha = NewBlock(16);
    PixelProbe::Set(image, 1, 1, RGB(9, 9, 9));

    ASSERT_TRUE(image.Create(4, 4, 0, 0));   // same size: the alpha plane still fits
    EXPECT_TRUE(image.Alpha);
    EXPECT_EQ(Get(image, 1, 1), RGB(0, 0, 0));   // a new surface is black

    ASSERT_TRUE(image.Create(5, 3, 0, 0));
    EXPECT_FALSE(image.Alpha);
    EXPECT_TRUE(image.Comment);
    EXPECT_EQ(image.CommentSize, 4u);
    EXPECT_EQ(image.DC()->CurrentBrush().Color, RGB(1, 2, 3));
    EXPECT_EQ(image.DC()->CurrentPen(), CreatePen(RGB(4, 5, 6), 2));
    EXPECT_EQ(image.DC()->CurrentFont().Height, 13);   // 10 points at 96 DPI
    EXPECT_TRUE(image.DC()->CurrentFont().Bold);
    EXPECT_EQ(image.DC()->GetTextColor(), RGB(7, 8, 9));
    EXPECT_EQ(image.DC()->GetBkColor(), RGB(10, 11, 12));
    EXPECT_EQ(image.DC()->GetBkMode(), TRANSPARENT);
    // The brush still paints the new surface.
    image.DC()->PatBlt(0, 0, 5, 3);
    EXPECT_EQ(Get(image, 4, 2), RGB(1, 2, 3));
}

TEST(DibImage, CopyFromTheSameSizeKeepsOwnDpiAndHeader)
{
    TDibImage source, copy;
    ASSERT_TRUE(source.Create(6, 4, 300, 300));
    FillCoded(source);
    // SourceWidth is set apart from the pixels to show that a same-size copy takes it from the
    // source, while the copy keeps its own DPI.
    source.SourceWidth = 60;
    ASSERT_TRUE(copy.Create(6, 4, 96, 48));
    ASSERT_TRUE(copy.CopyFrom(source));
    EXPECT_EQ(copy.DpiX, 96);
    EXPECT_EQ(copy.DpiY, 48);
    EXPECT_EQ(copy.SourceWidth, 60);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(Get(copy, x, y), Coded(x, y));
}

TEST(DibImage, CopyFromAnotherSizeTakesTheSourceGeometry)
{
    TDibImage source, copy;
    ASSERT_TRUE(source.Create(7, 3, 150, 0));
    FillCoded(source);
    SetComment(source, "hello");
    // 21 bytes are one per pixel of the 7 x 3 source, and all of them are copied.
    source.Alpha = NewBlock(21);
    std::memset(source.Alpha.get(), 0x55, 21);
    source.SetBrush(RGB(1, 1, 1));
    ASSERT_TRUE(copy.CopyFrom(source));
    EXPECT_EQ(copy.Width, 7);
    EXPECT_EQ(copy.Height, 3);
    // 7 pixels are 21 bytes, rounded up to 24.
    EXPECT_EQ(copy.Stride, 24);
    EXPECT_EQ(copy.DpiX, 150);
    EXPECT_EQ(copy.DpiY, 0);
    EXPECT_EQ(copy.BitmapInfo, source.BitmapInfo);
    EXPECT_EQ(Get(copy, 6, 2), Coded(6, 2));
    ASSERT_TRUE(copy.Comment);
    EXPECT_EQ(copy.CommentSize, 5u);
    EXPECT_EQ(std::memcmp(copy.Comment.get(), "hello", 5), 0);
    // The copy owns its own comment block; the two pointers differ.
    EXPECT_NE(copy.Comment.get(), source.Comment.get());
    EXPECT_FALSE(copy.Exif);
    ASSERT_TRUE(copy.Alpha);
    EXPECT_EQ(copy.Alpha[20], 0x55);
    EXPECT_TRUE(copy.HasBrush);
    EXPECT_EQ(copy.DC()->CurrentBrush().Color, RGB(1, 1, 1));
    EXPECT_EQ(copy.DC()->GetStretchBltMode(), HALFTONE);
}

TEST(DibImage, CopyFromASourceWithoutObjectsDropsTheCopysOwn)
{
    TDibImage source, copy;
    // A default source has no brush, pen, font or comment, so CopyFrom drops those of the copy and
    // its context goes back to the defaults.
    copy.SetBrush(RGB(9, 9, 9));
    copy.SetPen(RGB(9, 9, 9), 3);
    copy.SetFont("Arial", 12, 400, 0, 0, 0, 0, 0);
    SetComment(copy, "old");
    ASSERT_TRUE(copy.CopyFrom(source));
    EXPECT_FALSE(copy.HasBrush || copy.HasPen || copy.HasFont);
    EXPECT_FALSE(copy.Comment);
    EXPECT_EQ(copy.DC()->CurrentBrush(), Dc::DefaultBrush());
    EXPECT_EQ(copy.DC()->CurrentPen(), Dc::DefaultPen());
    EXPECT_EQ(copy.DC()->CurrentFont(), Dc::DefaultFont());
}

TEST(DibImage, CopyFromCopiesTheFontAndTextState)
{
    TDibImage source, copy;
    // The last argument of SetFont gives OPAQUE here, where 0 is passed, and TRANSPARENT in the
    // recreate test, where 1 is passed.
    source.SetFont("Arial", 24, 400, 1, 0, RGB(1, 2, 3), RGB(4, 5, 6), 0);
    ASSERT_TRUE(copy.CopyFrom(source));
    EXPECT_TRUE(copy.HasFont);
    EXPECT_EQ(copy.DC()->CurrentFont(), source.DC()->CurrentFont());
    EXPECT_EQ(copy.DC()->GetTextColor(), RGB(1, 2, 3));
    EXPECT_EQ(copy.DC()->GetBkColor(), RGB(4, 5, 6));
    EXPECT_EQ(copy.DC()->GetBkMode(), OPAQUE);
}

TEST(DibImage, AdjustContrastFollowsItsSinglePrecisionSteps)
{
    TDibImage image;
    // Three pixels use 9 bytes of a 12-byte row, so bytes 9 to 11 are padding that the filter must
    // skip.
    ASSERT_TRUE(image.Create(3, 1, 0, 0));
    const std::uint8_t levels[] = {10, 100, 200};
    for (int i = 0; i < 3; ++i)
        std::memset(image.Bits + i * 3, levels[i], 3);
    image.Bits[9] = 77;   // a fill byte: not a pixel
    image.AdjustContrast(100);
    EXPECT_EQ(image.Bits[0], 9);
    EXPECT_EQ(image.Bits[3], 100);
    EXPECT_EQ(image.Bits[6], 200);
    EXPECT_EQ(image.Bits[9], 77);
    // A contrast of 0 pulls every channel to the middle level 127.
    image.AdjustContrast(0);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(image.Bits[i], 127);
}

TEST(DibImage, SharpenKeepsFlatLevelsOrLowersThemByOne)
{
    const std::pair<int, int> levels[] = {{5, 5},     {10, 10}, {100, 100}, {200, 200},
                                          {255, 255}, {1, 0},   {128, 127}, {254, 253}};
    for (const auto& [level, expected] : levels) {
        TDibImage image;
        // Each row of 5 pixels is 15 bytes. Interior pixels stay at their level or drop by one,
        // for example 128 becomes 127 and 1 becomes 0. Pixels on the border are not filtered.
        ASSERT_TRUE(image.Create(5, 4, 0, 0));
        for (int r = 0; r < 4; ++r)
            std::memset(image.Row(r), level, 15);
        ASSERT_TRUE(image.Sharpen());
        EXPECT_EQ(*At(image, 2, 1), expected) << level;
        EXPECT_EQ(*At(image, 3, 2), expected) << level;
        // Edges stay.
        EXPECT_EQ(*At(image, 0, 1), level);
        EXPECT_EQ(*At(image, 2, 0), level);
        EXPECT_EQ(*At(image, 4, 2), level);
        EXPECT_EQ(*At(image, 2, 3), level);
    }
}

TEST(DibImage, SharpenWorksFromUnfilteredNeighbours)
{
    // A single bright pixel: its neighbours drop by the same amount on every side, which only
    // holds when no row was filtered before its neighbour was computed.
    TDibImage image;
    ASSERT_TRUE(image.Create(5, 5, 0, 0));
    for (int r = 0; r < 5; ++r)
        std::memset(image.Row(r), 100, 15);
    std::memset(const_cast<std::uint8_t*>(At(image, 2, 2)), 200, 3);
    ASSERT_TRUE(image.Sharpen());
    const int above = *At(image, 2, 1), below = *At(image, 2, 3), left = *At(image, 1, 2),
              right = *At(image, 3, 2);
    EXPECT_LT(above, 100);
    EXPECT_EQ(above, below);
    EXPECT_EQ(above, left);
    EXPECT_EQ(above, right);
    EXPECT_GT(*At(image, 2, 2), 200);

    // With only two rows every pixel lies on an edge, so Sharpen still succeeds and the filled
    // level stays as it was.
    TDibImage flat;
    ASSERT_TRUE(flat.Create(4, 2, 0, 0));
    std::memset(flat.Row(0), 50, 12);
    EXPECT_TRUE(flat.Sharpen());
    EXPECT_EQ(*At(flat, 1, 1), 50);
}

TEST(DibImage, ClipboardCopyTakesARectangleAndPasteMakesASurface)
{
    TDibImage image;
    ASSERT_TRUE(image.Create(100, 40, 0, 0));
    FillCoded(image);
    // W and H of 0 take the whole image. A rectangle that runs past the right or bottom edge keeps
    // its size but moves to 0 on that axis. The last case also shows that a negative X becomes 0.
    struct Case {
        int X, Y, W, H;
        int Left, Top, Width, Height;
    } cases[] = {
        {10, 10, 0, 0, 0, 0, 100, 40},
        {90, 0, 20, 0, 0, 0, 20, 40},   // the offset is dropped: 90 + 20 > 100
        {30, 5, 20, 10, 30, 5, 20, 10},
        {-5, 35, 10, 10, 0, 0, 10, 10},   // 35 + 10 > 40
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(image.CopyToClipboard(c.X, c.Y, c.W, c.H));
        const QImage clip = ClipboardImage();
        ASSERT_EQ(clip.size(), QSize(c.Width, c.Height)) << c.X << "," << c.Y;
        // The colour expected at the bottom-right corner of the rectangle that was taken, which
        // both the clipboard image and the pasted surface must hold.
        const COLORREF expected = Coded(c.Left + c.Width - 1, c.Top + c.Height - 1);
        EXPECT_EQ(clip.pixelColor(c.Width - 1, c.Height - 1),
                  QColor(GetRValue(expected), GetGValue(expected), GetBValue(expected)));
        TDibImage pasted;
        ASSERT_TRUE(pasted.PasteFromClipboard());
        EXPECT_EQ(pasted.Width, c.Width);
        // A pasted surface gets the default 72 DPI, whatever the DPI of the copied image.
        EXPECT_EQ(pasted.DpiX, 72);
        EXPECT_EQ(Get(pasted, 0, 0), Coded(c.Left, c.Top));
        EXPECT_EQ(Get(pasted, c.Width - 1, c.Height - 1), expected);
    }
}
