// The start screen's title on a real X server: each tick reaches the screen without a repaint of the
// window, and the screen then shows what a whole repaint of the window would, framed with the menu
// bar above the board and full screen alike.
#include "support/MainWindowFixture.h"
#include "support/OnScreen.h"
#include "support/PaintLog.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>

namespace {

class StartScreenOnX : public MainWindowTest {
protected:
    // The board's part of the window (below the menu bar, left of the button bar) as the screen has
    // it, and as the window paints it whole.
    void Compare()
    {
        const QRect board(0, Window->ClientTop(), Window->width() - Window->Bar.Width,
                          Window->height() - Window->ClientTop());
        const QImage shown = OnScreen::Pixels(*Window).copy(board);
        const QImage whole = Window->grab(board).toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(shown.size(), whole.size());
        int differ = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                differ += shown.pixel(x, y) != whole.pixel(x, y);
        EXPECT_EQ(differ, 0) << "of " << shown.width() << " x " << shown.height() << " pixels";
    }

    void Ticks()
    {
        // The first ticks after a new size lay the board out again and repaint it whole.
        for (int tick = 0; tick < 2; ++tick) {
            ASSERT_TRUE(Clock->Fire());
            QApplication::processEvents();
        }
        TPaintLog log;
        Window->installEventFilter(&log);
        for (int tick = 0; tick < 3; ++tick) {
            ASSERT_TRUE(Clock->Fire());
            QApplication::processEvents();
        }
        Window->removeEventFilter(&log);
        EXPECT_TRUE(log.Areas.empty()) << log.Areas.size() << " repaints";
    }
};

TEST_F(StartScreenOnX, TicksShowWhatAWholeRepaintWould)
{
    ShowAt(800, 600);
    ASSERT_TRUE(OnScreen::Show(*Window));
    ASSERT_GT(Window->ClientTop(), 0) << "the menu bar above the board";
    Ticks();
    Compare();

    Window->ToggleFullScreen();
    ASSERT_TRUE(OnScreen::Show(*Window));
    ASSERT_EQ(Window->ClientTop(), 0);
    Ticks();
    Compare();
}

}
