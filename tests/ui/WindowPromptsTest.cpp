/*
 * Tests how TWindowPrompts shows the engine's messages and GO/STOP prompts as real windows. In
 * each test, DuringModal is given two lambdas: the first looks for the open window and records its
 * flags, place, size or label, while the second makes the blocking call (ShowMessage, AskGoStop or
 * CallGoStop) that opened it. The first lambda then closes the window by a key, a button or Close,
 * so the blocking call can return. The fixture connects a fresh context to the prompts and turns
 * input on before each test.
 */
#include "support/UiSizeFixture.h"

#include "engine/GameContext.h"
#include "engine/GameEngine.h"
#include "ui/GoStopPrompt.h"
#include "ui/MessageWindow.h"
#include "ui/WindowPrompts.h"

#include <QKeyEvent>

namespace {

// No title bar, and nothing that asks for window boxes: some window managers put them on every
// title bar whatever the flags say.
void ExpectNoWindowBoxes(Qt::WindowFlags flags)
{
    EXPECT_TRUE(flags & Qt::FramelessWindowHint) << flags;
    EXPECT_FALSE(flags
                 & (Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                    | Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint))
        << flags;
}

class WindowPrompts : public UiSizeTest {
protected:
    TGameContext context{nullptr};
    TWindowPrompts prompts;

    // The engine reaches the windows only through context.Prompts; input starts on so a test can
    // see a message turn it off and then on again.
    void SetUp() override
    {
        UiSizeTest::SetUp();
        context.Prompts = &prompts;
        context.InputEnabled = true;
    }
};

TEST_F(WindowPrompts, EngineMessageIsPlacedOverTheTableAndClosesOnAKey)
{
    TGameEngine engine(&context);
    engine.TableRect = {100, 0, 700, 300};
    context.BoardHeight = 600;

    QPoint seenAt;
    QSize seenSize;
    Qt::WindowFlags flags;
    bool inputWasOff = false;
    int lines = 0;
    DuringModal(
        0,
        [&] {
            TGameMsg* msg = FindWindow<TGameMsg>();
            ASSERT_NE(msg, nullptr);
            flags = msg->windowFlags();
            seenAt = msg->pos();
            seenSize = msg->size();
            lines = msg->LineCount;
            inputWasOff = !context.InputEnabled;
            // Any printable key is sent, here X, to show that closing does not depend on a
            // particular key.
            QKeyEvent key(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
            QCoreApplication::sendEvent(msg, &key);
        },
        [&] { engine.ShowMessage("Me~gets to play first", 2); });

    EXPECT_EQ(lines, 2);
    ExpectNoWindowBoxes(flags);
    EXPECT_EQ(seenSize, QSize(304, 60));
    // With a 304 by 60 message and a board height of 600, the expected place is ((600 - 304) / 2,
    // (600 - 60) / 2) = (148, 270).
    EXPECT_EQ(seenAt, QPoint((600 - 304) / 2, (600 - 60) / 2));
    EXPECT_TRUE(inputWasOff);
    EXPECT_TRUE(context.InputEnabled);
    // No message window may be left open after the call returns.
    EXPECT_EQ(FindWindow<TGameMsg>(), nullptr);
}

TEST_F(WindowPrompts, MessageOwnedByTheMainWindowGivesTheFocusBack)
{
    QWidget owner;
    owner.setGeometry(50, 40, 800, 600);
    owner.show();
    // The owner starts with no focus widget, so the later focus check can only pass if closing the
    // message handed focus to the owner.
    ASSERT_EQ(owner.focusWidget(), nullptr);
    TWindowPrompts owned(&owner);
    context.Prompts = &owned;
    TGameEngine engine(&context);
    engine.TableRect = {0, 0, 500, 400};
    context.BoardHeight = 400;

    QWidget* parent = nullptr;
    QPoint globalAt;
    DuringModal(
        0,
        [&] {
            TGameMsg* msg = FindWindow<TGameMsg>();
            ASSERT_NE(msg, nullptr);
            parent = msg->parentWidget();
            globalAt = msg->pos();
            // Close is called directly here, unlike the key press in the test above.
            msg->Close();
        },
        [&] { engine.ShowMessage("x", 2); });

    EXPECT_EQ(parent, &owner);
    // Board positions are the owner's client positions.
    EXPECT_EQ(globalAt, owner.mapToGlobal(QPoint((500 - 304) / 2, (400 - 40) / 2)));
    EXPECT_EQ(owner.focusWidget(), &owner);
}

TEST_F(WindowPrompts, GoStopRunsAsAToolWindowWithoutWindowBoxes)
{
    TGamePlayer player{&context, 1, 30};
    player.Points = 7;

    struct Case {
        bool GoAllowed;
        bool ClickGo;
        int Answer;
    } cases[] = {
        {true, true, GoStopAnswerGo}, {true, false, GoStopAnswerStop}, {false, false, GoStopAnswerStop}};
    for (const Case& c : cases) {
        Qt::WindowFlags flags;
        QString points;
        const std::function<void()> act = [&] {
            TGoStop* prompt = FindWindow<TGoStop>();
            ASSERT_NE(prompt, nullptr);
            flags = prompt->windowFlags();
            points = prompt->PointsLabel.text();
            if (c.ClickGo)
                prompt->GoButton.click();
            else
                prompt->StopButton.click();
        };
        int answer = -1;
        DuringModal(0, act, [&] { answer = prompts.AskGoStop(context, player, c.GoAllowed); });
        EXPECT_EQ(answer, c.Answer);
        // WindowType_Mask keeps only the window type bits, so the other hints do not affect this
        // comparison.
        EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);
        ExpectNoWindowBoxes(flags);
        EXPECT_EQ(points, "Points:  7");
        EXPECT_EQ(FindWindow<TGoStop>(), nullptr);
    }
}

TEST_F(WindowPrompts, HumanDecisionThroughTheEngine)
{
    TGameEngine engine(&context);
    // Sets up the human's turn with three cards still in hand and six points, and then expects
    // CallGoStop to open a TGoStop prompt.
    engine.Seat = SeatHuman;
    TGamePlayer& me = engine.Players[SeatHuman];
    me.HandCount = 3;
    me.Points = 6;
    DuringModal(
        0,
        [&] {
            TGoStop* prompt = FindWindow<TGoStop>();
            ASSERT_NE(prompt, nullptr);
            prompt->GoButton.click();
        },
        [&] { engine.CallGoStop(); });
    // The GO answer counts one Go, and the hand is not over yet.
    EXPECT_EQ(me.Gos, 1);
    EXPECT_FALSE(engine.HandOver);

    engine.Seat = SeatHuman;
    DuringModal(
        0,
        [&] {
            TGoStop* prompt = FindWindow<TGoStop>();
            ASSERT_NE(prompt, nullptr);
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QCoreApplication::sendEvent(prompt, &enter);
            // GO is offered, so Enter did nothing: answer STOP by the button.
            prompt->StopButton.click();
        },
        [&] { engine.CallGoStop(); });
    // Answering STOP ends the hand, and the human is named as the hand's winner.
    EXPECT_TRUE(engine.HandOver);
    EXPECT_EQ(engine.WinnerSeat, SeatHuman);
}

}
