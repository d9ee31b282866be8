#pragma once
// The art tools write their colours as 0xRRGGBB, as a paint program shows them.
#include <QColor>

inline QColor Hex(unsigned rgb) { return QColor((rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255); }
