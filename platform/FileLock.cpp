#include "platform/FileLock.h"

#include "platform/FileIdentity.h"

#include <cerrno>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool LocksFail = false;

// How often a waiting save looks again; another copy's save takes a few milliseconds.
constexpr std::chrono::milliseconds PollInterval{10};

// The lock file open, when what stands at the path is a plain file or nothing yet (then it is
// made); -1 for anything else. What stands there is looked at before it is opened, so that a
// device is not opened at all, and again after, in case it changed in between; O_NONBLOCK keeps
// a FIFO from blocking the open.
int OpenLockFile(const std::string& path)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 ? !S_ISREG(st.st_mode) : errno != ENOENT)
        return -1;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0)
        return -1;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}

TLockState TryLockDescriptor(int fd)
{
    if (LocksFail)
        return TLockState::NoLocks;
    int result;
    do
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    if (result == 0)
        return TLockState::Locked;
    return errno == EWOULDBLOCK ? TLockState::Busy : TLockState::NoLocks;
}

void FailFileLocks(bool fail) { LocksFail = fail; }

TFileLock::TFileLock(std::string lockPath)
    : Path(std::move(lockPath))
{
}

TFileLock::~TFileLock() { Release(); }

bool TFileLock::Acquire(std::chrono::milliseconds wait)
{
    Release();
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        const int fd = OpenLockFile(Path);
        if (fd < 0)
            return false;
        const TLockState state = TryLockDescriptor(fd);
        // A holder that let go has removed the file, and a lock taken on a removed file guards
        // nothing.
        if (state == TLockState::NoLocks || (state == TLockState::Locked && StillNamed(fd, Path))) {
            Fd = fd;
            return true;
        }
        ::close(fd);
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        // A lock on a file removed meanwhile is tried again at once, on the new one.
        if (state == TLockState::Busy)
            std::this_thread::sleep_for(PollInterval);
    }
}

void TFileLock::Release()
{
    if (Fd < 0)
        return;
    // Removed while still held, so that whoever waits on it finds it gone and makes a new one.
    if (StillNamed(Fd, Path))
        ::unlink(Path.c_str());
    ::close(Fd);
    Fd = -1;
}
