/*
 * Tells whether a path still names an open file, by comparing device and inode.
 */
#include "platform/FileIdentity.h"

#include <sys/stat.h>

namespace {

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}

bool StillNamed(int fd, const std::string& path)
{
    struct stat opened {
    }, named{};
    // lstat does not follow a link, so a link that points to the open file fails the check.
    return ::fstat(fd, &opened) == 0 && ::lstat(path.c_str(), &named) == 0 && SameFile(opened, named);
}
