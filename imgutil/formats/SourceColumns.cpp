/*
 * Runs the step walk once over all source columns, giving each output column the one it reads.
 */
#include "imgutil/formats/SourceColumns.h"

namespace GrlImgUt {

std::vector<int> SourceColumns(const TShrink& shrink, std::int64_t width)
{
    // Unreached entries keep column 0.
    std::vector<int> columns(static_cast<std::size_t>(shrink.Width));
    TStepWalk walk(shrink.ColumnStep, shrink.Width);
    for (std::int64_t x = 0; x < width; ++x) {
        const int out = walk.Next(x);
        if (out >= 0)
            columns[static_cast<std::size_t>(out)] = static_cast<int>(x);
    }
    return columns;
}

}
