#include "platform/SafeFile.h"

#include "platform/FileIdentity.h"
#include "platform/FileLock.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string_view>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

qint64 WriteLimit = -1;
bool SyncsFail = false;
bool FolderSyncsFail = false;

constexpr std::string_view TempMark = ".tmp-";
constexpr std::size_t TempRandomLength = 6;
constexpr int TempAttempts = 100;

int Sync(int fd)
{
    if (SyncsFail) {
        errno = EIO;
        return -1;
    }
    int result;
    do
        result = fdatasync(fd);
    while (result != 0 && errno == EINTR);
    return result;
}

void CloseFd(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

bool IsAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// "<folder>/" and "<name>" of a path; the folder is empty for a bare name.
std::pair<std::string, std::string> SplitPath(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {std::string(), path};
    return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

bool IsTempNameFor(std::string_view entry, std::string_view name)
{
    if (entry.size() != name.size() + TempMark.size() + TempRandomLength || !entry.starts_with(name))
        return false;
    entry.remove_prefix(name.size());
    if (!entry.starts_with(TempMark))
        return false;
    entry.remove_prefix(TempMark.size());
    for (char c : entry)
        if (!IsAlnum(c))
            return false;
    return true;
}

std::string RandomSuffix()
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string suffix;
    for (std::size_t i = 0; i < TempRandomLength; ++i)
        suffix += alphabet[QRandomGenerator::global()->bounded(62)];
    return suffix;
}

// Makes the file under the name it stands by durable too; a file system that cannot flush a
// folder says EINVAL, and then there is nothing more to do.
bool SyncFolder(const std::string& folder)
{
    const std::string name = folder.empty() ? std::string(".") : folder;
    int fd = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    if (FolderSyncsFail) {
        CloseFd(fd);
        return false;
    }
    const bool ok = Sync(fd) == 0 || errno == EINVAL;
    CloseFd(fd);
    return ok;
}

}

// For file systems without RENAME_NOREPLACE, a hard link does the same.
bool RenameNoReplace(const std::string& from, const std::string& to)
{
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    if (::link(from.c_str(), to.c_str()) != 0)
        return false;
    ::unlink(from.c_str());
    return true;
}

std::optional<std::string> MoveAside(const std::string& path, const std::string& suffix)
{
    if (path.empty() || path.find('\0') != std::string::npos || suffix.find('\0') != std::string::npos)
        return std::nullopt;
    for (int number = 0; number < MaxKeptAside; ++number) {
        const std::string aside =
            path + suffix + (number == 0 ? std::string() : "." + std::to_string(number));
        if (RenameNoReplace(path, aside))
            return aside;
        if (errno != EEXIST)
            return std::nullopt;
    }
    return std::nullopt;
}

std::optional<std::string> SaveTargetOf(const std::string& path)
{
    if (path.empty() || path.find('\0') != std::string::npos)
        return std::nullopt;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return errno == ENOENT ? std::optional<std::string>(path) : std::nullopt;
    if (S_ISREG(st.st_mode))
        return path;
    if (!S_ISLNK(st.st_mode))
        return std::nullopt;
    const std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
    if (!real || ::stat(real.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return std::string(real.get());
}

void RemoveStaleTemporaries(const std::string& path)
{
    const std::optional<std::string> target = SaveTargetOf(path);
    if (!target)
        return;
    const auto [folder, name] = SplitPath(*target);
    if (name.empty())
        return;
    struct TCloseDir {
        void operator()(DIR* d) const { ::closedir(d); }
    };
    const std::unique_ptr<DIR, TCloseDir> dir(::opendir(folder.empty() ? "." : folder.c_str()));
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir.get())) {
        if (!IsTempNameFor(entry->d_name, name))
            continue;
        const std::string candidate = folder + entry->d_name;
        int fd = ::open(candidate.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        // A save in progress, in this process or another, holds its file locked.
        struct stat opened {};
        if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode)
            && TryLockDescriptor(fd) == TLockState::Locked && StillNamed(fd, candidate))
            ::unlink(candidate.c_str());
        CloseFd(fd);
    }
}

TSafeFile::TSafeFile(std::string path, TReplace replace)
    : Path(std::move(path))
    , Replace(replace)
{
}

TSafeFile::~TSafeFile() { Discard(); }

void TSafeFile::FailWritesAfter(qint64 bytes) { WriteLimit = bytes; }

void TSafeFile::FailSyncs(bool fail) { SyncsFail = fail; }

void TSafeFile::FailFolderSyncs(bool fail) { FolderSyncsFail = fail; }

bool TSafeFile::Open()
{
    Discard();
    Written = 0;
    WriteFailed = false;
    const std::optional<std::string> target = SaveTargetOf(Path);
    if (!target)
        return false;
    TargetPath = *target;
    RemoveStaleTemporaries(TargetPath);

    // A file that is replaced keeps its permissions; they are set before any content goes in.
    struct stat old {};
    const bool replacing = ::stat(TargetPath.c_str(), &old) == 0;
    if (replacing && Replace == TReplace::Never)
        return false;

    for (int attempt = 0; attempt < TempAttempts && Fd < 0; ++attempt) {
        const std::string temp = TargetPath + std::string(TempMark) + RandomSuffix();
        int fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return false;
        }
        // Locked for as long as it is being written, so that no clean-up takes it for a leftover;
        // where the file system keeps no locks, no clean-up can lock it either, and it is written
        // unlocked. A clean-up that came between the creation and the lock has it: try again,
        // with this one gone.
        const TLockState lock = TryLockDescriptor(fd);
        const bool stillNamed = StillNamed(fd, temp);
        if (lock == TLockState::Busy || !stillNamed) {
            if (stillNamed)
                ::unlink(temp.c_str());
            CloseFd(fd);
            continue;
        }
        Fd = fd;
        TempPath = temp;
    }
    if (Fd < 0)
        return false;
    if (replacing && ::fchmod(Fd, old.st_mode & 07777) != 0) {
        Discard();
        return false;
    }
    return QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

bool TSafeFile::Commit()
{
    if (Fd < 0)
        return false;
    // The target is checked again: it may have become something else since the file was opened.
    const std::optional<std::string> target = SaveTargetOf(Path);
    bool ok = !WriteFailed && Sync(Fd) == 0 && target && *target == TargetPath;
    if (ok) {
        if (Replace == TReplace::Never)
            ok = RenameNoReplace(TempPath, TargetPath);
        else
            ok = ::rename(TempPath.c_str(), TargetPath.c_str()) == 0;
    }
    if (!ok) {
        Discard();
        QIODevice::close();
        return false;
    }
    TempPath.clear();
    CloseFd(Fd);
    QIODevice::close();
    // From the rename on, the name holds the new file, flushed: the save has happened. A folder
    // that cannot be flushed leaves only the new entry's durability unconfirmed (a crash now
    // would at worst bring back the old file, whole), and does not make the save a failure.
    SyncFolder(SplitPath(TargetPath).first);
    return true;
}

void TSafeFile::Cancel()
{
    Discard();
    QIODevice::close();
}

void TSafeFile::close() { Cancel(); }

void TSafeFile::Discard()
{
    if (Fd < 0)
        return;
    ::unlink(TempPath.c_str());
    TempPath.clear();
    CloseFd(Fd);
}

qint64 TSafeFile::readData(char*, qint64) { return -1; }

qint64 TSafeFile::writeData(const char* data, qint64 size) { return WriteOut(-1, data, size) ? size : -1; }

bool TSafeFile::WriteAt(qint64 offset, const char* data, qint64 size)
{
    return offset >= 0 && size >= 0 && size <= std::numeric_limits<qint64>::max() - offset
        && WriteOut(offset, data, size);
}

qint64 TSafeFile::ReadAt(qint64 offset, char* data, qint64 size) const
{
    if (Fd < 0 || offset < 0 || size < 0)
        return -1;
    ssize_t n;
    do
        n = ::pread(Fd, data, static_cast<std::size_t>(size), offset);
    while (n < 0 && errno == EINTR);
    return n;
}

bool TSafeFile::WriteOut(qint64 offset, const char* data, qint64 size)
{
    if (Fd < 0 || WriteFailed)
        return false;
    qint64 allowed = size;
    if (WriteLimit >= 0 && Written + size > WriteLimit)
        allowed = std::max<qint64>(0, WriteLimit - Written);   // like a full disk
    qint64 done = 0;
    while (done < allowed) {
        const std::size_t count = static_cast<std::size_t>(allowed - done);
        const ssize_t n =
            offset < 0 ? ::write(Fd, data + done, count) : ::pwrite(Fd, data + done, count, offset + done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += n;
    }
    Written += done;
    if (done < size) {
        WriteFailed = true;
        setErrorString(QStringLiteral("The file could not be written whole"));
        return false;
    }
    return true;
}
