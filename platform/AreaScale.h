#pragma once
// Shrinking 24-bit pixels by area averaging: each target pixel is the mean of the source area it
// covers, a partly covered source pixel counting by the part covered. It reads and writes the
// surfaces' own bytes, so a card face is scaled without any temporary picture.
#include <cstdint>

struct TPixelRect {
    // Top-down picture rows: Row(y) is the first byte of picture row y of the rectangle.
    std::uint8_t* Origin = nullptr;   // first byte of the rectangle's top row
    long long RowStep = 0;            // bytes from one picture row to the next (negative bottom-up)
    int Width = 0;
    int Height = 0;
    std::uint8_t* Row(int y) const { return Origin + RowStep * y; }
};

// Scales the source down (or keeps a size) to toWidth x toHeight and writes the part of the
// result that starts at column x0, row y0 and is as big as `part` into `part`. Neither size may
// grow; nothing is written otherwise.
void AreaScaleDown(const TPixelRect& source, int toWidth, int toHeight, int x0, int y0,
                   const TPixelRect& part);
