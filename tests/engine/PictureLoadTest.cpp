// Pictures read on helper threads: taken when ready, given up on time without waiting for the read,
// and the context's table, player and card-back pictures read that way.
#include "engine/PictureLoad.h"

#include "engine/GameContext.h"
#include "engine/OptionsStore.h"
#include "support/JpegFixture.h"
#include "support/StuckReader.h"
#include "support/TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using TClock = std::chrono::steady_clock;

// Generous: the tests run under the sanitizers on a shared machine. A join would take a minute.
constexpr auto Prompt = 20s;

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

TEST(PictureLoad, PicturesReadInTimeAreTakenWholeAndOnce)
{
    std::vector<TPictureLoad::TRead> reads{[](std::stop_token) { return Made("theme.jpg", 12); },
                                           {},
                                           [](std::stop_token) { return Made("table.jpg", 14); }};
    TPictureLoad load(std::move(reads));
    // Taken in any order; the empty read answers nothing read.
    const TLoadedPicture table = load.Take(2, TClock::now() + Prompt);
    EXPECT_TRUE(table.Read);
    ASSERT_TRUE(table.Picture);
    EXPECT_EQ(table.Picture->Width, 14);
    const TLoadedPicture picture = load.Take(0, TClock::now() + Prompt);
    EXPECT_TRUE(picture.Read);
    EXPECT_EQ(picture.Path, "theme.jpg");
    ASSERT_TRUE(picture.Picture);
    EXPECT_EQ(picture.Picture->Width, 12);
    EXPECT_FALSE(load.Take(1, std::nullopt).Read);
    const TLoadedPicture again = load.Take(0, std::nullopt);
    EXPECT_FALSE(again.Read);
    EXPECT_FALSE(again.Picture);
}

// Whether the read honours the stop or not, the taker has its answer at the deadline; the pictures
// after it are given up unread, and the read goes on without the taker until it ends.
TEST(PictureLoad, AReadNotDoneByTheDeadlineIsGivenUpWithTheRestWithoutWaitingForIt)
{
    const std::string stuck = StuckFile();
    const std::string after = Picture("after.jpg", 20);
    GrlImgUt::TImgSettings settings("Gorlunde\\LoadTest");
    for (const bool honoursStop : {true, false}) {
        TStuckReader reader(honoursStop);
        {
            std::atomic<bool> readAfter = false;
            TPictureLoad load({[](std::stop_token) { return Made("before.jpg", 10); },
                               TPictureLoad::ReadPicture(settings, stuck),
                               [&readAfter](std::stop_token) {
                                   readAfter = true;
                                   return TLoadedPicture{};
                               }});
            EXPECT_TRUE(load.Take(0, TClock::now() + Prompt).Read);
            const auto start = TClock::now();
            const TLoadedPicture picture = load.Take(1, start + 50ms);
            EXPECT_LT(TClock::now() - start, Prompt) << "the taker waited for the read";
            EXPECT_FALSE(picture.Read);
            EXPECT_FALSE(picture.Picture);
            EXPECT_TRUE(picture.Path.empty());
            EXPECT_FALSE(load.Take(2, std::nullopt).Read);
            ASSERT_EQ(reader.Started(), 1);
            if (honoursStop) {
                EXPECT_TRUE(reader.WaitUntilEnded(Prompt));
                EXPECT_EQ(reader.Stopped(), 1);
            } else {
                EXPECT_EQ(reader.Running(), 1);
                reader.Release();
            }
            // Once it ends, nothing more is read.
            EXPECT_TRUE(reader.WaitUntilEnded(Prompt));
            std::this_thread::sleep_for(50ms);
            EXPECT_FALSE(readAfter);
        }
        EXPECT_EQ(reader.Running(), 0) << "the load went while its read still ran";
    }
}

TEST(PictureLoad, ALoadThatGoesStopsItsReadAndWaitsForIt)
{
    const std::string stuck = StuckFile();
    GrlImgUt::TImgSettings settings("Gorlunde\\LoadTest");
    TStuckReader reader(true);
    {
        TPictureLoad load({TPictureLoad::ReadPicture(settings, stuck)});
        while (reader.Started() == 0)
            std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(reader.Running(), 0);
    EXPECT_EQ(reader.Stopped(), 1);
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
    const TLoadedPicture picture = load.Take(0, TClock::now() + Prompt);
    EXPECT_TRUE(picture.Read);
    EXPECT_EQ(picture.Path, path);
    ASSERT_TRUE(picture.Picture);
    EXPECT_EQ(picture.Picture->Width, 24);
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
    void Store(const std::string& table, const std::string& player, const std::string& back)
    {
        TGameContext c(nullptr);
        c.TablePicturePath = table;
        c.PlayerPicturePath = player;
        c.CardBackPath = back;
        c.SaveOptions();
        OptionsPath = c.UserFolder + UserOptionsName;
    }
    std::string OptionsPath;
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
    }
    TGameContext c(nullptr, TPictureStart::Later);
    // This process has no theme picture: the stand-in.
    EXPECT_FALSE(c.TakeStartPictures(TClock::now() + Prompt));
    ASSERT_TRUE(c.TablePicture && c.PlayerPicture && c.Theme->BackPicture);
    EXPECT_EQ(c.Theme->BackPicture->Width, 32);
    EXPECT_EQ(c.Theme->Picture->Width, 600);
    // Taken once: a second take leaves them.
    EXPECT_TRUE(c.TakeStartPictures(TClock::now()));
    EXPECT_TRUE(c.TablePicture && c.PlayerPicture && c.Theme->BackPicture);
}

// The pictures are read in turn: those before one that is not read by the deadline are taken, it
// and those after it count as missing, and only it was ever started.
TEST_F(StartPictures, OneNotReadByTheDeadlineCountsAsMissingWithThoseAfterIt)
{
    const std::string stuck = StuckFile();
    const std::string good = Picture("good.jpg", 31);
    const struct {
        std::string Table, Player, Back;
        bool TableRead, PlayerRead, BackRead;
    } cases[] = {{stuck, good, good, false, false, false},
                 {good, stuck, good, true, false, false},
                 {good, good, stuck, true, true, false}};
    for (const auto& c : cases) {
        Store(c.Table, c.Player, c.Back);
        TStuckReader reader(false);
        TGameContext context(nullptr, TPictureStart::Later);
        const auto start = TClock::now();
        context.TakeStartPictures(start + 500ms);
        EXPECT_LT(TClock::now() - start, Prompt) << "the context waited for a read";
        EXPECT_EQ(context.TablePicture != nullptr, c.TableRead);
        EXPECT_EQ(context.PlayerPicture != nullptr, c.PlayerRead);
        EXPECT_EQ(context.Theme->BackPicture != nullptr, c.BackRead);
        EXPECT_EQ(reader.Started(), 1);
        EXPECT_EQ(reader.Running(), 1);
        // The read given up ends when it can; the context then lets it go.
        reader.Release();
    }
}

}
