#pragma once
#include <QImage>

namespace AboutArt {

// The About box shows its picture in a panel of 80 x 120 pixels at the Normal size.
constexpr int Width = 80;
constexpr int Height = 120;

// Fanned cards on a felt table under the name "Tovak", drawn at Width x Height.
QImage DrawAboutPicture();

}   // namespace AboutArt
