// Keeping windows within reach: a window stays where its own rule put it when it fits, moves in as
// little as it must when it does not, and, larger than the screen's work area, keeps its title bar
// and its top-left corner on it. Shown, it is placed by that rule on its own. A window that goes
// beside another takes the side with room, narrower where it must be.
#include "platform/widgets/ScreenFit.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

namespace {

TEST(ScreenFit, AWindowMovesInAsLittleAsItMust)
{
    const QRect area(100, 0, 1366, 768);
    const QMargins frame(1, 20, 1, 1);
    struct Case {
        const char* Name;
        QRect Client, Expected;
    };
    const Case cases[] = {
        {"inside", {400, 200, 708, 458}, {400, 200, 708, 458}},
        {"its frame's top above the area", {400, 10, 708, 458}, {400, 20, 708, 458}},
        {"past the right edge", {900, 200, 708, 458}, {100 + 1366 - 1 - 708, 200, 708, 458}},
        {"past the bottom", {400, 500, 708, 458}, {400, 768 - 1 - 458, 708, 458}},
        // The right edge on the board's right edge, the dialog twice as wide as the screen.
        {"wider and higher than the area", {100 + 1366 - 2352, 28, 2352, 1544}, {101, 20, 2352, 1544}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MovedInside(c.Client, frame, area), c.Expected) << c.Name;
}

TEST(ScreenFit, AWindowFitsWithRoomForItsFrame)
{
    const QRect area(0, 0, 1366, 768);
    EXPECT_TRUE(FitsArea({1366, 768}, area, QMargins()));
    EXPECT_FALSE(FitsArea({1367, 768}, area, QMargins()));
    EXPECT_TRUE(FitsArea({1366 - 16, 768 - 48}, area));
    EXPECT_FALSE(FitsArea({1366 - 16, 768 - 47}, area));
    EXPECT_FALSE(FitsArea({1366 - 15, 100}, area));
}

TEST(ScreenFit, AWindowBesideAnotherTakesTheSideWithRoom)
{
    const QRect area(0, 0, 1366, 768);
    const QMargins frame(8, 40, 8, 8);
    const QSize size(720, 560);
    struct Case {
        const char* Name;
        QRect Other, Expected;
    };
    const Case cases[] = {
        {"right of it", {0, 100, 500, 400}, {508, 140, 720, 560}},
        {"left of it", {750, 100, 600, 400}, {750 - 8 - 720, 140, 720, 560}},
        {"its top kept on the screen", {0, 400, 500, 300}, {508, 768 - 8 - 560, 720, 560}},
        // No side has room for all of it: the wider side, the window narrower.
        {"narrower on the right", {350, 100, 647, 500}, {350 + 647 + 8, 140, 1366 - 16 - 997, 560}},
        {"narrower on the left", {380, 100, 647, 500}, {8, 140, 380 - 16, 560}},
        // Not even the narrowest fits: it covers of the other only what it must.
        {"over the other's edge", {200, 100, 1000, 500}, {8, 140, 280, 560}},
        {"over its left edge rather than its right", {160, 100, 1000, 500}, {8, 140, 280, 560}},
        {"over its right edge with clearly more room there", {100, 100, 1000, 500}, {1366 - 8 - 280, 140, 280, 560}},
        {"below it", {0, 0, 1366, 150}, {(1366 - 720) / 2, 190, 720, 560}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BesideOther(size, 280, frame, c.Other, area), c.Expected) << c.Name;
    // A screen smaller than the window: it keeps to the screen.
    const QRect small(0, 0, 640, 480);
    const QRect inside = BesideOther(size, 280, frame, {0, 0, 100, 100}, small);
    EXPECT_TRUE(small.contains(inside.marginsAdded(frame))) << inside.x() << "," << inside.y();
}

TEST(ScreenFit, AShownWindowIsCentredOverItsOwnerOrKeptWhereItWasPutThenMovedIn)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget owner;
    owner.setGeometry(area);

    // Nobody placed it: centred over the window it belongs to.
    QDialog centred(&owner);
    centred.setFixedSize(300, 200);
    KeepOnScreen(centred);
    centred.show();
    EXPECT_EQ(centred.geometry().center(), area.center());

    // Placed partly off the screen: moved in, with room for its frame.
    QDialog placed(&owner);
    placed.setFixedSize(300, 200);
    placed.setGeometry(area.right() - 100, area.top() - 50, 300, 200);
    KeepOnScreen(placed);
    placed.show();
    const QMargins frame = FrameOf(placed);
    EXPECT_FALSE(frame.isNull());
    EXPECT_EQ(placed.geometry(),
              QRect(area.right() + 1 - frame.right() - 300, area.top() + frame.top(), 300, 200));

    // Without a frame none is reserved.
    QDialog frameless(&owner, Qt::FramelessWindowHint);
    frameless.setFixedSize(300, 200);
    frameless.move(area.left() - 40, area.top());
    KeepOnScreen(frameless);
    frameless.show();
    EXPECT_EQ(frameless.geometry(), QRect(area.topLeft(), QSize(300, 200)));
}

}   // namespace
