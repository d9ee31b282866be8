#include "bench/writers/ReferenceFile.h"

#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace ReferenceEncoders {

std::string Temporary(const std::string& path) { return path + ".reference"; }

bool Finish(const std::string& temporary, const std::string& path)
{
    const int fd = ::open(temporary.c_str(), O_RDONLY | O_CLOEXEC);
    bool ok = fd >= 0 && ::fdatasync(fd) == 0;
    if (fd >= 0)
        ::close(fd);
    ok = ok && std::rename(temporary.c_str(), path.c_str()) == 0;
    const std::string folder = path.substr(0, path.rfind('/') + 1);
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ok = ::fsync(dir) == 0 && ok;
        ::close(dir);
    }
    return ok;
}

// One file is open at a time; the C library keeps its own small buffer when it is not given one.
std::FILE* Open(const std::string& path)
{
    static std::vector<char> buffer(std::size_t{1} << 18);
    std::FILE* file = std::fopen(Temporary(path).c_str(), "wb");
    if (file)
        std::setvbuf(file, buffer.data(), _IOFBF, buffer.size());
    return file;
}

bool Close(std::FILE* file, const std::string& temporary, const std::string& path, bool ok)
{
    ok = std::fflush(file) == 0 && ok;
    ok = ::fdatasync(::fileno(file)) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    return ok && Finish(temporary, path);
}

}
