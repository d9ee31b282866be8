/*
 * Checks that ChooseFontDlg gives the font chooser a pixel size worked out from the caller's point
 * size, and copies back the chosen face, whole points, weight and italic. When the chooser reports
 * a cancel, the caller's values are left unchanged.
 */
#include "imgutil/dialogs/FontDialog.h"

#include "imgutil/ImgSettings.h"
#include "platform/FontChooser.h"

#include <QFont>
#include <gtest/gtest.h>

using GrlImgUt::ChooseFontDlg;
using GrlImgUt::TImgSettings;

TEST(FontDialog, StartsFromThePointSizeAndKeepsWholePoints)
{
    // A height of -13 for 10 points is why the hook below expects the chooser to see 13 pixels.
    EXPECT_EQ(TImgSettings::FontHeightForPoints(10), -13);
    int seenPixels = 0;
    SetFontDialogHook([&](QWidget*, QFont& font) {
        seenPixels = font.pixelSize();
        font.setFamily("Liberation Serif");
        font.setPointSize(14);
        font.setWeight(QFont::Bold);
        font.setItalic(true);
        return true;
    });
    std::string face = "Arial";
    std::int16_t points = 10, weight = 400;
    std::uint8_t italic = 0, charset = 0;
    EXPECT_TRUE(ChooseFontDlg(nullptr, face, points, weight, italic, charset, 0));
    EXPECT_EQ(seenPixels, 13);
    EXPECT_EQ(face, "Liberation Serif");
    EXPECT_EQ(points, 14);
    EXPECT_EQ(weight, 700);
    EXPECT_EQ(italic, 1);

    // A fractional size keeps its whole points.
    SetFontDialogHook([](QWidget*, QFont& font) {
        font.setPointSizeF(10.5);
        return true;
    });
    EXPECT_TRUE(ChooseFontDlg(nullptr, face, points, weight, italic, charset, 0));
    EXPECT_EQ(points, 10);
    // Set to something other than 10 so the cancelled call shows that points is left untouched.
    points = 14;

    SetFontDialogHook([](QWidget*, QFont&) { return false; });
    EXPECT_FALSE(ChooseFontDlg(nullptr, face, points, weight, italic, charset, 0));
    EXPECT_EQ(points, 14);
    // Resets the hook to an empty function so later tests do not reuse this fake chooser.
    SetFontDialogHook({});
}
