#include "platform/AreaScale.h"

#include <algorithm>
#include <type_traits>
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

// Adds a source row's samples times a weight to the column sums. The weight and the samples fit 16
// bits, a product 32: multiplied as such, many at a time.
[[gnu::noinline]] void AddWeighted(std::uint32_t* __restrict column, const std::uint8_t* __restrict pixels,
                                   std::uint16_t weight, std::size_t values)
{
    for (std::size_t i = 0; i < values; ++i)
        column[i] += static_cast<std::uint32_t>(weight) * static_cast<std::uint16_t>(pixels[i]);
}

template <class TSum>
void AddWeighted(TSum* __restrict column, const std::uint8_t* __restrict pixels, std::uint32_t weight,
                 std::size_t values)
{
    for (std::size_t i = 0; i < values; ++i)
        column[i] += static_cast<TSum>(weight) * pixels[i];
}

// The source rows under one target row, summed down by their weights into `column`.
template <class TSum>
void SumDown(const TPixelRect& source, const TAxis& down, int ty, int from, std::size_t values, TSum* column)
{
    std::fill(column, column + values, TSum(0));
    for (int k = 0; k < down.Count(ty); ++k) {
        const std::uint8_t* pixels = source.Row(down.First[ty] + k) + 3 * from;
        const std::uint32_t weight = down.Weights[down.Start[ty] + k];
        if constexpr (std::is_same_v<TSum, std::uint32_t>)
            if (weight <= 0xffffu) {
                AddWeighted(column, pixels, static_cast<std::uint16_t>(weight), values);
                continue;
            }
        AddWeighted<TSum>(column, pixels, weight, values);
    }
}

// Each target pixel of a row across from the column sums: `Cells` source cells for every one (the
// weights of those it does not cover are 0), then rounded to the mean.
template <class TSum, int Cells>
void SumAcross(const TSum* column, const int* first, const std::uint32_t* weights, int cells, int width,
               double scale, std::uint8_t* out)
{
    const int n = Cells > 0 ? Cells : cells;
    for (int tx = 0; tx < width; ++tx, out += 3, weights += n) {
        const TSum* c = column + first[tx];
        TSum b = 0, g = 0, r = 0;
        for (int k = 0; k < n; ++k, c += 3) {
            b += weights[k] * c[0];
            g += weights[k] * c[1];
            r += weights[k] * c[2];
        }
        out[0] = static_cast<std::uint8_t>(static_cast<double>(b) * scale + 0.5);
        out[1] = static_cast<std::uint8_t>(static_cast<double>(g) * scale + 0.5);
        out[2] = static_cast<std::uint8_t>(static_cast<double>(r) * scale + 0.5);
    }
}

// Sums fit in TSum: 32 bits for all but very large sources.
template <class TSum>
void Average(const TPixelRect& source, const TAxis& across, const TAxis& down, const TPixelRect& part)
{
    // Only the source columns under the visible part are read.
    const int last = part.Width - 1;
    const int from = across.First[0];
    const int to = across.First[last] + across.Count(last);
    const std::size_t values = 3 * static_cast<std::size_t>(to - from);
    // The same number of cells for every target pixel, so that the sum across has a fixed length:
    // the missing ones weigh 0 and read zeros past the end of the column.
    int cells = 0;
    for (int tx = 0; tx < part.Width; ++tx)
        cells = std::max(cells, across.Count(tx));
    std::vector<int> first(static_cast<std::size_t>(part.Width));
    std::vector<std::uint32_t> weights(static_cast<std::size_t>(part.Width)
                                       * static_cast<std::size_t>(cells));
    for (int tx = 0; tx < part.Width; ++tx) {
        first[static_cast<std::size_t>(tx)] = 3 * (across.First[tx] - from);
        std::copy_n(&across.Weights[across.Start[tx]], across.Count(tx),
                    &weights[static_cast<std::size_t>(tx) * static_cast<std::size_t>(cells)]);
    }
    std::vector<TSum> column(values + 3 * static_cast<std::size_t>(cells));
    // Every target pixel's weights add up to the source area.
    const double scale = 1.0 / (static_cast<double>(source.Width) * source.Height);
    for (int ty = 0; ty < part.Height; ++ty) {
        SumDown(source, down, ty, from, values, column.data());
        const auto across = [&]<int Cells>() {
            SumAcross<TSum, Cells>(column.data(), first.data(), weights.data(), cells, part.Width, scale,
                                   part.Row(ty));
        };
        // Shrinking by less than half, each target pixel covers two or three source pixels.
        if (cells == 2)
            across.template operator()<2>();
        else if (cells == 3)
            across.template operator()<3>();
        else
            across.template operator()<0>();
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
