#pragma once
// Files that are not regular files, for the tests of what a save must refuse.
#include <string>
#include <vector>

namespace TestSupport {

enum class TSpecial { CharDevice, Fifo, Socket, Folder, BrokenLink };

struct TSpecialCase {
    TSpecial Kind;
    const char* Name;
};
// Every kind, named for the test output.
const std::vector<TSpecialCase>& SpecialKinds();

// Makes one at `path`; false when this system does not allow it (a device node needs the right
// to make one), and the test then passes that kind over.
bool MakeSpecial(TSpecial kind, const std::string& path);

// What stands at a path, links not followed: 'c' device, 'p' FIFO, 's' socket, 'd' folder,
// 'l' link, '-' regular file, 0 nothing.
char KindAt(const std::string& path);

}
