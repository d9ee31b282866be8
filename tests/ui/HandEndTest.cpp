// The end of a hand: the money, the texts and the sounds in order, and the hall of fame.
#include "support/MainWindowFixture.h"

#include "engine/OptionsStore.h"
#include "platform/Registry.h"
#include "platform/SafeFile.h"
#include "ui/HighHandsDialog.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QTimer>
#include <gmock/gmock.h>

namespace {

// Each test starts from a new game, then clears the sounds and messages that NewGame produced, so
// the checks see only what EndHand does.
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
    // -1 means no winner seat.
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
    // West's $30 plus the $12 the hand pays gives 42.
    EXPECT_EQ(E().Players[SeatWest].Money, 42);
    ASSERT_EQ(Prompts.Messages.size(), 1u);
    EXPECT_EQ(Prompts.Messages[0].Text,
              "West Opponent~won that hand with~6 Points and 0 Gos~ ~West Opponent made $12!");
    // The winner's message stays up for 4 seconds, while "nobody won" stays up for 2.
    EXPECT_EQ(Prompts.Seconds()[0], 4);
    EXPECT_EQ(Sounds->Played, std::vector<std::string>{"WONHAND"});
}

TEST_F(HandEnd, SoundOffPlaysNothing)
{
    Context->SoundOn = false;
    // The hall is emptied so that a drumroll would also be due if sound were on; neither WONHAND
    // nor DRUMROLL may play.
    Context->HeroAmounts.fill(0);
    Won(SeatEast, 6, 0);
    Window->EndHand();
    EXPECT_TRUE(Sounds->Played.empty());
}

TEST_F(HandEnd, ComputerHeroesFillEmptyEntriesFromTheFirst)
{
    Context->HeroAmounts.fill(0);
    Won(SeatEast, 5, 0);
    // With every amount at zero, the first computer winner takes entry 0.
    Window->EndHand();
    EXPECT_EQ(Prompts.Messages[0].Text,
              "East Opponent~won that hand with~5 Points and 0 Gos~ ~East Opponent made $10!"
              "~ ~Yikes!  East Opponent~gets to enter the Tovak Hall of Heroes!");
    EXPECT_EQ(Sounds->Played, (std::vector<std::string>{"WONHAND", "DRUMROLL"}));
    EXPECT_EQ(Context->HeroAmounts[0], 10);
    EXPECT_EQ(Context->HeroKinds[0], HeroMachine);
    ASSERT_GE(Context->HeroNames.size(), 1u);
    EXPECT_EQ(Context->HeroNames[0], "East Opponent");

    // A second winner takes entry 1, the next empty one, and leaves entry 0 as it is.
    Won(SeatWest, 5, 0);
    Window->EndHand();
    EXPECT_EQ(Context->HeroAmounts[1], 10);
    ASSERT_GE(Context->HeroNames.size(), 2u);
    EXPECT_EQ(Context->HeroNames[1], "West Opponent");
}

TEST_F(HandEnd, AComputerEntryIsSavedAtOnce)
{
    PrivateOptions();
    // The time-based name cannot match anything an earlier run left in the options file, so a
    // match below proves this save wrote it.
    const std::string name = "East " + std::to_string(QDateTime::currentMSecsSinceEpoch() % 100000);
    Context->PlayerNames[SeatEast] = name;
    Context->HeroAmounts.fill(0);
    Won(SeatEast, 5, 0);
    Window->EndHand();

    // A fresh context reads the options back from disk, which shows EndHand saved the entry
    // itself.
    const TGameContext restarted(nullptr);
    EXPECT_EQ(restarted.UserOptionsPath, Context->UserOptionsPath);
    EXPECT_EQ(restarted.HeroAmounts[0], 10);
    EXPECT_EQ(restarted.HeroKinds[0], HeroMachine);
    ASSERT_GE(restarted.HeroNames.size(), 1u);
    EXPECT_EQ(restarted.HeroNames[0], name);
}

// Another copy saves a name and a starting amount after this copy loaded the file. EndHand's hero
// save must keep them rather than write back this copy's old settings.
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

// The non-empty entries of a hall of fame, best first, as "amount name".
std::vector<std::string> Hall(const TGameContext& c)
{
    std::vector<std::pair<int, std::string>> entries;
    for (int i = 0; i < HeroCount; ++i)
        if (const THighHandEntry e = c.HeroEntry(i); e.Amount > 0)
            entries.emplace_back(e.Amount, e.Name);
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<std::string> out;
    for (const auto& [amount, name] : entries)
        out.push_back(std::to_string(amount) + " " + name);
    return out;
}

// Empties the names and zeroes every amount and kind, giving a hall with no entries.
void ClearHall(TGameContext& c)
{
    c.HeroNames.clear();
    c.HeroAmounts.fill(0);
    c.HeroKinds.fill(0);
}

// Three running copies on one full hall: B enters a hand in place of the smallest; this copy
// saves its High Hands and so holds it; C, which never saw it, clears the hall. This copy's list
// is full and out of date: the hall as stored decides, for the computer and for the player.
TEST_F(HandEnd, AHandEntersTheHallAsItIsStoredNow)
{
    struct TCase {
        int Seat, Points;
        std::vector<std::string> Stored;
    };
    const TCase cases[] = {
        // $14 would push only B's $12 out of this copy's list.
        {SeatEast, 7, {"14 East Opponent", "12 Yan"}},
        // $10 is less than all of this copy's list.
        {SeatHuman, 5, {"12 Yan", "10 Zoe"}},
    };
    PrivateOptions();
    for (const TCase& t : cases) {
        SCOPED_TRACE(t.Seat);
        Window->NewGame();
        ClearHall(*Context);
        for (int i = 0; i < HeroCount; ++i) {
            // Fills the hall with 100, 90, 80 and so on down the table, so entry 9 holds the
            // smallest amount.
            Context->HeroAmounts[i] = 100 - 10 * i;
            Context->HeroNames.push_back("P" + std::to_string(i));
            Context->HeroKinds[i] = HeroHuman;
        }
        Context->SaveOptions();
        Context->LoadOptions();
        TGameContext b(nullptr);
        TGameContext c(nullptr);
        ASSERT_EQ(b.UserOptionsPath, Context->UserOptionsPath);
        // B replaces the smallest entry with Yan's $12 and saves it automatically.
        b.HeroAmounts[9] = 12;
        b.HeroNames[9] = "Yan";
        b.HeroKinds[9] = HeroMachine;
        b.SaveOptions(TOptionsSave::Automatic);
        // This copy saves its hall and so takes Yan into its own list, which stays full.
        Context->SaveOptions(TOptionsSave::HallOfFameByPlayer);
        ASSERT_EQ(Context->HeroEntry(9), (THighHandEntry{12, "Yan", HeroMachine}));
        ClearHall(c);
        // C never saw Yan and clears the hall, so the file now holds only Yan.
        c.SaveOptions(TOptionsSave::HallOfFameByPlayer);
        ASSERT_THAT(Hall(TGameContext(nullptr)), testing::ElementsAre("12 Yan"));

        // The player's entry, once the dialog is offered.
        bool offered = false;
        QTimer watch;
        watch.setInterval(5);
        // EndHand blocks inside the High Hands dialog's exec, so a timer polls every 5 ms for that
        // modal dialog, then enters Zoe and saves.
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto* d = dynamic_cast<THighHands*>(QApplication::activeModalWidget());
            if (!d || !d->isVisible())
                return;
            watch.stop();
            offered = true;
            d->NameField.setText("Zoe");
            d->AddHand();
            d->Save();
        });
        watch.start();
        Won(t.Seat, t.Points, 0);
        Window->EndHand();
        watch.stop();
        // Only the human's win offers the dialog; a computer entry is made without it.
        EXPECT_EQ(offered, t.Seat == SeatHuman);
        EXPECT_THAT(Hall(TGameContext(nullptr)), testing::ElementsAreArray(t.Stored));
        // After the save, this copy's list is the stored one and not its outdated full list.
        EXPECT_THAT(Hall(*Context), testing::ElementsAreArray(t.Stored));
    }
    EXPECT_THAT(OkPrompts, testing::IsEmpty());
}

// A save that fails after this copy took another's hero from the file: a third copy's Clear
// Hands afterwards is not undone by this copy's next save.
TEST_F(HandEnd, AFailedSaveBringsBackNoHeroClearedElsewhere)
{
    PrivateOptions();
    ClearHall(*Context);
    Context->SaveOptions();
    Context->LoadOptions();
    TGameContext a(nullptr);
    a.HeroAmounts[0] = 50;
    a.HeroNames = {"Axel"};
    a.HeroKinds[0] = HeroHuman;
    a.SaveOptions();

    // Saves fail while this is set, so EndHand's save reports one failure prompt.
    TSafeFile::FailSyncs(true);
    Won(SeatEast, 5, 0);
    Window->EndHand();
    TSafeFile::FailSyncs(false);
    ASSERT_EQ(OkPrompts.size(), 1u);
    // Axel comes from the file that copy A saved; East's unsaved $10 stays in memory.
    EXPECT_THAT(Hall(*Context), testing::ElementsAre("50 Axel", "10 East Opponent"));

    TGameContext c(nullptr);
    ClearHall(c);
    c.SaveOptions(TOptionsSave::HallOfFameByPlayer);
    Won(SeatWest, 6, 0);
    Window->EndHand();
    // C's clear is kept, so Axel does not come back, but East's $10 from the failed save is
    // written along with West's $12.
    EXPECT_THAT(Hall(TGameContext(nullptr)), testing::ElementsAre("12 West Opponent", "10 East Opponent"));
    // The later save succeeds and adds no further prompt.
    EXPECT_EQ(OkPrompts.size(), 1u);
}

TEST_F(HandEnd, AComputerEntryLeavesAnUnreadableOptionsFileAlone)
{
    PrivateOptions();
    const std::string path = Context->UserOptionsPath;
    // A short file that the options loader cannot read in full.
    const QByteArray damaged("TovakVer01.60\0\x05\0\0\0Dam", 22);
    {
        QFile file(QString::fromStdString(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(damaged), damaged.size());
    }
    // Found at start through the registry, and not read whole.
    {
        // The registry value points the loader at this file.
        auto key = RegKey::Create(HKey::CurrentUser, OptionsKeyPath);
        ASSERT_TRUE(key);
        ASSERT_TRUE(key->SetString(UserPathValue, path));
    }
    Context->LoadOptions();
    ASSERT_TRUE(Context->UserOptionsUnreadable);

    Context->HeroAmounts.fill(0);
    Won(SeatEast, 5, 0);
    Window->EndHand();
    // The hero still goes into memory, but the unreadable file is neither rewritten nor moved to a
    // ".bad" copy.
    EXPECT_EQ(Context->HeroAmounts[0], 10);
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), damaged);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path + ".bad")));
}

TEST_F(HandEnd, ComputerReplacesTheLastOfTheSmallestPositiveAmounts)
{
    // The smallest positive amount, 7, appears at indexes 1 and 3; the later one, index 3, is the
    // one replaced.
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
    // $10 only ties the smallest amount, so there is no entry, no "Yikes" text and no drumroll.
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
    // With computer heroes off, even an empty hall takes no computer entry.
    Context->ComputerHeroes = false;
    Won(SeatEast, 5, 0);
    Window->EndHand();
    EXPECT_EQ(Sounds->Played, std::vector<std::string>{"WONHAND"});
    EXPECT_EQ(Context->HeroAmounts[0], 0);
}

TEST_F(HandEnd, GameOverAnnouncesTheRichestSeat)
{
    // With West holding only $3, this hand ends the game, which the next assert requires.
    E().Players[SeatWest].Money = 3;
    Won(SeatHuman, 7, 1);
    Window->EndHand();
    ASSERT_TRUE(E().GameOver);
    ASSERT_EQ(Prompts.Messages.size(), 2u);
    // The human's $30 plus $16 gives the $46 announced in the game-over message.
    EXPECT_EQ(Prompts.Messages[0].Text, "Me~won that hand with~7 Points and 1 Gos~ ~Me made $16!");
    EXPECT_EQ(Prompts.Messages[1].Text, "Me~won the Game with $46~ ~Press New to begin another game");
    EXPECT_EQ(Prompts.Seconds()[1], 4);
    // A human win of the game plays CONGRATS after WONHAND, while a computer win plays COMPWON.
    EXPECT_EQ(Sounds->Played, (std::vector<std::string>{"WONHAND", "CONGRATS"}));
}

TEST_F(HandEnd, ComputerWinningTheGamePlaysItsOwnSound)
{
    E().Players[SeatHuman].Money = 2;
    Won(SeatEast, 6, 0);
    Window->EndHand();
    ASSERT_TRUE(E().GameOver);
    // East's $30 plus the $12 it made is the $42 announced.
    EXPECT_EQ(Prompts.Messages[1].Text,
              "East Opponent~won the Game with $42~ ~Press New to begin another game");
    EXPECT_EQ(Sounds->Played, (std::vector<std::string>{"WONHAND", "COMPWON"}));
}

}
