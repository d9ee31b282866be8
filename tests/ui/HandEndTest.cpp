// The end of a hand: the money, the texts and the sounds in order, and the hall of fame.
#include "support/MainWindowFixture.h"

#include "engine/OptionsStore.h"
#include "platform/Registry.h"

#include <QDateTime>
#include <QFile>

namespace {

class HandEnd : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        Window->NewGame();
        Sounds->Played.clear();
        Prompts.Messages.clear();
    }
    TGameEngine& E() { return *Window->Engine; }
    // Seat `w` stopped with `points` and `gos`.
    void Won(int w, int points, int gos)
    {
        E().WinnerSeat = w;
        E().HandOver = true;
        E().Players[w].Points = points;
        E().Players[w].Gos = gos;
    }
};

TEST_F(HandEnd, NobodyWon)
{
    E().WinnerSeat = -1;
    Window->EndHand();
    EXPECT_EQ(Prompts.Texts(), std::vector<std::string>{"Nobody won that hand!"});
    EXPECT_EQ(Prompts.Seconds(), std::vector<int>{2});
    EXPECT_TRUE(Sounds->Played.empty());
    for (const TGamePlayer& p : E().Players)
        EXPECT_EQ(p.Money, 30);
}

TEST_F(HandEnd, ComputerWinnerTextAndSound)
{
    Won(SeatWest, 6, 0);
    Window->EndHand();
    EXPECT_EQ(E().Players[SeatWest].Money, 42);
    ASSERT_EQ(Prompts.Messages.size(), 1u);
    EXPECT_EQ(Prompts.Messages[0].Text,
              "West Opponent~won that hand with~6 Points and 0 Gos~ ~West Opponent made $12!");
    EXPECT_EQ(Prompts.Seconds()[0], 4);
    EXPECT_EQ(Sounds->Played, std::vector<std::string>{"WONHAND"});
}

TEST_F(HandEnd, SoundOffPlaysNothing)
{
    Context->SoundOn = false;
    Context->HeroAmounts.fill(0);
    Won(SeatEast, 6, 0);
    Window->EndHand();
    EXPECT_TRUE(Sounds->Played.empty());
}

TEST_F(HandEnd, ComputerHeroesFillEmptyEntriesFromTheFirst)
{
    Context->HeroAmounts.fill(0);
    Won(SeatEast, 5, 0);
    Window->EndHand();
    EXPECT_EQ(Prompts.Messages[0].Text,
              "East Opponent~won that hand with~5 Points and 0 Gos~ ~East Opponent made $10!"
              "~ ~Yikes!  East Opponent~gets to enter the Tovak Hall of Heroes!");
    EXPECT_EQ(Sounds->Played, (std::vector<std::string>{"WONHAND", "DRUMROLL"}));
    EXPECT_EQ(Context->HeroAmounts[0], 10);
    EXPECT_EQ(Context->HeroKinds[0], HeroMachine);
    ASSERT_GE(Context->HeroNames.size(), 1u);
    EXPECT_EQ(Context->HeroNames[0], "East Opponent");

    Won(SeatWest, 5, 0);
    Window->EndHand();
    EXPECT_EQ(Context->HeroAmounts[1], 10);
    ASSERT_GE(Context->HeroNames.size(), 2u);
    EXPECT_EQ(Context->HeroNames[1], "West Opponent");
}

TEST_F(HandEnd, AComputerEntryIsSavedAtOnce)
{
    PrivateOptions();
    const std::string name = "East " + std::to_string(QDateTime::currentMSecsSinceEpoch() % 100000);
    Context->PlayerNames[SeatEast] = name;
    Context->HeroAmounts.fill(0);
    Won(SeatEast, 5, 0);
    Window->EndHand();

    const TGameContext restarted(nullptr);
    EXPECT_EQ(restarted.UserOptionsPath, Context->UserOptionsPath);
    EXPECT_EQ(restarted.HeroAmounts[0], 10);
    EXPECT_EQ(restarted.HeroKinds[0], HeroMachine);
    ASSERT_GE(restarted.HeroNames.size(), 1u);
    EXPECT_EQ(restarted.HeroNames[0], name);
}

TEST_F(HandEnd, AComputerEntryKeepsTheSettingsAnotherCopySaved)
{
    PrivateOptions();
    Context->SaveOptions();
    Context->LoadOptions();
    // A second copy of the game, started on the same file; its player saves new options.
    TGameContext other(nullptr);
    ASSERT_EQ(other.UserOptionsPath, Context->UserOptionsPath);
    other.PlayerNames[SeatWest] = "Other West";
    other.InitialMoney = 500;
    other.SaveOptions();

    Context->HeroAmounts.fill(0);
    Won(SeatEast, 5, 0);
    Window->EndHand();
    const TGameContext restarted(nullptr);
    EXPECT_EQ(restarted.PlayerNames[SeatWest], "Other West");
    EXPECT_EQ(restarted.InitialMoney, 500);
    EXPECT_EQ(restarted.HeroEntry(0), (THighHandEntry{10, Context->PlayerNames[SeatEast], HeroMachine}));
}

TEST_F(HandEnd, AComputerEntryLeavesAnUnreadableOptionsFileAlone)
{
    PrivateOptions();
    const std::string path = Context->UserOptionsPath;
    const QByteArray damaged("TovakVer01.60\0\x05\0\0\0Dam", 22);
    {
        QFile file(QString::fromStdString(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(damaged), damaged.size());
    }
    // Found at start through the registry, and not read whole.
    {
        auto key = RegKey::Create(HKey::CurrentUser, OptionsKeyPath);
        ASSERT_TRUE(key);
        ASSERT_TRUE(key->SetString(UserPathValue, path));
    }
    Context->LoadOptions();
    ASSERT_TRUE(Context->UserOptionsUnreadable);

    Context->HeroAmounts.fill(0);
    Won(SeatEast, 5, 0);
    Window->EndHand();
    EXPECT_EQ(Context->HeroAmounts[0], 10);
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), damaged);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path + ".bad")));
}

TEST_F(HandEnd, ComputerReplacesTheLastOfTheSmallestPositiveAmounts)
{
    Context->HeroAmounts = {50, 7, 30, 7, 40, 60, 70, 80, 90, 99};
    Won(SeatEast, 5, 0);
    Window->EndHand();
    EXPECT_EQ(Context->HeroAmounts[3], 10);
    EXPECT_EQ(Context->HeroAmounts[1], 7);
    // Options saved by earlier tests may already hold ten names; the entry's name is what counts.
    ASSERT_GE(Context->HeroNames.size(), 4u);
    EXPECT_EQ(Context->HeroNames[3], "East Opponent");
}

TEST_F(HandEnd, ATieWithTheSmallestAmountDoesNotQualify)
{
    Context->HeroAmounts.fill(10);
    Won(SeatEast, 5, 0);
    Window->EndHand();
    EXPECT_EQ(Prompts.Messages[0].Text.find("Yikes"), std::string::npos);
    EXPECT_EQ(Sounds->Played, std::vector<std::string>{"WONHAND"});
    for (int amount : Context->HeroAmounts)
        EXPECT_EQ(amount, 10);
}

TEST_F(HandEnd, ComputerHeroesOffEntersNobody)
{
    Context->HeroAmounts.fill(0);
    Context->ComputerHeroes = false;
    Won(SeatEast, 5, 0);
    Window->EndHand();
    EXPECT_EQ(Sounds->Played, std::vector<std::string>{"WONHAND"});
    EXPECT_EQ(Context->HeroAmounts[0], 0);
}

TEST_F(HandEnd, GameOverAnnouncesTheRichestSeat)
{
    E().Players[SeatWest].Money = 3;
    Won(SeatHuman, 7, 1);
    Window->EndHand();
    ASSERT_TRUE(E().GameOver);
    ASSERT_EQ(Prompts.Messages.size(), 2u);
    EXPECT_EQ(Prompts.Messages[0].Text, "Me~won that hand with~7 Points and 1 Gos~ ~Me made $16!");
    EXPECT_EQ(Prompts.Messages[1].Text, "Me~won the Game with $46~ ~Press New to begin another game");
    EXPECT_EQ(Prompts.Seconds()[1], 4);
    EXPECT_EQ(Sounds->Played, (std::vector<std::string>{"WONHAND", "CONGRATS"}));
}

TEST_F(HandEnd, ComputerWinningTheGamePlaysItsOwnSound)
{
    E().Players[SeatHuman].Money = 2;
    Won(SeatEast, 6, 0);
    Window->EndHand();
    ASSERT_TRUE(E().GameOver);
    EXPECT_EQ(Prompts.Messages[1].Text,
              "East Opponent~won the Game with $42~ ~Press New to begin another game");
    EXPECT_EQ(Sounds->Played, (std::vector<std::string>{"WONHAND", "COMPWON"}));
}

}
