// Shrinking by area averaging, against the definition computed pixel by pixel: each target pixel
// the mean of the source area it covers, rounded half up, for shrinks by less than half (two or
// three source pixels to a target pixel), by more, a part of the result and bottom-up rows.
#include "platform/AreaScale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// How much of source cell s a target cell d covers, both along one axis, in units of 1/to of a
// source cell.
long long Overlap(int d, int s, int from, int to)
{
    const long long low = static_cast<long long>(d) * from, high = low + from;
    const long long cellLow = static_cast<long long>(s) * to, cellHigh = cellLow + to;
    return std::max(0LL, std::min(high, cellHigh) - std::max(low, cellLow));
}

std::vector<std::uint8_t> ByDefinition(const std::vector<std::uint8_t>& source, int w, int h, int toW,
                                       int toH, int x0, int y0, int partW, int partH)
{
    std::vector<std::uint8_t> out(static_cast<std::size_t>(partW) * partH * 3);
    const double scale = 1.0 / (static_cast<double>(w) * h);
    for (int ty = 0; ty < partH; ++ty)
        for (int tx = 0; tx < partW; ++tx)
            for (int c = 0; c < 3; ++c) {
                unsigned long long sum = 0;
                for (int sy = 0; sy < h; ++sy) {
                    const long long down = Overlap(y0 + ty, sy, h, toH);
                    for (int sx = 0; down && sx < w; ++sx)
                        sum += static_cast<unsigned long long>(down * Overlap(x0 + tx, sx, w, toW))
                            * source[(static_cast<std::size_t>(sy) * w + sx) * 3 + c];
                }
                out[(static_cast<std::size_t>(ty) * partW + tx) * 3 + c] =
                    static_cast<std::uint8_t>(static_cast<double>(sum) * scale + 0.5);
            }
    return out;
}

}

TEST(AreaScale, EveryPixelIsTheMeanOfTheAreaItCovers)
{
    struct TCase {
        int W, H, ToW, ToH, X0, Y0, PartW, PartH;
        bool BottomUp;
    };
    const TCase cases[] = {
        {288, 43, 230, 34, 0, 0, 230, 34, false},   // a card face: two or three source pixels a target pixel
        {97, 61, 30, 17, 0, 0, 30, 17, false},      // more than half: four or five
        {50, 40, 50, 40, 0, 0, 50, 40, false},      // the same size
        {64, 48, 16, 12, 0, 0, 16, 12, false},      // exactly a quarter, ties among the means
        {121, 77, 83, 59, 13, 21, 40, 30, true},    // a part of the result, rows bottom-up
        {37, 29, 1, 1, 0, 0, 1, 1, false},          // everything into one pixel
    };
    unsigned seed = 7;
    for (const TCase& c : cases) {
        std::vector<std::uint8_t> source(static_cast<std::size_t>(c.W) * c.H * 3);
        for (std::uint8_t& b : source) {
            seed = seed * 1103515245u + 12345u;
            b = (seed >> 16) % 3 == 0 ? 255 : static_cast<std::uint8_t>(seed >> 20);
        }
        // Bottom-up: the picture's first row is the buffer's last.
        std::vector<std::uint8_t> stored = source;
        if (c.BottomUp)
            for (int y = 0; y < c.H; ++y)
                std::copy_n(&source[static_cast<std::size_t>(y) * c.W * 3], c.W * 3,
                            &stored[static_cast<std::size_t>(c.H - 1 - y) * c.W * 3]);
        const long long stride = 3LL * c.W;
        const TPixelRect from = c.BottomUp ? TPixelRect{stored.data() + (c.H - 1) * stride, -stride, c.W, c.H}
                                           : TPixelRect{stored.data(), stride, c.W, c.H};
        std::vector<std::uint8_t> out(static_cast<std::size_t>(c.PartW) * c.PartH * 3, 7);
        AreaScaleDown(from, c.ToW, c.ToH, c.X0, c.Y0,
                      TPixelRect{out.data(), 3LL * c.PartW, c.PartW, c.PartH});
        EXPECT_EQ(out, ByDefinition(source, c.W, c.H, c.ToW, c.ToH, c.X0, c.Y0, c.PartW, c.PartH))
            << c.W << " x " << c.H << " to " << c.ToW << " x " << c.ToH;
    }
}
