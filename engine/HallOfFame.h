#pragma once
// The hall of fame when two running copies of the game save it: each keeps its list in memory,
// and a save merges what the other copy changed in the file since this one last read or wrote it.
#include "engine/GameContext.h"

#include <vector>

// The entries with an amount (1 or more), in the order of their places.
std::vector<THighHandEntry> HallOfFameEntries(const TGameContext& context);

// Brings into the context's hall of fame what changed in the file: `stored` is the list as this
// copy last read or wrote the file, `onDisk` the list the file holds now. An entry that the other
// copy removed (cleared, or pushed out) goes here too, unless this copy made it anew; an entry
// that the other copy added is entered as the game enters one, into the place of the smallest
// amount, as long as it is better than that. An entry made by both copies is kept once, and an
// entry removed here (Clear Hands) does not come back; one that a better entry pushed out of this
// copy's full list comes back as the other copy's do, when the file holds it and there is room.
// Places that do not change keep their order.
void MergeHallOfFame(TGameContext& context, const std::vector<THighHandEntry>& stored,
                     const std::vector<THighHandEntry>& onDisk);
