#pragma once
#include <QImage>

// The picture of month m (1..12), one theme cell: a cream card frame, the month's scene and the
// month number in the top-left corner. The token of a card covers the top-right two thirds of
// the top third, so each scene keeps its motif in the lower two thirds.
QImage DrawMonth(int month);
