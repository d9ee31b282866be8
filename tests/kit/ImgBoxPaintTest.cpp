/*
 * Checks how the picture box paints. A picture of the box's own size is copied pixel for pixel. A
 * larger one is fitted to the width and centred between black bands. A stretched one fills the
 * box. With no picture, or no settings, the box shows its panel colour. Each test builds a red and
 * blue picture, points the box at it and at the settings, and reads pixels from a 100 x 80 shot.
 */
#include "KitFixture.h"

#include "imgutil/DibImage.h"
#include "imgutil/ImgSettings.h"
#include "kit/KpImgBox.h"
#include "look/SysColors.h"

#include <QImage>
#include <memory>

namespace {

// A picture with a red left half and a blue right half.
std::unique_ptr<GrlImgUt::TDibImage> Halves(int w, int h)
{
    auto picture = std::make_unique<GrlImgUt::TDibImage>();
    EXPECT_TRUE(picture->Create(w, h, 0, 0));
    // With w = 100 the red half covers columns 0 to 49 and the blue half covers 50 to 99, which is
    // what the first test reads back at columns 49 and 50.
    picture->DC()->FillRect({0, 0, w / 2, h}, CreateSolidBrush(RGB(220, 0, 0)));
    picture->DC()->FillRect({w / 2, 0, w, h}, CreateSolidBrush(RGB(0, 0, 220)));
    return picture;
}

class ImgBoxPaint : public KitTest {
protected:
    // Resizes and lays out the box before grabbing it, so the shot reflects the 100 x 80 size.
    // Converting to RGB32 makes pixel() return opaque values that compare directly with qRgb.
    QImage Shot()
    {
        box.resize(100, 80);
        box.Layout();
        return box.grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    GrlImgUt::TImgSettings settings{"Gorlunde\\KitTest"};
    // The box is declared after the settings, so it is destroyed first while its Settings pointer
    // still refers to a live object.
    KpImgBox box;
};

}

TEST_F(ImgBoxPaint, PictureOfTheBoxSizeIsShownOneToOne)
{
    const auto picture = Halves(100, 80);
    // The single green pixel shows the picture is neither shifted nor mirrored: it must appear at
    // (0, 0) with red beside it.
    picture->DC()->FillRect({0, 0, 1, 1}, CreateSolidBrush(RGB(0, 200, 0)));   // marks the corner
    box.Settings = &settings;
    box.Picture = picture.get();
    const QImage shot = Shot();
    EXPECT_EQ(shot.pixel(0, 0), qRgb(0, 200, 0));
    EXPECT_EQ(shot.pixel(1, 0), qRgb(220, 0, 0));
    EXPECT_EQ(shot.pixel(49, 79), qRgb(220, 0, 0));
    EXPECT_EQ(shot.pixel(50, 40), qRgb(0, 0, 220));
    EXPECT_EQ(shot.pixel(99, 79), qRgb(0, 0, 220));
}

TEST_F(ImgBoxPaint, LargerPictureIsFittedAndCentredBetweenBlackBorders)
{
    // 400 x 160 into 100 x 80: 100 x 40, from y = 20.
    const auto picture = Halves(400, 160);
    box.Settings = &settings;
    box.Picture = picture.get();
    const QImage shot = Shot();
    // The scale is 100 / 400 = 0.25 on both axes, giving 40 rows placed at (80 - 40) / 2 = 20, so
    // the picture spans y 20 to 59. The probes at 22 and 57 sit just inside it.
    EXPECT_EQ(shot.pixel(25, 40), qRgb(220, 0, 0));
    EXPECT_EQ(shot.pixel(75, 40), qRgb(0, 0, 220));
    EXPECT_EQ(shot.pixel(25, 22), qRgb(220, 0, 0));
    EXPECT_EQ(shot.pixel(75, 57), qRgb(0, 0, 220));
    // Rows 0 to 18 and 61 to 79 lie in the black bands, keeping a row or two clear of the
    // picture's edges.
    for (int y : {0, 10, 18, 61, 70, 79})
        EXPECT_EQ(shot.pixel(50, y), qRgb(0, 0, 0)) << y;
}

TEST_F(ImgBoxPaint, StretchedPictureFillsTheBox)
{
    const auto picture = Halves(400, 160);
    box.Settings = &settings;
    box.Picture = picture.get();
    // Stretching drops the aspect ratio, so the 400 x 160 picture covers all 100 x 80 and reaches
    // y = 2 and y = 77, where the fitted picture left black.
    box.Stretch = true;
    const QImage shot = Shot();
    EXPECT_EQ(shot.pixel(10, 2), qRgb(220, 0, 0));
    EXPECT_EQ(shot.pixel(90, 77), qRgb(0, 0, 220));
}

TEST_F(ImgBoxPaint, WithoutAPictureTheBoxShowsItsPanelColour)
{
    box.DefaultPanelColor = RGB(12, 34, 56);
    box.Settings = &settings;
    const QImage shot = Shot();
    for (const QPoint p : {QPoint(0, 0), QPoint(50, 40), QPoint(99, 79)})
        EXPECT_EQ(shot.pixel(p), qRgb(12, 34, 56)) << p.x() << "," << p.y();
    // A picture without the settings to draw it is not shown either.
    const auto picture = Halves(100, 80);
    // The picture stays unshown while Settings is null, even though Picture is set.
    box.Settings = nullptr;
    box.Picture = picture.get();
    EXPECT_EQ(Shot().pixel(50, 40), qRgb(12, 34, 56));
}
