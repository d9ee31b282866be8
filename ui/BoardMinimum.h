#pragma once
// The smallest board at which the game is whole: the table's pile and twelve month columns side by
// side, each player area's header, two hand rows, captured columns and footer without overlap, and
// the button bar's groups one above the other. It follows the interface size (the bar, the board
// font), not the game: the headers are measured with the game's own seat names and an amount of
// three digits; longer names the player gives may still run wide.
#include <QSize>

#include <string>

class TGameContext;
class WTovCnt;

// What of the interface size the board's minimum depends on.
struct TBoardMeasures {
    int BarWidth = 0;     // the button bar's width
    int BarHeight = 0;    // its five groups one above the other
    int TextWidth = 0;    // the widest header text, in the board font
    int TextHeight = 0;   // the board font's text height
};

// The measures at the current interface size, for the bar as it stands.
TBoardMeasures MeasureBoard(const WTovCnt& bar);

// The header texts the measure is taken from: each default seat name with the widest amount.
std::string ReferenceHeader(int seat);

// Whether a board this wide (with any height at which the width sets the card size) is whole
// across; whether a board this high (likewise) is whole down. The card size is the context's
// (TGameContext::FitCardSize) before the theme's limit, which only makes cards smaller.
bool BoardWholeAcross(TGameContext& context, const TBoardMeasures& m, int width);
bool BoardWholeDown(TGameContext& context, const TBoardMeasures& m, int height);

// The smallest board size at and above which the board is whole.
QSize MinimumBoardSize(TGameContext& context, const TBoardMeasures& m);
