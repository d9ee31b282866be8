/*
 * Checks the interface globals start at Normal size, font height 11.
 */
#include "look/UiGlobals.h"

#include <gtest/gtest.h>

TEST(UiGlobals, StartAtTheNormalSize)
{
    EXPECT_EQ(UiFont.Height, 11);
    EXPECT_EQ(UiFontHeight, 11);
    EXPECT_EQ(UiSizeLetter, 'n');
    EXPECT_FLOAT_EQ(UiScaleX, 1.0f);
}
