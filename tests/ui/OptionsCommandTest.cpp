// The Options command: the button, the menu item and the O key open the dialog with the game
// paused; what is saved reaches the board, the game timer and the interface size.
#include "support/HangLimit.h"
#include "support/MainWindowFixture.h"

#include "look/UiSizes.h"
#include "support/TestScreens.h"
#include "ui/OptionsDialog.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

namespace {

class OptionsCommand : public MainWindowSizeTest {
protected:
    void SetUp() override
    {
        MainWindowSizeTest::SetUp();
        PrivateOptions();
    }

    static TTovOpts* OpenDialog()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = dynamic_cast<TTovOpts*>(w); d && d->isVisible())
                return d;
        return nullptr;
    }

    // Runs `command`; while its dialog is open, `act` runs on it. Answers whether it opened.
    bool WhileOpen(const std::function<void()>& command, const std::function<void(TTovOpts&)>& act)
    {
        bool opened = false;
        QTimer::singleShot(0, [&] {
            TTovOpts* d = OpenDialog();
            opened = d != nullptr;
            if (d)
                act(*d);
        });
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [] {
            if (TTovOpts* d = OpenDialog())
                d->done(99);
        });
        watchdog.start(TestSupport::HangMs);
        command();
        return opened;
    }

    // Starts a game and lets it run to a computer's move, with the timer running.
    void GameWithComputerToMove()
    {
        Window->NewGame();
        ASSERT_TRUE(Clock->Running());
    }
};

TEST_F(OptionsCommand, ButtonMenuAndKeyOpenTheDialogWithTheGamePaused)
{
    Window->EnsureMenu();
    QAction* item = nullptr;
    for (QAction* a : Window->Menu->actions()[0]->menu()->actions())
        if (a->text() == "Options...  [O]")
            item = a;
    ASSERT_NE(item, nullptr);

    struct Way {
        const char* Name;
        std::function<void()> Run;
    };
    const Way ways[] = {
        {"button", [&] { Window->Bar.OptionsButton.click(); }},
        {"menu item", [&] { item->trigger(); }},
        {"O key", [&] { EXPECT_TRUE(Window->Key(Qt::Key_O, Qt::NoModifier)); }},
    };
    GameWithComputerToMove();
    const int period = Clock->Period;
    for (const Way& way : ways) {
        SCOPED_TRACE(way.Name);
        bool paused = false;
        EXPECT_TRUE(WhileOpen(way.Run, [&](TTovOpts& d) {
            paused = !Clock->Running() && !Context->InputEnabled && d.Context == Context;
            d.CancelButton.click();
        }));
        EXPECT_TRUE(paused);
        EXPECT_TRUE(Context->InputEnabled);
        EXPECT_TRUE(Clock->Running());
        EXPECT_EQ(Clock->Period, period);
    }
    EXPECT_EQ(OpenDialog(), nullptr);
}

TEST_F(OptionsCommand, ASavedSpeedSetsTheGameTimerAndTheBoardIsDrawnAgain)
{
    ShowAt(1024, 768);
    Context->Speed = 1;
    GameWithComputerToMove();
    EXPECT_EQ(Clock->Period, 600);
    EXPECT_TRUE(WhileOpen([&] { Window->Options(); },
                          [&](TTovOpts& d) {
                              d.SpeedDrop.setCurrentIndex(4);
                              emit d.SpeedDrop.activated(4);
                              d.TableColor = RGB(0, 0, 210);
                              d.MarkChanged();
                              d.SaveButton.click();
                          }));
    EXPECT_EQ(Context->Speed, 4);
    EXPECT_TRUE(Clock->Running());
    EXPECT_EQ(Clock->Period, 150);
    // The table strip shows the new colour at once.
    const GrlImgUt::TDibImage& board = *Context->Board;
    const RECT table = Window->Engine->TableRect;
    const std::uint8_t* p = board.Row(board.Height - 1 - (table.top + 4)) + 3 * (table.left + 4);
    EXPECT_EQ(RGB(p[2], p[1], p[0]), RGB(0, 0, 210));
}

TEST_F(OptionsCommand, ASavedSizeRescalesTheMainWindowACancelledOneDoesNot)
{
    ShowAt(1024, 768);
    // The window starts at the size the first screen suggests, which is smaller than Huge; on a
    // desktop's screen the Options dialog offers Huge.
    const QScreen* desktop = TestScreens::Find({1920, 1080});
    ASSERT_NE(desktop, nullptr);
    Window->move(desktop->geometry().topLeft());
    const char start = UiSizeLetter;
    ASSERT_NE(start, 'h');
    ASSERT_EQ(Window->CursorWidth, 32);
    const int barWidth = Window->Bar.Width;
    const auto chooseHuge = [](TTovOpts& d) {
        d.ScaleDrop.setCurrentIndex(3);
        emit d.ScaleDrop.activated(3);
    };

    EXPECT_TRUE(WhileOpen([&] { Window->Options(); },
                          [&](TTovOpts& d) {
                              chooseHuge(d);
                              d.CancelButton.click();
                          }));
    EXPECT_EQ(UiSizeLetter, start);
    EXPECT_EQ(Window->CursorWidth, 32);
    EXPECT_EQ(Window->Bar.Width, barWidth);

    EXPECT_TRUE(WhileOpen([&] { Window->Options(); },
                          [&](TTovOpts& d) {
                              chooseHuge(d);
                              d.SaveButton.click();
                          }));
    EXPECT_EQ(UiSizeLetter, 'h');
    EXPECT_EQ(Context->RegOptions.SizeLetter, 'h');
    EXPECT_EQ(Window->CursorWidth, 48);
    EXPECT_GT(Window->Bar.Width, barWidth);
    EXPECT_TRUE(Context->InputEnabled);
}

}
