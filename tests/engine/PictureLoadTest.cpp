// Pictures read on a helper thread: taken when ready, however late, the reads one at a time in
// their order, never waited for when the load goes; and the context's start pictures read that
// way, those that come late taken then unless the player has chosen others since.
#include "engine/PictureLoad.h"

#include "engine/GameContext.h"
#include "engine/OptionsStore.h"
#include "support/JpegFixture.h"
#include "support/StuckReader.h"
#include "support/TestSupport.h"
#include "support/ThemeFixture.h"

#include <QFile>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <functional>
#include <future>
#include <mutex>
#include <vector>

namespace {

using namespace std::chrono_literals;
using TClock = std::chrono::steady_clock;

// Only to catch a hang: the work itself takes milliseconds, even under the sanitizers on a
// loaded machine.
constexpr auto Hang = 60s;

std::string Picture(const std::string& name, int width)
{
    const std::string path = TestSupport::NewTempDir().toStdString() + "/" + name;
    JpegFixture::TPicture picture;
    picture.Width = width;
    picture.Height = 8;
    EXPECT_TRUE(JpegFixture::Write(path, picture));
    return path;
}

std::string StuckFile()
{
    const std::string path = TestSupport::NewTempDir().toStdString() + "/picture.stuck";
    std::ofstream(path) << "never read";
    return path;
}

TLoadedPicture Made(const std::string& path, int width)
{
    TLoadedPicture picture;
    picture.Path = path;
    picture.Picture = std::make_unique<GrlImgUt::TDibImage>();
    picture.Picture->Create(width, 6, 0, 0);
    picture.Read = true;
    return picture;
}

// Counts the news of the reads, which come on the helper thread, for the test to wait on.
class TReadNews {
public:
    std::function<void()> Notify()
    {
        return [this] {
            const std::lock_guard lock(Mutex);
            ++Count;
            Change.notify_all();
        };
    }
    // Waits for news beyond the `seen` first; the count then, or `seen` when none came.
    int WaitBeyond(int seen)
    {
        std::unique_lock lock(Mutex);
        Change.wait_for(lock, Hang, [&] { return Count > seen; });
        return Count;
    }

private:
    std::mutex Mutex;
    std::condition_variable Change;
    int Count = 0;
};

// Something a read holds: its end tells that the helper thread has let its reads go.
struct TSentinel {
    std::promise<void> Gone;
    ~TSentinel() { Gone.set_value(); }
};

TEST(PictureLoad, PicturesReadInTimeAreTakenWholeAndOnce)
{
    std::vector<TPictureLoad::TRead> reads{[](std::stop_token) { return Made("theme.jpg", 12); },
                                           {},
                                           [](std::stop_token) { return Made("table.jpg", 14); }};
    TPictureLoad load(std::move(reads));
    const std::optional<TLoadedPicture> picture = load.Take(0, TClock::now() + Hang);
    ASSERT_TRUE(picture && picture->Read && picture->Picture);
    EXPECT_EQ(picture->Path, "theme.jpg");
    EXPECT_EQ(picture->Picture->Width, 12);
    // The empty read answers nothing read.
    const std::optional<TLoadedPicture> none = load.Take(1, std::nullopt);
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->Read);
    const std::optional<TLoadedPicture> table = load.Take(2, TClock::now() + Hang);
    ASSERT_TRUE(table && table->Read && table->Picture);
    EXPECT_EQ(table->Picture->Width, 14);
    const std::optional<TLoadedPicture> again = load.Take(0, std::nullopt);
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->Read);
    EXPECT_FALSE(again->Picture);
    EXPECT_TRUE(load.Take(7, std::nullopt).has_value());
}

// A read that takes longer than the taker waits is not given up: the taker hears nothing yet and
// takes the picture once it is read. The reads after it wait their turn, and each answer is told.
TEST(PictureLoad, APictureNotReadByTheDeadlineIsTakenWhenReadAndThoseAfterItWaitTheirTurn)
{
    const std::string held = TestSupport::NewTempDir().toStdString() + "/held.stuck.jpg";
    {
        JpegFixture::TPicture picture;
        picture.Width = 20;
        picture.Height = 8;
        ASSERT_TRUE(JpegFixture::Write(held, picture));
    }
    GrlImgUt::TImgSettings settings("Gorlunde\\LoadTest");
    TReadNews news;
    TStuckReader reader(true);
    std::atomic<bool> readAfter = false;
    TPictureLoad load({[](std::stop_token) { return Made("before.jpg", 10); },
                       TPictureLoad::ReadPicture(settings, held),
                       [&readAfter](std::stop_token) {
                           readAfter = true;
                           return Made("after.jpg", 9);
                       }});
    load.WhenRead(news.Notify());
    const std::optional<TLoadedPicture> before = load.Take(0, TClock::now() + Hang);
    ASSERT_TRUE(before && before->Read);
    ASSERT_TRUE(reader.WaitUntilStarted(1, Hang));

    // Held: the taker gets nothing at its deadline, and then nothing of the read after it, which
    // has not begun, the reads going one at a time.
    EXPECT_FALSE(load.Take(1, TClock::now() + 20ms).has_value());
    EXPECT_FALSE(load.Take(2, TClock::now()).has_value());
    EXPECT_FALSE(readAfter);
    EXPECT_EQ(reader.Running(), 1);

    reader.LetRead();
    const std::optional<TLoadedPicture> late = load.Take(1, TClock::now() + Hang);
    ASSERT_TRUE(late && late->Read && late->Picture);
    EXPECT_EQ(late->Path, held);
    EXPECT_EQ(late->Picture->Width, 20);
    const std::optional<TLoadedPicture> after = load.Take(2, TClock::now() + Hang);
    ASSERT_TRUE(after && after->Read);
    EXPECT_TRUE(readAfter);
    int told = 0;
    while (told < 3) {
        const int now = news.WaitBeyond(told);
        if (now == told)
            break;
        told = now;
    }
    // The first answer may be told twice: by its read and by WhenRead, if it came before.
    EXPECT_GE(told, 3);
    EXPECT_EQ(reader.Stopped(), 0);
}

// A read that ends after the taker's deadline belongs to the later take, even when it has ended
// by the time the taker, busy with the picture before it, asks; and the read after a picture
// begins only once that picture is taken, so that an answer never waits beside the next read.
TEST(PictureLoad, AReadThatEndsAfterTheDeadlineIsLeftForLaterAndTheNextWaitsForTheTake)
{
    TReadNews news;
    // Both reads are held: the first until the news are listened to, so that each answer is told
    // exactly once (an answer that came before is told again by WhenRead).
    std::promise<void> listening, letGo;
    std::shared_future<void> first = listening.get_future().share(), held = letGo.get_future().share();
    std::atomic<bool> readAfter = false;
    TPictureLoad load({[first](std::stop_token) {
                           first.wait();
                           return Made("theme.jpg", 12);
                       },
                       [held](std::stop_token) {
                           held.wait();
                           return Made("table.jpg", 14);
                       },
                       [&readAfter](std::stop_token) {
                           readAfter = true;
                           return Made("player.jpg", 15);
                       }});
    load.WhenRead(news.Notify());
    listening.set_value();
    ASSERT_TRUE(load.Take(0, TClock::now() + Hang).has_value());
    // The deadline passes while the second read is held; then it ends, and is told, before the
    // taker comes to it.
    const TClock::time_point deadline = TClock::now();
    letGo.set_value();
    for (int told = 0; told < 2;) {
        const int now = news.WaitBeyond(told);
        ASSERT_GT(now, told) << "no news from the reads";
        told = now;
    }
    EXPECT_FALSE(load.Take(1, deadline).has_value()) << "a late read was taken as if in time";
    EXPECT_FALSE(readAfter) << "the next read began before the picture before it was taken";
    const std::optional<TLoadedPicture> late = load.Take(1, TClock::now());
    ASSERT_TRUE(late && late->Read && late->Picture);
    EXPECT_EQ(late->Picture->Width, 14);
    const std::optional<TLoadedPicture> after = load.Take(2, TClock::now() + Hang);
    ASSERT_TRUE(after && after->Read);
    EXPECT_TRUE(readAfter);
}

// The load goes while a read is held: it does not wait, whether the read looks at the stop or
// not; it asks the read to stop, nothing after it is read, and its news reach nobody.
TEST(PictureLoad, ALoadThatGoesAsksItsReadToStopAndDoesNotWaitForIt)
{
    const std::string stuck = StuckFile();
    GrlImgUt::TImgSettings settings("Gorlunde\\LoadTest");
    for (const bool honoursStop : {true, false}) {
        SCOPED_TRACE(honoursStop ? "honours the stop" : "ignores the stop");
        TStuckReader reader(honoursStop);
        std::atomic<bool> readAfter = false;
        std::atomic<int> told = 0;
        auto sentinel = std::make_shared<TSentinel>();
        std::future<void> readsGone = sentinel->Gone.get_future();
        {
            TPictureLoad load({TPictureLoad::ReadPicture(settings, stuck),
                               [&readAfter, sentinel = std::move(sentinel)](std::stop_token) {
                                   readAfter = true;
                                   return TLoadedPicture{};
                               }});
            load.WhenRead([&told] { ++told; });
            ASSERT_TRUE(reader.WaitUntilStarted(1, Hang));
        }
        // Held by the double until it is let go or stopped: had the load waited, the read would
        // have ended (after the double's minute) before this.
        if (honoursStop) {
            EXPECT_TRUE(reader.WaitUntilEnded(Hang));
            EXPECT_EQ(reader.Stopped(), 1);
        } else {
            EXPECT_EQ(reader.Running(), 1) << "the load waited for its read";
            reader.Release();
        }
        ASSERT_EQ(readsGone.wait_for(Hang), std::future_status::ready);
        EXPECT_FALSE(readAfter);
        EXPECT_EQ(told, 0);
    }
}

// The read works on a copy of the settings, whose stop is the load's own; the path is looked for
// in the folders as the theme picture is.
TEST(PictureLoad, TheReadHasSettingsOfItsOwnAndFindsThePictureInTheFolders)
{
    const std::string path = Picture("found.jpg", 24);
    const std::string folder = path.substr(0, path.size() - std::string("found.jpg").size());
    GrlImgUt::TImgSettings settings("Gorlunde\\LoadTest");
    std::atomic<const GrlImgUt::TImgSettings*> used = nullptr;
    std::atomic<bool> stoppable = false;
    const TPictureLoad::TFileRead old =
        TPictureLoad::SetFileReadHook([&](GrlImgUt::TImgSettings& copy, const std::string& file,
                                          std::unique_ptr<GrlImgUt::TDibImage>& slot) {
            used = &copy;
            stoppable = copy.StopReading.stop_possible();
            return copy.ReadImageFile(file, slot, 0, 0, false);
        });
    TPictureLoad load({TPictureLoad::ReadPicture(settings, "elsewhere/found.jpg", {"/nowhere/", folder})});
    TPictureLoad::SetFileReadHook(old);
    const std::optional<TLoadedPicture> picture = load.Take(0, TClock::now() + Hang);
    ASSERT_TRUE(picture && picture->Read && picture->Picture);
    EXPECT_EQ(picture->Path, path);
    EXPECT_EQ(picture->Picture->Width, 24);
    EXPECT_NE(used.load(), nullptr);
    EXPECT_NE(used.load(), &settings);
    EXPECT_TRUE(stoppable);
    EXPECT_EQ(settings.Target, nullptr);
}

// The context's stored pictures, written to the options of this test process as a player would
// leave them.
class StartPictures : public ::testing::Test {
protected:
    void TearDown() override
    {
        if (!OptionsPath.empty())
            QFile::remove(QString::fromStdString(OptionsPath));
    }
    void Store(const std::string& table, const std::string& player, const std::string& back,
               const std::string& theme = {})
    {
        TGameContext c(nullptr);
        if (!theme.empty())
            c.Theme->PicturePath = theme;
        c.TablePicturePath = table;
        c.PlayerPicturePath = player;
        c.CardBackPath = back;
        c.SaveOptions();
        OptionsPath = c.UserFolder + UserOptionsName;
    }
    // Takes what comes late until `done` holds, each time the reads tell of news.
    static std::vector<TLatePicture> TakeUntil(TGameContext& c, TReadNews& news, const std::function<bool()>& done)
    {
        std::vector<TLatePicture> taken;
        for (int seen = 0;;) {
            for (const TLatePicture& late : c.TakeLatePictures())
                taken.push_back(late);
            if (done())
                break;
            const int now = news.WaitBeyond(seen);
            if (now == seen) {
                ADD_FAILURE() << "no news from the reads";
                break;
            }
            seen = now;
        }
        return taken;
    }
    // Takes what comes late until nothing is pending any more.
    static std::vector<TLatePicture> TakeUntilAllCame(TGameContext& c, TReadNews& news)
    {
        return TakeUntil(c, news, [&c] {
            for (int i = 0; i < StartPictureCount; ++i)
                if (c.StartPicturePending(static_cast<TStartPicture>(i)))
                    return false;
            return true;
        });
    }
    std::string OptionsPath;
};

std::string HeldPicture(const std::string& name, int width)
{
    return Picture(name + ".stuck.jpg", width);
}

// A context that starts reading its stored pictures for later, a held read among them (".stuck"),
// with the news of its reads counted and the pictures it answers late heard.
struct THeldStart {
    THeldStart()
    {
        Context.WhenLatePicture = [this](const TLatePicture& late) { Heard.push_back(late.Which); };
        Context.WhenStartPictureRead(News.Notify());
    }
    TReadNews News;
    TStuckReader Reader{true};
    TGameContext Context{nullptr, TPictureStart::Later};
    std::vector<TStartPicture> Heard;
};

TEST_F(StartPictures, TheConstructorWaitsForThemUnlessTheyAreLeftForLater)
{
    Store(Picture("table.jpg", 30), Picture("player.jpg", 31), Picture("back.jpg", 32));
    {
        const TGameContext c(nullptr);
        ASSERT_TRUE(c.TablePicture && c.PlayerPicture && c.Theme->BackPicture);
        EXPECT_EQ(c.TablePicture->Width, 30);
        EXPECT_EQ(c.PlayerPicture->Width, 31);
        EXPECT_EQ(c.Theme->BackPicture->Width, 32);
        // The theme picture is not read: the window loads it.
        EXPECT_FALSE(c.Theme->Picture);
        EXPECT_FALSE(c.StartPicturePending(StartTheme));
        EXPECT_FALSE(c.StartPicturePending(StartTable));
    }
    TGameContext c(nullptr, TPictureStart::Later);
    // This process has no theme picture: the stand-in.
    EXPECT_FALSE(c.TakeStartPictures(TClock::now() + Hang));
    ASSERT_TRUE(c.TablePicture && c.PlayerPicture && c.Theme->BackPicture);
    EXPECT_EQ(c.Theme->BackPicture->Width, 32);
    EXPECT_EQ(c.Theme->Picture->Width, 600);
    // Taken once: a second take leaves them, and nothing comes late.
    EXPECT_TRUE(c.TakeStartPictures(TClock::now()));
    EXPECT_TRUE(c.TablePicture && c.PlayerPicture && c.Theme->BackPicture);
    EXPECT_TRUE(c.TakeLatePictures().empty());
}

// The pictures are read in turn: those read by the first take are taken then, the held one and
// those after it when they come, each told once to whoever listens.
TEST_F(StartPictures, ThoseNotReadByTheFirstTakeAreTakenWhenTheyCome)
{
    const std::string held = HeldPicture("held", 33);
    const std::string good = Picture("good.jpg", 31);
    const struct {
        std::string Table, Player, Back;
        int Held;   // the held picture, in the order table, player, back
    } cases[] = {{held, good, good, 0}, {good, held, good, 1}, {good, good, held, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Held);
        Store(c.Table, c.Player, c.Back);
        THeldStart start;
        TGameContext& context = start.Context;
        // A deadline at once: the reads that answered by then are taken, whatever this
        // computer's speed; never the held one, nor any after it.
        context.TakeStartPictures(TClock::now());
        // This process has no theme picture: its read fails, at the first take or later.
        const bool themeLate = context.StartPicturePending(StartTheme);
        int firstTaken = 0;
        while (firstTaken < 3 && !context.StartPicturePending(static_cast<TStartPicture>(StartTable + firstTaken)))
            ++firstTaken;
        EXPECT_LE(firstTaken, c.Held);
        const std::array<const GrlImgUt::TDibImage*, 3> places{
            context.TablePicture.get(), context.PlayerPicture.get(), context.Theme->BackPicture.get()};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(places[i] != nullptr, i < firstTaken) << i;
            EXPECT_EQ(context.StartPicturePending(static_cast<TStartPicture>(StartTable + i)), i >= firstTaken);
        }
        // The held read begins once every picture before it is taken, late or not; until it is
        // let go, it and those after it stay pending.
        const auto heldPending = [&](int i) {
            return context.StartPicturePending(static_cast<TStartPicture>(StartTable + i));
        };
        std::vector<TLatePicture> late = TakeUntil(context, start.News, [&] {
            for (int i = 0; i < c.Held; ++i)
                if (heldPending(i))
                    return false;
            return true;
        });
        ASSERT_TRUE(start.Reader.WaitUntilStarted(1, Hang));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(heldPending(i), i >= c.Held) << i;

        start.Reader.LetRead();
        for (const TLatePicture& picture : TakeUntilAllCame(context, start.News))
            late.push_back(picture);
        ASSERT_TRUE(context.TablePicture && context.PlayerPicture && context.Theme->BackPicture);
        EXPECT_EQ(context.TablePicture->Width, c.Table == held ? 33 : 31);
        EXPECT_EQ(context.PlayerPicture->Width, c.Player == held ? 33 : 31);
        EXPECT_EQ(context.Theme->BackPicture->Width, c.Back == held ? 33 : 31);
        std::vector<TStartPicture> expected;
        if (themeLate)
            expected.push_back(StartTheme);
        for (int i = firstTaken; i < 3; ++i)
            expected.push_back(static_cast<TStartPicture>(StartTable + i));
        std::vector<TStartPicture> taken;
        for (const TLatePicture& picture : late) {
            EXPECT_EQ(picture.Read, picture.Which != StartTheme);
            taken.push_back(picture.Which);
        }
        EXPECT_EQ(taken, expected);
        EXPECT_EQ(start.Heard, expected);
        EXPECT_EQ(start.Reader.Stopped(), 0);
    }
}

// A theme still being read has the stand-in meanwhile without counting as unreadable; when it comes
// it is taken, readable or not, and its answer says which.
TEST_F(StartPictures, ALateThemeIsTakenWhenItComesAndSaysWhetherItCouldBeRead)
{
    const std::string folder = TestSupport::NewTempDir().toStdString();
    const std::string theme = folder + "/theme.stuck.jpg";
    ASSERT_TRUE(ThemeFixture::Write(theme, 240, 180, 0));
    const std::string damaged = folder + "/damaged.stuck.jpg";
    std::ofstream(damaged) << "no picture";
    for (const std::string& path : {theme, damaged}) {
        SCOPED_TRACE(path);
        Store({}, {}, {}, path);
        THeldStart start;
        TGameContext& context = start.Context;
        ASSERT_TRUE(start.Reader.WaitUntilStarted(1, Hang));
        EXPECT_TRUE(context.TakeStartPictures(TClock::now())) << "a theme still being read is no failure";
        EXPECT_TRUE(context.StartPicturePending(StartTheme));
        ASSERT_TRUE(context.Theme->Picture);
        EXPECT_EQ(context.Theme->Picture->Width, 600);
        EXPECT_EQ(context.Theme->PicturePath, path);

        start.Reader.LetRead();
        const std::vector<TLatePicture> late = TakeUntilAllCame(context, start.News);
        ASSERT_EQ(late.size(), 1u);
        EXPECT_EQ(start.Heard, std::vector<TStartPicture>{StartTheme});
        EXPECT_EQ(late[0].Which, StartTheme);
        EXPECT_EQ(late[0].Read, path == theme);
        EXPECT_EQ(context.Theme->Picture->Width, path == theme ? 240 : 600);
        EXPECT_EQ(context.Theme->CellWidth, path == theme ? 40 : 100);
    }
}

// What the player put in a picture's place while its read was going stays: the late answer is
// dropped, untold.
TEST_F(StartPictures, APictureThePlayerChoseSinceIsNotReplacedByTheLateOne)
{
    const std::string folder = TestSupport::NewTempDir().toStdString();
    const std::string theme = folder + "/theme.stuck.jpg";
    ASSERT_TRUE(ThemeFixture::Write(theme, 240, 180, 0));
    const std::string chosenTheme = folder + "/chosen.jpg";
    ASSERT_TRUE(ThemeFixture::Write(chosenTheme, 120, 90, 1));
    Store(HeldPicture("table", 33), {}, {}, theme);
    THeldStart start;
    TGameContext& context = start.Context;
    ASSERT_TRUE(start.Reader.WaitUntilStarted(1, Hang));
    EXPECT_TRUE(context.TakeStartPictures(TClock::now()));

    // As the Themes and Options dialogs' Save leave them.
    context.Theme->PicturePath = chosenTheme;
    EXPECT_TRUE(context.Theme->LoadPicture(context.CommonFolder, context.UserFolder));
    context.TablePicturePath = Picture("chosen.jpg", 44);
    context.TablePicture = std::make_unique<GrlImgUt::TDibImage>();
    ASSERT_TRUE(context.TablePicture->Create(44, 8, 0, 0));

    start.Reader.LetRead();
    EXPECT_TRUE(TakeUntilAllCame(context, start.News).empty());
    EXPECT_TRUE(start.Heard.empty());
    EXPECT_EQ(start.Reader.Started(), 2);
    EXPECT_EQ(context.Theme->PicturePath, chosenTheme);
    EXPECT_EQ(context.Theme->Picture->Width, 120);
    ASSERT_TRUE(context.TablePicture);
    EXPECT_EQ(context.TablePicture->Width, 44);
}

}
