#include "imgutil/formats/HelperProcess.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

extern char** environ;

namespace GrlImgUt {

namespace {

// How often a wait looks at the stop and at the helper's processor time.
constexpr int TickMs = 10;
// A helper silent and idle this long hangs: a read's work shows as processor time.
constexpr int HangMs = 30000;

class TDescriptor {
public:
    explicit TDescriptor(int fd = -1)
        : Fd(fd)
    {
    }
    ~TDescriptor()
    {
        if (Fd >= 0)
            ::close(Fd);
    }
    TDescriptor(const TDescriptor&) = delete;
    TDescriptor& operator=(const TDescriptor&) = delete;
    int Get() const { return Fd; }
    int Release() { return std::exchange(Fd, -1); }

private:
    int Fd;
};

// A descriptor's copy at 10 or above, closed on exec: placing the helper's descriptors 0, 1 and 3
// then never overwrites one that is still to be placed.
int HighCopy(int fd) { return ::fcntl(fd, F_DUPFD_CLOEXEC, 10); }

bool SetLimit(pid_t pid, int resource, rlim_t soft, bool hard)
{
    rlimit limit{};
    if (::prlimit(pid, static_cast<__rlimit_resource>(resource), nullptr, &limit) != 0)
        return false;
    limit.rlim_cur = std::min(soft, limit.rlim_max);
    if (hard)
        limit.rlim_max = limit.rlim_cur;
    return ::prlimit(pid, static_cast<__rlimit_resource>(resource), &limit, nullptr) == 0;
}

}

THelperProcess::THelperProcess(const std::string& program, const std::vector<std::string>& arguments,
                               int file, const THelperLimits& limits, TReadStop stop)
    : Stop(std::move(stop))
{
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        return;
    TDescriptor ours(ends[0]);
    const TDescriptor theirs(HighCopy(ends[1]));
    ::close(ends[1]);
    const TDescriptor fileCopy(HighCopy(file));
    if (theirs.Get() < 0 || fileCopy.Get() < 0)
        return;
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    if (posix_spawn_file_actions_init(&actions) != 0)
        return;
    if (posix_spawnattr_init(&attributes) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return;
    }
    // The helper starts with no signal blocked and the default action for the signals that end it:
    // a full socket or a passed limit must end it, whatever this process does with them.
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    for (const int signal : {SIGPIPE, SIGXCPU, SIGTERM, SIGINT, SIGSEGV, SIGBUS, SIGABRT})
        sigaddset(&defaults, signal);
    const bool prepared = posix_spawn_file_actions_adddup2(&actions, theirs.Get(), 0) == 0
        && posix_spawn_file_actions_adddup2(&actions, theirs.Get(), 1) == 0
        && posix_spawn_file_actions_adddup2(&actions, fileCopy.Get(), 3) == 0
        && posix_spawn_file_actions_addclosefrom_np(&actions, 4) == 0
        && posix_spawnattr_setsigmask(&attributes, &none) == 0
        && posix_spawnattr_setsigdefault(&attributes, &defaults) == 0
        && posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF) == 0;
    pid_t pid = -1;
    if (prepared && ::posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (pid <= 0)
        return;
    Pid = pid;
    Socket = ours.Release();
    // The first limits are soft ones, so that the final ones may be higher: until it is told to go
    // on, the helper runs only this program's own code.
    CpuLimit = limits.CpuSeconds;
    const auto seconds = static_cast<rlim_t>(std::ceil(limits.CpuSeconds)) + 1;
    if (!SetLimit(Pid, RLIMIT_CPU, seconds, false)
        || (limits.AddressBytes > 0 && !SetLimit(Pid, RLIMIT_AS, static_cast<rlim_t>(limits.AddressBytes), false)))
        Kill();
}

THelperProcess::~THelperProcess() { Kill(); }

bool THelperProcess::SetLimits(const THelperLimits& limits)
{
    if (Pid <= 0)
        return false;
    CpuLimit = limits.CpuSeconds;
    // The kernel's own limit backs the watch in Receive: past it, the helper gets SIGXCPU, a
    // second later SIGKILL.
    const auto seconds = static_cast<rlim_t>(std::ceil(limits.CpuSeconds)) + 1;
    rlimit cpu{seconds, seconds + 1};
    if (::prlimit(Pid, RLIMIT_CPU, &cpu, nullptr) == 0
        && (limits.AddressBytes <= 0 || SetLimit(Pid, RLIMIT_AS, static_cast<rlim_t>(limits.AddressBytes), true)))
        return true;
    Kill();
    return false;
}

double THelperProcess::CpuSeconds() const
{
    clockid_t clock{};
    timespec spent{};
    if (Pid <= 0 || ::clock_getcpuclockid(Pid, &clock) != 0 || ::clock_gettime(clock, &spent) != 0)
        return 0;
    return static_cast<double>(spent.tv_sec) + static_cast<double>(spent.tv_nsec) / 1e9;
}

bool THelperProcess::Send(const void* data, std::size_t size)
{
    const char* at = static_cast<const char*>(data);
    while (size > 0 && Pid > 0) {
        const ssize_t sent = ::send(Socket, at, size, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0) {
            Kill();
            return false;
        }
        at += sent;
        size -= static_cast<std::size_t>(sent);
    }
    return size == 0 && Pid > 0;
}

bool THelperProcess::Watch(int& idleMs, double& spent, bool output)
{
    if (Stop.Asked()) {
        KilledForStop = true;
        return false;
    }
    const double now = CpuSeconds();
    if (now > CpuLimit) {
        KilledForLimit = true;
        return false;
    }
    // Idle by the processor while nothing comes.
    idleMs = output || now > spent ? 0 : idleMs + TickMs;
    spent = now;
    return idleMs < HangMs;
}

bool THelperProcess::Receive(void* data, std::size_t size)
{
    char* at = static_cast<char*>(data);
    int idleMs = 0;
    double spent = 0;
    bool output = false;
    while (Pid > 0 && Watch(idleMs, spent, output)) {
        if (size == 0)
            return true;
        pollfd ready{Socket, POLLIN, 0};
        const int polled = ::poll(&ready, 1, TickMs);
        output = false;
        if (polled == 0 || (polled < 0 && errno == EINTR))
            continue;
        const ssize_t got = polled > 0 ? ::recv(Socket, at, size, MSG_DONTWAIT) : -1;
        if (got < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (got == 0) {   // it closed its output: it ends, or is about to
            AwaitExit();
            return false;
        }
        if (got < 0)
            break;
        output = true;
        at += got;
        size -= static_cast<std::size_t>(got);
    }
    Kill();
    return false;
}

void THelperProcess::AwaitExit()
{
    int idleMs = 0;
    double spent = 0;
    while (Pid > 0 && Watch(idleMs, spent, false)) {
        int status = 0;
        const pid_t ended = ::waitpid(Pid, &status, WNOHANG);
        if (ended == Pid) {
            ExitedWell = WIFEXITED(status) && WEXITSTATUS(status) == 0;
            Pid = -1;
            break;
        }
        if (ended < 0 && errno != EINTR)
            break;
        const timespec tick{0, TickMs * 1000000L};
        ::nanosleep(&tick, nullptr);
    }
    Kill();
}

bool THelperProcess::Finish()
{
    // Nothing more may come: the end of its output is its exit.
    char extra = 0;
    if (Receive(&extra, 1)) {
        Kill();
        return false;
    }
    return ExitedWell;
}

void THelperProcess::Kill()
{
    if (Pid > 0) {
        ::kill(Pid, SIGKILL);
        while (::waitpid(Pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        Pid = -1;
    }
    if (Socket >= 0) {
        ::close(Socket);
        Socket = -1;
    }
}

}
