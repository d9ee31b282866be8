// Whole games through the main window: New Game, the timer's ticks, clicks on the human's cards,
// scripted GO/STOP answers and messages that close at once, to the end of the game.
#include "support/MainWindowFixture.h"

#include "look/UiGlobals.h"
#include "support/TestSupport.h"
#include "ui/HighHandsDialog.h"

#include <QApplication>
#include <QDateTime>
#include <QMouseEvent>
#include <QTimer>
#include <tuple>

namespace {

struct GameCase {
    int Intelligence;
    int Speed;
};

class GamePlay : public MainWindowTest {
protected:
    void ClickBoard(QPoint board)
    {
        const QPointF at = WidgetPoint(board);
        QMouseEvent press(QEvent::MouseButtonPress, at, Window->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, Window->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(Window.get(), &press);
        QApplication::sendEvent(Window.get(), &release);
    }

    // The timer must run exactly while computer steps are due.
    static bool TimerShouldRun(const TGameEngine& e)
    {
        return !e.GameOver && !(e.Seat == SeatHuman && e.PlayedCard == NotYet);
    }

    // Plays one whole game; answers how many hands it took.
    int PlayGame()
    {
        const int money = 3 * Context->InitialMoney;
        Window->NewGame();
        EXPECT_FALSE(Window->StartScreen);
        EXPECT_TRUE(Clock->Running());
        EXPECT_EQ(Clock->Period, 750 - 150 * Context->Speed);
        int hands = 1;
        for (int guard = 0; guard < 50000; ++guard) {
            TGameEngine& e = *Window->Engine;
            if (e.GameOver && !Clock->Running())
                return hands;
            if (Clock->Running()) {
                const bool dealAhead = e.HandOver;
                Clock->Fire();
                TGameEngine& after = *Window->Engine;
                if (!dealAhead && after.Seat == -1 && !after.GameOver)
                    ++hands;
                EXPECT_TRUE(Context->InputEnabled);
                EXPECT_TRUE(EveryCardOnce(after));
                int sum = 0;
                for (const TGamePlayer& p : after.Players)
                    sum += p.Money;
                EXPECT_EQ(sum, money);
                EXPECT_EQ(Clock->Running(), TimerShouldRun(after))
                    << "seat " << after.Seat << " played " << after.PlayedCard << " over " << after.GameOver;
                if (Clock->Running()) {
                    EXPECT_EQ(Clock->Period, 750 - 150 * Context->Speed);
                }
                if (::testing::Test::HasFailure())
                    return hands;
                continue;
            }
            // The human must play: click the first hand card where it was last drawn.
            EXPECT_EQ(e.Seat, SeatHuman);
            EXPECT_EQ(e.PlayedCard, NotYet);
            EXPECT_GT(e.Players[SeatHuman].HandCount, 0);
            const TCardInfo& card = Context->Cards[e.Players[SeatHuman].Hand[0]];
            const int handBefore = e.Players[SeatHuman].HandCount;
            ClickBoard(QPoint(card.X + 1, card.Y + 1));
            EXPECT_EQ(e.Players[SeatHuman].HandCount, handBefore - 1);
            EXPECT_TRUE(Clock->Running()) << "the click restarts the timer";
            if (::testing::Test::HasFailure())
                return hands;
        }
        ADD_FAILURE() << "the game did not end";
        return hands;
    }
};

class WholeGame : public GamePlay, public ::testing::WithParamInterface<GameCase> {};

TEST_P(WholeGame, PlaysToTheEnd)
{
    Context->Intelligence = GetParam().Intelligence;
    Context->Speed = GetParam().Speed;
    Context->InitialMoney = 10;
    TSeededRandom answers(GetParam().Intelligence * 10 + GetParam().Speed);
    Prompts.RandomAnswers = &answers;
    // Painting every tick is slow under the sanitizers: a few of the cases paint, the others
    // run the same ticks on a hidden window.
    const bool painted = GetParam().Speed == GetParam().Intelligence;
    if (painted)
        ShowAt(800, 600);

    const int hands = PlayGame();
    const TGameEngine& e = *Window->Engine;
    EXPECT_TRUE(e.GameOver);
    EXPECT_GE(hands, 1);
    EXPECT_TRUE(Prompts.InputStayedOff);
    // The game's last message names the richest seat.
    ASSERT_FALSE(Prompts.Messages.empty());
    EXPECT_NE(Prompts.Messages.back().Text.find("~won the Game with $"), std::string::npos);
    EXPECT_TRUE(Prompts.Messages.back().Text.ends_with("~ ~Press New to begin another game"));

    if (!painted)
        return;
    // A second game starts afresh on the same window.
    Prompts.Messages.clear();
    PlayGame();
    EXPECT_TRUE(Window->Engine->GameOver);
}

std::vector<GameCase> AllCases()
{
    std::vector<GameCase> cases;
    for (int intelligence = 0; intelligence <= 2; ++intelligence)
        for (int speed = 0; speed <= 4; ++speed)
            cases.push_back({intelligence, speed});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryLevelAndSpeed, WholeGame, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<GameCase>& info) {
                             return "Level" + std::to_string(info.param.Intelligence) + "Speed"
                                 + std::to_string(info.param.Speed);
                         });

// A finished game saved and loaded again shows who is to move and takes its one step; then the
// timer's ticks neither step it nor settle its last hand again, and a click on a card plays nothing.
TEST_F(GamePlay, AFinishedGameLoadsWithoutPlayingOrPayingAgain)
{
    Context->InitialMoney = 10;
    TSeededRandom answers(5);
    Prompts.RandomAnswers = &answers;
    PlayGame();
    ASSERT_TRUE(Window->Engine->GameOver);
    const int seat = Window->Engine->Seat;
    ASSERT_GE(seat, 0);
    const std::string path = TestSupport::NewTempDir().toStdString() + "/end.tkg";
    Window->ChooseSavePath = [&](std::string& chosen, const std::string&) {
        chosen = path;
        return true;
    };
    Window->ChooseLoadPath = Window->ChooseSavePath;
    Window->SaveGame();
    std::array<int, SeatCount> money{};
    for (int i = 0; i < SeatCount; ++i)
        money[i] = Window->Engine->Players[i].Money;

    Prompts.Messages.clear();
    Window->LoadGame();
    ASSERT_TRUE(OkPrompts.empty() || OkPrompts.back() != "Game Load failure!");
    ASSERT_EQ(Prompts.Messages.size(), 1u);
    EXPECT_EQ(Prompts.Messages[0].Text, Context->PlayerNames[seat] + "~gets to play next");

    for (int tick = 0; tick < 5 && Clock->Running(); ++tick)
        Clock->Fire();
    EXPECT_FALSE(Clock->Running());
    const TGameEngine& e = *Window->Engine;
    EXPECT_TRUE(e.GameOver);
    for (int i = 0; i < SeatCount; ++i)
        EXPECT_EQ(e.Players[i].Money, money[i]) << i;
    EXPECT_EQ(Prompts.Messages.size(), 1u);

    const TGamePlayer& human = e.Players[SeatHuman];
    if (human.HandCount > 0) {
        const int before = human.HandCount;
        const TCardInfo& card = Context->Cards[human.Hand[0]];
        ClickBoard(QPoint(card.X + 1, card.Y + 1));
        EXPECT_EQ(human.HandCount, before);
        EXPECT_FALSE(Clock->Running());
    }
}

// The human wins a hand worth a place in the hall of fame; the High Hands dialog opens in entry
// mode, a watchdog types a name and saves, and the entry is still there after a restart.
using HallOfFame = GamePlay;

TEST_F(HallOfFame, TheHumansQualifyingHandIsEnteredAndKept)
{
    PrivateOptions();
    Context->HeroAmounts.fill(0);
    Context->InitialMoney = 10;
    const std::string name = "Tester " + std::to_string(QDateTime::currentMSecsSinceEpoch() % 100000);

    struct Entry {
        std::int32_t Amount;
        bool EntryMode;
        bool InputOff;
        bool TimerStopped;
    };
    std::vector<Entry> entries;
    QTimer watchdog;
    watchdog.setInterval(0);
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        if (THighHands* dialog = CurrentHighHands; dialog && dialog->isVisible()) {
            entries.push_back(
                {dialog->NewAmount, dialog->EntryMode, !Context->InputEnabled, !Clock->Running()});
            dialog->NameField.setText(QString::fromStdString(name));
            dialog->AddButton.click();
            dialog->SaveButton.click();
        } else if (QWidget* other = QApplication::activeModalWidget()) {
            ADD_FAILURE() << "unexpected modal window " << other->metaObject()->className();
            other->close();
        }
    });
    watchdog.start();

    // The human answers STOP at once; one of a few seeded games has the human winning a hand.
    for (int seed = 1; seed <= 20 && entries.empty(); ++seed) {
        Random.Seed(seed);
        PlayGame();
        ASSERT_FALSE(HasFailure());
    }
    watchdog.stop();
    ASSERT_FALSE(entries.empty()) << "the human never won a hand";
    for (const Entry& e : entries) {
        EXPECT_GT(e.Amount, 0);
        EXPECT_TRUE(e.EntryMode);
        EXPECT_TRUE(e.InputOff);
        EXPECT_TRUE(e.TimerStopped);
    }
    EXPECT_TRUE(Context->InputEnabled);
    EXPECT_TRUE(OkPrompts.empty());

    // The last entry, as a restarted program reads it.
    const std::int32_t amount = entries.back().Amount;
    const auto entered = [&](const TGameContext& c) {
        for (int i = 0; i < HeroCount; ++i)
            if (static_cast<std::size_t>(i) < c.HeroNames.size() && c.HeroNames[i] == name
                && c.HeroAmounts[i] == amount && c.HeroKinds[i] == HeroHuman)
                return true;
        return false;
    };
    EXPECT_TRUE(entered(*Context));
    const TGameContext restarted(nullptr);
    EXPECT_EQ(restarted.UserOptionsPath, Context->UserOptionsPath);
    EXPECT_TRUE(entered(restarted));
}

}
