// No picture holds the game window at start: whatever the theme, table, player and card-back
// pictures are, the first frame comes within the theme's patience.
#include "support/MainWindowFixture.h"
#include "support/PictureBombs.h"
#include "support/StuckReader.h"
#include "support/TestSupport.h"
#include "support/ThemeFixture.h"

#include "platform/Prompt.h"
#include "ui/MainWindow.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

namespace {

using namespace std::chrono_literals;
using TClock = std::chrono::steady_clock;

// What the first frame may take beyond the patience: the window's own construction and first paint
// under the sanitizers on a loaded machine. A picture that held the window would take a minute.
constexpr auto Margin = 3s;
constexpr auto Limit = TTovScr::ThemePatience + Margin;
const std::string MissingTheme =
    "A Tovak Card Theme has not been set!\nPlease press Themes to select a Theme.";

struct TStored {
    std::string Theme, Table, Player, Back;
};

// Stores the pictures in the options of a context of this process, as a player would leave them.
void Store(TGameContext& context, const TStored& stored)
{
    context.Theme->PicturePath = stored.Theme;
    context.TablePicturePath = stored.Table;
    context.PlayerPicturePath = stored.Player;
    context.CardBackPath = stored.Back;
    context.SaveOptions();
}

// Shows the window and waits for its first frame, processing events; the time since `start`.
TClock::duration UntilFirstFrame(TTovScr& window, TClock::time_point start)
{
    bool painted = false;
    window.WhenFirstPainted = [&painted] { painted = true; };
    window.show();
    while (!painted && TClock::now() - start < 2min) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        std::this_thread::sleep_for(1ms);
    }
    const TClock::duration took = TClock::now() - start;
    EXPECT_TRUE(painted);
    // What the first paint posted (the warning among it) runs too.
    QApplication::processEvents();
    return took;
}

class StartPictures : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        PrivateOptions();
        const std::string folder = TestSupport::NewTempDir().toStdString();
        Theme = folder + "/theme.jpg";
        ASSERT_TRUE(ThemeFixture::Write(Theme, 240, 180, 0));
        Pattern = folder + "/pattern.jpg";
        ASSERT_TRUE(ThemeFixture::Write(Pattern, 60, 45, 1));
        Stuck = folder + "/picture.stuck";
        std::ofstream(Stuck) << "a picture that is read for ever";
    }
    std::string Theme, Pattern, Stuck;
};

// The pictures are read in turn, the theme first: those before a read that does not end are
// taken, and it and those after it are given up, unread, counting as unreadable.
TEST_F(StartPictures, AReadThatDoesNotEndIsGivenUpAndTheFirstFrameComesInTime)
{
    const std::string s = Stuck, t = Theme, p = Pattern;
    const struct {
        bool HonoursStop;
        TStored Stored;
        int ReadBefore;   // pictures read before the stuck one, in the order theme, table, player, back
    } cases[] = {
        {false, {s, p, p, p}, 0},
        {true, {s, p, p, p}, 0},
        {false, {t, s, p, p}, 1},
        {false, {t, p, p, s}, 3},
    };
    for (const auto& c : cases) {
        const TStored& stored = c.Stored;
        SCOPED_TRACE(::testing::Message() << (c.HonoursStop ? "honours" : "ignores") << " the stop; theme "
                                          << stored.Theme << ", table " << stored.Table << ", player "
                                          << stored.Player << ", back " << stored.Back);
        Store(*Context, stored);
        TStuckReader reader(c.HonoursStop);
        Window.reset();
        OkPrompts.clear();
        const auto start = TClock::now();
        OpenWindow();
        EXPECT_LT(UntilFirstFrame(*Window, start), Limit);

        // The theme's stand-in and the warning, or the colour for a pattern.
        const TCardTheme& theme = *Context->Theme;
        EXPECT_EQ(theme.PicturePath, stored.Theme);
        EXPECT_EQ(theme.Picture->Width, c.ReadBefore > 0 ? 240 : 600);
        EXPECT_EQ(OkPrompts,
                  c.ReadBefore > 0 ? std::vector<std::string>{} : std::vector<std::string>{MissingTheme});
        EXPECT_EQ(Context->TablePicture != nullptr, c.ReadBefore > 1);
        EXPECT_EQ(Context->PlayerPicture != nullptr, c.ReadBefore > 2);
        EXPECT_EQ(theme.BackPicture, nullptr);
        if (Context->TablePicture) {
            EXPECT_EQ(Context->TablePicture->Width, 60);
        }

        // Only the stuck read ever started: the ones after it were never read.
        EXPECT_EQ(reader.Started(), 1);
        if (c.HonoursStop) {
            EXPECT_TRUE(reader.WaitUntilEnded(1min));
            EXPECT_EQ(reader.Stopped(), 1);
        } else {
            // The window did not wait for it: it still runs.
            EXPECT_EQ(reader.Running(), 1);
        }
        // A game draws the colours where the patterns were given up.
        Window->NewGame();
        QApplication::processEvents();
    }
}

// A figure of this process from /proc/self/status, in kilobytes.
long StatusKb(const char* field)
{
    std::ifstream status("/proc/self/status");
    const std::string wanted = std::string(field) + ":";
    for (std::string name; status >> name;) {
        long kb = 0;
        if (name == wanted && status >> kb)
            return kb;
        status.ignore(1 << 10, '\n');
    }
    return -1;
}

// ThreadSanitizer's shadow memory grows with what the program touches: there, memory figures say
// nothing about the program's own.
#if defined(__SANITIZE_THREAD__)
constexpr bool MemoryMeasured = false;
#else
constexpr bool MemoryMeasured = true;
#endif

// Starts the game in this (fresh) process with the file as the theme, table, player and card-back
// picture at once, reports the first frame and the growth of the peak memory on the error stream,
// and ends the process at once, reads given up and all: exit code 0 when the first frame came in
// time and, where `memoryBound` is not 0, the peak grew by less than that many bytes.
[[noreturn]] void StartOn(const std::string& path, std::int64_t memoryBound)
{
    SetPromptHook([](const std::string&) {});
    {
        TGameContext context(nullptr);
        Store(context, {path, path, path, path});
    }
    const long before = StatusKb("VmRSS");
    const auto start = TClock::now();
    TTovScr window(std::make_unique<TTestClock>());
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(UntilFirstFrame(window, start));
    const std::int64_t growth = std::int64_t{StatusKb("VmHWM") - before} * 1024;
    std::fprintf(stderr, "first frame after %lld ms, peak memory %lld MB above the start (bound: %lld MB)\n",
                 static_cast<long long>(took.count()), static_cast<long long>(growth >> 20),
                 static_cast<long long>(memoryBound >> 20));
    std::fflush(stderr);
    std::_Exit(took < Limit && (memoryBound == 0 || growth < memoryBound) ? 0 : 1);
}

// Each start runs in a process of its own, so that it is a first start and a read given up costs
// nothing after it. The pictures are read one at a time, so however often the file is named, at
// most one read of it is going: the peak stays under one picture's memory (how much of it is
// filled by the first frame depends on the machine's speed), where reads side by side took one
// per place. A file whose reader is quick may be read in time (then it is a picture like any
// other): for it only the time counts.
TEST(StartPicturesFromFiles, SmallFilesClaimingHugePicturesHoldNeitherTheFirstFrameNorTheMemory)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string folder = TestSupport::NewTempDir().toStdString();
    for (const PictureBombs::TBomb& bomb :
         {PictureBombs::Png(folder), PictureBombs::Psd(folder), PictureBombs::Jpeg(folder)}) {
        const std::int64_t bound = MemoryMeasured && !bomb.Quick ? bomb.SurfaceBytes + bomb.SurfaceBytes / 4 : 0;
        EXPECT_EXIT(StartOn(bomb.Path, bound), ::testing::ExitedWithCode(0), "first frame") << bomb.Path;
    }
}

}
