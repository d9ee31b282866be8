#pragma once
// A save as a player meets it: the first one of a fresh process, with the codec library not loaded
// yet and the allocator as cold as the player's. The benchmark starts itself again for every save;
// the child makes the picture (not measured), saves it once and prints what the save took. The
// saves compared run at the same time, so that whatever else the machine does falls on both alike:
// a save of a large picture takes long enough for the machine's load to change between turns.
#include <functional>
#include <string>
#include <vector>

namespace FirstSave {

struct TMeasure {
    double Seconds = -1;      // wall time; negative when the child or its save failed
    double CpuSeconds = -1;   // processor time of the child's threads together
    double PeakBytes = -1;    // the child's resident memory at its peak during the save, beyond what
                              // was resident before it
};

// In the parent: starts this program again once for each list of arguments, all at once, and
// answers the measure each child printed, in the same order.
std::vector<TMeasure> RunTogether(const std::vector<std::vector<std::string>>& children);

// In the child: measures `save`, prints the measure for Run and answers the exit status.
int Report(const std::function<bool()>& save);

}
