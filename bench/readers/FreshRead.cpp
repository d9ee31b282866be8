#include "bench/readers/FreshRead.h"

#include "bench/FreshProcess.h"
#include "imgutil/DibImage.h"

#include <algorithm>
#include <cstring>
#include <malloc.h>

namespace FreshRead {

namespace {

constexpr int Rounds = 9;
constexpr double Megabyte = 1024.0 * 1024.0;
// Bands of sixteen rows of three bytes a pixel: the read-ahead of a few hundred kilobytes that a
// reader keeps fills one or two of them at the widths measured. A quarter of a megabyte at least:
// the libraries' and the allocator's own bookkeeping moves a read's peak by up to two tenths of a
// megabyte from one process to the next (the video frame's reference alone: 1.71-1.98 MB).
constexpr int BandRows = 16, AllowedBands = 4;
constexpr double LeastAllowed = 0.25;

}

bool IsChild(int argc, char** argv) { return argc == 5 && std::strcmp(argv[1], Argument) == 0; }

int Child(const std::function<bool()>& read)
{
    // Fixed thresholds: glibc otherwise raises them after the first read's frees, and the measured
    // read would reuse the memory that read left resident.
    mallopt(M_MMAP_THRESHOLD, 64 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024);
    if (!read())
        return 1;
    // A surface that goes keeps its memory for the next one of the same size, two at most: two of
    // a size that no test picture has push the first read's out, so that the measured read's
    // picture, and any other surface of the same size, is counted.
    {
        GrlImgUt::TDibImage first, second;
        if (!first.Create(1024, 2300, 0, 0) || !second.Create(1024, 2300, 0, 0))
            return 1;
    }
    return FreshProcess::Report(read);
}

void Measure(benchmark::State& state, const std::string& name, const std::string& folder)
{
    if (state.error_occurred())
        return;
    std::vector<double> ours, reference, over;
    for (int round = 0; round < Rounds; ++round) {
        std::vector<std::vector<std::string>> children = {{Argument, name, "ours", folder},
                                                          {Argument, name, "reference", folder}};
        const std::vector<FreshProcess::TMeasure> measures = FreshProcess::RunTogether(children);
        if (measures[0].PeakBytes < 0 || measures[1].PeakBytes < 0) {
            state.SkipWithError(measures[0].PeakBytes < 0 ? "ours failed in a fresh process"
                                                          : "reference failed in a fresh process");
            return;
        }
        ours.push_back(measures[0].PeakBytes / Megabyte);
        reference.push_back(measures[1].PeakBytes / Megabyte);
        over.push_back((measures[0].PeakBytes - measures[1].PeakBytes) / Megabyte);
    }
    state.counters["ours_MB"] = Pairs::Median(ours);
    state.counters["reference_MB"] = Pairs::Median(reference);
    state.counters["MB_over_reference"] = Pairs::Median(over);
}

Pairs::TBudget Budget(const std::string& name, int width)
{
    return {name, "MB_over_reference", std::max(LeastAllowed, 3.0 * width * BandRows * AllowedBands / Megabyte),
            name + ": median megabytes of peak memory beyond the reference's own"};
}

}
