// The start screen: the twelve months' cards framing the title, the title colour stepping at
// every tick, and the cards turning over at a click.
#include "look/UiGlobals.h"
#include "ui/MainWindow.h"

#include <QRect>
#include <QRegion>
#include <algorithm>

// Steps red by 12, green by 16 and blue by 8, wrapping a sum over 255 by taking 255 off it: a red
// of 250 gives 262, so 7.
COLORREF StepTitleColor(COLORREF color)
{
    const auto step = [](int value, int by) { return value + by > 255 ? value + by - 255 : value + by; };
    return RGB(step(GetRValue(color), 12), step(GetGValue(color), 16), step(GetBValue(color), 8));
}

namespace {

const std::string Title = "Tovak!";
const std::string Subtitle = "Press New to begin a game";

}

void TTovScr::PrepareStartTitle()
{
    if (!Context || !Context->Board || !Context->Board->DC())
        return;
    TGameContext& c = *Context;
    Dc& dc = *c.Board->DC();
    // Selects the title font and measures the title, then does the same for the subtitle, at the
    // heights now in force.
    c.SelectBoardFont(TitleHeight, TitleColor, false, true, c.PanelColor);
    dc.GetTextExtentPoint32(Title);
    c.SelectBoardFont(UiFontHeight, TitleColor, false, true, c.PanelColor);
    dc.GetTextExtentPoint32(Subtitle);
    // Back to the board's everyday font.
    c.SelectBoardFont(UiFontHeight, RGB(0, 0, 0), false, true, c.PanelColor);
}

void TTovScr::PaintStartScreen()
{
    if (!Context || !BoardReady())
        return;
    TGameContext& c = *Context;
    TCardTheme& theme = *c.Theme;
    GrlImgUt::TDibImage& board = *c.Board;
    Dc& dc = *board.DC();
    // All placing below stays within W by H, which is the board less the bar's width.
    const int W = c.BoardWidth - Bar.Width;
    const int H = c.BoardHeight;

    if (StartRelayout) {
        // The theme's cell sizes stay when five cells with 12 pixels spare each fit across and
        // three cells with 40 spare fit down.
        if (5 * (theme.CellWidth + 12) <= W && 3 * theme.CellHeight + 40 <= H) {
            theme.CardWidth = theme.CellWidth;
            theme.CardHeight = theme.CellHeight;
            theme.TokenWidth = theme.TokenCellWidth;
            theme.TokenHeight = theme.TokenCellHeight;
        } else {
            // Otherwise the card height l is the tighter of the two limits, a width-bound card
            // being 1.5 times as high as wide. For W 400 and H 600: a is 68 and b is 186, 204 <
            // 372, so l is 102, m is 34, the card 68 x 102 and the token 45 x 34.
            const int a = (W - 60) / 5;
            const int b = (H - 40) / 3;
            const int l = 3 * a < 2 * b ? 3 * (a / 2) : b;
            if (l < 10)
                return;   // too small for cards; the next tick tries again
            const int m = l / 3;
            theme.TokenHeight = m;
            theme.TokenWidth = m + m / 3;
            theme.CardWidth = 2 * m;
            theme.CardHeight = 3 * m;
        }
        // A relayout resets the font heights, which the loops below lower from tick to tick.
        TitleHeight = 66;
        SubtitleHeight = UiFontHeight;
    }

    const int cw = theme.CardWidth;
    const int ch = theme.CardHeight;
    // The spare width is split six ways and held between 2 and 10. When three rows and four gaps
    // do not fit the height, the tick draws nothing and leaves every flag as it was.
    const int g = std::clamp((W - 5 * cw) / 6, 2, 10);
    if (3 * ch + 4 * g > H)
        return;

    // A relayout shows variant 0 face up. Each flip then alternates face down and face up, moving
    // to the next of each month's four cards when it turns face up.
    const bool cardsDrawn = FlipRequest || StartRelayout;
    if (cardsDrawn) {
        if (StartRelayout) {
            StartRelayout = false;
            CardsFaceUp = true;
            CardVariant = 0;
        } else {
            CardsFaceUp = !CardsFaceUp;
            if (CardsFaceUp)
                CardVariant = (CardVariant + 1) % 4;
        }
        dc.PatBlt(0, 0, c.BoardWidth, c.BoardHeight);
        const int x0 = std::max(0, (W - 5 * cw - 4 * g) / 2);
        const int y0 = std::max(0, (H - 3 * ch - 2 * g) / 2);
        int x = x0;
        int y = y0;
        for (int i = 0; i < MonthCount; ++i) {
            if (CardsFaceUp) {
                const TMonthDef& month = c.MonthTable[i];
                theme.Card.Month = month.Month;
                theme.Card.Season = month.Season;
                theme.Card.Image = month.Cards[CardVariant].Image;
                theme.Card.Kind = month.Cards[CardVariant].Kind;
                theme.Card.FaceUp = true;
            } else {
                theme.Card.FaceUp = false;
            }
            theme.DrawCard(&board, x, y);
            // Cards 0 to 4 fill the top row, 5 and 6 the ends of the middle row, with three slots
            // left empty for the title, and the rest the bottom row.
            if (i == 4 || i == 6) {
                x = x0;
                y += ch + g;
            } else if (i == 5) {
                x += 4 * (cw + g);
            } else {
                x += cw + g;
            }
        }
        FlipRequest = false;
    }

    // The title box, the title and the subtitle are redrawn at every tick in the new colour. The
    // box is all black but for the lines drawn last: once it has been filled with the cards, only
    // their place needs filling.
    const int w = 3 * cw + 2 * g;
    const int h = ch + 24;
    if (cardsDrawn || StartLinesArea.isEmpty())
        dc.PatBlt((W - w) / 2, (H - h) / 2, w, h);
    else
        for (const QRect& r : StartLinesArea)
            dc.PatBlt(r.x(), r.y(), r.width(), r.height());

    const std::string& title = Title;
    c.SelectBoardFont(TitleHeight, TitleColor, false, true, c.PanelColor);
    SIZE t = dc.GetTextExtentPoint32(title);
    // Shrinks by 4 at most eight times; TitleHeight keeps the result for later ticks, so from 66
    // it can fall to 34.
    for (int tries = 0; (t.cx > w || t.cy > h) && tries < 8; ++tries) {
        TitleHeight -= 4;
        c.SelectBoardFont(TitleHeight, TitleColor, false, true, c.PanelColor);
        t = dc.GetTextExtentPoint32(title);
    }
    const int titleTop = (H - t.cy) / 2 - 16;
    dc.TextOut((W - t.cx) / 2, titleTop, title);
    const RECT titleArea = dc.LastTextArea();

    const std::string& subtitle = Subtitle;
    c.SelectBoardFont(SubtitleHeight, TitleColor, false, true, c.PanelColor);
    SIZE s = dc.GetTextExtentPoint32(subtitle);
    // The subtitle shrinks one step at a time, at most eight times, and only for width.
    for (int tries = 0; s.cx > w && tries < 8; ++tries) {
        SubtitleHeight -= 1;
        c.SelectBoardFont(SubtitleHeight, TitleColor, false, true, c.PanelColor);
        s = dc.GetTextExtentPoint32(subtitle);
    }
    dc.TextOut((W - s.cx) / 2, titleTop + t.cy + 4, subtitle);
    const RECT subtitleArea = dc.LastTextArea();

    TitleColor = StepTitleColor(TitleColor);
    const auto area = [](const RECT& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); };
    const QRegion lines = QRegion(area(titleArea)).united(area(subtitleArea));
    // The old lines are included so that ink from a line that shrank or moved is shown erased; the
    // new lines are what the next tick refills.
    const QRegion changed = lines.united(StartLinesArea);
    StartLinesArea = lines;
    if (cardsDrawn) {
        RepaintNow();
        return;
    }
    // Only the two lines changed, and only where their ink lies: the window shows that part anew
    // and copies nothing else.
    RepaintNow(changed);
}
