// Whole games on seeded draws at every intelligence level, checked after every step.
#include "support/TestTable.h"

#include <gtest/gtest.h>

namespace {

struct TGameStats {
    int Hands = 0;
    int Stops = 0;
    int NobodyWon = 0;
    bool GameOver = false;
};

// Gives the human's hand cards positions on the board, as the drawing would, and clicks one.
bool HumanClicks(TTestTable& t, TSeededRandom& choice)
{
    TGamePlayer& human = t.Engine->Players[SeatHuman];
    for (int i = 0; i < human.HandCount; ++i) {
        TCardInfo& card = t.Context->Cards[human.Hand[i]];
        card.X = 200 + i * 70;
        card.Y = 500;
    }
    if (choice.Next(4) == 0) {
        EXPECT_FALSE(t.Engine->PlayCardAt(10, 10));   // a miss changes nothing
    }
    const int pick = choice.Next(human.HandCount);
    return t.Engine->PlayCardAt(200 + pick * 70 + 5, 510);
}

TGameStats PlayGame(int intelligence, std::uint64_t seed, int maxHands)
{
    TTestTable t;
    t.Random = TScriptedRandom(seed);
    TSeededRandom answers(seed * 7919 + 1);
    TSeededRandom clicks(seed * 104729 + 3);
    t.Prompts.RandomAnswers = &answers;
    t.Context->Intelligence = intelligence;
    TGameEngine& e = *t.Engine;
    const long long totalMoney = 3LL * t.Context->InitialMoney;
    TGameStats stats;

    e.NewDeal();
    while (stats.Hands < maxHands) {
        EXPECT_TRUE(EveryCardOnce(e));
        int steps = 0;
        int turnsStarted = 0;
        // As the game timer does: the hand is over once HandOver is set and no decision waits.
        while (!e.HandOver || e.GoStopPending) {
            if (++steps > 1000) {
                ADD_FAILURE() << "hand does not end";
                return stats;
            }
            const bool humanToPlay = e.Seat == SeatHuman && e.PlayedCard == -1
                && e.Players[SeatHuman].HandCount > 0 && !e.GoStopPending;
            if (humanToPlay) {
                EXPECT_TRUE(HumanClicks(t, clicks));
                ++turnsStarted;
            } else {
                if (e.Seat != -1 && e.PlayedCard == -1 && !e.GoStopPending)
                    ++turnsStarted;
                e.Step();
            }
            const ::testing::AssertionResult placed = EveryCardOnce(e);
            if (!placed) {
                ADD_FAILURE() << "seed " << seed << " step " << steps << ": " << placed.message();
                return stats;
            }
            long long money = 0;
            for (const TGamePlayer& p : e.Players)
                money += p.Money;
            EXPECT_EQ(money, totalMoney);
            // At most one seat has called GO in a hand.
            int goSeats = 0;
            for (const TGamePlayer& p : e.Players)
                goSeats += p.Gos != 0;
            EXPECT_LE(goSeats, 1);
        }
        ++stats.Hands;
        EXPECT_LE(turnsStarted, 21);
        if (e.WinnerSeat >= 0) {
            // A STOP ended the hand.
            ++stats.Stops;
            const int before = e.Players[e.WinnerSeat].Money;
            e.SettleMoney();
            EXPECT_GE(e.Players[e.WinnerSeat].Money, before);
        } else {
            // The hand ran through all its turns: pile and every hand are empty.
            ++stats.NobodyWon;
            EXPECT_EQ(turnsStarted, 21);
            EXPECT_EQ(e.PileTop, -1);
            for (const TGamePlayer& p : e.Players)
                EXPECT_EQ(p.HandCount, 0);
        }
        long long money = 0;
        bool broke = false;
        for (const TGamePlayer& p : e.Players) {
            money += p.Money;
            broke = broke || p.Money <= 0;
        }
        EXPECT_EQ(money, totalMoney);
        EXPECT_EQ(e.GameOver, broke);
        if (e.GameOver) {
            stats.GameOver = true;
            break;
        }
        const int winner = e.WinnerSeat;
        e.NewDeal();
        // The next hand starts with the winner of this one, or a random seat.
        t.Random.Bounds.clear();
        e.Step();
        EXPECT_NE(e.Seat, -1);
        if (winner >= 0) {
            EXPECT_EQ(e.Seat, winner);
            EXPECT_TRUE(t.Random.Bounds.empty());
        } else {
            EXPECT_EQ(t.Random.Bounds, std::vector<int>{3});
        }
    }
    return stats;
}

}

TEST(WholeGames, EveryCardStaysInOnePlaceAndMoneyIsKept)
{
    for (int intelligence = 0; intelligence <= 2; ++intelligence) {
        TGameStats total;
        int gamesOver = 0;
        for (std::uint64_t seed = 1; seed <= 40; ++seed) {
            SCOPED_TRACE(testing::Message() << "intelligence " << intelligence << " seed " << seed);
            const TGameStats stats = PlayGame(intelligence, seed, 60);
            total.Hands += stats.Hands;
            total.Stops += stats.Stops;
            total.NobodyWon += stats.NobodyWon;
            gamesOver += stats.GameOver;
            if (HasFailure())
                return;
        }
        // The runs must reach both ends of a hand, and games must end.
        EXPECT_GT(total.Stops, 0) << "intelligence " << intelligence;
        EXPECT_GT(gamesOver, 0) << "intelligence " << intelligence;
    }
}
