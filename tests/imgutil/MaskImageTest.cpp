// The 8-bit mask: planes from images, resizing, copying, and drawing through it.
#include "imgutil/MaskImage.h"

#include "support/PixelProbe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

using GrlImgUt::TDibImage;
using GrlImgUt::TMaskImage;
using namespace PixelProbe;

namespace {

// Makes an image of the given size and sets every pixel to one colour through the probe's Set.
std::unique_ptr<TDibImage> Filled(int width, int height, COLORREF colour)
{
    auto image = std::make_unique<TDibImage>();
    EXPECT_TRUE(image->Create(width, height, 0, 0));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            Set(*image, x, y, colour);
    return image;
}

// Copies Width × Height bytes from the plane, one byte per pixel, so a 3 by 2 plane gives six
// values.
std::vector<std::uint8_t> PlaneOf(const TMaskImage& mask)
{
    return std::vector<std::uint8_t>(mask.Plane.get(), mask.Plane.get() + mask.Width * mask.Height);
}

// Fills the image with FillCoded, so each position can be recognised by its colour and checked
// against Coded(x, y).
std::unique_ptr<TDibImage> CodedImage(int width, int height)
{
    auto image = std::make_unique<TDibImage>();
    EXPECT_TRUE(image->Create(width, height, 0, 0));
    FillCoded(*image);
    return image;
}

}

// A default mask already owns a one-byte plane but has no drawing mask yet.
TEST(MaskImage, StartsAsOnePixelAtThresholdHalfAndNoContrast)
{
    const TMaskImage mask;
    EXPECT_EQ(mask.Width, 1);
    EXPECT_EQ(mask.Height, 1);
    EXPECT_NE(mask.Plane, nullptr);
    EXPECT_EQ(mask.Threshold, 128);
    EXPECT_EQ(mask.Contrast, 100);
    EXPECT_FALSE(mask.HasMask());
}

// Channel 0 gives the grey level, 1 to 3 give red, green and blue, and any other number gives red;
// RGB(10, 20, 31) averages to 20.33, which becomes 20. The contrast values agree with a stretch
// about 127.5 cut to a whole number: 100 at 200 gives 127.5 − 55 = 72.5, so 72, and inverting
// after that gives 255 − 72 = 183.
TEST(MaskImage, ChannelsInversionContrastAndTheMeanLevel)
{
    struct Case {
        const char* What;
        COLORREF Colour;
        bool Invert;
        std::uint8_t Contrast;
        int Channel;
        std::uint8_t Value;
    } cases[] = {
        {"white", RGB(255, 255, 255), false, 100, 0, 255},
        {"white inverted", RGB(255, 255, 255), true, 100, 0, 0},
        {"red, green channel", RGB(255, 0, 0), false, 100, 2, 0},
        {"red, red channel", RGB(255, 0, 0), false, 100, 1, 255},
        {"blue channel", RGB(1, 2, 3), false, 100, 3, 3},
        {"any other channel is red", RGB(1, 2, 3), false, 100, 9, 1},
        {"grey level", RGB(10, 20, 31), false, 100, 0, 20},
        {"no contrast at all", RGB(0, 90, 255), false, 0, 0, 127},
        {"double contrast", RGB(100, 100, 100), false, 200, 0, 72},
        {"double contrast clamps", RGB(200, 0, 0), false, 200, 1, 255},
        {"contrast, then inversion", RGB(100, 100, 100), true, 200, 0, 183},
    };
    for (const Case& c : cases) {
        TMaskImage mask;
        const auto image = Filled(3, 2, c.Colour);
        ASSERT_TRUE(mask.FromDib(image.get(), c.Invert, c.Contrast, c.Channel)) << c.What;
        ASSERT_EQ(mask.Width, 3);
        ASSERT_EQ(mask.Height, 2);
        EXPECT_EQ(PlaneOf(mask), std::vector<std::uint8_t>(6, c.Value)) << c.What;
        // When every pixel has the same value, MeanLevel equals that value.
        EXPECT_EQ(mask.MeanLevel, c.Value) << c.What;
    }
    TMaskImage mask;
    // A null image is refused.
    EXPECT_FALSE(mask.FromDib(nullptr, false, 100, 0));
}

TEST(MaskImage, ThePlaneKeepsTheSurfaceRowOrderAndTheMeanRounds)
{
    // The top row white, the bottom one black: the plane's first row is the bottom.
    const auto image = Filled(2, 2, RGB(0, 0, 0));
    Set(*image, 0, 0, RGB(255, 255, 255));
    Set(*image, 1, 0, RGB(255, 255, 255));
    TMaskImage mask;
    ASSERT_TRUE(mask.FromDib(image.get(), false, 100, 0));
    EXPECT_EQ(PlaneOf(mask), (std::vector<std::uint8_t>{0, 0, 255, 255}));
    EXPECT_EQ(mask.MeanLevel, 128);   // 127.5 rounds up
}

// FromDib makes the plane again even when the size has not changed. CopyFrom copies the plane and
// MeanLevel but keeps the copy's own Threshold, and it refuses a null source.
TEST(MaskImage, AReleasedPlaneIsMadeAgainBeforeItIsUsed)
{
    const auto image = Filled(4, 3, RGB(50, 50, 50));
    TMaskImage mask;
    ASSERT_TRUE(mask.FromDib(image.get(), false, 100, 0));
    mask.Release();
    EXPECT_EQ(mask.Plane, nullptr);
    ASSERT_TRUE(mask.FromDib(image.get(), false, 100, 0));   // same size, no plane
    EXPECT_EQ(PlaneOf(mask), std::vector<std::uint8_t>(12, 50));

    TMaskImage copy;
    ASSERT_TRUE(copy.Allocate(4, 3));
    copy.Release();
    copy.Threshold = 7;
    ASSERT_TRUE(copy.CopyFrom(&mask));
    EXPECT_EQ(PlaneOf(copy), std::vector<std::uint8_t>(12, 50));
    EXPECT_EQ(copy.MeanLevel, 50);
    EXPECT_EQ(copy.Threshold, 7);
    EXPECT_FALSE(copy.CopyFrom(nullptr));

    // Drawing through a mask without a plane draws nothing.
    copy.Release();
    const auto source = Filled(4, 3, RGB(1, 2, 3));
    const auto target = Filled(4, 3, RGB(9, 9, 9));
    copy.Draw(*source, *target, 0, 0);
    EXPECT_EQ(Get(*target, 0, 0), RGB(9, 9, 9));
}

// Width and height are stored before the check, so a refused size stays in the fields with no
// plane; zero and negative widths are refused.
TEST(MaskImage, AllocateKeepsTheSizesEvenWhenItRefusesThem)
{
    TMaskImage mask;
    EXPECT_FALSE(mask.Allocate(0, 5));
    EXPECT_EQ(mask.Width, 0);
    EXPECT_EQ(mask.Height, 5);
    EXPECT_EQ(mask.Plane, nullptr);
    EXPECT_FALSE(mask.Allocate(-3, 5));
    ASSERT_TRUE(mask.Allocate(3, 5));
    EXPECT_NE(mask.Plane, nullptr);
}

// An outside 4 by 4 plane of 200 averages to 200 on a 2 by 2 plane. With a null source the mask's
// own plane is used, and a 2 by 2 plane with columns of 0 and 255 averages to about 127 on one
// pixel. A zero width is refused.
TEST(MaskImage, ResizeAveragesThePlane)
{
    TMaskImage mask;
    const std::vector<std::uint8_t> plane(16, 200);
    ASSERT_TRUE(mask.Resize(2, 2, plane.data(), 4, 4));
    EXPECT_EQ(PlaneOf(mask), std::vector<std::uint8_t>(4, 200));
    EXPECT_EQ(mask.MeanLevel, 200);
    // Its own plane, half black and half white columns, to one pixel: grey.
    const auto image = Filled(2, 2, RGB(0, 0, 0));
    Set(*image, 1, 0, RGB(255, 255, 255));
    Set(*image, 1, 1, RGB(255, 255, 255));
    ASSERT_TRUE(mask.FromDib(image.get(), false, 100, 0));
    ASSERT_TRUE(mask.Resize(1, 1, nullptr, 0, 0));
    ASSERT_EQ(mask.Width, 1);
    EXPECT_NEAR(mask.Plane[0], 127, 1);
    EXPECT_FALSE(mask.Resize(0, 4, nullptr, 0, 0));
}

// A source pixel is copied where the plane value is at least Threshold: 128 passes threshold 128,
// but 129 does not. Contrast is changed after FromDib and still takes effect, so it is applied
// when Draw builds its mask; at 0 every value is 127, which is below 128.
TEST(MaskImage, DrawCopiesTheSourceWhereThePlaneReachesTheThreshold)
{
    // A plane of 0, 128 and 255 from left to right.
    const auto levels = Filled(3, 2, RGB(0, 0, 0));
    for (int y = 0; y < 2; ++y) {
        Set(*levels, 1, y, RGB(128, 128, 128));
        Set(*levels, 2, y, RGB(255, 255, 255));
    }
    struct Case {
        std::uint8_t Threshold, Contrast;
        bool Copied[3];
    } cases[] = {
        {0, 100, {true, true, true}},     {128, 100, {false, true, true}}, {255, 100, {false, false, true}},
        {129, 100, {false, false, true}}, {128, 0, {false, false, false}},   // every value becomes 127
    };
    const auto source = Filled(3, 2, RGB(200, 10, 10));
    for (const Case& c : cases) {
        TMaskImage mask;
        ASSERT_TRUE(mask.FromDib(levels.get(), false, 100, 0));
        mask.Threshold = c.Threshold;
        mask.Contrast = c.Contrast;
        const auto target = Filled(3, 2, RGB(0, 0, 90));
        mask.Draw(*source, *target, 0, 0);
        EXPECT_TRUE(mask.HasMask());
        for (int x = 0; x < 3; ++x)
            for (int y = 0; y < 2; ++y)
                EXPECT_EQ(Get(*target, x, y), c.Copied[x] ? RGB(200, 10, 10) : RGB(0, 0, 90))
                    << int(c.Threshold) << " " << x;
    }
}

// The first Draw builds a mask from threshold 200, which copies nothing from a plane of 100. The
// later threshold is ignored until ReleaseMask drops that mask, and the plane is kept.
TEST(MaskImage, TheCachedMaskStaysUntilItIsReleased)
{
    const auto grey = Filled(2, 2, RGB(100, 100, 100));
    const auto source = Filled(2, 2, RGB(1, 1, 1));
    TMaskImage mask;
    ASSERT_TRUE(mask.FromDib(grey.get(), false, 100, 0));
    mask.Threshold = 200;
    auto target = Filled(2, 2, RGB(5, 5, 5));
    mask.Draw(*source, *target, 0, 0);
    EXPECT_EQ(Get(*target, 0, 0), RGB(5, 5, 5));
    mask.Threshold = 50;   // not seen until the mask is released
    mask.Draw(*source, *target, 0, 0);
    EXPECT_EQ(Get(*target, 0, 0), RGB(5, 5, 5));
    mask.ReleaseMask(false);
    EXPECT_FALSE(mask.HasMask());
    EXPECT_NE(mask.Plane, nullptr);
    mask.Draw(*source, *target, 0, 0);
    EXPECT_EQ(Get(*target, 0, 0), RGB(1, 1, 1));
}

// Threshold 0 lets every plane value pass, so only clipping limits the copy. Offset 7 leaves one
// target column for the 6-wide source and offset 8 leaves none. A row offset of 4 leaves rows 4 to
// 7 for the 5 source rows, and (−2, −1) keeps source columns 2 to 5 and rows 1 to 4.
TEST(MaskImage, DrawIsClippedOnEverySide)
{
    const auto source = CodedImage(6, 5);
    TMaskImage mask;
    mask.Threshold = 0;
    ASSERT_TRUE(mask.FromDib(source.get(), false, 100, 0));
    struct Case {
        int X, Y;
        int Columns, Rows;   // of the target that change
    } cases[] = {{7, 0, 1, 5}, {8, 0, 0, 0}, {0, 4, 6, 4}, {0, 8, 0, 0}, {-2, -1, 4, 4}, {-6, 0, 0, 0}};
    for (const Case& c : cases) {
        const auto target = Filled(8, 8, RGB(7, 7, 7));
        mask.Draw(*source, *target, c.X, c.Y);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                const int sx = x - c.X, sy = y - c.Y;
                const bool inside = sx >= 0 && sy >= 0 && sx < 6 && sy < 5 && x < 8 && y < 8;
                const COLORREF expected = inside ? PixelProbe::Coded(sx, sy) : RGB(7, 7, 7);
                ASSERT_EQ(Get(*target, x, y), expected) << c.X << "," << c.Y << " at " << x << "," << y;
            }
        int changedColumns = 0;
        for (int x = 0; x < 8; ++x)
            changedColumns += Get(*target, x, std::min(7, std::max(0, c.Y))) != RGB(7, 7, 7) ? 1 : 0;
        EXPECT_EQ(changedColumns, c.Columns) << c.X << "," << c.Y;
    }
    // A smaller source limits the area as much as the mask does.
    const auto small = Filled(2, 2, RGB(3, 4, 5));
    const auto target = Filled(8, 8, RGB(7, 7, 7));
    // Only the 2 by 2 corner of the target changes.
    mask.Draw(*small, *target, 0, 0);
    EXPECT_EQ(Get(*target, 1, 1), RGB(3, 4, 5));
    EXPECT_EQ(Get(*target, 2, 1), RGB(7, 7, 7));
}

// Each target pixel must hold the pixel one row up and one column left as it was before drawing,
// not a pixel that the same call had already overwritten.
TEST(MaskImage, DrawingAnImageOntoItselfReadsTheSourceAsItWas)
{
    const auto image = CodedImage(6, 4);
    TMaskImage mask;
    mask.Threshold = 0;
    ASSERT_TRUE(mask.FromDib(image.get(), false, 100, 0));
    mask.Draw(*image, *image, 1, 1);
    for (int y = 1; y < 4; ++y)
        for (int x = 1; x < 6; ++x)
            ASSERT_EQ(Get(*image, x, y), PixelProbe::Coded(x - 1, y - 1)) << x << "," << y;
}
