/*
 * Makes non-regular files for tests: MakeSpecial creates one kind at a path with the matching
 * system call and reports success, and KindAt reads back what lstat finds there.
 */
#include "support/SpecialFiles.h"

#include <cstring>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace TestSupport {

const std::vector<TSpecialCase>& SpecialKinds()
{
    static const std::vector<TSpecialCase> kinds{{TSpecial::CharDevice, "character device"},
                                                 {TSpecial::Fifo, "FIFO"},
                                                 {TSpecial::Socket, "socket"},
                                                 {TSpecial::Folder, "folder"},
                                                 {TSpecial::BrokenLink, "broken link"}};
    return kinds;
}

bool MakeSpecial(TSpecial kind, const std::string& path)
{
    switch (kind) {
    case TSpecial::CharDevice:
        // The null device's numbers: whatever goes wrong, nothing is harmed.
        return ::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    case TSpecial::Fifo:
        return ::mkfifo(path.c_str(), 0666) == 0;
    case TSpecial::Socket: {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // sun_path must hold the path and its terminating null, so a longer path cannot be bound
        // and the kind counts as not made.
        if (path.size() >= sizeof address.sun_path)
            return false;
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (fd < 0)
            return false;
        // Binding creates the socket file; the descriptor is closed right away, but the file stays
        // at the path.
        const bool made = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        ::close(fd);
        return made;
    }
    case TSpecial::Folder:
        return ::mkdir(path.c_str(), 0777) == 0;
    case TSpecial::BrokenLink:
        // The target is the path plus ".nowhere", which is not created, so the link dangles as
        // long as nothing exists there.
        return ::symlink((path + ".nowhere").c_str(), path.c_str()) == 0;
    }
    return false;
}

char KindAt(const std::string& path)
{
    struct stat st {};
    // lstat does not follow links, so a broken link is reported as 'l' rather than as missing.
    if (::lstat(path.c_str(), &st) != 0)
        return 0;
    if (S_ISCHR(st.st_mode))
        return 'c';
    if (S_ISFIFO(st.st_mode))
        return 'p';
    if (S_ISSOCK(st.st_mode))
        return 's';
    if (S_ISDIR(st.st_mode))
        return 'd';
    if (S_ISLNK(st.st_mode))
        return 'l';
    return S_ISREG(st.st_mode) ? '-' : '?';
}

}
