#pragma once
// The columns a down-scaled row takes, worked out once for all rows.
#include "imgutil/formats/ReaderKit.h"

#include <cstdint>
#include <vector>

namespace GrlImgUt {

// For each output column, the source column that fills it under the down-scaling rule: the rule's
// walk over the `width` source columns, where a later column that the walk sends to the same
// output column replaces the earlier one. Without down-scaling, every column is its own.
std::vector<int> SourceColumns(const TShrink& shrink, std::int64_t width);

}
