#include "look/GrlPix.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

bool HasVisiblePixel(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                return true;
    return false;
}

}

// GrlPix::Get stands in a blank picture for a missing or wrongly sized file, so the embedded
// files themselves are read here.
TEST(PixList, EveryPictureIsEmbeddedAtItsListedSize)
{
    for (int i = 0; i < GrlPix::Count; ++i) {
        const GrlPix::TPixInfo& info = GrlPix::Info(i);
        SCOPED_TRACE(info.Name);
        const QImage file(QStringLiteral(":/pix/%1.png").arg(QLatin1String(info.Name)));
        ASSERT_FALSE(file.isNull());
        EXPECT_EQ(file.size(), QSize(info.Width, info.Height));
        EXPECT_TRUE(file.hasAlphaChannel());
        EXPECT_EQ(GrlPix::Get(i).size(), QSize(info.Width, info.Height));
    }
}

TEST(PixList, PicturesThatTheProgramShowsAreNotBlank)
{
    for (const char* name : {"TovIcon", "Min", "MinG", "exit", "exitE", "about", "aboutH", "onred", "onredJ",
                             "off", "offL", "HiHnds", "HiHndsG", "MoveNot", "HndPinch", "Trans"}) {
        SCOPED_TRACE(name);
        const int index = GrlPix::Find(name);
        ASSERT_GE(index, 0);
        EXPECT_TRUE(HasVisiblePixel(GrlPix::Get(index)));
    }
}

TEST(PixList, SoundOnAndOffFacesDiffer)
{
    // The sound button's only feedback is its face.
    const QImage on = GrlPix::Get(GrlPix::Find("onred"));
    const QImage off = GrlPix::Get(GrlPix::Find("off"));
    EXPECT_NE(on, off);
}

TEST(PixList, TransIsClearInsideItsBorder)
{
    // The kit stretches the middle of "Trans" over the whole button: it must let the panel through.
    const QImage trans = GrlPix::Get(GrlPix::Find("Trans"));
    EXPECT_EQ(GrlPix::HotSpot(GrlPix::Find("Trans")), QPoint(1, 1));
    for (int y = 1; y <= 2; ++y)
        for (int x = 1; x <= 2; ++x)
            EXPECT_EQ(qAlpha(trans.pixel(x, y)), 0);
}

TEST(PixList, ArrowCursorPointsWithItsTopLeftPixel)
{
    const QImage arrow(":/pix/Arrow.png");
    ASSERT_EQ(arrow.size(), QSize(32, 32));
    // the tip: a white outline pixel at (0,0) with black just inside it
    EXPECT_EQ(arrow.pixel(0, 0), qRgba(255, 255, 255, 255));
    EXPECT_EQ(arrow.pixel(1, 1), qRgba(0, 0, 0, 255));
    // nothing lies up or left of the tip beyond the outline
    EXPECT_EQ(qAlpha(arrow.pixel(31, 0)), 0);
    EXPECT_EQ(qAlpha(arrow.pixel(0, 31)), 0);
}
