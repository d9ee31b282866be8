/*
 * Sets up the board fixture: SetUp saves the global line width and sets it to 1, makes the test
 * table's random draws deal the cards in identity order, and creates the board surface and font.
 * It then puts in the plain theme, lays out the board and deals. Layout reads the board's size, so
 * it runs after Create. CW and CH are read only after Layout has fitted the card size.
 */
#include "BoardFixture.h"

#include "look/UiGlobals.h"

#include <numeric>

void UsePlainTheme(TCardTheme& theme)
{
    // The picture is six cells wide and holds two month rows plus three 40-pixel token rows, 480 x
    // 360 in all. Everything outside the month cells stays grey.
    constexpr int Cell = 80, CellH = 120, TokenH = 40;
    theme.Picture = std::make_unique<GrlImgUt::TDibImage>();
    ASSERT_TRUE(theme.Picture->Create(6 * Cell, 2 * CellH + 3 * TokenH, 0, 0));
    Dc& dc = *theme.Picture->DC();
    dc.FillRect({0, 0, 6 * Cell, 2 * CellH + 3 * TokenH}, CreateSolidBrush(RGB(128, 128, 128)));
    for (int m = 1; m <= 12; ++m) {
        // Month 8, for example: x = (7 % 6) * 80 = 80, y = (7 / 6) * 120 = 120, the second cell of
        // the second row.
        const int x = ((m - 1) % 6) * Cell, y = ((m - 1) / 6) * CellH;
        dc.FillRect({x, y, x + Cell, y + CellH}, CreateSolidBrush(MonthColor(m)));
    }
    theme.Columns = 6;
    theme.CellWidth = Cell;
    theme.CellHeight = CellH;
    theme.TokenCellWidth = 2 * Cell / 3;
    theme.TokenCellHeight = TokenH;
}

void BoardTest::SetUp()
{
    lineWidth = UiLineWidth;
    // UiLineWidth is global, so the old value is kept in lineWidth for TearDown to put back.
    UiLineWidth = 1;
    std::array<int, CardCount> identity{};
    std::iota(identity.begin(), identity.end(), 0);
    const std::vector<int> draws = DrawsFor(identity);   // the card table in month order
    t.Random.Draws.assign(draws.begin(), draws.end());

    ASSERT_TRUE(ctx.Board->Create(BoardWidth, BoardHeight, 0, 0));
    ctx.SelectBoardFont(UiFontHeight, ctx.InkColor, false, true, ctx.PanelColor);
    UsePlainTheme(*ctx.Theme);
    Layout();
    CW = ctx.Theme->CardWidth;
    CH = ctx.Theme->CardHeight;
    engine.NewDeal();
}

void BoardTest::TearDown() { UiLineWidth = lineWidth; }

void BoardTest::Layout()
{
    const int A = ctx.Board->Width - BarWidth, H = ctx.Board->Height;
    // For 1200 x 800: A = 1150, T = (800 - 68) / 8 + 36 = 127, a3 = 383. The middle area gets the
    // remainder and runs from 383 to 767, 384 wide.
    const int T = (H - 68) / 8 + 36, a3 = A / 3;
    engine.TableRect = {0, 0, A, T};
    engine.PlayerRects = {RECT{0, T, a3, H}, RECT{a3, T, a3 + A - 2 * a3, H}, RECT{a3 + A - 2 * a3, T, A, H}};
    ctx.FitCardSize(ctx.Board->Width, ctx.Board->Height, true);
}

int BoardTest::TextHeight() const { return ctx.Board->DC()->GetTextExtentPoint32(std::string_view("00")).cy; }
