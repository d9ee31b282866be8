// Board drawing: the table strip and the three player areas, drawn into the context's off-screen
// board surface. Drawing a player's area also recounts its points, which the turn logic relies on,
// so the count runs even when there is no surface to draw on.
#include "engine/GameContext.h"
#include "engine/GameEngine.h"
#include "look/UiGlobals.h"

#include <QString>
#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

GrlImgUt::TDibImage* DrawableBoard(const TGameContext& context)
{
    GrlImgUt::TDibImage* board = context.Board.get();
    return board && board->DC() ? board : nullptr;
}

std::u16string Utf16(const std::string& text) { return QString::fromStdString(text).toStdU16String(); }

// Sets where the card lies on the board (the human's clicks are tested against it) and draws it
// through the theme. A card size of 0 draws nothing.
void DrawCardAt(TGameContext& context, GrlImgUt::TDibImage& board, int card, int x, int y)
{
    if (!IsCardIndex(card) || !context.Theme)
        return;
    TCardInfo& info = context.Cards[card];
    info.X = x;
    info.Y = y;
    TCardTheme& theme = *context.Theme;
    theme.Card = info;
    if (theme.CardWidth > 0 && theme.CardHeight > 0)
        theme.DrawCard(&board, x, y);
}

}

void TGameEngine::Redraw(bool all)
{
    DrawTable();
    for (int seat = 0; seat < SeatCount; ++seat) {
        if (!all && !Dirty[seat] && seat != Seat)
            continue;
        PaintArea(PlayerRects[seat], Context->PlayerColor, Context->PlayerPicture.get(),
                  Context->UsePlayerPicture);
        Players[seat].DrawPanel(PlayerRects[seat], seat == Seat);
        Dirty[seat] = false;
    }
}

void TGameEngine::PaintArea(const RECT& area, COLORREF color, const GrlImgUt::TDibImage* picture,
                            bool usePicture)
{
    GrlImgUt::TDibImage* board = DrawableBoard(*Context);
    if (!board)
        return;
    Dc& dc = *board->DC();
    const int L = area.left, T = area.top, R = area.right, B = area.bottom;
    const int W = R - L, H = B - T;
    board->SetPen(Context->BorderColor, 2 * UiLineWidth);

    // An empty picture (or an empty area, which no picture can be fitted to) shows the colour.
    const bool pictureUsable =
        usePicture && picture && picture->DC() && picture->Width > 0 && picture->Height > 0 && W > 0 && H > 0;
    if (!pictureUsable) {
        board->SetBrush(color);
        dc.Rectangle(L, T, R, B);
        return;
    }

    const GrlImgUt::TDibImage* tile = picture;
    GrlImgUt::TDibImage shrunk;
    int pw = picture->Width, ph = picture->Height;
    if (pw > W || ph > H) {
        const float rA = static_cast<float>(W) / static_cast<float>(H);
        const float rP = static_cast<float>(pw) / static_cast<float>(ph);
        int sw = W, sh = H;
        if (rP >= rA)
            sh = static_cast<int>(static_cast<float>(W) / rP + 0.5f);
        else
            sw = static_cast<int>(static_cast<float>(H) * rP + 0.5f);
        // A very long and thin picture can shrink to nothing on one side: the colour stands in.
        if (sw < 1 || sh < 1) {
            board->SetBrush(color);
            dc.Rectangle(L, T, R, B);
            return;
        }
        if (!shrunk.Create(sw, sh, 0, 0) || !shrunk.DC())
            return;
        shrunk.DC()->SetStretchBltMode(HALFTONE);
        shrunk.DC()->StretchBlt(0, 0, sw, sh, *picture->DC(), 0, 0, pw, ph);
        tile = &shrunk;
        pw = sw;
        ph = sh;
    }

    // Tiles are centred: the first column and row show the middle of the pattern's period.
    const int sx0 = pw < W ? pw - (W % pw) / 2 : (pw - W) / 2;
    const int sy0 = ph < H ? ph - (H % ph) / 2 : (ph - H) / 2;
    for (int y = T, sy = sy0; y < B; sy = 0) {
        const int th = std::min(ph - sy, B - y);
        for (int x = L, sx = sx0; x < R; sx = 0) {
            const int tw = std::min(pw - sx, R - x);
            if (tw > 0 && th > 0)
                dc.BitBlt(x, y, tw, th, *tile->DC(), sx, sy);
            x += tw;
        }
        y += th;
    }

    dc.MoveToEx(L, T);
    dc.LineTo(R, T);
    dc.LineTo(R, B);
    dc.LineTo(L, B);
    dc.LineTo(L, T);
}

void TGameEngine::DrawTable()
{
    PaintArea(TableRect, Context->TableColor, Context->TablePicture.get(), Context->UseTablePicture);
    GrlImgUt::TDibImage* board = DrawableBoard(*Context);
    if (!board || !Context->Theme)
        return;
    Dc& dc = *board->DC();
    TCardTheme& theme = *Context->Theme;
    const int W = TableRect.Width(), TH = TableRect.Height();
    const int CW = theme.CardWidth, CH = theme.CardHeight;

    const int margin = std::max(0, (W - 13 * CW - 54) / 3);
    const int half = margin / 2;
    const int pileX = half + 2, pileY = (TH - CH) / 2;
    if (IsCardIndex(PileTop) && Context->Cards[PileTop].Owner == ' ')
        DrawCardAt(*Context, *board, PileTop, pileX, pileY);

    board->SetPen(Context->BorderColor, UiLineWidth);
    for (const int x : {2 * half + CW + 4, 2 * half + CW + 5}) {
        dc.MoveToEx(x, TableRect.top);
        dc.LineTo(x, TableRect.bottom);
    }

    const int x0 = margin + 2 * half + CW + 7;
    const int count = std::clamp(TableCount, 0, CardCount);
    for (int i = 0; i < count; ++i) {
        const int card = Table[i];
        if (!IsCardIndex(card))
            continue;
        const int month = Context->Cards[card].Month;
        int same = 0, rank = 0;
        for (int j = 0; j < count; ++j) {
            if (!IsCardIndex(Table[j]) || Context->Cards[Table[j]].Month != month)
                continue;
            ++same;
            if (j <= i)
                ++rank;
        }
        const int x = x0 + (month - 1) * (CW + 4);
        if (same == 1) {
            DrawCardAt(*Context, *board, card, x, pileY);
            continue;
        }
        const int y = ((TH - CH - 12) / (same - 1)) * (rank - 1) + 6;
        if (same >= 4)
            theme.BorderColor = Context->FourColor;
        else if (same == 3)
            theme.BorderColor = Context->TripleColor;
        else if (IsCardIndex(PlayedCard) && Context->Cards[PlayedCard].Month == month)
            theme.BorderColor = Context->PairMatchColor;
        else
            theme.BorderColor = Context->PairColor;
        DrawCardAt(*Context, *board, card, x, y);
        theme.BorderColor = Context->InkColor;
    }
}

void TGamePlayer::DrawPanel(const RECT& area, bool toMove)
{
    const TPointsTally tally = CountPoints();
    GrlImgUt::TDibImage* board = DrawableBoard(*Context);
    if (!board || !Context->Theme)
        return;
    Dc& dc = *board->DC();
    const int CW = Context->Theme->CardWidth, CH = Context->Theme->CardHeight;
    const int L = area.left, T = area.top, R = area.right, B = area.bottom;
    const int Wp = R - L;

    // Header: name and money.
    board->SetPen(Context->BorderColor, UiLineWidth);
    const COLORREF panel = toMove ? Context->TurnPanelColor : Context->PanelColor;
    board->SetBrush(panel);
    const long long money = Money;
    // Texts are built by appending: a literal put in front of a temporary string makes GCC 12
    // warn of overlapping copies (-Wrestrict) that cannot happen.
    std::string moneyText = money < 0 ? "-$" : "$";
    moneyText += std::to_string(money < 0 ? -money : money);
    const std::string name = Seat >= 0 && Seat < SeatCount ? Context->PlayerNames[Seat] : std::string();
    const std::u16string header = Utf16(name + "      " + moneyText);
    const SIZE headerSize = dc.GetTextExtentPoint32(header);
    const int HB = T + headerSize.cy + 2;
    dc.Rectangle(L, T, R, HB);
    dc.TextOut(L + (Wp - headerSize.cx) / 2, T + 1, header);

    // Hand: four cards in the first row, the rest in a second, each row centred.
    const int handCount = std::clamp(HandCount, 0, HandLimit);
    for (int i = 0; i < handCount; ++i) {
        const int row = i < 4 ? 0 : 1;
        const int inRow = row == 0 ? std::min(handCount, 4) : handCount - 4;
        const int j = row == 0 ? i : i - 4;
        const int rowX = std::max(0, L + (Wp - inRow * (CW + 4) + 4) / 2);
        DrawCardAt(*Context, *board, Hand[i], rowX + j * (CW + 4), HB + 4 + row * (CH + 4));
    }

    // Separator under the hand.
    const int S = handCount <= 4 ? HB + CH + 18 : HB + 2 * CH + 22;
    board->SetPen(Context->BorderColor, UiLineWidth);
    dc.MoveToEx(L, S - 6);
    dc.LineTo(R, S - 6);
    dc.MoveToEx(R, S - 5);
    dc.LineTo(L, S - 5);

    // Footer: points and GO calls, in a box as high as the header's.
    std::string footer = "Points:  " + std::to_string(Points);
    if (Gos != 0)
        footer += "      Gos:  " + std::to_string(Gos);
    const int FT = B - (headerSize.cy + 2);
    dc.Rectangle(L, FT, R, B);
    const SIZE footerSize = dc.GetTextExtentPoint32(footer);
    dc.TextOut(L + (Wp - footerSize.cx) / 2, FT + 1, footer);

    // Captured cards in four category columns, runs of one kind fanned out.
    const int colW = Wp / 4 - 8;
    const int fan = colW > CW ? colW - CW : 0;
    // The height of "00": every text of one font is as high as its cell, as the header's is.
    const int lh = headerSize.cy;
    const int avail = FT - S - lh - 6;
    const Brush labelBrush = CreateSolidBrush(Context->PanelColor);
    const int captured = std::clamp(CapturedCount, 0, CardCount);
    for (int c = 0; c < 4; ++c) {
        const int category = c + 1;
        const int xc = L + 8 + c * (colW + 6);
        const int nC = tally.CategoryCards[category];
        const int nG = tally.CategoryGroups[category];

        int step = CH / 2;
        int gap = avail - nG * CH - (nC - nG) * step;
        if (gap < step && nC > 1) {
            gap = step = (avail - CH) / (nC - 1);
        } else if (gap > CH + 6) {
            gap = CH + 6;
            if (nC > nG)
                step = std::min(step, (avail - nG * gap) / (nC - nG));
        }

        int y = S, x = xc, run = 0, previousKind = -1;
        bool first = true;
        for (int i = 0; i < captured; ++i) {
            const int card = Captured[i];
            if (!IsCardIndex(card))
                continue;
            const int kind = Context->Cards[card].Kind;
            if (CategoryOf(kind) != category)
                continue;
            if (first || kind != previousKind) {
                x = xc;
                if (!first)
                    y += gap;
                run = 1;
            } else {
                y += step;
                ++run;
                x = run % 2 == 0 ? xc + fan : xc;
            }
            first = false;
            previousKind = kind;
            DrawCardAt(*Context, *board, card, x, y);
        }

        const int points = tally.CategoryPoints[category];
        if (points > 0) {
            std::string label = " ";
            label += std::to_string(points);
            label += ' ';
            const SIZE labelSize = dc.GetTextExtentPoint32(label);
            const int lx = L + 6 + c * (colW + 4) + (colW - labelSize.cx) / 2;
            const int ly = FT - labelSize.cy - 2;
            dc.FillRect({lx - 2, ly - 1, lx + labelSize.cx + 4, FT}, labelBrush);
            dc.TextOut(lx, ly, label);
        }
    }
}
