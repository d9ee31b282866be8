#pragma once
// Locks that end with their holder: the kernel's lock on an open file (flock). A program that
// crashes or is killed leaves no lock behind, so a lock file that stands there costs nothing.
#include <chrono>
#include <string>

enum class TLockState {
    Locked,
    Busy,      // another open file holds the lock
    NoLocks,   // the file system keeps no locks
};

// Tries once, without waiting, to lock an open descriptor for itself alone.
TLockState TryLockDescriptor(int fd);

// Test seam, for every lock from then on: locks fail as on a file system that keeps no locks.
void FailFileLocks(bool fail);

// One holder at a time for the saves of a file, through a lock file beside it: made when
// missing, locked, and removed again at the release. Only a plain file serves: a link, folder,
// FIFO, device or socket at its place is refused and left alone, and is never opened for long
// enough to block. Where the file system keeps no locks, the lock is granted unguarded.
class TFileLock {
public:
    explicit TFileLock(std::string lockPath);
    ~TFileLock();
    TFileLock(const TFileLock&) = delete;
    TFileLock& operator=(const TFileLock&) = delete;

    // Waits at most `wait` for another holder to let go; false when the lock file is refused
    // or the lock is still held.
    bool Acquire(std::chrono::milliseconds wait);
    // Removes the lock file and lets go; the destructor does it too.
    void Release();

private:
    std::string Path;
    int Fd = -1;
};
