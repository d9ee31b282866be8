#include "platform/RegularFile.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool IsRegularFile(const std::string& path)
{
    struct stat st {};
    return !path.empty() && path.find('\0') == std::string::npos && ::stat(path.c_str(), &st) == 0
        && S_ISREG(st.st_mode);
}

int OpenRegularFileDescriptor(const std::string& path, std::int64_t* size)
{
    if (path.empty() || path.find('\0') != std::string::npos)
        return -1;
    // Opened before it is examined, so that what is examined is what is read; O_NONBLOCK keeps a
    // FIFO from blocking the open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    if (size)
        *size = st.st_size;
    return fd;
}

std::unique_ptr<QFile> OpenRegularFile(const std::string& path)
{
    const int fd = OpenRegularFileDescriptor(path);
    if (fd < 0)
        return nullptr;
    auto file = std::make_unique<QFile>();
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return nullptr;
    }
    return file;
}

std::optional<QByteArray> ReadRegularFile(const std::string& path, qint64 maxSize)
{
    const std::unique_ptr<QFile> file = OpenRegularFile(path);
    if (!file || file->size() > maxSize)
        return std::nullopt;
    // In pieces, as the file may grow while it is read: never more than one piece past the limit.
    QByteArray data;
    char piece[16 * 1024];
    for (;;) {
        const qint64 n = file->read(piece, sizeof piece);
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            return data;
        data.append(piece, n);
        if (data.size() > maxSize)
            return std::nullopt;
    }
}
