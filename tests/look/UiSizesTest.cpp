#include "look/UiSizes.h"

#include <gtest/gtest.h>
#include <span>
#include <string>

TEST(SizeLetterForWorkArea, TakesTheFirstRowWhoseTestsBothHold)
{
    struct Case {
        int W, H;
        char Letter;
    };
    // Heights include the 60 pixels kept back; every test is strictly greater.
    const Case cases[] = {
        {3840, 2160, 'c'}, {1901, 1561, 'c'}, {1900, 2000, 'g'}, {1901, 1560, 'g'},
        {1920, 1080, 'h'}, {1280, 1024, 'h'}, {1280, 1091, 'e'}, {1024, 768, 'l'},
        {801, 771, 'j'},   {800, 771, 'l'},   {1366, 691, 'l'},  {761, 691, 'l'},
        {760, 1000, 'n'},  {1366, 690, 'n'},  {0, 0, 'n'},       {-5, -5, 'n'},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SizeLetterForWorkArea(c.W, c.H), c.Letter) << c.W << "x" << c.H;
}

// The one table of sizes: the Options dialog lists it in this order, and the fit of a screen is
// counted along it, so each size must be larger than the one before.
TEST(UiSizes, EightSizesFromNormalUpEachLargerThanTheOneBefore)
{
    const std::span<const TUiSize> sizes = UiSizes();
    ASSERT_EQ(sizes.size(), 8u);
    std::string letters, names;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        letters += sizes[i].Letter;
        names += std::string(sizes[i].Name) + " ";
        if (i > 0) {
            EXPECT_GT(sizes[i].ScaleX, sizes[i - 1].ScaleX) << sizes[i].Letter;
            EXPECT_GT(sizes[i].ScaleY, sizes[i - 1].ScaleY) << sizes[i].Letter;
            EXPECT_GT(sizes[i].FontHeight, sizes[i - 1].FontHeight) << sizes[i].Letter;
        }
    }
    EXPECT_EQ(letters, "nljhegcs");
    EXPECT_EQ(names, "Normal Large Jumbo Huge Enormous Gigantic Colossal Super ");
}

TEST(UiSizes, LettersAndPlacesMapBothWaysAndStrangersAreNormal)
{
    for (int position = 0; position < 8; ++position) {
        const char letter = UiSizeLetterAt(position);
        EXPECT_EQ(UiSizePosition(letter), position) << letter;
        EXPECT_EQ(&UiSizeFor(letter), &UiSizes()[position]) << letter;
    }
    for (const int outside : {-1, 8, 100})
        EXPECT_EQ(UiSizeLetterAt(outside), 'n') << outside;
    for (const char stranger : {'x', 'N', '\0', 'S'}) {
        EXPECT_EQ(UiSizePosition(stranger), 0) << stranger;
        EXPECT_EQ(UiSizeFor(stranger).Letter, 'n') << stranger;
    }
}
