#pragma once
// A main window wired to seams: a clock whose ticks the test fires, scripted prompts, a sound
// recorder and seeded random draws.
#include "engine/GameContext.h"
#include "engine/GameEngine.h"
#include "platform/Random.h"
#include "support/CardChecks.h"
#include "support/ScriptedPrompts.h"
#include "support/SoundRecorder.h"
#include "support/UiGlobalsSnapshot.h"
#include "ui/GameClock.h"
#include "ui/MainWindow.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

class TTestClock final : public TGameClock {
public:
    int Start(int periodMs, std::function<void()> tick) override;
    void Stop(int id) override;
    bool Running() const { return RunningId != 0; }
    // One tick of the running timer; false when none runs.
    bool Fire();

    int RunningId = 0;
    int Period = 0;
    int Starts = 0;
    int NextId = 1;
    std::function<void()> Tick;
};

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new main window with a new context (the old one goes first), wired as above: a restart.
    // Pictures of the start not read by the window's patience are still coming.
    void OpenWindow();
    // Processes events until the window has taken every picture of its start, by its patience or
    // late, so that what a test sees next is the same whichever side of the patience the reads
    // ended on; false when one never came.
    bool UntilStartPicturesTaken();
    // Saves the options of this test into the user's options file (in this test process's own
    // data folder), where a new context finds them; the file goes at the end of the test, so
    // later tests in the same process read what they would have read without it.
    void PrivateOptions();
    // Shows the window at a fixed size (framed, with the menu) and paints it once.
    void ShowAt(int width, int height);
    // Gives the context a board surface of this size without a window.
    void MakeBoard(int width, int height);
    // The widget point of a board point.
    QPoint WidgetPoint(QPoint board) const;

    TTestClock* Clock = nullptr;        // owned by the window
    TSoundRecorder* Sounds = nullptr;   // owned by the context
    TScriptedPrompts Prompts;
    TSeededRandom Random{7};
    std::vector<std::string> OkPrompts;
    std::string PrivateOptionsPath;   // plain text, lines joined by "\n"
    std::unique_ptr<TTovScr> Window;
    TGameContext* Context = nullptr;
};

// A main window whose tests change the interface size: each leaves the interface globals, the
// application font, the standard colours and the stored size as it found them.
class MainWindowSizeTest : public MainWindowTest {
protected:
    void TearDown() override;
    // Applies a size as the window applies the stored one.
    void UseSize(char letter);

private:
    TUiGlobalsSnapshot saved;
};
