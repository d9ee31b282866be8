#pragma once
// The memory a reader takes: ours and the reference each read the file in a fresh process of the
// benchmark's own, side by side, and the peak of ours may exceed the reference's by no more than a
// few bands of the picture, what a reader that decodes it band by band holds at once beside the
// picture it returns; a second copy of the picture is over. Each child reads the file once
// unmeasured, so that the code and the modules are in, then once measured, with every block of
// more than a few pages and every surface taken from the system afresh, so that a buffer counts at
// every read whatever the reads before left behind.
#include "bench/Pairs.h"

#include <functional>
#include <string>
#include <vector>

namespace FreshRead {

// The argument that makes the program the child of one read: case, side ("ours" or "reference"),
// the folder of the files.
inline constexpr char Argument[] = "--fresh-read";

// True when the command line is a child's: argv[2] names the case, argv[3] the side, argv[4] the
// folder.
bool IsChild(int argc, char** argv);

// In the child: reads by `read` as said above, prints the measure and answers the exit status.
int Child(const std::function<bool()>& read);

// In the parent, after the case's rounds: the pairs of fresh reads, their figures in the counters
// "ours_MB", "reference_MB" and "MB_over_reference" (the median of the pairs' differences).
void Measure(benchmark::State& state, const std::string& name, const std::string& folder);

// The budget on "MB_over_reference" of the case `name`, whose picture is `width` pixels wide.
Pairs::TBudget Budget(const std::string& name, int width);

}
