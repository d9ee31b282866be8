#include "platform/AreaScale.h"

#include <algorithm>
#include <vector>

namespace {

// How the source cells along one axis make up each target cell. Lengths are counted in units
// of 1/to of a source cell, so every target cell covers exactly `from` units.
struct TAxis {
    std::vector<int> First;               // first source cell of each target cell
    std::vector<int> Start;               // where its weights begin in Weights
    std::vector<std::uint32_t> Weights;   // units of each source cell it covers, in order

    TAxis(int from, int to, int begin, int end)
    {
        for (int d = begin; d < end; ++d) {
            const long long low = static_cast<long long>(d) * from;
            const long long high = low + from;
            const int first = static_cast<int>(low / to);
            const int last = static_cast<int>((high - 1) / to);
            First.push_back(first);
            Start.push_back(static_cast<int>(Weights.size()));
            for (int s = first; s <= last; ++s) {
                const long long cellLow = static_cast<long long>(s) * to;
                Weights.push_back(
                    static_cast<std::uint32_t>(std::min(cellLow + to, high) - std::max(cellLow, low)));
            }
        }
        Start.push_back(static_cast<int>(Weights.size()));
    }
    int Count(int i) const { return Start[i + 1] - Start[i]; }
};

// Sums fit in TSum: 32 bits for all but very large sources.
template <class TSum>
void Average(const TPixelRect& source, const TAxis& across, const TAxis& down, const TPixelRect& part)
{
    // Only the source columns under the visible part are read.
    const int last = part.Width - 1;
    const int from = across.First[0];
    const int to = across.First[last] + across.Count(last);
    const std::size_t values = 3 * static_cast<std::size_t>(to - from);
    std::vector<TSum> column(values);
    // Every target pixel's weights add up to the source area.
    const double scale = 1.0 / (static_cast<double>(source.Width) * source.Height);
    for (int ty = 0; ty < part.Height; ++ty) {
        // The source rows under this target row, summed down by their weights...
        std::fill(column.begin(), column.end(), TSum(0));
        for (int k = 0; k < down.Count(ty); ++k) {
            const std::uint8_t* pixels = source.Row(down.First[ty] + k) + 3 * from;
            const TSum weight = down.Weights[down.Start[ty] + k];
            for (std::size_t i = 0; i < values; ++i)
                column[i] += weight * pixels[i];
        }
        // ...then across into the target's pixels.
        std::uint8_t* out = part.Row(ty);
        for (int tx = 0; tx < part.Width; ++tx, out += 3) {
            const TSum* c = &column[3 * static_cast<std::size_t>(across.First[tx] - from)];
            const std::uint32_t* w = &across.Weights[across.Start[tx]];
            TSum b = 0, g = 0, r = 0;
            for (int n = across.Count(tx); n > 0; --n, c += 3, ++w) {
                b += *w * c[0];
                g += *w * c[1];
                r += *w * c[2];
            }
            out[0] = static_cast<std::uint8_t>(static_cast<double>(b) * scale + 0.5);
            out[1] = static_cast<std::uint8_t>(static_cast<double>(g) * scale + 0.5);
            out[2] = static_cast<std::uint8_t>(static_cast<double>(r) * scale + 0.5);
        }
    }
}

}

void AreaScaleDown(const TPixelRect& source, int toWidth, int toHeight, int x0, int y0,
                   const TPixelRect& part)
{
    if (toWidth <= 0 || toHeight <= 0 || source.Width < toWidth || source.Height < toHeight || x0 < 0
        || y0 < 0 || part.Width <= 0 || part.Height <= 0 || x0 + part.Width > toWidth
        || y0 + part.Height > toHeight)
        return;
    const TAxis across(source.Width, toWidth, x0, x0 + part.Width);
    const TAxis down(source.Height, toHeight, y0, y0 + part.Height);
    // A row sum is at most 255 x source width, a pixel's total 255 x source area.
    if (255.0 * source.Width * source.Height < 4294967295.0)
        Average<std::uint32_t>(source, across, down, part);
    else
        Average<std::uint64_t>(source, across, down, part);
}
