/*
 * Drives the main window under test through seams: a clock whose single timer the test fires by
 * hand, a prompt hook that records prompts, a sound recorder and seeded draws. SetUp opens a
 * window and waits until its start pictures are in. TearDown drops the window, removes the private
 * options file and clears the hook. The size fixture also restores the registry value and the
 * globals it may change.
 */
#include "support/MainWindowFixture.h"

#include "engine/OptionsStore.h"
#include "look/SysColors.h"
#include "look/UiSizes.h"
#include "platform/Prompt.h"
#include "platform/Registry.h"
#include "support/HangLimit.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <array>

int TTestClock::Start(int periodMs, std::function<void()> tick)
{
    // Only one timer may run at a time. Ids grow from 1 and are not reused, so 0 means none runs.
    EXPECT_EQ(RunningId, 0) << "a second timer while one runs";
    RunningId = NextId++;
    Period = periodMs;
    Tick = std::move(tick);
    ++Starts;
    return RunningId;
}

void TTestClock::Stop(int id)
{
    // A stale id, of a timer already stopped or replaced, is ignored, so it cannot stop the timer
    // running now.
    if (id != 0 && id == RunningId)
        RunningId = 0;
}

bool TTestClock::Fire()
{
    if (!RunningId || !Tick)
        return false;
    // A copy, so that a tick which restarts the clock and replaces Tick does not destroy the
    // function while it runs.
    const auto tick = Tick;
    tick();
    return true;
}

void MainWindowTest::SetUp()
{
    SetPromptHook([this](const std::string& text) { OkPrompts.push_back(text); });
    OpenWindow();
    ASSERT_TRUE(UntilStartPicturesTaken());
}

void MainWindowTest::OpenWindow()
{
    // The old window and its context go before the new ones are made, so two never exist at once.
    Window.reset();
    auto clock = std::make_unique<TTestClock>();
    // The raw pointers are taken before the moves; the window and the context keep ownership.
    Clock = clock.get();
    Window = std::make_unique<TTovScr>(std::move(clock));
    Context = Window->Context.get();
    auto sounds = std::make_unique<TSoundRecorder>();
    Sounds = sounds.get();
    Context->Sounds = std::move(sounds);
    Context->Prompts = &Prompts;
    Context->Rng = &Random;
    // Nobody enters the hall of fame unless a test asks for it.
    Context->HeroAmounts.fill(1000000000);
}

bool MainWindowTest::UntilStartPicturesTaken()
{
    const auto pending = [this] {
        for (int i = 0; i < StartPictureCount; ++i)
            if (Context->StartPicturePending(static_cast<TStartPicture>(i)))
                return true;
        return false;
    };
    QElapsedTimer waited;
    waited.start();
    // A late picture comes through the event loop, posted to the window.
    while (pending() && waited.elapsed() < TestSupport::HangMs) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        // A short sleep keeps the wait from spinning between batches of events.
        QThread::msleep(1);
    }
    // Checked again, because the last batch of events may have taken the last picture.
    return !pending();
}

void MainWindowTest::TearDown()
{
    Window.reset();
    if (!PrivateOptionsPath.empty())
        QFile::remove(QString::fromStdString(PrivateOptionsPath));
    SetPromptHook(nullptr);
}

void MainWindowTest::PrivateOptions()
{
    PrivateOptionsPath = Context->UserFolder + UserOptionsName;
    Context->UserOptionsPath = PrivateOptionsPath;
    QDir().mkpath(QString::fromStdString(Context->UserFolder));
}

void MainWindowTest::ShowAt(int width, int height)
{
    // Framed, so that the size is ours and not the screen's.
    Window->ToggleFullScreen();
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
    ASSERT_TRUE(Context->Board->Create(width, height, 0, 0));
    Context->Board->SetBrush(RGB(0, 0, 0));
}

// Board points sit below the window's client top: board (10, 5) with ClientTop 24 is widget (10,
// 29).
QPoint MainWindowTest::WidgetPoint(QPoint board) const { return board + QPoint(0, Window->ClientTop()); }

void MainWindowSizeTest::TearDown()
{
    MainWindowTest::TearDown();
    // A saved size must not reach the next test's window.
    if (auto key = RegKey::Create(HKey::CurrentUser, OptionsKeyPath))
        key->DeleteValue(RegOptionsValue);
    saved.Restore();
    SetUiApplicationFont();
    ChReset();
}

void MainWindowSizeTest::UseSize(char letter)
{
    Context->RegOptions.SizeLetter = letter;
    Window->ApplyScale(true);
}
