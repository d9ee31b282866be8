#pragma once
#include <QImage>

namespace AboutArt {

// The About box shows its picture in a panel of 80 x 120 pixels at the Normal size and of
// 320 x 480 at the largest size; the picture has the largest size and is fitted into smaller ones.
constexpr int Width = 320;
constexpr int Height = 480;

// Fanned cards on a felt table under the name "Tovak", drawn at Width x Height.
QImage DrawAboutPicture();

}   // namespace AboutArt
