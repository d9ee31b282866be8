#include "bench/writers/ReferenceFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace ReferenceEncoders {

std::string Temporary(const std::string& path) { return path + ".reference"; }

namespace {

// Puts the flushed temporary file in place and makes the folder's entry durable.
bool PutInPlace(const std::string& temporary, const std::string& path)
{
    bool ok = std::rename(temporary.c_str(), path.c_str()) == 0;
    const std::string folder = path.substr(0, path.rfind('/') + 1);
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ok = ::fsync(dir) == 0 && ok;
        ::close(dir);
    }
    return ok;
}

}

bool Finish(const std::string& temporary, const std::string& path)
{
    const int fd = ::open(temporary.c_str(), O_RDONLY | O_CLOEXEC);
    const bool ok = fd >= 0 && ::fdatasync(fd) == 0;
    if (fd >= 0)
        ::close(fd);
    return ok && PutInPlace(temporary, path);
}

// One file is open at a time; the C library keeps its own small buffer when it is not given one.
// The file is made new and locked while it is written, and a file it replaces keeps its
// permissions, as our writers do.
std::FILE* Open(const std::string& path)
{
    static std::vector<char> buffer(std::size_t{1} << 18);
    const std::string temporary = Temporary(path);
    ::unlink(temporary.c_str());
    const int fd = ::open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        return nullptr;
    struct stat old {};
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0
        || (::stat(path.c_str(), &old) == 0 && ::fchmod(fd, old.st_mode & 07777) != 0)) {
        ::close(fd);
        return nullptr;
    }
    std::FILE* file = ::fdopen(fd, "wb");
    if (!file) {
        ::close(fd);
        return nullptr;
    }
    std::setvbuf(file, buffer.data(), _IOFBF, buffer.size());
    return file;
}

bool Close(std::FILE* file, const std::string& temporary, const std::string& path, bool ok)
{
    ok = std::fflush(file) == 0 && ok;
    ok = ::fdatasync(::fileno(file)) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    return ok && PutInPlace(temporary, path);
}

}
