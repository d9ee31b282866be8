/*
 * Sets the folder to mode 0555. If a probe file can still be made there, as with root rights, it
 * also sets the immutable flag, then records whether making a file is refused. The destructor
 * clears the flag only if it set it, and restores mode 0755.
 */
#include "support/ReadOnlyFolder.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace TestSupport {

namespace {

// Reads the directory's flags and writes them back with the immutable bit set or cleared; answers
// false if the folder cannot be opened or either ioctl fails.
bool SetImmutable(const std::string& path, bool on)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}

// Tries to make a file there, and removes it again.
bool TakesFiles(const std::string& folder)
{
    const std::string probe = folder + "/.probe";
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

}

TReadOnlyFolder::TReadOnlyFolder(std::string path)
    : Path(std::move(path))
{
    ::chmod(Path.c_str(), 0555);
    if (TakesFiles(Path))
        Immutable = SetImmutable(Path, true);
    Refusing = !TakesFiles(Path);
}

TReadOnlyFolder::~TReadOnlyFolder()
{
    if (Immutable)
        SetImmutable(Path, false);
    ::chmod(Path.c_str(), 0755);
}

}
