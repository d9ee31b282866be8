// The High Hands button: the hall of fame in view mode, with the game paused around it.
#include "support/MainWindowFixture.h"

#include "look/UiGlobals.h"
#include "ui/HighHandsDialog.h"

#include <QApplication>
#include <QTimer>

namespace {

using HighHandsButton = MainWindowTest;

TEST_F(HighHandsButton, OpensTheListInViewModeAndRestoresTheTimer)
{
    struct Case {
        const char* Where;
        bool TimerRuns;   // before the click
        int Period;
    };
    // On the start screen, while computers play, and while the human must play.
    const Case cases[] = {
        {"start screen", true, 100}, {"computer to move", true, 600}, {"human to move", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Where);
        OpenWindow();
        ASSERT_TRUE(UntilStartPicturesTaken());
        Context->Speed = 1;
        if (c.Period != 100) {
            Window->NewGame();
            if (!c.TimerRuns)
                for (int guard = 0; guard < 100 && Clock->Running(); ++guard)
                    Clock->Fire();
        }
        ASSERT_EQ(Clock->Running(), c.TimerRuns);

        bool opened = false, viewMode = false, paused = false;
        QTimer::singleShot(0, [&] {
            THighHands* dialog = CurrentHighHands;
            opened = dialog && dialog->isVisible();
            if (!dialog)
                return;
            viewMode = !dialog->EntryMode && dialog->NewAmount == 0;
            paused = !Clock->Running() && !Context->InputEnabled;
            dialog->CancelButton.click();
        });
        // Should the dialog not open, nothing waits: the shot above finds no dialog.
        Window->Bar.HighHandsButton.click();
        EXPECT_TRUE(opened);
        EXPECT_TRUE(viewMode);
        EXPECT_TRUE(paused);
        EXPECT_EQ(CurrentHighHands, nullptr);
        EXPECT_TRUE(Context->InputEnabled);
        EXPECT_EQ(Clock->Running(), c.TimerRuns);
        if (c.TimerRuns) {
            EXPECT_EQ(Clock->Period, c.Period);
        }
    }
}

}
