#pragma once
#include <QImage>

// Card backs (the card's proportions) and table patterns (seamless square tiles).
QImage DrawBackLattice();
QImage DrawBackSunburst();
QImage DrawPatternFelt();
QImage DrawPatternWeave();
