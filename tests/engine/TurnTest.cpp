/*
 * Drives the game engine through a TTestTable fixture. Each test builds one position, calls one
 * engine entry point (ResolveCaptures, Step, PlayCardAt, ComputerPlay or MessagePosition) and
 * checks the fields it leaves behind. The fixture's Sounds, Random and Prompts members show the
 * sounds played, the random bounds asked for and the draws handed back, and the messages shown.
 * Two sentinels matter throughout: -1 means a card has not been played or turned up yet, while
 * NoCard means the move was made with no card. Table-driven tests give every case a fresh fixture,
 * and SCOPED_TRACE names the failing case.
 */
#include "support/TestTable.h"

#include <gtest/gtest.h>

using CardList = std::vector<int>;
using SoundList = std::vector<std::string>;

namespace {

// Cases add it so the table keeps a card the turn does not touch; whether it stays is what
// separates a plain capture from one that empties the table and pulls a plain card.
const int Stray = C(5, 2);   // a card alone in its month on the table

// A turn ready for resolution: seat 0 has played `Played` and turned up `Drawn` (NoCard for
// none); both lie at the end of the table. Seat 1 holds one plain card in its captured pile,
// seat 2 only a Totem card.
struct TCaptureCase {
    const char* Name;
    CardList TableBefore;
    int Played;
    int Drawn;
    // TableAfter and Captured are compared element by element, so they list the table left to
    // right and seat 0's pile in the order CapturedCards gives; Sounds is the order the sounds
    // played.
    CardList TableAfter;
    CardList Captured;
    SoundList Sounds;
};

// A fresh ordered deck and a cleared board make every case start alike; the played card and any
// turned-up card go after TableBefore, at the table's end, as a turn lays them.
void Prepare(TTestTable& t, const TCaptureCase& c)
{
    t.OrderedDeck();
    t.ClearBoard();
    t.Engine->Seat = 0;
    for (int card : c.TableBefore)
        t.Engine->AppendToTable(card);
    t.Engine->PlayedCard = c.Played;
    t.Engine->AppendToTable(c.Played);
    t.Engine->DrawnCard = c.Drawn;
    // A NoCard Drawn is not laid, so the table is TableBefore plus the played card.
    if (IsCardIndex(c.Drawn))
        t.Engine->AppendToTable(c.Drawn);
    // Cards left in the pile keep the hand from ending, which the HandOver check relies on; the
    // last-pile-card test uses -1 to get the opposite.
    t.Engine->PileTop = 5;
    // Seat 1's one plain card is what each PULLPLNS can take; seat 2's lone Totem card shows that
    // a seat without a plain card gives nothing.
    t.ToCaptured(1, {C(12, 2)});
    t.ToCaptured(2, {C(6, 1)});
}

}

TEST(Captures, ResolveByMonthWithTheirSoundsInOrder)
{
    // Trace of the third case: C(1, 1) joins the three table cards it matches, so all four go to
    // seat 0 with COLLTRIP. Taking four also pulls seat 1's C(12, 2) with PULLPLNS, while Stray
    // stays. The second case shows the other side: with two matches nothing is taken, and the
    // played card stays at the table's end with MADETRIP.
    const TCaptureCase cases[] = {
        {"one table card of the played month",
         {C(1, 0), Stray},
         C(1, 1),
         NoCard,
         {Stray},
         {C(1, 0), C(1, 1)},
         {}},
        {"two table cards: a trip stays",
         {C(1, 0), C(1, 2), Stray},
         C(1, 1),
         NoCard,
         {C(1, 0), C(1, 2), Stray, C(1, 1)},
         {},
         {"MADETRIP"}},
        {"three table cards: all four taken",
         {C(1, 0), C(1, 2), C(1, 3), Stray},
         C(1, 1),
         NoCard,
         {Stray},
         {C(1, 0), C(1, 1), C(1, 2), C(1, 3), C(12, 2)},
         {"COLLTRIP", "PULLPLNS"}},
        {"played and turned up pair",
         {Stray},
         C(1, 0),
         C(1, 1),
         {Stray},
         {C(1, 0), C(1, 1), C(12, 2)},
         {"PULLPLNS"}},
        {"played and turned up with one more: trip",
         {C(1, 2), Stray},
         C(1, 0),
         C(1, 1),
         {C(1, 2), Stray, C(1, 0), C(1, 1)},
         {},
         {"MADETRIP"}},
        {"played and turned up with two more: four once",
         {C(1, 2), C(1, 3), Stray},
         C(1, 0),
         C(1, 1),
         {Stray},
         {C(1, 0), C(1, 1), C(1, 2), C(1, 3), C(12, 2)},
         {"COLLTRIP", "PULLPLNS"}},
        {"two fours in one turn",
         {C(1, 1), C(1, 2), C(1, 3), C(2, 1), C(2, 2), C(2, 3), Stray},
         C(1, 0),
         C(2, 0),
         {Stray},
         {C(2, 0), C(1, 0), C(1, 1), C(2, 1), C(1, 2), C(1, 3), C(2, 2), C(2, 3), C(12, 2)},
         {"COLLTRIP", "PULLPLNS", "COLLTRIP", "PULLPLNS"}},
        {"a capture that empties the table",
         {C(1, 0)},
         C(1, 1),
         NoCard,
         {},
         {C(1, 0), C(1, 1), C(12, 2)},
         {"PULLPLNS"}},
        {"two captures of different months empty the table",
         {C(1, 0), Stray},
         C(1, 1),
         C(5, 3),
         {},
         {C(1, 0), C(1, 1), Stray, C(5, 3), C(12, 2)},
         {"PULLPLNS"}},
        {"a pair that empties the table takes twice",
         {},
         C(1, 0),
         C(1, 1),
         {},
         {C(1, 0), C(1, 1), C(12, 2)},
         {"PULLPLNS", "PULLPLNS"}},
        {"a four that empties the table takes twice",
         {C(1, 1), C(1, 2), C(1, 3)},
         C(1, 0),
         NoCard,
         {},
         {C(1, 0), C(1, 1), C(1, 2), C(1, 3), C(12, 2)},
         {"COLLTRIP", "PULLPLNS", "PULLPLNS"}},
        {"nothing of the month on the table",
         {C(1, 0)},
         C(2, 2),
         C(3, 3),
         {C(1, 0), C(2, 2), C(3, 3)},
         {},
         {}},
    };

    for (const TCaptureCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TTestTable t;
        Prepare(t, c);
        t.Engine->ResolveCaptures();
        EXPECT_EQ(t.TableCards(), c.TableAfter);
        EXPECT_EQ(t.CapturedCards(0), c.Captured);
        EXPECT_EQ(t.Sounds->Played, c.Sounds);
        // Every case ends the turn and marks seat 0 dirty; with five pile cards left, no case ends
        // the hand.
        EXPECT_TRUE(t.Engine->TurnDone);
        EXPECT_TRUE(t.Engine->Dirty[0]);
        EXPECT_FALSE(t.Engine->HandOver);
        // Seat 2 never has a plain card to give.
        EXPECT_EQ(t.CapturedCards(2), CardList{C(6, 1)});
        // C(12, 2) in the expected pile means seat 1 gave up its only plain card, dropping its
        // count from 1 to 0; in the take-twice cases the second PULLPLNS finds nothing left to
        // give.
        const bool tookPlain = std::find(c.Captured.begin(), c.Captured.end(), C(12, 2)) != c.Captured.end();
        EXPECT_EQ(t.Engine->Players[1].CapturedCount, tookPlain ? 0 : 1);
    }
}

TEST(Captures, SoundsFollowTheSoundSwitch)
{
    TTestTable t;
    t.Context->SoundOn = false;
    Prepare(t, {"", {C(1, 0), C(1, 2), C(1, 3)}, C(1, 1), NoCard, {}, {}, {}});
    // Only the sounds are off: the four is still taken, as the empty table shows.
    t.Engine->ResolveCaptures();
    EXPECT_TRUE(t.Sounds->Played.empty());
    EXPECT_EQ(t.Engine->TableCount, 0);
}

TEST(Captures, PendingDecisionOnlyWhenPointsRiseToFiveOrMore)
{
    // Seat 0 holds plain cards and captures two more plain cards per turn.
    TTestTable t;
    t.OrderedDeck();
    t.ClearBoard();
    t.Engine->Seat = 0;
    t.Engine->PileTop = 3;
    // Each call is a fresh turn: TurnDone and GoStopPending are cleared first because
    // ResolveCaptures sets them. Both cards are laid on an otherwise empty table, so the pair is
    // taken and the returned flag reflects this turn only.
    const auto capturePair = [&](int a, int b) {
        t.Engine->TurnDone = false;
        t.Engine->GoStopPending = false;
        t.Engine->AppendToTable(a);
        t.Engine->PlayedCard = a;
        t.Engine->AppendToTable(b);
        t.Engine->DrawnCard = b;
        t.Engine->ResolveCaptures();
        return t.Engine->GoStopPending;
    };
    // 3 Bonus Tokens: 4 points.
    t.ToCaptured(0, {C(4, 0), C(6, 0), C(8, 0)});
    // CountPoints fixes the starting total, so the first rise is measured from 4.
    t.Engine->Players[0].CountPoints();
    ASSERT_EQ(t.Engine->Players[0].Points, 4);
    EXPECT_FALSE(capturePair(C(1, 2), C(1, 3)));    // two plain cards: still 4
    EXPECT_TRUE(capturePair(C(11, 0), C(11, 2)));   // 4 tokens: 5 points
    EXPECT_EQ(t.Engine->Players[0].Points, 5);
    EXPECT_FALSE(capturePair(C(2, 2), C(2, 3)));    // stays at 5
    EXPECT_TRUE(capturePair(C(12, 0), C(12, 2)));   // all five tokens: 10
    EXPECT_EQ(t.Engine->Players[0].Points, 10);
}

TEST(Captures, LastPileCardEndsTheHandEvenWithADecisionPending)
{
    TTestTable t;
    t.OrderedDeck();
    t.ClearBoard();
    t.Engine->Seat = 2;
    // Four tokens already score 5, as the previous test shows; Points is set back to 4 so that
    // capturing C(12, 0), the fifth token, with C(12, 2) counts as a rise to 10.
    t.ToCaptured(2, {C(4, 0), C(6, 0), C(8, 0), C(11, 0)});
    t.Engine->Players[2].CountPoints();   // 5 already
    t.Engine->Players[2].Points = 4;      // as last drawn before this turn
    t.ToTable({C(12, 2)});
    t.Engine->PlayedCard = C(12, 0);
    t.Engine->AppendToTable(C(12, 0));
    t.Engine->DrawnCard = NoCard;
    // With an empty pile this capture ends the hand, and the pending decision is still set rather
    // than dropped.
    t.Engine->PileTop = -1;
    t.Engine->ResolveCaptures();
    EXPECT_TRUE(t.Engine->HandOver);
    EXPECT_TRUE(t.Engine->GoStopPending);
    // The decision still comes with the next step, and with an empty pile it is a STOP.
    t.Engine->Step();
    EXPECT_FALSE(t.Engine->GoStopPending);
    EXPECT_EQ(t.Engine->WinnerSeat, 2);
    ASSERT_FALSE(t.Prompts.Messages.empty());
    EXPECT_EQ(t.Prompts.Messages.back().Text, "East Opponent called STOP!");
}

TEST(Step, FirstSeatIsTheLastWinnerElseRandom)
{
    struct TCase {
        int Winner;
        int Draw;
        int Seat;
        const char* Message;
        bool DrawsRandom;
    };
    // With WinnerSeat -1, a seat is drawn from Random with bound 3 and the draw is the seat (draw
    // 2 gives East Opponent). When a seat won the last hand, that seat plays first and no draw is
    // asked for, whatever Draw holds.
    const TCase cases[] = {
        {-1, 0, 0, "West Opponent~gets to play first", true},
        {-1, 1, 1, "Me~gets to play first", true},
        {-1, 2, 2, "East Opponent~gets to play first", true},
        {2, 0, 2, "East Opponent~gets to play first", false},
        {1, 2, 1, "Me~gets to play first", false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Message);
        TTestTable t;
        t.Engine->NewDeal();
        t.Random.Bounds.clear();
        t.Random.Draws = {c.Draw};
        t.Engine->WinnerSeat = c.Winner;
        // A finished turn with PlayedCard 7 makes the resets checked below visible, since these
        // fields start away from -1 and false.
        t.Engine->TurnDone = true;
        t.Engine->PlayedCard = 7;
        t.Engine->Step();
        EXPECT_EQ(t.Engine->Seat, c.Seat);
        EXPECT_EQ(t.Random.Bounds, c.DrawsRandom ? std::vector<int>{3} : std::vector<int>{});
        // Exactly one message is shown, for two seconds, with input off while it shows and back on
        // afterwards; its text is the seat's name, then '~', then the phrase.
        ASSERT_EQ(t.Prompts.Messages.size(), 1u);
        EXPECT_EQ(t.Prompts.Messages[0].Text, c.Message);
        EXPECT_EQ(t.Prompts.Messages[0].Seconds, 2);
        EXPECT_FALSE(t.Prompts.Messages[0].InputEnabledDuring);
        EXPECT_TRUE(t.Context->InputEnabled);
        EXPECT_EQ(t.Engine->WinnerSeat, -1);
        EXPECT_EQ(t.Engine->PlayedCard, -1);
        EXPECT_EQ(t.Engine->DrawnCard, -1);
        EXPECT_FALSE(t.Engine->TurnDone);
    }
}

TEST(Step, TurnsUpPassesOnAndWaitsForTheHuman)
{
    TTestTable t;
    t.Engine->NewDeal();
    TGameEngine& e = *t.Engine;
    e.Seat = 1;
    e.PlayedCard = -1;
    e.DrawnCard = -1;

    e.Step();   // the human plays by clicking: nothing happens
    EXPECT_EQ(e.PlayedCard, -1);
    EXPECT_TRUE(t.Sounds->Played.empty());

    e.PlayedCard = NoCard;   // as if nothing was played
    e.Step();                // turn-up
    // The turn-up yields card 20, lowers PileTop to 19, lays the card face up at the table's end
    // and plays CARDDOWN.
    EXPECT_EQ(e.DrawnCard, 20);
    EXPECT_EQ(e.PileTop, 19);
    EXPECT_TRUE(t.Context->Cards[20].FaceUp);
    EXPECT_EQ(e.Table[e.TableCount - 1], 20);
    EXPECT_EQ(t.Sounds->Played, SoundList{"CARDDOWN"});

    e.Step();   // resolution
    EXPECT_TRUE(e.TurnDone);
    // Hand-over passes to the next seat and clears the turn fields for it.
    e.Step();   // hand-over
    EXPECT_EQ(e.Seat, 2);
    EXPECT_EQ(e.PlayedCard, -1);
    EXPECT_EQ(e.DrawnCard, -1);
    EXPECT_FALSE(e.TurnDone);

    e.TurnDone = true;
    e.PlayedCard = NoCard;
    e.DrawnCard = NoCard;
    e.Step();
    EXPECT_EQ(e.Seat, 0);   // 2 wraps to 0

    // An empty pile turns up nothing, silently.
    t.Sounds->Played.clear();
    // PlayedCard NoCard with DrawnCard -1 sends Step to the turn-up again, this time with PileTop
    // -1.
    e.PlayedCard = NoCard;
    e.DrawnCard = -1;
    e.PileTop = -1;
    e.Step();
    EXPECT_EQ(e.DrawnCard, NoCard);
    EXPECT_TRUE(t.Sounds->Played.empty());
}

TEST(Step, HumanWithNoCardsPlaysNothingInsteadOfWaitingForever)
{
    TTestTable t;
    t.OrderedDeck();
    t.ClearBoard();
    t.Engine->Seat = 1;
    t.Engine->PileTop = 3;
    // ClearBoard leaves seat 1's hand empty, so Step records NoCard rather than waiting for a
    // click on a card that is not there.
    t.Engine->Step();
    EXPECT_EQ(t.Engine->PlayedCard, NoCard);
}

TEST(PlayCardAt, HitsTheHandCardUnderThePoint)
{
    TTestTable t;
    t.OrderedDeck();
    t.ClearBoard();
    TGameEngine& e = *t.Engine;
    t.ToHand(1, {C(1, 0), C(2, 0), C(3, 0)});
    // The cards sit 70 pixels apart at y 400. With each card 66 wide and 99 high, the first ends
    // at x 165, and the second covers x 170 to 235 and y 400 to 498, both ends included.
    for (int i = 0; i < 3; ++i) {
        t.Context->Cards[C(i + 1, 0)].X = 100 + i * 70;
        t.Context->Cards[C(i + 1, 0)].Y = 400;
        t.Context->Cards[C(i + 1, 0)].FaceUp = true;
    }
    // Each refusal below leaves the hand, table and sounds untouched: it must be seat 1's turn,
    // PlayedCard must still be -1 and GameOver must be false.
    e.Seat = 0;
    EXPECT_FALSE(e.PlayCardAt(101, 401));   // not the human's turn
    e.Seat = 1;
    e.PlayedCard = -1;
    e.GameOver = true;
    EXPECT_FALSE(e.PlayCardAt(101, 401));   // the game is over (a finished game loaded)
    e.GameOver = false;
    EXPECT_FALSE(e.PlayCardAt(99, 401));    // left of every card
    EXPECT_FALSE(e.PlayCardAt(166, 401));   // in the gap after the first card (66 wide)
    EXPECT_FALSE(e.PlayCardAt(101, 499));   // below (99 high)
    EXPECT_TRUE(t.Sounds->Played.empty());

    EXPECT_TRUE(e.PlayCardAt(170 + 65, 400 + 98));   // the second card's last pixel
    EXPECT_EQ(e.PlayedCard, C(2, 0));
    EXPECT_EQ(t.HandCards(1), (CardList{C(1, 0), C(3, 0)}));
    EXPECT_EQ(t.TableCards(), CardList{C(2, 0)});
    EXPECT_EQ(t.Sounds->Played, SoundList{"CARDDOWN"});
    EXPECT_FALSE(e.PlayCardAt(101, 401));   // already played this turn
}

TEST(ComputerPlay, ChoosesByIntelligence)
{
    struct TCase {
        const char* Name;
        int Intelligence;
        CardList Hand;
        CardList Table;
        CardList Captured;
        std::deque<int> Draws;
        int Expected;
        std::vector<int> Bounds;
    };
    // Intelligence 0 asks Random with a bound of 3, the hand size, and plays that position, so
    // draw 1 plays the second card; higher levels draw nothing. Average and Sharp differ only
    // where seat 2's captured cards count: C(12, 3) in its pile turns the choice from C(4, 3) to
    // C(12, 2).
    const TCase cases[] = {
        {"stupid plays a random position", 0, {C(1, 0), C(2, 0), C(3, 0)}, {C(3, 1)}, {}, {1}, C(2, 0), {3}},
        {"average with an empty table plays its first card", 1, {C(4, 3), C(9, 0)}, {}, {}, {}, C(4, 3), {}},
        {"average takes the best match", 1, {C(1, 2), C(2, 0)}, {C(2, 1)}, {}, {}, C(2, 0), {}},
        {"average: equal scores go to the first card",
         1,
         {C(4, 3), C(12, 2)},
         {C(4, 0), C(12, 0)},
         {C(12, 3)},
         {},
         C(4, 3),
         {}},
        {"sharp counts its own captured cards of the month",
         2,
         {C(4, 3), C(12, 2)},
         {C(4, 0), C(12, 0)},
         {C(12, 3)},
         {},
         C(12, 2),
         {}},
        {"any intelligence above sharp plays sharp",
         3,
         {C(4, 3), C(12, 2)},
         {C(4, 0), C(12, 0)},
         {C(12, 3)},
         {},
         C(12, 2),
         {}},
        // A captured card of the table card's kind (not the hand card's) adds 50 - kind(table):
        // the token scores 10 at Average and 20 at Sharp against the plain card's 19 or 27.
        {"average: the plain card's match outscores the token",
         1,
         {C(1, 2), C(12, 0)},
         {C(1, 1), C(12, 2)},
         {C(12, 3)},
         {},
         C(1, 2),
         {}},
        {"sharp: the captured plain card lifts the token",
         2,
         {C(1, 2), C(12, 0)},
         {C(1, 1), C(12, 2)},
         {C(12, 3)},
         {},
         C(12, 0),
         {}},
        {"sharp: the lift is by the table card's kind",
         2,
         {C(1, 2), C(12, 0)},
         {C(1, 0), C(12, 2)},
         {C(12, 3)},
         {},
         C(1, 2),
         {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TTestTable t;
        t.OrderedDeck();
        t.ClearBoard();
        t.Context->Intelligence = c.Intelligence;
        t.Engine->Seat = 2;
        for (int card : c.Hand)
            t.Engine->Players[2].Hand[t.Engine->Players[2].HandCount++] = card;
        for (int card : c.Table)
            t.Engine->AppendToTable(card);
        for (int card : c.Captured)
            t.Engine->Players[2].AddCaptured(card);
        t.Random.Draws = c.Draws;
        t.Engine->ComputerPlay();
        EXPECT_EQ(t.Engine->PlayedCard, c.Expected);
        EXPECT_EQ(t.Random.Bounds, c.Bounds);
        // The chosen card is turned face up, appended to the table and taken from the hand, and
        // CARDDOWN plays.
        EXPECT_TRUE(t.Context->Cards[c.Expected].FaceUp);
        EXPECT_EQ(t.Engine->Table[t.Engine->TableCount - 1], c.Expected);
        EXPECT_EQ(t.Engine->Players[2].HandCount, static_cast<int>(c.Hand.size()) - 1);
        EXPECT_EQ(t.Sounds->Played, SoundList{"CARDDOWN"});
    }
}

TEST(ComputerPlay, AlwaysPlaysACardWhileItHoldsOne)
{
    // A Bonus Token against 26 table cards of other months scores 26 * (11 - 50) = -1014.
    TTestTable t;
    t.OrderedDeck();
    t.ClearBoard();
    t.Engine->Seat = 0;
    t.ToHand(0, {C(4, 0)});
    int laid = 0;
    // Cards are laid in index order, skipping month 4, until 26 lie on the table; each one costs
    // the token 11 - 50 = -39.
    for (int card = 0; card < CardCount && laid < 26; ++card) {
        if (t.Context->Cards[card].Month != 4) {
            t.Engine->AppendToTable(card);
            ++laid;
        }
    }
    t.Engine->ComputerPlay();
    EXPECT_EQ(t.Engine->PlayedCard, C(4, 0));

    // Every card at or below -999: the first card, not the least bad one. Against 27 cards of
    // other months the token scores -1053 and the Bonus Totem -1026.
    t.ClearBoard();
    t.ToHand(0, {C(4, 0), C(2, 0)});
    laid = 0;
    // Skipping months 4 and 2 keeps both hand cards unmatched; the Totem loses 38 per card, 27 ×
    // -38 = -1026, so both scores sit at or below -999.
    for (int card = 0; card < CardCount && laid < 27; ++card) {
        const int month = t.Context->Cards[card].Month;
        if (month != 4 && month != 2) {
            t.Engine->AppendToTable(card);
            ++laid;
        }
    }
    // Reset so that the expected C(4, 0) comes from this call and not from the last one.
    t.Engine->PlayedCard = -1;
    t.Engine->ComputerPlay();
    EXPECT_EQ(t.Engine->PlayedCard, C(4, 0));
    // One card above the floor wins even when it comes second.
    t.ClearBoard();
    t.ToHand(0, {C(4, 0), C(2, 0)});
    laid = 0;
    // At 26 cards the Totem's 26 × -38 = -988 rises above -999, while the token's -1014 does not.
    for (int card = 0; card < CardCount && laid < 26; ++card) {
        const int month = t.Context->Cards[card].Month;
        if (month != 4 && month != 2) {
            t.Engine->AppendToTable(card);
            ++laid;
        }
    }
    t.Engine->PlayedCard = -1;
    t.Engine->ComputerPlay();
    EXPECT_EQ(t.Engine->PlayedCard, C(2, 0));   // -988 against -1014

    // With no card at all, nothing is played and nothing sounds.
    t.ClearBoard();
    t.Sounds->Played.clear();
    // ClearBoard empties the hand, so ComputerPlay sets NoCard and plays no sound.
    t.Engine->PlayedCard = -1;
    t.Engine->ComputerPlay();
    EXPECT_EQ(t.Engine->PlayedCard, NoCard);
    EXPECT_TRUE(t.Sounds->Played.empty());
}

TEST(ShowMessage, PlacesTheWindowOverTheTableAndBoard)
{
    TTestTable t;
    t.Engine->TableRect = {0, 0, 1000, 200};
    t.Context->BoardHeight = 701;
    // The results fit centring: x is (1000 - 304) / 2 = 348 across the table width and y is (701 -
    // 94) / 2 = 303 down the board height; the oversized message gives (1000 - 1005) / 2 = -2 and
    // (701 - 800) / 2 = -49.
    EXPECT_EQ(t.Engine->MessagePosition(304, 94), (POINT{348, 303}));
    EXPECT_EQ(t.Engine->MessagePosition(1005, 800), (POINT{-2, -49}));   // truncates toward zero
}
