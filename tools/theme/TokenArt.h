#pragma once
#include <QImage>

// Token image t (1..16), one token cell. The game draws it over the top-right corner of a card
// face, so its top and right edges carry the card's cream frame. The category shows in the plate
// colour and the shape: Special cards (1..4) gold symbols on crimson, Totem cards (5..13) a
// creature in a round medallion on navy, Emblem cards (14..16) a shield on green.
QImage DrawToken(int token);
