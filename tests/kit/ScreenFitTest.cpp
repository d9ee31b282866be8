// Keeping windows within reach: a window stays where its own rule put it when it fits, moves in as
// little as it must when it does not, and, larger than the screen's work area, keeps its title bar
// and its top-left corner on it. Shown, it is placed by that rule on its own.
#include "KitFixture.h"
#include "kit/KpScreenFit.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QScreen>

namespace {

class ScreenFit : public KitTest {};

TEST_F(ScreenFit, AWindowMovesInAsLittleAsItMust)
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
        EXPECT_EQ(KpMovedInside(c.Client, frame, area), c.Expected) << c.Name;
}

TEST_F(ScreenFit, AWindowFitsWithRoomForItsFrame)
{
    const QRect area(0, 0, 1366, 768);
    EXPECT_TRUE(KpFitsArea({1366, 768}, area, QMargins()));
    EXPECT_FALSE(KpFitsArea({1367, 768}, area, QMargins()));
    EXPECT_TRUE(KpFitsArea({1366 - 16, 768 - 48}, area));
    EXPECT_FALSE(KpFitsArea({1366 - 16, 768 - 47}, area));
    EXPECT_FALSE(KpFitsArea({1366 - 15, 100}, area));
}

TEST_F(ScreenFit, AShownWindowIsCentredOverItsOwnerOrKeptWhereItWasPutThenMovedIn)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget owner;
    owner.setGeometry(area);

    // Nobody placed it: centred over the window it belongs to.
    QDialog centred(&owner);
    centred.setFixedSize(300, 200);
    KpKeepOnScreen(centred);
    centred.show();
    EXPECT_EQ(centred.geometry().center(), area.center());

    // Placed partly off the screen: moved in, with room for its frame.
    QDialog placed(&owner);
    placed.setFixedSize(300, 200);
    placed.setGeometry(area.right() - 100, area.top() - 50, 300, 200);
    KpKeepOnScreen(placed);
    placed.show();
    const QMargins frame = KpFrameOf(placed);
    EXPECT_FALSE(frame.isNull());
    EXPECT_EQ(placed.geometry(),
              QRect(area.right() + 1 - frame.right() - 300, area.top() + frame.top(), 300, 200));

    // Without a frame none is reserved.
    QDialog frameless(&owner, Qt::FramelessWindowHint);
    frameless.setFixedSize(300, 200);
    frameless.move(area.left() - 40, area.top());
    KpKeepOnScreen(frameless);
    frameless.show();
    EXPECT_EQ(frameless.geometry(), QRect(area.topLeft(), QSize(300, 200)));
}

}   // namespace
