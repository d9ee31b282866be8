#include "ui/BoardMinimum.h"

#include "engine/GameContext.h"
#include "imgutil/DibImage.h"
#include "look/UiGlobals.h"
#include "platform/Dc.h"
#include "ui/ButtonBar.h"

#include <algorithm>

namespace {

// Beyond this every interface size has room to spare; the scans need not look further.
constexpr int ScanLimit = 4096;

}

std::string ReferenceHeader(int seat)
{
    // Laid out as the board draws a seat's header: its name, six blanks and its money.
    return DefaultPlayerNames[static_cast<std::size_t>(std::clamp(seat, 0, SeatCount - 1))] + "      -$999";
}

TBoardMeasures MeasureBoard(const WTovCnt& bar)
{
    TBoardMeasures m;
    m.BarWidth = bar.Width;
    for (const KpPanel* group :
         {&bar.WindowGroup, &bar.GameGroup, &bar.SettingsGroup, &bar.HallGroup, &bar.HelpGroup})
        m.BarHeight += group->height();

    // The board font as the context selects it (TGameContext::SelectBoardFont).
    GrlImgUt::TDibImage probe;
    if (!probe.Create(1, 1, 0, 0) || !probe.DC())
        return m;
    probe.SetFont("Arial", static_cast<std::int16_t>(UiFontHeight), 400, 0, 0, RGB(0, 0, 0),
                  RGB(153, 153, 153), 1);
    const Dc& dc = *probe.DC();
    for (int seat = 0; seat < SeatCount; ++seat) {
        const SIZE header = dc.GetTextExtentPoint32(ReferenceHeader(seat));
        m.TextWidth = std::max(m.TextWidth, static_cast<int>(header.cx));
        m.TextHeight = std::max(m.TextHeight, static_cast<int>(header.cy));
    }
    return m;
}

bool BoardWholeAcross(TGameContext& context, const TBoardMeasures& m, int width)
{
    // Twice as high as wide: the width sets the card size.
    const int cw = context.FitCardSize(width, 2 * width, false);
    const int a = width - m.BarWidth;
    const int a3 = a / 3;   // the outer areas; the human's takes the rest
    if (a3 <= 0)
        return false;
    // The table strip: the pile, then twelve month columns; the last ends inside the strip.
    const int margin = std::max(0, (a - 13 * cw - 54) / 3);
    const int half = margin / 2;
    const int x0 = margin + 2 * half + cw + 7;
    if (x0 + 11 * (cw + 4) + cw > a)
        return false;
    // A player area: a hand row of four cards, four captured columns side by side, the header
    // (the footer's points are shorter).
    if (4 * (cw + 4) - 4 > a3)
        return false;
    const int column = a3 / 4 - 8;
    if (cw > column + 6)
        return false;
    return m.TextWidth <= a3;
}

bool BoardWholeDown(TGameContext& context, const TBoardMeasures& m, int height)
{
    if (m.BarHeight > height)
        return false;
    // Twice as wide as high: the height sets the card size.
    const int cw = context.FitCardSize(2 * height, height, false);
    const int ch = cw + cw / 2;
    // The table strip holds a card with room to stack up to four of a month.
    const int t = (height - 68) / 8 + 36;
    if (ch + 12 > t)
        return false;
    // A player area: header, two hand rows and the separator, at least one captured card with the
    // points label under it, and the footer.
    const int box = m.TextHeight + 2;
    const int separator = t + box + 2 * ch + 22;
    const int footer = height - box;
    const int room = footer - separator - m.TextHeight - 6;
    return room >= ch;
}

QSize MinimumBoardSize(TGameContext& context, const TBoardMeasures& m)
{
    // The card size grows in steps, so a board a little wider can fail where a narrower one did
    // not: the minimum is one past the largest size that fails.
    int width = 1;
    for (int w = ScanLimit; w >= 1; --w) {
        if (!BoardWholeAcross(context, m, w)) {
            width = w + 1;
            break;
        }
    }
    int height = 1;
    for (int h = ScanLimit; h >= 1; --h) {
        if (!BoardWholeDown(context, m, h)) {
            height = h + 1;
            break;
        }
    }
    return {width, height};
}
