#include "support/PaintLog.h"
#include "support/UiSizeFixture.h"

#include "engine/GameContext.h"
#include "ui/MessageWindow.h"

#include <QAbstractEventDispatcher>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>

namespace {

class GameMsg : public UiSizeTest {
protected:
    TGameContext context{nullptr};

    // Runs the message modally with `action` fired from inside; answers the exec() result.
    int Run(TGameMsg& msg, int delayMs, const std::function<void()>& action, int watchdogMs = TestSupport::HangMs)
    {
        int result = -1;
        DuringModal(
            delayMs, action, [&] { result = msg.exec(); }, watchdogMs);
        return result;
    }

    // Processes events until the shown message has been painted, which is when its close timer
    // would start; false when it never was.
    static bool UntilPainted(TGameMsg& msg)
    {
        TPaintLog log;
        msg.installEventFilter(&log);
        QElapsedTimer clock;
        clock.start();
        while (log.Areas.empty() && clock.elapsed() < TestSupport::HangMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        msg.removeEventFilter(&log);
        return !log.Areas.empty();
    }

    // How many timers run for the message.
    static int TimersOf(TGameMsg& msg)
    {
        return static_cast<int>(QAbstractEventDispatcher::instance()->registeredTimers(&msg).size());
    }
};

TEST(MessageLines, SplitAtTildeIntoAtMostEightLines)
{
    struct Case {
        std::string Text;
        std::vector<std::string> Lines;
    } cases[] = {
        {"Nobody won that hand!", {"Nobody won that hand!"}},
        {"", {""}},
        {"West Opponent~gets to play first", {"West Opponent", "gets to play first"}},
        {"a~~b", {"a", "", "b"}},
        {"~", {"", ""}},
        {"1~2~3~4~5~6~7~8~9", {"1", "2", "3", "4", "5", "6", "7", "8~9"}},
        {"1~2~3~4~5~6~7~8~", {"1", "2", "3", "4", "5", "6", "7", "8~"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitMessageLines(c.Text), c.Lines) << c.Text;
}

TEST_F(GameMsg, GeometryFollowsTheFontHeight)
{
    struct Case {
        char Size;
        std::string Text;
        int Lines, W, L, Y0, B;
    } cases[] = {
        {'n', "Nobody won that hand!", 1, 296, 20, 6, 14},
        {'n', "a~b~c~d", 4, 296, 20, 6, 14},
        {'n', "", 1, 296, 20, 6, 14},
        {'n', "1~2~3~4~5~6~7~8~9", 8, 296, 20, 6, 14},
        {'l', "a~b~c~d", 4, 345, 23, 7, 16},
        {'c', "Me~won $12", 2, 839, 57, 17, 40},
    };
    for (const Case& c : cases) {
        SetSize(c.Size);
        TGameMsg msg(context, c.Text, 2);
        SCOPED_TRACE(c.Text + " at " + c.Size);
        EXPECT_EQ(msg.LineCount, c.Lines);
        EXPECT_EQ(msg.size(), QSize(c.W + 8, c.Y0 + c.Lines * c.L + c.B));
        EXPECT_EQ(msg.Panel.geometry(), msg.rect());
        const QFont font = ToQFont(UiFont.WithBold().WithHeight(UiFontHeight + 1));
        for (int k = 0; k < GameMsgMaxLines; ++k) {
            KpText& line = msg.Lines[k];
            if (k >= c.Lines) {
                EXPECT_EQ(line.parentWidget(), nullptr) << k;
                continue;
            }
            EXPECT_EQ(line.parentWidget(), &msg.Panel);
            // Inside the panel's two frames, 4 pixels on each side.
            EXPECT_EQ(line.geometry(), QRect(4, 4 + c.Y0 + k * c.L, c.W, c.L)) << k;
            EXPECT_EQ(line.font(), font);
            EXPECT_EQ(line.alignment(), Qt::AlignCenter);
            EXPECT_EQ(line.Ink(), RGB(242, 232, 141));
        }
    }
}

TEST_F(GameMsg, FourLinesAtNormalSizeAreOneHundredPixelsHigh)
{
    TGameMsg msg(context, "Me~won the hand~with~$12", 3);
    EXPECT_EQ(msg.height(), 100);
    EXPECT_EQ(msg.width(), 304);
}

TEST_F(GameMsg, SetsTheCurrentMessageAndTheDelay)
{
    TGameMsg first(context, "one", 3);
    EXPECT_EQ(CurrentGameMsg, &first);
    EXPECT_EQ(first.CloseAfter, 3000);
    EXPECT_EQ(first.TimerId, 0);
    TGameMsg none(context, "zero", 0);
    EXPECT_EQ(CurrentGameMsg, &none);
    EXPECT_EQ(none.CloseAfter, 0);
    context.WaitForKey = true;
    TGameMsg waiting(context, "waits", 4);
    EXPECT_EQ(waiting.CloseAfter, 0);
}

TEST_F(GameMsg, TheCurrentMessageDoesNotOutliveItsWindow)
{
    TGameMsg outer(context, "outer", 0);
    {
        TGameMsg inner(context, "inner", 0);
        EXPECT_EQ(CurrentGameMsg, &inner);
    }
    EXPECT_EQ(CurrentGameMsg, nullptr);
    // A close timer that fires now finds no window (and touches no freed one).
    GameMsgTimerProc();
    EXPECT_EQ(CurrentGameMsg, nullptr);
}

TEST_F(GameMsg, DrawsYellowTextOnDarkBlueInsideFrames)
{
    TGameMsg msg(context, "WWWWWWWW", 2);
    const QImage image = Render(msg);
    // Well inside the frames but left of the centred text: the panel colour.
    EXPECT_EQ(image.pixelColor(12, msg.height() / 2), QColor(0, 0, 44));
    bool yellow = false;
    for (int x = 0; x < image.width() && !yellow; ++x)
        for (int y = 0; y < image.height() && !yellow; ++y)
            yellow = image.pixelColor(x, y) == QColor(242, 232, 141);
    EXPECT_TRUE(yellow);
}

TEST_F(GameMsg, TimerStartsAtTheFirstPaintOfTheShownWindow)
{
    TGameMsg msg(context, "x", 2);
    Render(msg);   // painted while hidden: no timer yet
    EXPECT_EQ(msg.TimerId, 0);
    msg.show();
    QElapsedTimer clock;
    clock.start();
    while (msg.TimerId == 0 && clock.elapsed() < TestSupport::HangMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    const int id = msg.TimerId;
    EXPECT_NE(id, 0);
    // It runs for the message's seconds.
    const auto timers = QAbstractEventDispatcher::instance()->registeredTimers(&msg);
    const auto timer = std::find_if(timers.begin(), timers.end(), [id](const auto& t) { return t.timerId == id; });
    ASSERT_NE(timer, timers.end());
    EXPECT_EQ(timer->interval, 2000);
    // Later paints start no second timer.
    msg.repaint();
    QCoreApplication::processEvents();
    EXPECT_EQ(msg.TimerId, id);
    msg.Close();
}

TEST_F(GameMsg, ClosesByItselfAfterTheSeconds)
{
    TGameMsg msg(context, "West Opponent~called GO!", 1);
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(Run(msg, 0, [] {}), 0);
    EXPECT_GE(clock.elapsed(), 950);
    EXPECT_FALSE(msg.isVisible());
}

TEST_F(GameMsg, WaitsForAKeyWhenTheOptionIsSet)
{
    // Judged after the first paint, where the message's second would start to run: no timer runs
    // for it then, and it stays until the key.
    context.WaitForKey = true;
    TGameMsg msg(context, "Me~called STOP!", 1);
    bool painted = false, openAfterPaint = false;
    int timers = -1;
    const int result = Run(msg, 0, [&] {
        painted = UntilPainted(msg);
        openAfterPaint = msg.isVisible();
        timers = TimersOf(msg);
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
        QCoreApplication::sendEvent(&msg, &key);
    });
    EXPECT_TRUE(painted);
    EXPECT_TRUE(openAfterPaint);
    EXPECT_EQ(timers, 0);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(msg.TimerId, 0);
}

TEST_F(GameMsg, ZeroSecondsWaitsToo)
{
    TGameMsg msg(context, "x", 0);
    bool painted = false, open = false;
    int timers = -1;
    Run(msg, 0, [&] {
        painted = UntilPainted(msg);
        open = msg.isVisible();
        timers = TimersOf(msg);
        msg.Close();
    });
    EXPECT_TRUE(painted);
    EXPECT_TRUE(open);
    EXPECT_EQ(timers, 0);
    EXPECT_EQ(msg.TimerId, 0);   // none was ever started
}

TEST_F(GameMsg, AnyKeyCloses)
{
    for (int key : {int(Qt::Key_A), int(Qt::Key_Escape), int(Qt::Key_Return), int(Qt::Key_Shift)}) {
        TGameMsg msg(context, "x", 4);
        bool closedByTheKey = false;
        const int result = Run(msg, 0, [&] {
            QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
            QCoreApplication::sendEvent(&msg, &event);
            closedByTheKey = !msg.isVisible();
        });
        EXPECT_EQ(result, 0) << key;
        EXPECT_TRUE(closedByTheKey) << key;
    }
}

TEST_F(GameMsg, AClickAnywhereCloses)
{
    // On a line, on the bare panel, and a right click that does not.
    TGameMsg msg(context, "first~second", 4);
    auto click = [](QWidget& target, Qt::MouseButton button) {
        const QPointF at(5, 5);
        QMouseEvent press(QEvent::MouseButtonPress, at, target.mapToGlobal(at), button, button,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(&target, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, target.mapToGlobal(at), button, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(&target, &release);
    };
    bool openAfterRightClick = false;
    const int result = Run(msg, 0, [&] {
        click(msg.Lines[1], Qt::RightButton);
        openAfterRightClick = msg.isVisible();
        click(msg.Lines[1], Qt::LeftButton);
    });
    EXPECT_TRUE(openAfterRightClick);
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(msg.isVisible());

    TGameMsg onPanel(context, "x", 4);
    EXPECT_EQ(Run(onPanel, 0, [&] { click(onPanel.Panel, Qt::LeftButton); }), 0);
    EXPECT_FALSE(onPanel.isVisible());
}

}
