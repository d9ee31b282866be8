/*
 * Tests the GO/STOP prompt dialog: its layout, colours and fonts at each interface size, and the
 * answer codes it returns. The fixture sets up a context built from nullptr and a player in seat 1
 * with 5 points. Run opens the dialog's modal exec through DuringModal, performs an action while
 * it is open, and returns exec's result. The tests check that GO answers 1 and STOP answers 2,
 * that Enter answers only when GO is not offered, that Escape and closing never dismiss it, and
 * that Help stays usable while it is modal.
 */
#include "support/UiSizeFixture.h"

#include "engine/GameContext.h"
#include "engine/GamePlayer.h"
#include "support/ModalHelp.h"
#include "ui/GoStopPrompt.h"

#include <QCloseEvent>
#include <QKeyEvent>

namespace {

class GoStop : public UiSizeTest {
protected:
    TGameContext context{nullptr};
    // The player is bound to the shared context, and that context supplies the seat's name: seat 1
    // shows as "Me" unless PlayerNames[1] is changed, as the second test does.
    TGamePlayer player{&context, 1, 30};

    void SetUp() override
    {
        UiSizeTest::SetUp();
        player.Seat = 1;
        player.Points = 5;
    }

    // sendEvent delivers the press synchronously, so the dialog has handled the key before the
    // next statement runs. No key release is sent.
    static void PressKey(QWidget& w, int key)
    {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(&w, &event);
    }

    // result starts at -1, so a run whose exec never returned a value stays distinguishable from
    // the answer codes 1 and 2.
    int Run(TGoStop& prompt, const std::function<void()>& action)
    {
        int result = -1;
        // The action runs while exec is inside its modal loop. The action itself must end the
        // dialog, for example with a GO or STOP click, or exec never returns.
        DuringModal(0, action, [&] { result = prompt.exec(); });
        return result;
    }
};

TEST_F(GoStop, WithGoOfferedShowsBothButtonsAndTheQuestion)
{
    TGoStop prompt(context, player, true);
    EXPECT_EQ(prompt.size(), QSize(376, 115));
    // The panel covers the whole dialog, and every child's geometry below is relative to that
    // panel.
    EXPECT_EQ(prompt.Panel.geometry(), prompt.rect());
    EXPECT_EQ(prompt.PointsLabel.text(), "Points:  5");
    EXPECT_EQ(prompt.PromptLabel.text(), "Me can now call GO! or STOP!");
    // Child rectangles sit inside the panel's 4-pixel frames.
    EXPECT_EQ(prompt.PointsLabel.geometry(), QRect(135, 14, 102, 22));
    EXPECT_EQ(prompt.PromptLabel.geometry(), QRect(12, 48, 352, 22));
    EXPECT_EQ(prompt.GoButton.geometry(), QRect(84, 82, 72, 22));
    EXPECT_EQ(prompt.StopButton.geometry(), QRect(216, 82, 72, 22));
    // The "?" button sits against the 4-pixel frame in the bottom-right corner: 350 + 22 = 372 =
    // 376 - 4 and 89 + 22 = 111 = 115 - 4.
    EXPECT_EQ(prompt.HelpButton.geometry(), QRect(350, 89, 22, 22));
    EXPECT_EQ(prompt.GoButton.parentWidget(), &prompt.Panel);
    EXPECT_EQ(prompt.GoButton.text(), "GO!");
    EXPECT_EQ(prompt.StopButton.text(), "STOP!");
    EXPECT_EQ(prompt.HelpButton.text(), "?");
    // When GO is offered, STOP is not underlined. Compare the stop-only case, where it is.
    EXPECT_FALSE(prompt.StopButton.font().underline());

    EXPECT_EQ(prompt.GoButton.TextColor, RGB(101, 242, 141));
    EXPECT_EQ(prompt.StopButton.TextColor, RGB(242, 101, 101));
    EXPECT_EQ(prompt.HelpButton.TextColor, RGB(232, 212, 181));
    // All three buttons share the same face and hover colours; only their text colours differ.
    for (KpButton* b : {&prompt.GoButton, &prompt.StopButton, &prompt.HelpButton}) {
        EXPECT_EQ(b->FaceColor, RGB(111, 44, 44));
        EXPECT_EQ(b->HotColor, RGB(33, 66, 101));
    }
    EXPECT_EQ(prompt.PointsLabel.Ink(), RGB(242, 222, 101));
    EXPECT_EQ(prompt.PromptLabel.Ink(), RGB(101, 151, 242));
    for (KpText* label : {&prompt.PointsLabel, &prompt.PromptLabel}) {
        // Both labels are opaque on black paper and centred, so their text needs no painted
        // background behind it.
        EXPECT_FALSE(label->IsTransparent());
        EXPECT_EQ(label->Paper, RGB(0, 0, 0));
        EXPECT_EQ(label->alignment(), Qt::AlignCenter);
    }
    // Every text widget uses the same bold UI font at height 12, whichever button or label it is.
    const QFont bold = ToQFont(UiFont.WithBold().WithHeight(12));
    for (QWidget* w :
         std::initializer_list<QWidget*>{&prompt.PointsLabel, &prompt.PromptLabel, &prompt.GoButton,
                                         &prompt.StopButton, &prompt.HelpButton})
        EXPECT_EQ(w->font(), bold);
}

TEST_F(GoStop, WithoutGoOnlyACentredUnderlinedStop)
{
    player.Points = -3;
    context.PlayerNames[1] = "Olga";
    TGoStop prompt(context, player, false);
    // A negative score is shown as it is, sign included.
    EXPECT_EQ(prompt.PointsLabel.text(), "Points:  -3");
    EXPECT_EQ(prompt.PromptLabel.text(), "Olga should now call STOP!");
    // Without GO, the GO button is taken out of the panel altogether rather than just hidden in
    // place.
    EXPECT_EQ(prompt.GoButton.parentWidget(), nullptr);
    EXPECT_FALSE(prompt.GoButton.isVisible());
    EXPECT_EQ(prompt.StopButton.geometry(), QRect(150, 82, 72, 22));
    EXPECT_TRUE(prompt.StopButton.font().underline());
    EXPECT_TRUE(prompt.StopButton.font().bold());
}

TEST_F(GoStop, ScalesWithTheInterfaceSize)
{
    SetSize('l');
    TGoStop prompt(context, player, true);
    EXPECT_EQ(prompt.size(), QSize(453, 137));
    // The 4-pixel frame does not scale, so only the offsets inside it grow with the size.
    EXPECT_EQ(prompt.PointsLabel.geometry(), QRect(4 + 158, 4 + 12, 123, 26));
    EXPECT_EQ(prompt.GoButton.geometry(), QRect(4 + 96, 4 + 93, 87, 26));
    EXPECT_EQ(prompt.StopButton.geometry(), QRect(4 + 255, 4 + 93, 87, 26));
    // "?" keeps its scaled size (22 x 1.2045455 rounds up to 27) in the panel's bottom-right corner.
    EXPECT_EQ(prompt.HelpButton.geometry(), QRect(453 - 4 - 27, 137 - 4 - 26, 27, 26));
    EXPECT_EQ(prompt.StopButton.font().pixelSize(), 14);

    SetSize('s');
    TGoStop stopOnly(context, player, false);
    // At size 's' every scaled length is four times the default: 376x115 becomes 1504x460, and the
    // STOP button's 72x22 becomes 288x88.
    EXPECT_EQ(stopOnly.size(), QSize(1504, 460));
    EXPECT_EQ(stopOnly.StopButton.geometry(), QRect(4 + 584, 4 + 312, 288, 88));
    EXPECT_EQ(stopOnly.HelpButton.geometry(), QRect(1504 - 4 - 88, 460 - 4 - 88, 88, 88));
    EXPECT_EQ(stopOnly.StopButton.font().pixelSize(), 45);
}

// Each answer ends the modal loop; STOP answers 2 whether or not GO was offered.
TEST_F(GoStop, GoAnswersOneAndStopTwo)
{
    TGoStop go(context, player, true);
    EXPECT_EQ(Run(go, [&] { go.GoButton.click(); }), 1);
    // Answering also hides the prompt.
    EXPECT_FALSE(go.isVisible());
    TGoStop stop(context, player, true);
    EXPECT_EQ(Run(stop, [&] { stop.StopButton.click(); }), 2);
    TGoStop stopOnly(context, player, false);
    EXPECT_EQ(Run(stopOnly, [&] { stopOnly.StopButton.click(); }), 2);
}

// Return and Enter behave the same way, so both keys are tried.
TEST_F(GoStop, EnterAnswersStopOnlyWhenGoIsNotOffered)
{
    for (int key : {int(Qt::Key_Return), int(Qt::Key_Enter)}) {
        TGoStop stopOnly(context, player, false);
        EXPECT_EQ(Run(stopOnly, [&] { PressKey(stopOnly, key); }), 2);
    }

    TGoStop both(context, player, true);
    bool openAfterEnter = false;
    // With GO offered, both Enter keys are ignored; the prompt is still open afterwards, and only
    // the GO click ends it with 1.
    const int result = Run(both, [&] {
        PressKey(both, Qt::Key_Return);
        PressKey(both, Qt::Key_Enter);
        openAfterEnter = both.isVisible();
        both.GoButton.click();
    });
    EXPECT_TRUE(openAfterEnter);
    EXPECT_EQ(result, 1);
}

TEST_F(GoStop, EscapeAndClosingDoNothing)
{
    for (bool goAllowed : {true, false}) {
        TGoStop prompt(context, player, goAllowed);
        bool open = false;
        bool closed = true;
        const int result = Run(prompt, [&] {
            PressKey(prompt, Qt::Key_Escape);
            // QWidget::close returns false when the close event is refused, so a false here shows
            // the prompt rejected the close.
            closed = prompt.close();
            QCloseEvent event;
            QCoreApplication::sendEvent(&prompt, &event);
            open = prompt.isVisible();
            // Only this STOP click ends the run; without it Run would never return.
            prompt.StopButton.click();
        });
        EXPECT_FALSE(closed) << goAllowed;
        EXPECT_TRUE(open) << goAllowed;
        EXPECT_EQ(result, 2) << goAllowed;
    }
}

TEST_F(GoStop, HelpOpensTheGoStopPageUsableDuringThePrompt)
{
    TModalHelp help(context);
    TGoStop prompt(context, player, true);
    const int result = Run(prompt, [&] {
        prompt.HelpButton.click();
        help.Read();
        prompt.StopButton.click();
    });
    EXPECT_EQ(result, 2);
    // The page the help opens must be the GO/STOP topic.
    EXPECT_TRUE(help.Page.endsWith("TovGoS.htm")) << help.Page.toStdString();
    // The modal run does not block it, and it stays its usual owner's: it outlives the prompt.
    EXPECT_TRUE(help.Usable);
    EXPECT_EQ(help.Parent, &help.MainWindow);
    EXPECT_EQ(help.Help.Owner.data(), &help.MainWindow);
}

}
