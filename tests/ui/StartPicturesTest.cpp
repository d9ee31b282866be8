// No picture holds the game window at start, nor its end: whatever the theme, table, player and
// card-back pictures are, the first frame comes within the theme's patience with what is read by
// then, and the rest is shown when it comes, unless the player has chosen otherwise since.
#include "support/JpegFixture.h"
#include "support/MainWindowFixture.h"
#include "support/PictureBombs.h"
#include "support/PixelProbe.h"
#include "support/StuckReader.h"
#include "support/TestSupport.h"
#include "support/ThemeFixture.h"

#include "engine/PictureLoad.h"
#include "platform/Prompt.h"
#include "ui/AppMain.h"
#include "ui/MainWindow.h"
#include "ui/OptionsDialog.h"
#include "ui/ThemesDialog.h"

#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <functional>
#include <mutex>
#include <thread>

namespace {

using namespace std::chrono_literals;
using TClock = std::chrono::steady_clock;

// Only to catch a hang: a window's construction and first paint take seconds at most, even
// under the sanitizers on a loaded machine.
constexpr auto Hang = 2min;
const std::string MissingTheme =
    "A Tovak Card Theme has not been set!\nPlease press Themes to select a Theme.";
// The flat colours of the two patterns.
constexpr COLORREF PatternColor = RGB(200, 40, 160);
constexpr COLORREF OtherColor = RGB(30, 200, 60);

struct TStored {
    std::string Theme, Table, Player, Back;
};

// Stores the pictures in the options of a context of this process, as a player would leave them,
// each to be used.
void Store(TGameContext& context, const TStored& stored)
{
    context.Theme->PicturePath = stored.Theme;
    context.TablePicturePath = stored.Table;
    context.PlayerPicturePath = stored.Player;
    context.CardBackPath = stored.Back;
    context.UseTablePicture = context.UsePlayerPicture = context.Theme->UseBackPicture = true;
    context.SaveOptions();
}

// Processes events until `done` holds; false when it did not before the hang bound.
bool ProcessUntil(const std::function<bool()>& done)
{
    const auto end = TClock::now() + Hang;
    while (!done()) {
        if (TClock::now() > end)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// Shows the window and waits for its first frame, processing events; false when none came.
bool UntilFirstFrame(TTovScr& window)
{
    bool painted = false;
    window.WhenFirstPainted = [&painted] { painted = true; };
    window.show();
    const bool came = ProcessUntil([&painted] { return painted; });
    // What the first paint posted (the warning among it) runs too.
    QApplication::processEvents();
    return came;
}

bool WritePattern(const std::string& path, COLORREF color)
{
    JpegFixture::TPicture picture;
    picture.Width = 24;
    picture.Height = 24;
    picture.Pixel = [color](int, int, std::uint8_t* rgb) {
        rgb[0] = static_cast<std::uint8_t>(GetRValue(color));
        rgb[1] = static_cast<std::uint8_t>(GetGValue(color));
        rgb[2] = static_cast<std::uint8_t>(GetBValue(color));
    };
    return JpegFixture::Write(path, picture);
}

// Pixels of an area (every other one) within a small distance of a colour.
int PixelsNear(const GrlImgUt::TDibImage& image, const RECT& area, COLORREF color)
{
    int near = 0;
    for (int y = std::max(0, int(area.top)); y < std::min(image.Height, int(area.bottom)); y += 2)
        for (int x = std::max(0, int(area.left)); x < std::min(image.Width, int(area.right)); x += 2)
            near += PixelProbe::Near(PixelProbe::Get(image, x, y), color, 12) ? 1 : 0;
    return near;
}

RECT Whole(const GrlImgUt::TDibImage& image) { return {0, 0, image.Width, image.Height}; }

// Pixels of the month cells of the first test theme.
int ThemePixels(const GrlImgUt::TDibImage& image, const RECT& area)
{
    int near = 0;
    for (int month = 1; month <= 12; ++month)
        near += PixelsNear(image, area, ThemeFixture::MonthColor(0, month));
    return near;
}

// The state of the game in the window, apart from where its cards were last drawn.
std::vector<int> GameState(const TTovScr& window)
{
    std::vector<int> state;
    for (const TCardInfo& card : window.Context->Cards)
        state.insert(state.end(), {card.Month, card.Kind, card.Owner, card.FaceUp});
    const TGameEngine& game = *window.Engine;
    state.insert(state.end(), game.Table.begin(), game.Table.begin() + game.TableCount);
    for (const TGamePlayer& player : game.Players) {
        state.insert(state.end(), {player.HandCount, player.CapturedCount});
        state.insert(state.end(), player.Hand.begin(), player.Hand.begin() + player.HandCount);
    }
    return state;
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
        HeldTheme = folder + "/theme.stuck.jpg";
        ASSERT_TRUE(ThemeFixture::Write(HeldTheme, 240, 180, 0));
        Pattern = folder + "/pattern.jpg";
        ASSERT_TRUE(WritePattern(Pattern, PatternColor));
        HeldPattern = folder + "/pattern.stuck.jpg";
        ASSERT_TRUE(WritePattern(HeldPattern, PatternColor));
        Stuck = folder + "/picture.stuck";
        std::ofstream(Stuck) << "a picture that is read for ever";
    }
    // A new window on the stored pictures, its first frame shown.
    void Restart(const TStored& stored)
    {
        Store(*Context, stored);
        Window.reset();
        OkPrompts.clear();
        OpenWindow();
        ASSERT_TRUE(UntilFirstFrame(*Window));
    }
    std::string Theme, HeldTheme, Pattern, HeldPattern, Stuck;
};

// A read that does not end holds neither the first frame nor the window's end, whether the read
// looks at the stop or not; it is not stopped for being slow, only when the window goes. A new
// window starts beside it.
TEST_F(StartPictures, AReadThatDoesNotEndHoldsNeitherTheFirstFrameNorTheQuit)
{
    const std::string s = Stuck, t = Theme, p = Pattern;
    const struct {
        bool HonoursStop;
        TStored Stored;
        int ReadBefore;   // pictures read before the stuck one, in the order theme, table, player, back
    } cases[] = {
        {false, {s, p, p, p}, 0},
        {false, {t, s, p, p}, 1},
        {false, {t, p, p, s}, 3},
        {true, {s, p, p, p}, 0},   // last: it leaves no window
    };
    for (const auto& c : cases) {
        const TStored& stored = c.Stored;
        SCOPED_TRACE(::testing::Message() << (c.HonoursStop ? "honours" : "ignores") << " the stop; theme "
                                          << stored.Theme << ", table " << stored.Table << ", player "
                                          << stored.Player << ", back " << stored.Back);
        TStuckReader reader(c.HonoursStop);
        Restart(stored);
        // The pictures before the held one come, by the first frame or late; the held read then
        // begins, and is still held: the first frame came without it.
        ASSERT_TRUE(ProcessUntil([&] {
            for (int i = 0; i < c.ReadBefore; ++i)
                if (Context->StartPicturePending(static_cast<TStartPicture>(i)))
                    return false;
            return reader.Started() == 1;
        }));
        EXPECT_EQ(reader.Started(), 1);
        EXPECT_EQ(reader.Running(), 1);
        EXPECT_EQ(reader.Stopped(), 0);

        // A theme still being read has its stand-in, without the warning; a pattern its colour.
        const TCardTheme& theme = *Context->Theme;
        EXPECT_EQ(theme.PicturePath, stored.Theme);
        EXPECT_EQ(theme.Picture->Width, c.ReadBefore > 0 ? 240 : 600);
        EXPECT_EQ(OkPrompts, std::vector<std::string>{});
        EXPECT_EQ(Context->TablePicture != nullptr, c.ReadBefore > 1);
        EXPECT_EQ(Context->PlayerPicture != nullptr, c.ReadBefore > 2);
        EXPECT_EQ(theme.BackPicture, nullptr);
        EXPECT_TRUE(Context->StartPicturePending(c.ReadBefore > 0 ? StartCardBack : StartTheme));
        // A game draws the colours meanwhile.
        Window->NewGame();
        QApplication::processEvents();

        // The window goes while the read is held: had it waited, the read would have ended first.
        Window.reset();
        if (c.HonoursStop) {
            EXPECT_TRUE(reader.WaitUntilEnded(Hang));
            EXPECT_EQ(reader.Stopped(), 1);
            continue;
        }
        EXPECT_EQ(reader.Running(), 1) << "the window waited for the read";
        // A new start reads beside it, and does not wait for it either.
        OpenWindow();
        ASSERT_TRUE(UntilFirstFrame(*Window));
        ASSERT_TRUE(ProcessUntil([&] { return reader.Started() == 2; }));
        EXPECT_EQ(reader.Running(), 2);
    }
}

// Quitting the program (the X key) ends its run at once while a read is held.
TEST_F(StartPictures, QuittingDoesNotWaitForARead)
{
    Store(*Context, {Theme, Stuck, {}, {}});
    Window.reset();
    TStuckReader reader(false);
    int heldAtQuit = -1;
    const int code = AppMain(QStringList{"tovak"}, [&] {
        // The held read begins once the theme is taken, by the first frame or just after: the
        // quit comes once it is going.
        // Both timers go with the window.
        auto* poll = new QTimer(MainScreen);
        QObject::connect(poll, &QTimer::timeout, MainScreen, [&reader, &heldAtQuit, poll] {
            if (reader.Running() == 0)
                return;
            heldAtQuit = reader.Running();
            poll->stop();
            MainScreen->Key(Qt::Key_X, Qt::NoModifier);
        });
        poll->start(10);
        auto* hang = new QTimer(MainScreen);
        hang->setSingleShot(true);
        QObject::connect(hang, &QTimer::timeout, MainScreen, [] { MainScreen->Key(Qt::Key_X, Qt::NoModifier); });
        hang->start(Hang);
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(heldAtQuit, 1);
    EXPECT_EQ(reader.Running(), 1) << "the quit waited for the read";
    EXPECT_EQ(MainScreen, nullptr);
}

// Each picture read after the first frame is taken when it comes and shown: the theme on the
// start screen or on the cards of a game, the patterns on the board of a game that began before
// they came; the Options and Themes dialogs show it from then on. The game stays as it was.
TEST_F(StartPictures, EachPictureThatComesLateIsShownWhenItComes)
{
    const struct {
        TStartPicture Which;
        bool InGame;
    } cases[] = {{StartTheme, false}, {StartTheme, true}, {StartTable, true}, {StartPlayer, true},
                 {StartCardBack, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "picture " << c.Which << (c.InGame ? " in a game" : ""));
        const auto held = [&](TStartPicture which, const std::string& path) {
            return which == c.Which ? HeldPattern : path;
        };
        TStuckReader reader(true);
        Restart({c.Which == StartTheme ? HeldTheme : Theme, held(StartTable, {}), held(StartPlayer, {}),
                 held(StartCardBack, {})});
        // The held read begins once those before it are taken, by the first frame or late.
        ASSERT_TRUE(ProcessUntil([&] { return reader.Running() == 1; })) << "the first frame waited for the read";
        std::vector<int> game;
        if (c.InGame) {
            Window->NewGame();
            game = GameState(*Window);
        }
        QApplication::processEvents();
        const GrlImgUt::TDibImage& board = *Context->Board;
        const auto area = [&]() -> RECT {
            if (!c.InGame)
                return Whole(board);
            switch (c.Which) {
            case StartTable:
                return Window->Engine->TableRect;
            case StartPlayer:
                return Window->Engine->PlayerRects[SeatHuman];
            case StartCardBack:
                return Window->Engine->PlayerRects[0];   // West's hand lies face down
            default:
                return Whole(board);
            }
        };
        const auto shown = [&] {
            return c.Which == StartTheme ? ThemePixels(board, area()) : PixelsNear(board, area(), PatternColor);
        };
        EXPECT_EQ(shown(), 0);

        reader.LetRead();
        EXPECT_TRUE(ProcessUntil([&] { return !Context->StartPicturePending(c.Which) && shown() > 0; }));
        EXPECT_EQ(OkPrompts, std::vector<std::string>{});
        EXPECT_TRUE(Window->ThemeOk);
        EXPECT_EQ(Window->StartScreen, !c.InGame);
        if (c.InGame) {
            EXPECT_EQ(GameState(*Window), game) << "the late picture changed the game";
        }

        if (c.Which == StartTheme) {
            TTovTheme themes(Context, Window.get());
            EXPECT_EQ(themes.Theme->Picture->Width, 240);
            EXPECT_GT(ThemePixels(*themes.MonthPreview, Whole(*themes.MonthPreview)), 0);
            continue;
        }
        TTovOpts options(Context, Window.get());
        const GrlImgUt::TDibImage* preview = c.Which == StartTable ? options.TablePatternPreview.get()
            : c.Which == StartPlayer                               ? options.PlayerPatternPreview.get()
                                                                   : options.CardBackPicture.get();
        ASSERT_TRUE(preview);
        EXPECT_TRUE(PixelProbe::Near(PixelProbe::Get(*preview, preview->Width / 2, preview->Height / 2),
                                     PatternColor, 12));
    }
}

// A picture that comes while the Options or Themes dialog is open shows in it at once, and the
// dialog's Save keeps it.
TEST_F(StartPictures, APictureThatComesWhileADialogIsOpenShowsInIt)
{
    for (const bool themes : {false, true}) {
        SCOPED_TRACE(themes ? "Themes" : "Options");
        TStuckReader reader(true);
        Restart({themes ? HeldTheme : Theme, themes ? std::string{} : HeldPattern, {}, {}});
        if (themes) {
            TTovTheme dialog(Context, Window.get());
            EXPECT_EQ(dialog.Theme->Picture->Width, 600);
            reader.LetRead();
            EXPECT_TRUE(ProcessUntil([&] { return dialog.Theme->Picture->Width == 240; }));
            EXPECT_GT(ThemePixels(*dialog.MonthPreview, Whole(*dialog.MonthPreview)), 0);
            EXPECT_EQ(dialog.Theme->PicturePath, HeldTheme);
            continue;
        }
        TTovOpts dialog(Context, Window.get());
        EXPECT_FALSE(dialog.TablePicture);
        reader.LetRead();
        EXPECT_TRUE(ProcessUntil([&] { return dialog.TablePicture != nullptr; }));
        const GrlImgUt::TDibImage& preview = *dialog.TablePatternPreview;
        EXPECT_TRUE(
            PixelProbe::Near(PixelProbe::Get(preview, preview.Width / 2, preview.Height / 2), PatternColor, 12));
        // A save of something else keeps the pattern that came.
        dialog.MarkChanged();
        dialog.Save();
        ASSERT_TRUE(Context->TablePicture);
        EXPECT_EQ(Context->TablePicture->Width, 24);
    }
}

// A theme that is slow gives no warning; one that comes and cannot be read gives it then, once.
TEST_F(StartPictures, ALateThemeThatCannotBeReadIsWarnedOfOnceWhenItComes)
{
    const std::string damaged = TestSupport::NewTempDir().toStdString() + "/damaged.stuck.jpg";
    std::ofstream(damaged) << "not a picture";
    TStuckReader reader(true);
    Restart({damaged, {}, {}, {}});
    EXPECT_EQ(OkPrompts, std::vector<std::string>{});
    EXPECT_TRUE(Window->ThemeOk);
    reader.LetRead();
    EXPECT_TRUE(ProcessUntil([&] { return !OkPrompts.empty(); }));
    Window->repaint();
    Window->resize(Window->width() - 10, Window->height() - 10);
    QApplication::processEvents();
    Window->NewGame();
    QApplication::processEvents();
    EXPECT_EQ(OkPrompts, std::vector<std::string>{MissingTheme});
    EXPECT_EQ(Context->Theme->Picture->Width, 600);
    EXPECT_EQ(Context->Theme->PicturePath, damaged);
}

// What the player chose while the pictures were still being read stands: a theme chosen in
// Themes, a pattern chosen in Options, and the game begun; the late answers change none of them.
TEST_F(StartPictures, WhatThePlayerChoseBeforeALatePictureCameStands)
{
    const std::string folder = TestSupport::NewTempDir().toStdString();
    const std::string chosenTheme = folder + "/chosen.jpg";
    ASSERT_TRUE(ThemeFixture::Write(chosenTheme, 120, 90, 1));
    const std::string chosenPattern = folder + "/other.jpg";
    ASSERT_TRUE(WritePattern(chosenPattern, OtherColor));
    TStuckReader reader(true);
    Restart({HeldTheme, HeldPattern, {}, {}});

    {
        TTovTheme themes(Context, Window.get());
        themes.ChooseImage = [&](std::string& path, const std::string&) {
            path = chosenTheme;
            return true;
        };
        themes.SelectTheme();
        themes.Save();
    }
    {
        TTovOpts options(Context, Window.get());
        options.ChoosePicture = [&](std::string& path, const std::string&) {
            path = chosenPattern;
            return true;
        };
        options.SelectPattern(TTovOpts::TargetTable);
        options.Save();
    }
    Window->NewGame();
    const TGameEngine* game = Window->Engine.get();
    const std::vector<int> state = GameState(*Window);

    reader.LetRead();
    EXPECT_TRUE(ProcessUntil([&] {
        return !Context->StartPicturePending(StartTheme) && !Context->StartPicturePending(StartTable);
    }));
    Window->repaint();
    QApplication::processEvents();
    EXPECT_EQ(reader.Started(), 2);
    EXPECT_EQ(Context->Theme->PicturePath, chosenTheme);
    EXPECT_EQ(Context->Theme->Picture->Width, 120);
    EXPECT_EQ(Context->TablePicturePath, chosenPattern);
    const RECT table = Window->Engine->TableRect;
    EXPECT_GT(PixelsNear(*Context->Board, table, OtherColor), 0);
    EXPECT_EQ(PixelsNear(*Context->Board, table, PatternColor), 0);
    EXPECT_EQ(Window->Engine.get(), game);
    EXPECT_FALSE(Window->StartScreen);
    EXPECT_EQ(GameState(*Window), state);
    EXPECT_EQ(OkPrompts, std::vector<std::string>{});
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

// The pictures of the start that are in place (read, and taken); the theme's stand-in is no
// picture of the file.
constexpr int StandInWidth = 600;
int PicturesTaken(const TGameContext& context)
{
    int taken = 0;
    const TCardTheme& theme = *context.Theme;
    if (!context.StartPicturePending(StartTheme) && theme.Picture && theme.Picture->Width != StandInWidth)
        ++taken;
    for (const GrlImgUt::TDibImage* picture :
         {context.TablePicture.get(), context.PlayerPicture.get(), theme.BackPicture.get()})
        taken += picture != nullptr ? 1 : 0;
    return taken;
}

// How the reads of the start go in StartOn: as they come, or each held at its end (the file read,
// its picture made) until the first frame, so that the read is by construction still going then.
enum class TReads { AsTheyCome, HeldUntilFirstFrame };

// Starts the game in this (fresh) process with the file as the theme, table, player and card-back
// picture at once, reports the first frame, the pictures taken for it and the growth of the peak
// memory by then on the error stream, and ends the process at once, reads and all: exit code 0 when
// the first frame came and, where `surfaceBytes` is not 0, the peak grew by less than the pictures
// taken and the one read going (each a surface of `surfaceBytes`), a quarter of one to spare.
[[noreturn]] void StartOn(const std::string& path, std::int64_t surfaceBytes, TReads reads)
{
    SetPromptHook([](const std::string&) {});
    {
        TGameContext context(nullptr);
        Store(context, {path, path, path, path});
    }
    std::mutex mutex;
    std::condition_variable firstFrame;
    bool painted = false;
    if (reads == TReads::HeldUntilFirstFrame)
        TPictureLoad::SetFileReadHook([&](GrlImgUt::TImgSettings& settings, const std::string& file,
                                          std::unique_ptr<GrlImgUt::TDibImage>& slot) {
            const bool read = settings.ReadImageFile(file, slot, 0, 0, false);
            std::unique_lock lock(mutex);
            firstFrame.wait(lock, [&] { return painted; });
            return read;
        });
    const long before = StatusKb("VmRSS");
    const auto start = TClock::now();
    TTovScr window(std::make_unique<TTestClock>());
    std::int64_t growth = 0;
    int taken = 0;
    bool themeRead = false;
    window.WhenFirstPainted = [&] {
        growth = std::int64_t{StatusKb("VmHWM") - before} * 1024;
        taken = PicturesTaken(*window.Context);
        themeRead = !window.Context->StartPicturePending(StartTheme);
        const std::lock_guard lock(mutex);
        painted = true;
        firstFrame.notify_all();
    };
    window.show();
    const bool came = ProcessUntil([&] {
        const std::lock_guard lock(mutex);
        return painted;
    });
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(TClock::now() - start);
    const std::int64_t bound = surfaceBytes * (taken + 1) + surfaceBytes / 4;
    std::fprintf(stderr,
                 "first frame after %lld ms: theme %s, %d pictures taken, peak memory %lld MB above the start "
                 "(bound: %lld MB)\n",
                 static_cast<long long>(took.count()), themeRead ? "read" : "still being read", taken,
                 static_cast<long long>(growth >> 20), static_cast<long long>(bound >> 20));
    std::fflush(stderr);
    std::_Exit(came && (surfaceBytes == 0 || growth < bound) ? 0 : 1);
}

// Each start runs in a process of its own, so that it is a first start and a read still going
// costs nothing after it. The pictures are read one at a time, and the next only once the one
// before it is taken, so however often the file is named the peak at the first frame stays under
// the pictures taken for it and one more: whether the theme is read within the patience depends on
// the computer, and either way the claim holds. With the reads held until the first frame, that
// frame comes without them, the theme still being read. A file whose reader is quick may be read
// in time, four times over (then it is a picture like any other): for it only the first frame
// counts.
TEST(StartPicturesFromFiles, SmallFilesClaimingHugePicturesHoldNeitherTheFirstFrameNorTheMemory)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string folder = TestSupport::NewTempDir().toStdString();
    for (const PictureBombs::TBomb& bomb :
         {PictureBombs::Png(folder), PictureBombs::Psd(folder), PictureBombs::Jpeg(folder)}) {
        const std::int64_t surface = MemoryMeasured && !bomb.Quick ? bomb.SurfaceBytes : 0;
        EXPECT_EXIT(StartOn(bomb.Path, surface, TReads::AsTheyCome), ::testing::ExitedWithCode(0), "first frame")
            << bomb.Path;
        EXPECT_EXIT(StartOn(bomb.Path, MemoryMeasured ? bomb.SurfaceBytes : 0, TReads::HeldUntilFirstFrame),
                    ::testing::ExitedWithCode(0), "still being read, 0 pictures taken")
            << bomb.Path << ", reads held";
    }
}

}
