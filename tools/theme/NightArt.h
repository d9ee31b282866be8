#pragma once
#include <QImage>

// The second theme, "Midnight": a flat deck of night scenes. Every month is one bold shape in a
// bright colour on a dark sky of its own, with the month number in a disc at the top left; the
// tokens are flat badges whose colour tells the category (Special gold, Totem teal, Emblem
// violet) and whose glyph tells the card. The card frame is a dark slate band.
QImage DrawNightMonth(int month);
QImage DrawNightToken(int token);
// The whole theme picture, laid out as ThemeLayout says.
QImage DrawNightTheme();
