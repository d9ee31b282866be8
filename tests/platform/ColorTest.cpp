/*
 * Checks that a colour keeps red in its low byte, and that converting it to Qt's colour and back
 * gives the same value for black, white and two mixed colours.
 */
#include "platform/Color.h"

#include <gtest/gtest.h>

TEST(Color, KeepsRedInTheLowByte)
{
    constexpr COLORREF c = RGB(1, 2, 3);
    // Blue 3 sits in bits 16 to 23, green 2 in bits 8 to 15, red 1 in bits 0 to 7, and the top
    // byte is zero.
    EXPECT_EQ(c, 0x00030201u);
    EXPECT_EQ(GetRValue(c), 1);
    EXPECT_EQ(GetGValue(c), 2);
    EXPECT_EQ(GetBValue(c), 3);
}

TEST(Color, ConvertsToQtsColourAndBack)
{
    for (const COLORREF c : {RGB(0, 0, 0), RGB(1, 2, 3), RGB(255, 128, 0), RGB(255, 255, 255)}) {
        const QColor q = ToQColor(c);
        EXPECT_EQ(q, QColor(GetRValue(c), GetGValue(c), GetBValue(c))) << c;
        EXPECT_EQ(ToColorRef(q), c);
    }
}
