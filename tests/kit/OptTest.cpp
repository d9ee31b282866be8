/*
 * Tests the check box control KpOpt. It covers the size of its check image for a given horizontal
 * scale and image size, and painting of the image, label and background at two sizes. It also
 * checks that NoFill leaves the background unpainted, that the images differ for unchecked,
 * checked and partly checked, and where the focus rectangle falls around the label.
 */
#include "KitFixture.h"
#include "kit/KpOpt.h"
#include "look/SysColors.h"
#include "look/UiGlobals.h"

#include <QApplication>
#include <QFontMetrics>

namespace {

class Opt : public KitTest {};

TEST_F(Opt, CheckImageSizeFollowsTheHorizontalScale)
{
    struct Case {
        float scale;
        int w, h;
        bool isSwitch;
        QSize expected;
    };
    // In every row the image's own size leaves the result unchanged. The width is 13 x scale, and
    // the height is 13 x scale, or 12 x scale for a switch. For example, 13 * 53 / 44 = 15.36
    // rounds to 16, and 12 * 3 = 36.
    const Case cases[] = {
        {1.0f, 13, 13, false, {13, 13}},
        {4.0f, 13, 13, false, {52, 52}},
        {4.0f, 12, 12, true, {52, 48}},
        {4.0f, 0, 0, false, {52, 52}},   // an empty image counts as 13 x d
        {53.0f / 44.0f, 13, 13, false, {16, 16}},
        {2.0f, 20, 20, false, {26, 26}},   // wider than 13: still 13 x scale
        {2.0f, 40, 17, false, {26, 26}},
        {3.0f, 100, 100, true, {39, 36}},
    };
    for (const Case& c : cases) {
        UiScaleX = c.scale;
        UiScaleY = 1.0f;   // both sides follow UiScaleX
        EXPECT_EQ(KpOpt::CheckImageSize(c.w, c.h, c.isSwitch), c.expected) << c.scale << " " << c.w;
    }
}

TEST_F(Opt, DrawsItsImageAtTheScaleAndTheLabelInItsColour)
{
    for (float scale : {1.0f, 4.0f}) {
        SCOPED_TRACE(scale);
        // The interface font height is 11 at scale 1 and 44 at scale 4.
        SetSize(scale, scale, scale == 1.0f ? 11 : 44);
        KpOpt opt("Use Pattern");
        opt.setFont(ToQFont(UiFont));
        opt.NoFill = false;
        opt.Background = RGB(36, 36, 36);
        opt.resize(KpScale(120, scale), KpScale(17, scale));
        const QImage check = opt.CheckImage();
        // Side is 13 or 52, the same result CheckImageSize gives for a 13 x 13 image at these
        // scales.
        const int side = scale == 1.0f ? 13 : 52;
        EXPECT_EQ(check.size(), QSize(side, side));

        const QImage image = Render(opt);
        // The box's border sits in the first column; past it, the background.
        const int mid = image.height() / 2;
        // Column 0 at mid-height must differ from the background because the box's border is drawn
        // there; just past the image, on the top row, the background shows.
        EXPECT_NE(image.pixelColor(0, mid), QColor(36, 36, 36));
        EXPECT_EQ(image.pixelColor(side + 1, 0), QColor(36, 36, 36));
        bool labelInk = false;
        // Searches right of the image, with a small gap, for any pixel of exactly (192, 192, 192),
        // the colour the label is expected to be drawn in.
        for (int x = side + 4; x < image.width() && !labelInk; ++x)
            for (int y = 0; y < image.height() && !labelInk; ++y)
                labelInk = image.pixelColor(x, y) == QColor(192, 192, 192);
        EXPECT_TRUE(labelInk);
    }
}

TEST_F(Opt, NoFillLeavesTheBackgroundAlone)
{
    KpOpt opt;
    opt.resize(60, 17);
    // NoFill is on by default, so Render's magenta fill must survive at the far corner.
    EXPECT_TRUE(opt.NoFill);
    EXPECT_EQ(Render(opt).pixelColor(59, 0), QColor(Qt::magenta));
}

TEST_F(Opt, ImageDiffersByValue)
{
    KpOpt opt;
    const QImage off = opt.CheckImage();
    opt.setChecked(true);
    // Both checked and partly checked must give an image that differs from the unchecked one.
    EXPECT_NE(opt.CheckImage(), off);
    opt.setCheckState(Qt::PartiallyChecked);
    EXPECT_NE(opt.CheckImage(), off);
}

TEST_F(Opt, FocusRectangleEndsThreePixelsRightOfTheLabel)
{
    // Left image width + 2, top ty - 1, right image width + 2 + text width + 3, bottom
    // ty - 1 + text height + 2, both edges exclusive.
    KpOpt opt("Sounds");
    opt.setFont(ToQFont(UiFont));
    opt.NoFill = false;
    opt.Background = RGB(36, 36, 36);
    opt.setFocusPolicy(Qt::StrongFocus);
    opt.resize(120, 21);
    // Focus is only granted to a shown, active window; platforms that refuse it skip the test.
    opt.show();
    QApplication::setActiveWindow(&opt);
    opt.setFocus();
    if (!opt.hasFocus())
        GTEST_SKIP() << "no keyboard focus on this platform";

    const QSize ts = QFontMetrics(opt.font()).size(0, opt.text());
    const int iw = opt.CheckImage().width();
    // ty centres the text's height vertically in the control.
    const int ty = (opt.height() - ts.height()) / 2;
    const QImage image = Render(opt);
    const QColor ink = ToQColor(SColorText());
    // The focus rectangle's edges are found by the text colour. rowHasInk starts past the image
    // and its gap, so the check box's own pixels are not counted.
    const auto columnHasInk = [&](int x) {
        for (int y = 0; y < image.height(); ++y)
            if (image.pixelColor(x, y) == ink)
                return true;
        return false;
    };
    const auto rowHasInk = [&](int y) {
        for (int x = iw + 2; x < image.width(); ++x)
            if (image.pixelColor(x, y) == ink)
                return true;
        return false;
    };
    // For a 13-pixel image and 40-pixel text, right is 13 + 2 + 40 + 3 = 58. Ink is expected in
    // columns 15 and 57, and none in 58.
    const int right = iw + 2 + ts.width() + 3;     // exclusive
    const int bottom = ty - 1 + ts.height() + 2;   // exclusive
    EXPECT_TRUE(columnHasInk(iw + 2));
    EXPECT_TRUE(columnHasInk(right - 1));
    EXPECT_FALSE(columnHasInk(right));
    EXPECT_TRUE(rowHasInk(ty - 1));
    EXPECT_TRUE(rowHasInk(bottom - 1));
    EXPECT_FALSE(rowHasInk(bottom));
    opt.hide();
}

}
