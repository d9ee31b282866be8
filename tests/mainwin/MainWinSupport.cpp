/*
 * Test doubles and a fixture for main-window tests. TTestClock runs one timer at a time and ticks
 * only when a test calls Fire. TTestPrompts records messages and Go/Stop questions, notes whether
 * input was enabled while one was shown, and answers from a queue, then a random source, then
 * Stop. MainWindowTest builds the window around the clock and wires recorded sounds, prompts and
 * the random source into its context; EveryCardOnce checks that every card index turns up exactly
 * once.
 */
#include "MainWinSupport.h"

#include "engine/OptionsStore.h"
#include "platform/Prompt.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QFile>
#include <array>

// Expects no timer to be running; hands out a new id from NextId, keeps the period and tick, and
// counts each start.
int TTestClock::Start(int periodMs, std::function<void()> tick)
{
    EXPECT_EQ(RunningId, 0) << "a second timer while one runs";
    RunningId = NextId++;
    Period = periodMs;
    Tick = std::move(tick);
    ++Starts;
    return RunningId;
}

void TTestClock::Stop(int id)
{
    // Only the running id stops the timer; 0 or an old id is ignored.
    if (id != 0 && id == RunningId)
        RunningId = 0;
}

bool TTestClock::Fire()
{
    if (!RunningId || !Tick)
        return false;
    // Runs a copy, so the tick may stop or replace the timer, and with it Tick, without destroying
    // the function being run.
    const auto tick = Tick;
    tick();
    return true;
}

void TTestPrompts::ShowMessage(TGameEngine& engine, const std::string& text, int seconds)
{
    // Any message shown while input is enabled clears InputStayedOff, which the test then checks.
    if (engine.Context && engine.Context->InputEnabled)
        InputStayedOff = false;
    Messages.push_back(text);
    Seconds.push_back(seconds);
}

// Queued answers come first in order, then the random source when one is set, then Stop.
int TTestPrompts::AskGoStop(TGameContext& context, TGamePlayer&, bool)
{
    if (context.InputEnabled)
        InputStayedOff = false;
    ++Questions;
    if (!Answers.empty()) {
        const int answer = Answers.front();
        Answers.pop_front();
        return answer;
    }
    if (RandomAnswers)
        return RandomAnswers->Next(2) == 0 ? GoStopAnswerGo : GoStopAnswerStop;
    return GoStopAnswerStop;
}

void MainWindowTest::SetUp()
{
    // Collects OK prompts for the test; TearDown removes the hook.
    SetPromptHook([this](const std::string& text) { OkPrompts.push_back(text); });
    OpenWindow();
}

void MainWindowTest::OpenWindow()
{
    // The old window goes first, and with it the clock it owns, before a new one is built; Clock
    // and Sounds are non-owning pointers valid while the window lives.
    Window.reset();
    auto clock = std::make_unique<TTestClock>();
    Clock = clock.get();
    Window = std::make_unique<TTovScr>(std::move(clock));
    Context = Window->Context.get();
    auto sounds = std::make_unique<TRecordedSounds>();
    Sounds = sounds.get();
    Context->Sounds = std::move(sounds);
    Context->Prompts = &Prompts;
    Context->Rng = &Random;
    // Nobody enters the hall of fame unless a test asks for it.
    Context->HeroAmounts.fill(1000000000);
}

void MainWindowTest::TearDown()
{
    // The window is destroyed before the private options file is removed, and that file only if
    // PrivateOptions was called.
    Window.reset();
    if (!PrivateOptionsPath.empty())
        QFile::remove(QString::fromStdString(PrivateOptionsPath));
    SetPromptHook(nullptr);
}

void MainWindowTest::PrivateOptions()
{
    // A fresh temporary directory keeps each test's options file apart from the user's and from
    // other tests.
    PrivateOptionsPath = TestSupport::NewTempDir().toStdString() + "/" + UserOptionsName;
    Context->UserOptionsPath = PrivateOptionsPath;
}

void MainWindowTest::ShowAt(int width, int height)
{
    // Framed, so that the size is ours and not the screen's.
    Window->ToggleFullScreen();
    // Resizing after show and handling events on either side of repaint lets the new size take
    // effect before painting.
    Window->setWindowState(Qt::WindowNoState);
    Window->show();
    Window->resize(width, height);
    QApplication::processEvents();
    Window->repaint();
    QApplication::processEvents();
}

void MainWindowTest::MakeBoard(int width, int height)
{
    Context->BoardWidth = width;
    Context->BoardHeight = height;
    // ASSERT_TRUE in a helper ends only this helper; the calling test goes on unless it checks for
    // a fatal failure.
    ASSERT_TRUE(Context->Board->Create(width, height, 0, 0));
    Context->Board->SetBrush(RGB(0, 0, 0));
}

// Board coordinates sit below the window's client top, so only y is shifted.
QPoint MainWindowTest::WidgetPoint(QPoint board) const { return board + QPoint(0, Window->ClientTop()); }

::testing::AssertionResult EveryCardOnce(const TGameEngine& engine)
{
    std::array<int, CardCount> seen{};
    // Returns an empty string for a valid card after counting it, or a message for a bad index.
    const auto count = [&](int card, const char* where) -> std::string {
        if (!IsCardIndex(card))
            return std::string("bad card ") + std::to_string(card) + " in " + where;
        ++seen[card];
        return {};
    };
    for (int i = 0; i <= engine.PileTop; ++i)
        if (auto e = count(i, "pile"); !e.empty())
            return ::testing::AssertionFailure() << e;
    for (int i = 0; i < engine.TableCount; ++i)
        if (auto e = count(engine.Table[i], "table"); !e.empty())
            return ::testing::AssertionFailure() << e;
    for (const TGamePlayer& p : engine.Players) {
        // Counts are checked before the arrays are read, so an oversized count fails here instead
        // of reading past Hand or Captured.
        if (p.HandCount > HandLimit || p.CapturedCount > CardCount)
            return ::testing::AssertionFailure() << "seat " << p.Seat << " holds too many cards";
        for (int i = 0; i < p.HandCount; ++i)
            if (auto e = count(p.Hand[i], "hand"); !e.empty())
                return ::testing::AssertionFailure() << e;
        for (int i = 0; i < p.CapturedCount; ++i)
            if (auto e = count(p.Captured[i], "captured"); !e.empty())
                return ::testing::AssertionFailure() << e;
    }
    // A card seen zero times is missing and one seen twice is duplicated; both fail.
    for (int card = 0; card < CardCount; ++card)
        if (seen[card] != 1)
            return ::testing::AssertionFailure() << "card " << card << " seen " << seen[card] << " times";
    return ::testing::AssertionSuccess();
}
