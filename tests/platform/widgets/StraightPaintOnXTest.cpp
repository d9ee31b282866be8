// Painting straight into a window's backing store on a real X server: what the server shows
// afterwards is the painted area and the window's own pixels around it, with no repaint of the
// widget; where a child widget covers the area, or the window is not shown, nothing is painted.
#include "platform/widgets/StraightPaint.h"
#include "support/OnScreen.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <QWidget>

namespace {

class TPlainWindow : public QWidget {
public:
    TPlainWindow() { resize(200, 100); }
    int Paints = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        ++Paints;
        QPainter(this).fillRect(rect(), Qt::blue);
    }
};

}

TEST(StraightPaintOnX, TheAreaReachesTheServerWithoutARepaint)
{
    TPlainWindow window;
    ASSERT_TRUE(OnScreen::Show(window));
    const int paints = window.Paints;
    const QRect area(10, 20, 50, 30);
    ASSERT_TRUE(PaintStraightToWindow(window, QRegion(area), [](QPainter& painter) {
        // Painted all over: the clip keeps it to the area.
        painter.fillRect(0, 0, 200, 100, Qt::red);
    }));
    EXPECT_EQ(window.Paints, paints);

    const QImage shown = OnScreen::Pixels(window);
    ASSERT_EQ(shown.size(), window.size());
    const QRgb red = qRgb(255, 0, 0), blue = qRgb(0, 0, 255);
    const struct {
        QPoint At;
        QRgb Colour;
    } cases[] = {
        {area.topLeft(), red}, {area.bottomRight(), red}, {area.center(), red},
        {area.topLeft() - QPoint(1, 1), blue}, {area.bottomRight() + QPoint(1, 1), blue},
        {QPoint(area.right() + 1, area.top()), blue}, {QPoint(150, 80), blue},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shown.pixel(c.At), c.Colour) << c.At.x() << ", " << c.At.y();
}

TEST(StraightPaintOnX, ACoveringChildOrAHiddenWindowIsLeftToTheRepaint)
{
    TPlainWindow window;
    QWidget child(&window);
    child.setGeometry(0, 0, 40, 40);
    ASSERT_TRUE(OnScreen::Show(window));
    int painted = 0;
    const auto paint = [&](QPainter&) { ++painted; };

    EXPECT_FALSE(PaintStraightToWindow(window, QRegion(30, 30, 20, 20), paint)) << "under the child";
    EXPECT_TRUE(PaintStraightToWindow(window, QRegion(100, 50, 20, 20), paint)) << "beside it";
    child.hide();
    EXPECT_TRUE(PaintStraightToWindow(window, QRegion(30, 30, 20, 20), paint)) << "the child hidden";
    window.hide();
    QApplication::processEvents();
    EXPECT_FALSE(PaintStraightToWindow(window, QRegion(100, 50, 20, 20), paint)) << "the window hidden";
    EXPECT_EQ(painted, 2);
}
