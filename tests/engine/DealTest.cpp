/*
 * Tests how NewDeal shuffles and deals the 48 records of the context's card array, and which
 * engine fields a deal resets or leaves alone. The shuffle draws come from the test table's
 * TScriptedRandom, and DrawsFor turns a wanted arrangement into the draws that produce it.
 * Identity is the arrangement that keeps every card at its month-table index. Further tests check
 * the engine's starting fields and how hands, captured piles and the table keep their order and
 * limits. EveryCardOnce confirms after a deal that no card was lost or doubled.
 */
#include "support/TestTable.h"

#include <gtest/gtest.h>

#include <map>
#include <numeric>
#include <set>

namespace {

// Target where card k of the month table goes to record k, so the deal starts from the ordered
// deck.
std::array<int, CardCount> Identity()
{
    std::array<int, CardCount> target{};
    std::iota(target.begin(), target.end(), 0);
    return target;
}

// Replaces any draws already queued; once these run out, TScriptedRandom falls back to its seeded
// draws.
void Script(TTestTable& t, const std::vector<int>& draws)
{
    t.Random.Draws.assign(draws.begin(), draws.end());
}

}

TEST(Deal, ShuffleBuildsTheWholeDeckFromFortyEightDraws)
{
    TTestTable t;
    t.Random = TScriptedRandom(77);
    t.Context->Board.reset();   // drawing the deal would set the positions of the cards it shows
    t.Engine->NewDeal();

    std::vector<int> bounds(48);
    // The reverse iota puts 48 first and 1 last, so the shuffle must ask for exactly one draw per
    // card, each bound one smaller than the last.
    std::iota(bounds.rbegin(), bounds.rend(), 1);
    EXPECT_EQ(t.Random.Bounds, bounds);   // 48, 47, ..., 1 and nothing else

    std::map<int, int> perMonth, perKind;
    std::set<std::pair<int, int>> monthImageKind;
    for (const TCardInfo& c : t.Context->Cards) {
        ++perMonth[c.Month];
        ++perKind[c.Kind];
        // Image 0 marks exactly the plain cards.
        EXPECT_EQ(c.Image == 0, c.Kind == KindPlain);
        EXPECT_EQ(c.Season, StandardMonths[c.Month - 1].Season);
        // Positions stay 0 because the board was removed above.
        EXPECT_EQ(c.X, 0);
        EXPECT_EQ(c.Y, 0);
    }
    for (int m = 1; m <= 12; ++m)
        EXPECT_EQ(perMonth[m], 4) << "month " << m;
    // 5 + 7 × 3 + 22 = 48, so the shuffle places every kind of the month table and nothing else.
    EXPECT_EQ(perKind,
              (std::map<int, int>{
                  {11, 5}, {12, 3}, {21, 3}, {22, 3}, {23, 3}, {31, 3}, {32, 3}, {33, 3}, {40, 22}}));
}

TEST(Deal, SameDrawsGiveTheSameDeal)
{
    TTestTable a, b;
    a.Random = TScriptedRandom(5);
    b.Random = TScriptedRandom(5);
    a.Engine->NewDeal();
    b.Engine->NewDeal();
    EXPECT_EQ(a.Context->Cards, b.Context->Cards);
    EXPECT_EQ(a.HandCards(1), b.HandCards(1));
}

TEST(Deal, DealsFromTheTopToSeatsThenTable)
{
    TTestTable t;
    Script(t, DrawsFor(Identity()));   // records in month-table order
    t.Engine->Players[0].Money = 17;   // money is not touched by a deal
    t.Engine->NewDeal();

    // Cycle c gives seats 0, 1, 2 cards 47-4c, 46-4c, 45-4c and the table 44-4c; hands are in
    // ascending month order.
    EXPECT_EQ(t.HandCards(0), (std::vector<int>{23, 27, 31, 35, 39, 43, 47}));
    EXPECT_EQ(t.HandCards(1), (std::vector<int>{22, 26, 30, 34, 38, 42, 46}));
    EXPECT_EQ(t.HandCards(2), (std::vector<int>{21, 25, 29, 33, 37, 41, 45}));
    // Table cards are appended as dealt, so they run downward from 44 to 24. The seventh cycle
    // deals only to the seats, so 27 cards leave records 0 to 20 as the pile and PileTop is 20.
    EXPECT_EQ(t.TableCards(), (std::vector<int>{44, 40, 36, 32, 28, 24}));
    EXPECT_EQ(t.Engine->PileTop, 20);
    // Seat -1 means nobody has been chosen to play yet.
    EXPECT_EQ(t.Engine->Seat, -1);
    EXPECT_FALSE(t.Engine->HandOver);
    EXPECT_FALSE(t.Engine->GoStopPending);
    EXPECT_EQ(t.Engine->Players[0].Money, 17);
    // Seat 1 still has the context's default starting money of 30.
    EXPECT_EQ(t.Engine->Players[1].Money, 30);

    int faceUp = 0;
    for (int i = 0; i < CardCount; ++i) {
        const TCardInfo& c = t.Context->Cards[i];
        faceUp += c.FaceUp;
        if (i <= 20) {
            EXPECT_EQ(c.Owner, ' ') << i;
            EXPECT_FALSE(c.FaceUp) << i;
        }
    }
    // 13 is seat 1's seven cards plus the six table cards, so the other two hands are dealt face
    // down.
    EXPECT_EQ(faceUp, 13);
    for (int c : t.HandCards(0))
        EXPECT_EQ(t.Context->Cards[c].Owner, 'W');
    for (int c : t.HandCards(1)) {
        EXPECT_EQ(t.Context->Cards[c].Owner, 'Y');
        EXPECT_TRUE(t.Context->Cards[c].FaceUp);
    }
    for (int c : t.TableCards()) {
        EXPECT_EQ(t.Context->Cards[c].Owner, 'T');
        EXPECT_TRUE(t.Context->Cards[c].FaceUp);
    }
    EXPECT_TRUE(EveryCardOnce(*t.Engine));
}

TEST(Deal, TableCardOfAMonthAlreadyThereSwapsWithTheLowestPileCardOfANewMonth)
{
    TTestTable t;
    // Record 40 (the second table card) gets the second card of month 12, whose first card is
    // the first table card; record 45 gets the card that would have been at 40 (month 11).
    auto target = Identity();
    std::swap(target[C(12, 1)], target[C(11, 0)]);
    Script(t, DrawsFor(target));
    t.Engine->NewDeal();

    const auto& cards = t.Context->Cards;
    EXPECT_EQ(cards[44].Month, 12);
    EXPECT_EQ(cards[40].Month, 1);   // came up from record 0
    EXPECT_EQ(cards[40].Kind, 23);
    EXPECT_EQ(cards[40].Owner, 'T');
    EXPECT_EQ(cards[0].Month, 12);   // went down into the pile
    EXPECT_EQ(cards[0].Owner, ' ');
    EXPECT_FALSE(cards[0].FaceUp);

    std::set<int> months;
    for (int c : t.TableCards())
        months.insert(cards[c].Month);
    // Six distinct months show that, after the swap, no two table cards share a month.
    EXPECT_EQ(months.size(), 6u);

    // Seat 2 got two month-11 cards: 45 in cycle 0, 41 in cycle 1, kept in that order.
    const auto hand = t.HandCards(2);
    ASSERT_EQ(hand.size(), 7u);
    EXPECT_EQ(hand[5], 45);
    EXPECT_EQ(hand[6], 41);
    EXPECT_TRUE(EveryCardOnce(*t.Engine));
}

TEST(Deal, ResetsTheSeatsButNotTheTurnFields)
{
    TTestTable t;
    TGameEngine& e = *t.Engine;
    for (TGamePlayer& p : e.Players) {
        p.Points = 9;
        p.Gos = 2;
    }
    e.WinnerSeat = 2;
    e.TurnDone = true;
    e.PlayedCard = 5;
    e.GoStopPending = true;
    // Each seat's score state and hand count are reset, and so are GoStopPending and every Dirty
    // flag. WinnerSeat, TurnDone and PlayedCard keep the values set above.
    e.NewDeal();
    for (const TGamePlayer& p : e.Players) {
        EXPECT_EQ(p.Points, 0);
        EXPECT_EQ(p.Gos, 0);
        EXPECT_EQ(p.CapturedCount, 0);
        EXPECT_EQ(p.HandCount, 7);
    }
    EXPECT_EQ(e.WinnerSeat, 2);
    EXPECT_TRUE(e.TurnDone);
    EXPECT_EQ(e.PlayedCard, 5);
    EXPECT_FALSE(e.GoStopPending);
    for (bool dirty : e.Dirty)
        EXPECT_FALSE(dirty);
}

TEST(Engine, StartsWithDefinedTurnFieldsAndItsOwnSeats)
{
    TTestTable t;
    t.Context->InitialMoney = 45;
    // A second engine on the same context: seats take their money from InitialMoney when the
    // engine is built, so the 45 set beforehand shows up.
    const TGameEngine e(t.Context.get());
    EXPECT_EQ(e.PlayedCard, -1);
    EXPECT_EQ(e.DrawnCard, -1);
    EXPECT_FALSE(e.TurnDone);
    EXPECT_FALSE(e.GoStopPending);
    EXPECT_EQ(e.TableCount, 0);
    EXPECT_EQ(e.PileTop, -1);
    EXPECT_EQ(e.Seat, -1);
    EXPECT_EQ(e.WinnerSeat, -1);
    for (int s = 0; s < SeatCount; ++s) {
        EXPECT_EQ(e.Players[s].Seat, s);
        EXPECT_EQ(e.Players[s].Money, 45);
        EXPECT_EQ(e.Players[s].Context, t.Context.get());
        // Every seat starts dirty, whereas NewDeal clears these flags.
        EXPECT_TRUE(e.Dirty[s]);
    }
}

TEST(Piles, HandAndCapturedPileKeepTheirOrderAndLimits)
{
    TTestTable t;
    // The ordered deck makes C(month, j) name a known record.
    t.OrderedDeck();
    TGamePlayer& p = t.Engine->Players[0];

    // Hand: month order, equal months after the ones already there, nothing past seven.
    for (int c : {C(5, 0), C(2, 2), C(5, 1), C(1, 3), C(9, 0), C(5, 2), C(3, 0)})
        EXPECT_TRUE(p.InsertInHand(c));
    // An eighth card is refused because a hand holds at most seven.
    EXPECT_FALSE(p.InsertInHand(C(4, 0)));
    EXPECT_EQ(t.HandCards(0),
              (std::vector<int>{C(1, 3), C(2, 2), C(3, 0), C(5, 0), C(5, 1), C(5, 2), C(9, 0)}));

    // Captured: (kind, month) order; equal keys go after.
    t.ToCaptured(1, {C(3, 2), C(6, 0), C(1, 2), C(4, 0), C(1, 3), C(2, 0)});
    EXPECT_EQ(t.CapturedCards(1), (std::vector<int>{C(4, 0), C(6, 0), C(2, 0), C(1, 2), C(1, 3), C(3, 2)}));

    TGamePlayer& full = t.Engine->Players[2];
    for (int c = 0; c < CardCount; ++c)
        full.AddCaptured(c);
    EXPECT_EQ(full.CapturedCount, 48);
    // A 49th captured card is dropped; AddCaptured gives no result, so only the count can show it.
    full.AddCaptured(0);
    EXPECT_EQ(full.CapturedCount, 48);

    // The table refuses a 49th card.
    t.ClearBoard();
    for (int c = 0; c < CardCount; ++c)
        EXPECT_TRUE(t.Engine->AppendToTable(c));
    EXPECT_FALSE(t.Engine->AppendToTable(0));
    EXPECT_EQ(t.Engine->TableCount, 48);
}
