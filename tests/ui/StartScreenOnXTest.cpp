// The start screen's title on a real X server: each tick reaches the screen without a repaint of the
// window and without waking a thread of Qt's pool, and the screen then shows what a whole repaint of
// the window would, framed with the menu bar above the board and full screen alike; at the interface
// scale 1 and at scale 2, as on a high-density desktop.
#include "support/MainWindowFixture.h"
#include "support/OnScreen.h"
#include "support/PaintLog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPixmap>

#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

// The wake-ups so far of the threads of Qt's pool ("Thread (pooled)"), to which Qt hands parts of
// some paints and then waits for them.
long long PooledWakeUps()
{
    long long wakeUps = 0;
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks)
        return -1;
    while (const dirent* task = readdir(tasks)) {
        const std::string folder = std::string("/proc/self/task/") + task->d_name;
        std::ifstream comm(folder + "/comm");
        std::string name;
        if (task->d_name[0] == '.' || !std::getline(comm, name) || name != "Thread (pooled)")
            continue;
        std::ifstream status(folder + "/status");
        const std::string key = "voluntary_ctxt_switches:";
        for (std::string line; std::getline(status, line);)
            if (line.compare(0, key.size(), key) == 0)
                wakeUps += std::stoll(line.substr(key.size()));
    }
    closedir(tasks);
    return wakeUps;
}

class StartScreenOnX : public MainWindowTest {
protected:
    // The board's part of the window (below the menu bar, left of the button bar) as the screen has
    // it, and as the window paints it whole.
    void Compare()
    {
        const QRect board(0, Window->ClientTop(), Window->width() - Window->Bar.Width,
                          Window->height() - Window->ClientTop());
        // The screen's pixels are the device's, the window's rectangles the interface's.
        const qreal scale = Window->devicePixelRatio();
        const QRect onScreen(board.topLeft() * scale, board.size() * scale);
        const QImage shown = OnScreen::Pixels(*Window).copy(onScreen);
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
        const long long pooled = PooledWakeUps();
        for (int tick = 0; tick < 3; ++tick) {
            ASSERT_TRUE(Clock->Fire());
            QApplication::processEvents();
        }
        EXPECT_EQ(PooledWakeUps() - pooled, 0) << "wake-ups of Qt's pooled threads";
        Window->removeEventFilter(&log);
        EXPECT_TRUE(log.Areas.empty()) << log.Areas.size() << " repaints";
    }
};

TEST_F(StartScreenOnX, TicksShowWhatAWholeRepaintWould)
{
    // Within the server's screen at either scale.
    const char* scale = std::getenv("QT_SCALE_FACTOR");
    const bool doubled = scale && std::string(scale) == "2";
    if (doubled)
        ASSERT_EQ(QApplication::primaryScreen()->devicePixelRatio(), 2);
    ShowAt(doubled ? 560 : 800, doubled ? 440 : 600);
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

// Qt takes the interface scale once, as the application starts: the same test again in a process of
// its own, at scale 2.
TEST(StartScreenOnXScaled, TicksAtScaleTwoShowWhatAWholeRepaintWould)
{
    if (const char* scale = std::getenv("QT_SCALE_FACTOR"); scale && std::string(scale) == "2")
        GTEST_SKIP() << "already at scale 2";
    std::string filter = "--gtest_filter=StartScreenOnX.TicksShowWhatAWholeRepaintWould";
    std::string program = "/proc/self/exe";
    char* const argv[] = {program.data(), filter.data(), nullptr};
    std::vector<std::string> variables = {"QT_SCALE_FACTOR=2"};
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("QT_SCALE_FACTOR=", 0) != 0)
            variables.emplace_back(*e);
    std::vector<char*> environment;
    for (std::string& v : variables)
        environment.push_back(v.data());
    environment.push_back(nullptr);
    pid_t child = -1;
    ASSERT_EQ(posix_spawn(&child, program.c_str(), nullptr, nullptr, argv, environment.data()), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the test at scale 2 failed (its output above)";
}

}
