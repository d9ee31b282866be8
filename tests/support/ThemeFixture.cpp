/*
 * Paints the theme picture pixel by pixel and passes it to the JPEG fixture. Months fill a 6 by 2
 * grid of cells at the top, and tokens fill the left two-thirds of each column below them, up to
 * 16.
 */
#include "support/ThemeFixture.h"

#include "support/JpegFixture.h"

#include <QColor>
#include <algorithm>

namespace ThemeFixture {

namespace {

COLORREF Hue(int degrees, int saturation, int value)
{
    const QColor c = QColor::fromHsv(degrees % 360, saturation, value);
    return RGB(c.red(), c.green(), c.blue());
}

}   // namespace

// Variant 0 is bright, variant 1 dark; within a variant the hues are 30 (months) or 22 (tokens)
// degrees apart, and tokens sit at other hues than the months.
COLORREF MonthColor(int variant, int month)
{
    return variant == 0 ? Hue(30 * (month - 1), 210, 235) : Hue(30 * (month - 1) + 15, 255, 110);
}

COLORREF TokenColor(int variant, int token)
{
    return variant == 0 ? Hue(22 * (token - 1) + 11, 200, 150) : Hue(22 * (token - 1), 160, 70);
}

bool Write(const std::string& path, int width, int height, int variant)
{
    const int cellW = width / 6;
    // Cells are a sixth of the width wide and a third of the height tall, but never taller than a
    // quarter of the width; for example, 600 x 600 gives 100 x 150 cells.
    const int cellH = height < 3 * (width / 4) ? height / 3 : width / 4;
    const int tokenW = (2 * cellW) / 3;
    const int tokenH = cellH / 3;
    JpegFixture::TPicture picture;
    picture.Width = width;
    picture.Height = height;
    picture.Pixel = [=](int x, int y, std::uint8_t* rgb) {
        COLORREF c = Grey;
        // With a zero cell width every pixel falls in column 6, outside the grid, so the whole
        // picture is grey.
        const int column = cellW > 0 ? x / cellW : 6;
        if (column < 6 && cellH > 0 && y < 2 * cellH) {
            c = MonthColor(variant, (y / cellH) * 6 + column + 1);
        } else if (column < 6 && tokenH > 0 && x - column * cellW < tokenW) {
            // Token rows start below the two month rows. For example, with 100 x 150 cells and
            // 50-pixel token rows, pixel (110, 360) is in column 1 and token row 1, so it is token
            // 8.
            const int token = ((y - 2 * cellH) / tokenH) * 6 + column + 1;
            if (token <= 16)
                c = TokenColor(variant, token);
        }
        rgb[0] = static_cast<std::uint8_t>(GetRValue(c));
        rgb[1] = static_cast<std::uint8_t>(GetGValue(c));
        rgb[2] = static_cast<std::uint8_t>(GetBValue(c));
    };
    return JpegFixture::Write(path, picture);
}

}   // namespace ThemeFixture
