// The game timer's ticks: when they step, when the timer runs, and its period.
#include "support/MainWindowFixture.h"

namespace {

using GameLoop = MainWindowTest;

TEST_F(GameLoop, PeriodFollowsTheSpeedAndStaysPositiveForAnySpeed)
{
    const std::pair<int, int> cases[] = {{0, 750}, {1, 600}, {2, 450},  {3, 300},      {4, 150},
                                         {5, 150}, {9, 150}, {-3, 750}, {1000000, 150}};
    for (const auto& [speed, period] : cases) {
        EXPECT_EQ(GamePeriodFor(speed), period) << speed;
        Context->Speed = speed;
        Window->NewGame();
        EXPECT_EQ(Clock->Period, period) << speed;
    }
}

TEST_F(GameLoop, TickWithInputOffDoesNothingAndKeepsTheTimer)
{
    Window->NewGame();
    const TGameEngine& e = *Window->Engine;
    Context->InputEnabled = false;
    const int starts = Clock->Starts;
    Clock->Fire();
    EXPECT_EQ(e.Seat, -1);
    EXPECT_TRUE(Clock->Running());
    EXPECT_EQ(Clock->Starts, starts);
    EXPECT_TRUE(Prompts.Messages.empty());
}

TEST_F(GameLoop, StartScreenTickStepsTheTitleColour)
{
    MakeBoard(900, 600);
    const COLORREF before = Window->TitleColor;
    Clock->Fire();
    EXPECT_EQ(Window->TitleColor, StepTitleColor(before));
    EXPECT_TRUE(Clock->Running());
}

TEST_F(GameLoop, FirstTickChoosesTheSeatAndLetsAComputerPlayAtOnce)
{
    Random.Seed(3);
    Window->NewGame();
    TGameEngine& e = *Window->Engine;
    // Make West move first: the winner of the last hand leads.
    e.WinnerSeat = SeatWest;
    Clock->Fire();
    EXPECT_EQ(Prompts.Messages.at(0).Text, "West Opponent~gets to play first");
    EXPECT_EQ(e.Seat, SeatWest);
    EXPECT_NE(e.PlayedCard, NotYet) << "West played in the same tick";
    EXPECT_TRUE(Clock->Running());
}

TEST_F(GameLoop, HumanToMoveStopsTheTimerAndOnlyAPlayedCardRestartsIt)
{
    Window->NewGame();
    TGameEngine& e = *Window->Engine;
    e.WinnerSeat = SeatHuman;
    Clock->Fire();
    ASSERT_EQ(e.Seat, SeatHuman);
    EXPECT_FALSE(Clock->Running());

    // A click beside the cards plays nothing and leaves the timer stopped.
    Window->LeftUp(QPoint(-50, -50));
    EXPECT_FALSE(Clock->Running());
    EXPECT_EQ(e.PlayedCard, NotYet);

    // Input off: even a click on a card does nothing.
    const TCardInfo& card = Context->Cards[e.Players[SeatHuman].Hand[0]];
    Context->InputEnabled = false;
    Window->LeftUp(QPoint(card.X + 1, card.Y + 1));
    EXPECT_EQ(e.PlayedCard, NotYet);
    Context->InputEnabled = true;

    Window->LeftUp(QPoint(card.X + 1, card.Y + 1));
    EXPECT_NE(e.PlayedCard, NotYet);
    EXPECT_TRUE(Clock->Running());
    EXPECT_EQ(Sounds->Played.back(), "CARDDOWN");
}

TEST_F(GameLoop, ClickWhileAComputerMovesPlaysNothingAndKeepsTheTimer)
{
    Window->NewGame();
    TGameEngine& e = *Window->Engine;
    e.WinnerSeat = SeatEast;
    Clock->Fire();
    ASSERT_EQ(e.Seat, SeatEast);
    const int id = Clock->RunningId;
    const TCardInfo& card = Context->Cards[e.Players[SeatHuman].Hand[0]];
    Window->LeftUp(QPoint(card.X + 1, card.Y + 1));
    EXPECT_EQ(e.Players[SeatHuman].HandCount, 7);
    EXPECT_EQ(Clock->RunningId, id);
}

TEST_F(GameLoop, HandThatRunsOutDealsAnewWithoutMovingMoney)
{
    Window->NewGame();
    TGameEngine& e = *Window->Engine;
    // The last turn of a hand: the pile is empty and the turn resolves to nobody's STOP.
    e.Seat = SeatWest;
    e.PlayedCard = NoCard;
    e.DrawnCard = NoCard;
    e.TurnDone = false;
    e.PileTop = -1;
    e.WinnerSeat = -1;
    // Keep the cards consistent: the pile's cards go to the table.
    for (int i = 0; i < 21; ++i)
        e.AppendToTable(i);
    Clock->Fire();
    EXPECT_EQ(Prompts.Messages.back().Text, "Nobody won that hand!");
    EXPECT_EQ(Prompts.Seconds().back(), 2);
    for (const TGamePlayer& p : e.Players)
        EXPECT_EQ(p.Money, Context->InitialMoney);
    EXPECT_FALSE(e.HandOver);
    EXPECT_EQ(e.Seat, -1);
    EXPECT_EQ(e.PileTop, 20);
    EXPECT_TRUE(Clock->Running());
}

TEST_F(GameLoop, GameOverLeavesTheTimerStopped)
{
    Window->NewGame();
    TGameEngine& e = *Window->Engine;
    e.Players[SeatEast].Money = 1;
    Prompts.Answers = {GoStopAnswerStop};
    // West resolves a STOP-worthy turn: make the human call STOP instead, simplest to script.
    e.Seat = SeatHuman;
    e.GoStopPending = true;
    e.Players[SeatHuman].Points = 6;
    Clock->Fire();
    EXPECT_TRUE(e.HandOver);
    EXPECT_TRUE(e.GameOver);
    EXPECT_FALSE(Clock->Running());
    EXPECT_NE(Prompts.Messages.back().Text.find("~won the Game with $"), std::string::npos);
}

}
