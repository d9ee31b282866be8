#pragma once
// Whether a name still stands for a file that is open: what is checked, then used, may have been
// removed or replaced in between, by another running copy of the game or by the player.
#include <string>

// True when `path` names the file open as `fd` itself: not another file put in its place, and
// not a link to it.
bool StillNamed(int fd, const std::string& path);
