// The Themes and About commands of the main window: the game paused around the Themes dialog, a
// saved theme on the board at once and again after a restart, and the About box with input off
// while the game timer keeps running.
#include "support/MainWindowFixture.h"
#include "support/TestSupport.h"
#include "support/ThemeFixture.h"

#include "support/PixelProbe.h"
#include "ui/AboutBox.h"
#include "ui/ThemesDialog.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

namespace {

using ThemesAndAbout = MainWindowTest;

// The first visible top-level window of type T.
template <class T> T* Shown()
{
    // Walks Qt's top-level widgets and keeps the first that both casts to T and is visible, so a
    // hidden instance of T is passed over.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = dynamic_cast<T*>(w); t && t->isVisible())
            return t;
    // With no visible T the callers' lambdas do nothing and their flags stay false, which the
    // expectations then report.
    return nullptr;
}

TEST_F(ThemesAndAbout, EveryWayOpensTheThemesDialogWithTheGamePaused)
{
    // Each route is paired with a name that SCOPED_TRACE prints, so a failure tells which of the
    // three ways went wrong.
    const std::vector<std::pair<const char*, std::function<void(TTovScr&)>>> ways = {
        {"key T", [](TTovScr& w) { w.Key(Qt::Key_T, Qt::NoModifier); }},
        {"button", [](TTovScr& w) { w.Bar.ThemesButton.click(); }},
        {"menu",
         [](TTovScr& w) {
             // GameMenu fills a fresh menu and the Themes action is found by its exact text; if
             // that text differs, nothing triggers and opened stays false.
             QMenu menu;
             w.GameMenu(menu);
             for (QAction* a : menu.actions())
                 if (a->text() == "Themes...  [T]")
                     a->trigger();
         }},
    };
    for (const auto& [name, open] : ways) {
        SCOPED_TRACE(name);
        // A new game each pass, so the clock runs before the dialog opens and the pause can be
        // seen.
        Window->NewGame();
        ASSERT_TRUE(Clock->Running());
        bool opened = false, paused = false;
        // The dialog runs modally, so open() returns only once it closes; this zero timer fires
        // inside the dialog's own loop, records the state while it is open, then cancels it so
        // open() can return.
        QTimer::singleShot(0, [&] {
            TTovTheme* dialog = Shown<TTovTheme>();
            opened = dialog != nullptr;
            paused = !Clock->Running() && !Context->InputEnabled;
            if (dialog)
                dialog->CancelButton.click();
        });
        open(*Window);
        EXPECT_TRUE(opened);
        EXPECT_TRUE(paused);
        EXPECT_TRUE(Context->InputEnabled);
        EXPECT_TRUE(Clock->Running());
        // After Cancel the clock must run again at the period of the current speed, not merely be
        // running.
        EXPECT_EQ(Clock->Period, GamePeriodFor(Context->Speed));
    }
}

TEST_F(ThemesAndAbout, ASavedThemeIsOnTheBoardAtOnceAndAfterARestart)
{
    PrivateOptions();
    const std::string dark = TestSupport::NewTempDir().toStdString() + "/Dark.jpg";
    // A 1200 x 900 picture of variant 1: its cells come out 200 wide, twice the 100 of a 600-wide
    // picture.
    ASSERT_TRUE(ThemeFixture::Write(dark, 1200, 900, 1));
    ShowAt(1024, 700);
    Window->NewGame();
    const TGamePlayer& human = Window->Engine->Players[SeatHuman];
    ASSERT_GT(human.HandCount, 0);

    // ChooseImage is replaced so Select takes the path without a file chooser; Select then Save
    // close the dialog with the theme saved.
    QTimer::singleShot(0, [&] {
        TTovTheme* dialog = Shown<TTovTheme>();
        if (!dialog)
            return;
        dialog->ChooseImage = [&](std::string& path, const std::string&) {
            path = dark;
            return true;
        };
        dialog->SelectButton.click();
        dialog->SaveButton.click();
    });
    // Returns only after the modal dialog closes, so the checks below see the theme as saved.
    Window->Themes();
    EXPECT_EQ(Context->Theme->PicturePath, dark);
    EXPECT_EQ(Context->Theme->CellWidth, 200);

    // The human's cards, face up, now show the new picture's month colours.
    const int cw = Context->Theme->CardWidth, ch = Context->Theme->CardHeight;
    ASSERT_GT(cw, 20);
    for (int i = 0; i < human.HandCount; ++i) {
        // The hand holds indices into Context->Cards, from which each card's month and place on
        // the board come.
        const TCardInfo& card = Context->Cards[static_cast<std::size_t>(human.Hand[i])];
        SCOPED_TRACE(testing::Message() << "month " << card.Month);
        // A quarter across and three quarters down each face-up card, where its month's colour
        // shows; within 24 of variant 1's colour for that month.
        EXPECT_TRUE(PixelProbe::Near(PixelProbe::Get(*Context->Board, card.X + cw / 4, card.Y + ch * 3 / 4),
                                     ThemeFixture::MonthColor(1, card.Month), 24));
    }

    // A new start reads the saved options and loads that theme.
    OpenWindow();
    // The new window reads the saved options; this waits until the start-up pictures are taken
    // before checking the theme.
    ASSERT_TRUE(UntilStartPicturesTaken());
    EXPECT_EQ(Context->Theme->PicturePath, dark);
    EXPECT_TRUE(Window->ThemeOk);
    EXPECT_EQ(Context->Theme->CellWidth, 200);
}

TEST_F(ThemesAndAbout, TheStartScreenShowsASavedThemeAtOnce)
{
    PrivateOptions();
    const std::string dark = TestSupport::NewTempDir().toStdString() + "/Dark.jpg";
    ASSERT_TRUE(ThemeFixture::Write(dark, 1200, 900, 1));
    ShowAt(1024, 700);
    ASSERT_TRUE(Window->StartScreen);
    // Pixels of the new theme's January on the board.
    const auto january = [&] {
        int n = 0;
        const GrlImgUt::TDibImage& board = *Context->Board;
        for (int y = 0; y < board.Height; y += 2)
            for (int x = 0; x < board.Width; x += 2)
                n += PixelProbe::Near(PixelProbe::Get(board, x, y), ThemeFixture::MonthColor(1, 1), 12) ? 1
                                                                                                        : 0;
        return n;
    };
    EXPECT_EQ(january(), 0);
    QTimer::singleShot(0, [&] {
        if (TTovTheme* dialog = Shown<TTovTheme>()) {
            dialog->ChooseImage = [&](std::string& path, const std::string&) {
                path = dark;
                return true;
            };
            dialog->SelectButton.click();
            dialog->SaveButton.click();
        }
    });
    const int ticks = Clock->Starts;
    Window->Themes();
    // Drawn before the next tick of the start screen's timer.
    EXPECT_EQ(Clock->Starts, ticks + 1);
    EXPECT_GT(january(), 100);
}

TEST_F(ThemesAndAbout, AboutTurnsInputOffButLeavesTheGameTimerRunning)
{
    Window->NewGame();
    ASSERT_TRUE(Clock->Running());
    const std::vector<std::pair<const char*, std::function<void(TTovScr&)>>> ways = {
        {"button", [](TTovScr& w) { w.Bar.AboutButton.click(); }},
        {"menu",
         [](TTovScr& w) {
             QMenu menu;
             w.HelpMenu(menu);
             for (QAction* a : menu.actions())
                 if (a->text() == "About Tovak")
                     a->trigger();
         }},
    };
    for (const auto& [name, open] : ways) {
        SCOPED_TRACE(name);
        bool opened = false, inputOff = false, timerRuns = false;
        // Records the state while the box is open: input must be off while the game timer keeps
        // running.
        QTimer::singleShot(0, [&] {
            TTovAbout* box = Shown<TTovAbout>();
            opened = box != nullptr;
            inputOff = !Context->InputEnabled;
            timerRuns = Clock->Running();
            if (box)
                box->DoneButton.click();
        });
        open(*Window);
        EXPECT_TRUE(opened);
        EXPECT_TRUE(inputOff);
        EXPECT_TRUE(timerRuns);
        // After Done, input is on again.
        EXPECT_TRUE(Context->InputEnabled);
    }
}

}   // namespace
