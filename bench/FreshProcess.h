#pragma once
// A piece of work as a player meets it: once in a fresh process. The benchmark starts itself again
// for each piece; the child prepares the work (not measured), does it once and prints what it took.
// Pieces compared run at the same time, so that whatever else the machine does falls on both alike:
// a save of a large picture takes long enough for the machine's load to change between turns.
#include <functional>
#include <string>
#include <vector>

namespace FreshProcess {

struct TMeasure {
    double Seconds = -1;      // wall time; negative when the child or its work failed
    double CpuSeconds = -1;   // processor time of the child's threads together
    double PeakBytes = -1;    // the child's resident memory at its peak during the work, beyond what
                              // was resident before it
};

// In the parent: starts this program again once for each list of arguments, all at once, and
// answers the measure each child printed, in the same order.
std::vector<TMeasure> RunTogether(const std::vector<std::vector<std::string>>& children);

// In the child: measures `work`, prints the measure for RunTogether and answers the exit status.
int Report(const std::function<bool()>& work);

}
