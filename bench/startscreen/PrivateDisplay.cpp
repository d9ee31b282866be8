#include "PrivateDisplay.h"

#include <array>
#include <csignal>
#include <cstdint>
#include <fstream>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/random.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Xvfb answers within a second or two; this only keeps a server that hangs from hanging the run.
constexpr int StartMs = 30000;

// One authority entry for any host and display number (an X authority file's record: family,
// address, display number, protocol name and cookie, each but the family with a 16-bit big-endian
// length first): the server's number is known only once it runs.
bool WriteCookie(const std::string& path)
{
    std::array<unsigned char, 16> cookie{};
    if (getrandom(cookie.data(), cookie.size(), 0) != static_cast<ssize_t>(cookie.size()))
        return false;
    const std::string name = "MIT-MAGIC-COOKIE-1";
    std::vector<char> record;
    const auto put16 = [&record](std::size_t v) {
        record.push_back(static_cast<char>((v >> 8) & 0xff));
        record.push_back(static_cast<char>(v & 0xff));
    };
    put16(0xffff);   // any host
    put16(0);        // no address
    put16(0);        // any display number
    put16(name.size());
    record.insert(record.end(), name.begin(), name.end());
    put16(cookie.size());
    record.insert(record.end(), cookie.begin(), cookie.end());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(record.data(), static_cast<std::streamsize>(record.size()));
    file.close();
    return file.good();
}

}

TPrivateDisplay::TPrivateDisplay(int width, int height)
{
    if (!Folder.isValid())
        return;
    const std::string authority = Folder.filePath("cookie").toStdString();
    if (!WriteCookie(authority))
        return;
    // The server writes its display number to this pipe once it takes connections.
    int ready[2] = {-1, -1};
    if (pipe2(ready, O_CLOEXEC) != 0)
        return;
    constexpr int ReadyFd = 3;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ready[1], ReadyFd);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> args = {"Xvfb",      "-displayfd", std::to_string(ReadyFd),
                                     "-auth",     authority,    "-nolisten",
                                     "tcp",       "-screen",    "0",
                                     std::to_string(width) + "x" + std::to_string(height) + "x24"};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(ready[1]);
    if (spawned != 0) {
        close(ready[0]);
        return;
    }
    Pid = pid;
    // Its number, then a new line; anything else is no answer.
    std::string number;
    bool answered = false;
    for (char c = 0; !answered && number.size() < 9;) {
        pollfd wait{ready[0], POLLIN, 0};
        if (poll(&wait, 1, StartMs) <= 0 || read(ready[0], &c, 1) != 1)
            break;
        if (c == '\n')
            answered = !number.empty();
        else if (c >= '0' && c <= '9')
            number += c;
        else
            break;
    }
    close(ready[0]);
    if (!answered)
        return;
    Name = ":" + number;
    Authority = authority;
}

TPrivateDisplay::~TPrivateDisplay()
{
    if (Pid <= 0)
        return;
    kill(Pid, SIGTERM);
    int status = 0;
    waitpid(Pid, &status, 0);
}
