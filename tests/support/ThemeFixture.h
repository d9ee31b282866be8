#pragma once
// Synthetic theme pictures: every month cell and every token cell a flat colour of its own, so
// that a test can tell from one sampled pixel which cell a card was cut from.
#include "platform/Color.h"

#include <string>

namespace ThemeFixture {

// Two sets of colours, far apart, so that a test can tell one theme from the other.
COLORREF MonthColor(int variant, int month);   // month 1..12
COLORREF TokenColor(int variant, int token);   // token 1..16
// What lies outside every cell.
constexpr COLORREF Grey = RGB(128, 128, 128);

// Writes a JPEG theme picture of width x height laid out as the card theme reads it.
bool Write(const std::string& path, int width, int height, int variant);

}
