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

TEST(PictureLoad, APictureReadInTimeIsTakenWholeAndOnce)
{
    TPictureLoad load([](std::stop_token) {
        TLoadedPicture picture;
        picture.Path = "theme.jpg";
        picture.Picture = std::make_unique<GrlImgUt::TDibImage>();
        picture.Picture->Create(12, 6, 0, 0);
        picture.Read = true;
        return picture;
    });
    const TLoadedPicture picture = load.Take(TClock::now() + Prompt);
    EXPECT_TRUE(picture.Read);
    EXPECT_EQ(picture.Path, "theme.jpg");
    ASSERT_TRUE(picture.Picture);
    EXPECT_EQ(picture.Picture->Width, 12);
    const TLoadedPicture again = load.Take(std::nullopt);
    EXPECT_FALSE(again.Read);
    EXPECT_FALSE(again.Picture);
}

// Whether the read honours the stop or not, the taker has its answer at the deadline, and the read
// goes on without it until it ends.
TEST(PictureLoad, AReadNotDoneByTheDeadlineIsGivenUpWithoutWaitingForIt)
{
    const std::string stuck = StuckFile();
    GrlImgUt::TImgSettings settings("Gorlunde\\LoadTest");
    for (const bool honoursStop : {true, false}) {
        TStuckReader reader(honoursStop);
        {
            TPictureLoad load(TPictureLoad::ReadPicture(settings, stuck));
            const auto start = TClock::now();
            const TLoadedPicture picture = load.Take(start + 50ms);
            EXPECT_LT(TClock::now() - start, Prompt) << "the taker waited for the read";
            EXPECT_FALSE(picture.Read);
            EXPECT_FALSE(picture.Picture);
            EXPECT_TRUE(picture.Path.empty());
            ASSERT_EQ(reader.Started(), 1);
            if (honoursStop) {
                EXPECT_TRUE(reader.WaitUntilEnded(Prompt));
                EXPECT_EQ(reader.Stopped(), 1);
            } else {
                EXPECT_EQ(reader.Running(), 1);
                reader.Release();
            }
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
        TPictureLoad load(TPictureLoad::ReadPicture(settings, stuck));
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
    TPictureLoad load(TPictureLoad::ReadPicture(settings, "elsewhere/found.jpg", {"/nowhere/", folder}));
    TPictureLoad::SetFileReadHook(old);
    const TLoadedPicture picture = load.Take(TClock::now() + Prompt);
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
    }
    TGameContext c(nullptr, TPictureStart::Later);
    c.TakeStartPictures(TClock::now() + Prompt);
    ASSERT_TRUE(c.TablePicture && c.PlayerPicture && c.Theme->BackPicture);
    EXPECT_EQ(c.Theme->BackPicture->Width, 32);
    // Taken once: a second take leaves them.
    c.TakeStartPictures(TClock::now());
    EXPECT_TRUE(c.TablePicture && c.PlayerPicture && c.Theme->BackPicture);
}

TEST_F(StartPictures, OneNotReadByTheDeadlineCountsAsMissingAndTheOthersAreTaken)
{
    const std::string stuck = StuckFile();
    const std::string player = Picture("player.jpg", 31);
    const struct {
        std::string Table, Player, Back;
    } cases[] = {
        {stuck, player, player}, {player, stuck, player}, {player, player, stuck}, {stuck, stuck, stuck}};
    for (const auto& c : cases) {
        Store(c.Table, c.Player, c.Back);
        TStuckReader reader(false);
        TGameContext context(nullptr, TPictureStart::Later);
        const auto start = TClock::now();
        context.TakeStartPictures(start + 100ms);
        EXPECT_LT(TClock::now() - start, Prompt) << "the context waited for a read";
        EXPECT_EQ(context.TablePicture == nullptr, c.Table == stuck);
        EXPECT_EQ(context.PlayerPicture == nullptr, c.Player == stuck);
        EXPECT_EQ(context.Theme->BackPicture == nullptr, c.Back == stuck);
        EXPECT_EQ(reader.Running(), reader.Started());
        // The reads given up end when they can; the context then lets them go.
        reader.Release();
    }
}

}
