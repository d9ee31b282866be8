/*
 * Checks the COLORREF packing of RGB, the interface globals' starting values at the normal size,
 * and that the help pages are built into the program's resources.
 */
#include "platform/Color.h"
#include "look/UiGlobals.h"

#include <gtest/gtest.h>

TEST(Color, KeepsRedInTheLowByte)
{
    constexpr COLORREF c = RGB(1, 2, 3);
    EXPECT_EQ(c, 0x00030201u);
    EXPECT_EQ(GetRValue(c), 1);
    EXPECT_EQ(GetGValue(c), 2);
    EXPECT_EQ(GetBValue(c), 3);
}

TEST(UiGlobals, StartAtTheNormalSize)
{
    EXPECT_EQ(UiFont.Height, 11);
    EXPECT_EQ(UiFontHeight, 11);
    EXPECT_EQ(UiSizeLetter, 'n');
    EXPECT_FLOAT_EQ(UiScaleX, 1.0f);
}

#include <QFile>

TEST(Resources, AreEmbeddedInTheProgram) { EXPECT_TRUE(QFile::exists(":/help/contents.html")); }
