#include "BoardFixture.h"

#include "look/UiGlobals.h"

#include <QString>

// The fixture's board: 1200 x 800 with a 50-pixel bar, so the table strip is 1150 x 127 and the
// areas are 383, 384 and 383 wide; cards are 72 x 108. The identity deal gives West cards 23, 27,
// ... 47, the human 22, ... 46, East 21, ... 45 (months 6 to 12), the table 44, 40, 36, 32, 28, 24
// (months 12 down to 7) and leaves card 20 on top of the pile.

TEST_F(BoardTest, LayoutAndCardSizeOfTheFixture)
{
    EXPECT_EQ(engine.TableRect, (RECT{0, 0, 1150, 127}));
    EXPECT_EQ(CW, 72);
    EXPECT_EQ(CH, 108);
}

TEST_F(BoardTest, TableStripHoldsThePileTheDividerAndOneColumnPerMonth)
{
    // margin (1150 - 13 * 72 - 54) / 3 = 53, half 26: the pile at (28, 9), face down.
    EXPECT_EQ(Card(20).X, 28);
    EXPECT_EQ(Card(20).Y, 9);
    EXPECT_EQ(At(28 + 36, 9 + 54), ctx.Theme->BackColor);

    // The divider: two lines at x = 128 and 129 over the whole strip.
    for (int y : {2, 60, 124}) {
        EXPECT_EQ(At(128, y), ctx.BorderColor) << y;
        EXPECT_EQ(At(129, y), ctx.BorderColor) << y;
        EXPECT_EQ(At(130, y), ctx.TableColor) << y;
    }

    // Month m's column at 184 + (m - 1) * 76; a lone card at the pile's height with a thin black
    // outline.
    for (int card : {44, 40, 36, 32, 28, 24}) {
        const int month = card / 4 + 1;
        SCOPED_TRACE(month);
        const int x = 184 + (month - 1) * 76;
        EXPECT_EQ(Card(card).X, x);
        EXPECT_EQ(Card(card).Y, 9);
        EXPECT_EQ(At(x + 10, 9 + 80), MonthColor(month));
        EXPECT_EQ(At(x + 36, 9), ctx.InkColor);
        EXPECT_EQ(At(x + 36, 8), ctx.TableColor);
    }
    // Months 1 to 5 have no card: the table shows.
    EXPECT_EQ(At(184 + 36, 60), ctx.TableColor);
    EXPECT_EQ(At(184 + 4 * 76 + 36, 60), ctx.TableColor);
    // The strip's outline.
    EXPECT_EQ(At(600, 0), ctx.BorderColor);
    EXPECT_EQ(At(600, 126), ctx.BorderColor);
}

TEST_F(BoardTest, MonthGroupsSpreadDownTheStripWithTheirOutlineColours)
{
    t.ClearBoard();
    t.ToTable(
        {C(2, 0), C(2, 1), C(3, 0), C(3, 1), C(3, 2), C(4, 0), C(4, 1), C(4, 2), C(4, 3), C(5, 0), C(5, 1)});
    t.ToTable({C(1, 0)});

    struct Group {
        int Month;
        std::vector<int> Ys;   // (127 - 108 - 12) / (count - 1) apart from y = 6
        COLORREF Outline;
    };
    const auto check = [&](const std::vector<Group>& groups) {
        for (const Group& g : groups) {
            SCOPED_TRACE(g.Month);
            for (int j = 0; j < static_cast<int>(g.Ys.size()); ++j) {
                const TCardInfo& card = Card(C(g.Month, j));
                EXPECT_EQ(card.X, 184 + (g.Month - 1) * 76);
                EXPECT_EQ(card.Y, g.Ys[j]);
                EXPECT_EQ(At(card.X + 36, card.Y), g.Outline) << j;
            }
        }
        EXPECT_EQ(ctx.Theme->BorderColor, ctx.InkColor);
    };

    engine.PlayedCard = C(5, 1);   // the card just played lies in the month-5 pair
    engine.DrawTable();
    check({{1, {9}, ctx.InkColor},
           {2, {6, 13}, ctx.PairColor},
           {3, {6, 9, 12}, ctx.TripleColor},
           {4, {6, 8, 10, 12}, ctx.FourColor},
           {5, {6, 13}, ctx.PairMatchColor}});

    // Without a card played in this turn every pair is an ordinary pair.
    engine.PlayedCard = NotYet;
    engine.DrawTable();
    check({{2, {6, 13}, ctx.PairColor}, {5, {6, 13}, ctx.PairColor}});
}

TEST_F(BoardTest, EmptyPileDrawsNoPileCard)
{
    engine.PileTop = -1;
    engine.DrawTable();
    EXPECT_EQ(At(28 + 36, 9 + 54), ctx.TableColor);
}

TEST_F(BoardTest, PlayerAreasShowHeaderHandSeparatorAndFooter)
{
    engine.Seat = SeatHuman;
    engine.Redraw(true);
    const int cy = TextHeight();
    const int T = 127, HB = T + cy + 2, FT = 800 - (cy + 2);
    const int S = HB + 2 * 108 + 22;   // seven cards: two hand rows

    struct Seat {
        int Left, Width, Row0X, Row1X;
        COLORREF Face;   // what the middle of a hand card shows
    };
    const std::array<Seat, 3> seats = {{
        {0, 383, 41, 79, ctx.Theme->BackColor},
        {383, 384, 42, 80, 0},
        {767, 383, 41, 79, ctx.Theme->BackColor},
    }};
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE(s);
        const Seat& seat = seats[s];
        const int L = seat.Left, mid = L + seat.Width / 2;
        const COLORREF panel = s == SeatHuman ? ctx.TurnPanelColor : ctx.PanelColor;
        EXPECT_EQ(At(L + 4, T + (cy + 2) / 2), panel);    // header
        EXPECT_EQ(At(L + 4, FT + (cy + 2) / 2), panel);   // footer
        EXPECT_EQ(At(mid, S - 7), ctx.PlayerColor);
        EXPECT_EQ(At(mid, S - 6), ctx.BorderColor);
        EXPECT_EQ(At(mid, S - 5), ctx.BorderColor);
        EXPECT_EQ(At(mid, S - 4), ctx.PlayerColor);
        EXPECT_EQ(At(L + 4, (S + FT) / 2), ctx.PlayerColor);

        const TGamePlayer& player = engine.Players[s];
        ASSERT_EQ(player.HandCount, 7);
        for (int i = 0; i < 7; ++i) {
            const TCardInfo& card = Card(player.Hand[i]);
            const int x = L + (i < 4 ? seat.Row0X + i * 76 : seat.Row1X + (i - 4) * 76);
            const int y = i < 4 ? HB + 4 : HB + 4 + 112;
            EXPECT_EQ(card.X, x) << i;
            EXPECT_EQ(card.Y, y) << i;
            const COLORREF face = seat.Face ? seat.Face : MonthColor(card.Month);
            EXPECT_EQ(At(x + 10, y + 80), face) << i;
        }
    }
}

TEST_F(BoardTest, FiveHandCardsMakeTwoCentredRows)
{
    t.ClearBoard();
    t.ToHand(SeatHuman, {C(1, 0), C(2, 0), C(3, 0), C(4, 0), C(5, 0)});
    engine.Redraw(true);
    const int HB = 127 + TextHeight() + 2;
    const std::vector<std::pair<int, int>> expected = {{383 + 42, HB + 4},
                                                       {383 + 118, HB + 4},
                                                       {383 + 194, HB + 4},
                                                       {383 + 270, HB + 4},
                                                       {383 + (384 - 76 + 4) / 2, HB + 116}};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(std::make_pair(Card(C(i + 1, 0)).X, Card(C(i + 1, 0)).Y), expected[i]) << i;
    const int S = HB + 2 * 108 + 22;
    EXPECT_EQ(At(575, S - 6), ctx.BorderColor);
    EXPECT_EQ(At(575, S - 5), ctx.BorderColor);
}

TEST_F(BoardTest, CapturedCardsStandInCategoryColumnsRunsFanned)
{
    t.ClearBoard();
    // Totems: two of kind 21 and one of 22; plains: three of kind 40.
    t.ToCaptured(SeatWest, {C(1, 2), C(1, 3), C(2, 2), C(4, 1), C(6, 1), C(7, 0)});
    for (int card : {C(1, 2), C(1, 3), C(2, 2)})
        ctx.Cards[card].FaceUp = true;   // captured cards have all been on the table
    engine.Redraw(true);
    const int HB = 127 + TextHeight() + 2;
    const int S = HB + 108 + 18;   // no hand cards: one (empty) row
    // colW = 383 / 4 - 8 = 87, fan 15; columns at 8 + c * 93. Runs step CH / 2, kinds CH + 6 apart.
    const std::vector<std::tuple<int, int, int>> expected = {
        {C(4, 1), 101, S}, {C(6, 1), 116, S + 54}, {C(7, 0), 101, S + 54 + 114},
        {C(1, 2), 287, S}, {C(1, 3), 302, S + 54}, {C(2, 2), 287, S + 108}};
    for (const auto& [card, x, y] : expected) {
        EXPECT_EQ(Card(card).X, x) << card;
        EXPECT_EQ(Card(card).Y, y) << card;
    }
    // Fanned cards show their month on top where they do not overlap.
    EXPECT_EQ(At(302 + 70, S + 54 + 100), MonthColor(1));
}

TEST_F(BoardTest, CrowdedColumnIsCompressedAboveItsLabel)
{
    t.ClearBoard();
    // Twelve plain cards: 1 point at eight and one more for each further card.
    t.ToCaptured(SeatEast,
                 {C(1, 2), C(1, 3), C(2, 2), C(2, 3), C(3, 2), C(3, 3), C(4, 3), C(5, 2), C(5, 3), C(6, 3),
                  C(7, 2), C(7, 3)});
    engine.Redraw(true);
    EXPECT_EQ(engine.Players[SeatEast].Points, 5);

    const int cy = TextHeight();
    const int L = 767, HB = 127 + cy + 2, FT = 800 - (cy + 2), S = HB + 108 + 18;
    const int avail = FT - S - cy - 6;
    const int step = (avail - 108) / 11;
    const TGamePlayer& east = engine.Players[SeatEast];
    for (int i = 0; i < 12; ++i) {
        const TCardInfo& card = Card(east.Captured[i]);
        EXPECT_EQ(card.X, L + 287 + (i % 2 == 1 ? 15 : 0)) << i;
        EXPECT_EQ(card.Y, S + i * step) << i;
    }
    const TCardInfo& last = Card(east.Captured[11]);
    EXPECT_LE(last.Y + 108, FT - cy - 6);

    // The label " 5 " sits in the plain column on a panel-coloured box; the empty columns have none.
    const int cx3 = ctx.Board->DC()->GetTextExtentPoint32(std::string_view(" 5 ")).cx;
    const int lx = L + 6 + 3 * 91 + (87 - cx3) / 2;
    EXPECT_EQ(At(lx - 1, FT - 2), ctx.PanelColor);
    EXPECT_EQ(At(lx + cx3 + 3, FT - 2), ctx.PanelColor);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(At(L + 6 + c * 91 + 43, FT - 3), ctx.PlayerColor) << c;
}

TEST_F(BoardTest, HeaderShowsNegativeMoneyAndFooterShowsGos)
{
    engine.Players[SeatWest].Money = -5;
    engine.Players[SeatWest].Gos = 2;
    engine.Redraw(true);

    // The same texts drawn into a copy of the board where the program should have put them.
    GrlImgUt::TDibImage expected;
    ASSERT_TRUE(expected.CopyFrom(*ctx.Board));
    Dc& dc = *expected.DC();
    dc.SelectFont(ctx.Board->DC()->CurrentFont());
    dc.SetTextColor(ctx.InkColor);
    dc.SetBkMode(TRANSPARENT);
    const int cy = TextHeight(), T = 127, HB = T + cy + 2, FT = 800 - (cy + 2);
    const auto redo = [&](int top, int bottom, const QString& text) {
        dc.FillRect({1, top + 1, 382, bottom - 1}, CreateSolidBrush(ctx.PanelColor));
        const std::u16string s = text.toStdU16String();
        dc.TextOut((383 - dc.GetTextExtentPoint32(s).cx) / 2, top + 1, s);
    };
    redo(T, HB, "West Opponent      -$5");
    redo(FT, 800, "Points:  0      Gos:  2");
    int differing = 0;
    for (int y = T; y < 800; ++y)
        for (int x = 0; x < 383; ++x)
            differing += PixelProbe::Get(expected, x, y) != At(x, y);
    EXPECT_EQ(differing, 0);

    // Without a GO the footer shows only the points.
    engine.Players[SeatWest].Gos = 0;
    engine.Redraw(true);
    redo(FT, 800, "Points:  0");
    differing = 0;
    for (int y = FT; y < 800; ++y)
        for (int x = 0; x < 383; ++x)
            differing += PixelProbe::Get(expected, x, y) != At(x, y);
    EXPECT_EQ(differing, 0);
}

TEST_F(BoardTest, OnlyChangedAreasAndTheSeatToMoveAreRedrawn)
{
    const COLORREF marker = RGB(1, 2, 3);
    ctx.Board->DC()->FillRect({0, 0, BoardWidth, BoardHeight}, CreateSolidBrush(marker));
    engine.Seat = SeatEast;
    engine.Dirty = {true, false, false};
    engine.Redraw(false);
    EXPECT_EQ(At(600, 60), ctx.TableColor);
    EXPECT_EQ(At(10, 600), ctx.PlayerColor);
    EXPECT_EQ(At(400, 600), marker);
    EXPECT_EQ(At(780, 600), ctx.PlayerColor);
    EXPECT_EQ(engine.Dirty, (std::array<bool, 3>{false, false, false}));
}

TEST_F(BoardTest, TinyBoardHasNoCardSizeAndDrawsNoCards)
{
    ASSERT_TRUE(ctx.Board->Create(100, 20, 0, 0));
    Layout();
    ASSERT_EQ(ctx.Theme->CardWidth, 0);
    ASSERT_EQ(ctx.Theme->CardHeight, 0);
    engine.Redraw(true);
    for (int x = 4; x < 46; ++x)
        EXPECT_NE(At(x, 10), ctx.Theme->BackColor) << x;
}

TEST_F(BoardTest, WithoutABoardSurfaceThePointsAreStillCounted)
{
    t.ClearBoard();
    t.ToCaptured(SeatWest, {C(4, 0), C(6, 0), C(8, 0)});   // three Bonus Tokens: 4 points
    ctx.Board.reset();
    engine.Redraw(true);
    EXPECT_EQ(engine.Players[SeatWest].Points, 4);
}

TEST_F(BoardTest, CardFacesFollowAThemePictureChangedInPlace)
{
    // Card faces are scaled once and kept; a picture painted over afterwards is drawn as it is now.
    EXPECT_EQ(At(Card(44).X + 10, Card(44).Y + 80), MonthColor(12));
    const COLORREF repainted = RGB(5, 6, 7);
    ctx.Theme->Picture->DC()->FillRect({400, 120, 480, 240},
                                       CreateSolidBrush(repainted));   // month 12's cell
    engine.Redraw(true);
    EXPECT_EQ(At(Card(44).X + 10, Card(44).Y + 80), repainted);
    EXPECT_EQ(At(Card(40).X + 10, Card(40).Y + 80), MonthColor(11));
}
