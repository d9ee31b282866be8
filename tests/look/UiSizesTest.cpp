#include "look/UiSizes.h"

#include <gtest/gtest.h>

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
