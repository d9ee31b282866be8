/*
 * Checks point counting, the GO/STOP decision and the money settlement. Each case builds a
 * TTestTable, lays out cards from an ordered deck with Of, ToHand and ToTable, and then drives the
 * engine through CountPoints, Step, CallGoStop or SettleMoney. The table's Prompts and Sounds
 * record the questions, messages and sounds the engine gives, and scripted answers stand in for
 * the human. The expected numbers trace the scoring and stake rules case by case, including ties,
 * the GO limit and int32 overflow.
 */
#include "support/TestTable.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// The first n cards of a kind in the ordered deck.
std::vector<int> Of(const TTestTable& t, int kind, int n)
{
    // Scans in deck order and stops at n; it gives fewer cards when the kind has fewer, which is
    // why the callers assert the size.
    std::vector<int> cards;
    for (int c = 0; c < CardCount && static_cast<int>(cards.size()) < n; ++c)
        if (t.Context->Cards[c].Kind == kind)
            cards.push_back(c);
    return cards;
}

}

TEST(Points, CountByTheScoringRules)
{
    struct TCase {
        const char* Name;
        std::vector<std::pair<int, int>> Kinds;   // (kind, how many)
        int Points;
    };
    // Plain cards give one point for each card beyond seven: 8 give 1, 10 give 3, and 22 give 15.
    // The whole deck sums its four categories: 15 + 15 + 15 + 15 = 60.
    const TCase cases[] = {
        {"nothing", {}, 0},
        {"2 Bonus Tokens", {{11, 2}}, 0},
        {"3 Bonus Tokens", {{11, 3}}, 4},
        {"4 Bonus Tokens", {{11, 4}}, 5},
        {"all 5 Bonus Tokens", {{11, 5}}, 10},
        {"2 Bonus Totems", {{12, 2}}, 0},
        {"all 3 Bonus Totems", {{12, 3}}, 5},
        {"all Bonus cards together", {{11, 5}, {12, 3}}, 15},
        {"a Totem set", {{21, 3}}, 3},
        {"a Totem set and two more Totem cards", {{21, 3}, {22, 2}}, 5},
        {"five Totem cards of mixed kinds", {{21, 2}, {22, 2}, {23, 1}}, 2},
        {"all nine Totem cards", {{21, 3}, {22, 3}, {23, 3}}, 15},
        {"four Emblem cards", {{31, 2}, {32, 2}}, 0},
        {"an Emblem set and three more", {{33, 3}, {31, 1}, {32, 2}}, 6},
        {"7 Plain Cards", {{40, 7}}, 0},
        {"8 Plain Cards", {{40, 8}}, 1},
        {"10 Plain Cards", {{40, 10}}, 3},
        {"all 22 Plain Cards", {{40, 22}}, 15},
        {"the whole deck",
         {{11, 5}, {12, 3}, {21, 3}, {22, 3}, {23, 3}, {31, 3}, {32, 3}, {33, 3}, {40, 22}},
         60},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TTestTable t;
        t.OrderedDeck();
        TGamePlayer& p = t.Engine->Players[0];
        for (const auto& [kind, n] : c.Kinds) {
            const auto cards = Of(t, kind, n);
            ASSERT_EQ(static_cast<int>(cards.size()), n);
            for (int card : cards)
                p.AddCaptured(card);
        }
        // The preset 99 shows that CountPoints replaces Points rather than adding to it.
        p.Points = 99;
        p.CountPoints();
        EXPECT_EQ(p.Points, c.Points);
        p.CountPoints();   // a recount with nothing new changes nothing
        EXPECT_EQ(p.Points, c.Points);
    }
}

TEST(Points, TallyGivesEachCategoryItsPointsKindsAndCards)
{
    TTestTable t;
    t.OrderedDeck();
    TGamePlayer& p = t.Engine->Players[1];
    for (int card : Of(t, 21, 3))
        p.AddCaptured(card);
    for (int card : Of(t, 22, 2))
        p.AddCaptured(card);
    for (int card : Of(t, 40, 9))
        p.AddCaptured(card);
    for (int card : Of(t, 11, 1))
        p.AddCaptured(card);
    const TPointsTally tally = p.CountPoints();
    // Index 1 is the one Bonus card: 1 group, no points. Index 2 is the Totem set plus two: 2
    // kinds, 5 cards, 5 points. Index 4 is 9 Plain cards: 2 points. The total is 5 + 2 = 7.
    EXPECT_EQ(tally.CategoryPoints, (std::array<int, 5>{0, 0, 5, 0, 2}));
    EXPECT_EQ(tally.CategoryGroups, (std::array<int, 5>{0, 1, 2, 0, 1}));
    EXPECT_EQ(tally.CategoryCards, (std::array<int, 5>{0, 1, 5, 0, 9}));
    EXPECT_EQ(p.Points, 7);

    // Drawing a seat's panel recounts its points.
    p.Points = 0;
    // Points is cleared first, so only the recount inside Redraw(true) can bring back 7.
    t.Engine->Redraw(true);
    EXPECT_EQ(p.Points, 7);
}

// Seat 1 is the human. GO is offered only while the hand is open, the seat holds cards and West
// (seat 0) has no GO. An unoffered GO answer acts as STOP: seat 1 wins and the hand ends.
TEST(GoStop, HumanIsAskedAndGoIsOfferedOnlyWhenAllowed)
{
    struct TCase {
        const char* Name;
        bool HandOver;
        int HandCards;
        int WestGos;
        int Answer;
        bool Offered;
        bool Go;
    };
    const TCase cases[] = {
        {"GO offered and taken", false, 3, 0, GoStopAnswerGo, true, true},
        {"STOP chosen", false, 3, 0, GoStopAnswerStop, true, false},
        {"West called GO earlier", false, 3, 1, GoStopAnswerGo, false, false},
        {"the hand is over", true, 3, 0, GoStopAnswerGo, false, false},
        {"no hand card left", false, 0, 0, GoStopAnswerGo, false, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TTestTable t;
        t.OrderedDeck();
        t.ClearBoard();
        TGameEngine& e = *t.Engine;
        e.Seat = 1;
        e.HandOver = c.HandOver;
        e.GoStopPending = true;
        e.Players[1].Points = 6;
        e.Players[1].Gos = 1;
        e.Players[0].Gos = c.WestGos;
        for (int i = 0; i < c.HandCards; ++i)
            t.ToHand(1, {C(i + 1, 0)});
        t.Prompts.Answers = {c.Answer};
        e.Step();
        EXPECT_FALSE(e.GoStopPending);
        ASSERT_EQ(t.Prompts.Questions.size(), 1u);
        EXPECT_EQ(t.Prompts.Questions[0].Seat, 1);
        EXPECT_EQ(t.Prompts.Questions[0].Points, 6);
        EXPECT_EQ(t.Prompts.Questions[0].GoAllowed, c.Offered);
        // Input is off while the question is asked and back on afterwards.
        EXPECT_FALSE(t.Prompts.Questions[0].InputEnabledDuring);
        EXPECT_TRUE(t.Context->InputEnabled);
        EXPECT_EQ(e.Players[1].Gos, c.Go ? 2 : 1);
        EXPECT_EQ(e.WinnerSeat, c.Go ? -1 : 1);
        EXPECT_EQ(e.HandOver, !c.Go);
        EXPECT_TRUE(t.Prompts.Messages.empty());
        EXPECT_TRUE(t.Sounds->Played.empty());
    }
}

// Seat 0 is a computer player. Level 0 always stops. Level 1 goes when the best opponent is below
// 2 points or a hand card matches the table. Level 2 stops when another seat has called GO, the
// hand is over or the hand is empty.
TEST(GoStop, ComputerDecidesByRule)
{
    struct TCase {
        const char* Name;
        int Intelligence;
        bool HandOver;
        int OtherGos;         // East's GO calls
        int OpponentPoints;   // the better of the other two seats
        bool Match;           // a hand card matches a table card by month
        int HandCards;
        bool Go;
    };
    const TCase cases[] = {
        {"stupid always stops", 0, false, 0, 0, true, 3, false},
        {"average, opponents weak, no match: GO", 1, false, 0, 1, false, 3, true},
        {"average, an opponent at 2, no match: STOP", 1, false, 0, 2, false, 3, false},
        {"average, an opponent at 2, a match: GO", 1, false, 0, 2, true, 3, true},
        {"sharp, another seat called GO: STOP", 2, false, 1, 0, true, 3, false},
        {"sharp, the hand is over: STOP", 2, true, 0, 0, true, 3, false},
        {"sharp, no hand card: STOP", 2, false, 0, 0, false, 0, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TTestTable t;
        t.OrderedDeck();
        t.ClearBoard();
        t.Context->Intelligence = c.Intelligence;
        TGameEngine& e = *t.Engine;
        e.Seat = 0;
        e.HandOver = c.HandOver;
        e.GoStopPending = true;
        e.Players[0].Points = 5;
        e.Players[1].Points = c.OpponentPoints;
        e.Players[2].Points = 0;
        e.Players[2].Gos = c.OtherGos;
        const int hand[] = {C(1, 0), C(2, 0), C(3, 0)};
        for (int i = 0; i < c.HandCards; ++i)
            t.ToHand(0, {hand[i]});
        // C(3,1) matches the hand's C(3,0) by month, while C(9,1) and C(10,1) match none of months
        // 1 to 3.
        t.ToTable({c.Match ? C(3, 1) : C(9, 1), C(10, 1)});
        e.Step();
        EXPECT_FALSE(e.GoStopPending);
        EXPECT_TRUE(t.Prompts.Questions.empty());
        ASSERT_EQ(t.Prompts.Messages.size(), 1u);
        EXPECT_EQ(t.Prompts.Messages[0].Seconds, 3);
        if (c.Go) {
            EXPECT_EQ(t.Prompts.Messages[0].Text, "West Opponent called GO!");
            EXPECT_EQ(t.Sounds->Played, std::vector<std::string>{"CALLGO"});
            EXPECT_EQ(e.Players[0].Gos, 1);
            EXPECT_EQ(e.WinnerSeat, -1);
            // A computer GO leaves HandOver as it was.
            EXPECT_EQ(e.HandOver, c.HandOver);
        } else {
            EXPECT_EQ(t.Prompts.Messages[0].Text, "West Opponent called STOP!");
            EXPECT_TRUE(t.Sounds->Played.empty());
            EXPECT_EQ(e.Players[0].Gos, 0);
            EXPECT_EQ(e.WinnerSeat, 0);
            EXPECT_TRUE(e.HandOver);
        }
    }
}

// With 6 points and no GO, each loser pays 6: 30 − 6 = 24 and 30 + 12 = 42. When East has called
// GO, 5 points double to 10 and East alone pays: 30 − 10 = 20, and the winner gets 40.
TEST(Settlement, MovesTheStakeFromTheLosers)
{
    struct TCase {
        const char* Name;
        int Winner;
        int Points;
        int Gos;
        std::array<int, 3> OtherGos;
        std::array<int, 3> Before;
        std::array<int, 3> After;
        bool GameOver;
        int Richest;
    };
    const TCase cases[] = {
        {"6 points, no GO: stake 6", 0, 6, 0, {0, 0, 0}, {30, 30, 30}, {42, 24, 24}, false, 0},
        {"6 points, 1 GO: stake 7", 1, 6, 1, {0, 0, 0}, {30, 30, 30}, {23, 44, 23}, false, 1},
        {"6 points, 2 GOs: stake 8", 1, 6, 2, {0, 0, 0}, {30, 30, 30}, {22, 46, 22}, false, 1},
        {"6 points, 3 GOs: stake 16", 2, 6, 3, {0, 0, 0}, {30, 30, 30}, {14, 14, 62}, false, 2},
        {"6 points, 4 GOs: stake 32", 2, 6, 4, {0, 0, 0}, {40, 40, 30}, {8, 8, 94}, false, 2},
        {"6 points, 5 GOs: stake 48", 2, 6, 5, {0, 0, 0}, {50, 50, 30}, {2, 2, 126}, false, 2},
        {"East called GO: stake 10, East pays alone",
         0,
         5,
         0,
         {0, 0, 1},
         {30, 30, 30},
         {40, 30, 20},
         false,
         0},
        {"a loser left at exactly $0 ends the game", 0, 6, 0, {0, 0, 0}, {30, 6, 30}, {42, 0, 24}, true, 0},
        {"a tie for the most goes to the lower seat",
         2,
         6,
         0,
         {0, 0, 0},
         {48, 30, 30},
         {42, 24, 42},
         false,
         0},
        {"all below -1: the winner is answered",
         2,
         0,
         0,
         {0, 0, 0},
         {-10, -10, -10},
         {-10, -10, -10},
         true,
         2},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TTestTable t;
        TGameEngine& e = *t.Engine;
        e.WinnerSeat = c.Winner;
        for (int s = 0; s < SeatCount; ++s) {
            e.Players[s].Money = c.Before[s];
            e.Players[s].Gos = c.OtherGos[s];
        }
        e.Players[c.Winner].Points = c.Points;
        e.Players[c.Winner].Gos = c.Gos;
        // SettleMoney answers the richest seat after paying, the lower seat on a tie.
        EXPECT_EQ(e.SettleMoney(), c.Richest);
        for (int s = 0; s < SeatCount; ++s)
            EXPECT_EQ(e.Players[s].Money, c.After[s]) << "seat " << s;
        EXPECT_EQ(e.GameOver, c.GameOver);
    }
}

// The stake and the balances stop at the int32 limits instead of wrapping; the seat without GO
// keeps its 30 because the loser with GO pays alone.
TEST(Settlement, HugeStakesAndSumsStayInRange)
{
    constexpr int Max = std::numeric_limits<std::int32_t>::max();
    constexpr int Min = std::numeric_limits<std::int32_t>::min();
    {
        TTestTable t;
        TGameEngine& e = *t.Engine;
        e.WinnerSeat = 1;
        e.Players[1].Points = 30;
        e.Players[1].Gos = 1000000000;
        e.Players[2].Gos = Max;   // a loser with GO doubles the stake once more
        e.SettleMoney();
        EXPECT_EQ(e.Players[1].Money, Max);
        EXPECT_EQ(e.Players[2].Money, Min);
        EXPECT_EQ(e.Players[0].Money, 30);
        EXPECT_TRUE(e.GameOver);
    }
    {
        TTestTable t;
        TGameEngine& e = *t.Engine;
        e.WinnerSeat = 0;
        e.Players[0].Money = Max - 5;
        e.Players[0].Points = Max;
        e.Players[1].Money = Min + 3;
        // Max − 5 plus a stake of Max stops at Max, and Min + 3 minus it stops at Min.
        EXPECT_EQ(e.SettleMoney(), 0);
        EXPECT_EQ(e.Players[0].Money, Max);
        EXPECT_EQ(e.Players[1].Money, Min);
    }
}

// A GO call at the largest GO count keeps it there instead of wrapping.
TEST(Settlement, GoCountStopsAtItsLimit)
{
    TTestTable t;
    t.OrderedDeck();
    t.ClearBoard();
    TGameEngine& e = *t.Engine;
    e.Seat = 1;
    e.Players[1].Gos = std::numeric_limits<std::int32_t>::max();
    e.Players[1].Points = 9;
    t.ToHand(1, {C(1, 0)});
    t.Prompts.Answers = {GoStopAnswerGo};
    e.CallGoStop();
    EXPECT_EQ(e.Players[1].Gos, std::numeric_limits<std::int32_t>::max());
}
