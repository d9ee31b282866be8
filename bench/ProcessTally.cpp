/*
 * Reads processor time from POSIX CPU clocks. Wake-ups come from getrusage's voluntary context
 * switches or, thread by thread, from the voluntary_ctxt_switches line of each /proc task's status
 * file. TallyOf sums the per-thread counts, so there, unlike in TallyOfThisProcess, threads that
 * have ended add no wake-ups.
 */
#include "bench/ProcessTally.h"

#include <dirent.h>
#include <sys/resource.h>
#include <time.h>

#include <fstream>

namespace {

double ClockSeconds(clockid_t clock)
{
    timespec t{};
    // A clock that cannot be read counts as 0 seconds.
    if (clock_gettime(clock, &t) != 0)
        return 0;
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

std::string TaskFolder(pid_t pid)
{
    return pid == 0 ? std::string("/proc/self/task") : "/proc/" + std::to_string(pid) + "/task";
}

long long VoluntarySwitches(const std::string& task)
{
    std::ifstream status(task + "/status");
    const std::string key = "voluntary_ctxt_switches:";
    for (std::string line; std::getline(status, line);)
        if (line.compare(0, key.size(), key) == 0)
            return std::stoll(line.substr(key.size()));
    return 0;
}

}

TTally operator-(const TTally& a, const TTally& b) { return {a.Seconds - b.Seconds, a.WakeUps - b.WakeUps}; }

TTally TallyOfThisProcess()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return {ClockSeconds(CLOCK_PROCESS_CPUTIME_ID), usage.ru_nvcsw};
}

TTally TallyOfThisThread()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return {ClockSeconds(CLOCK_THREAD_CPUTIME_ID), usage.ru_nvcsw};
}

TTally TallyOf(pid_t pid)
{
    TTally tally;
    clockid_t clock{};
    if (clock_getcpuclockid(pid, &clock) == 0)
        tally.Seconds = ClockSeconds(clock);
    for (const TThreadWakeUps& thread : WakeUpsByThread(pid))
        tally.WakeUps += thread.WakeUps;
    return tally;
}

std::vector<TThreadWakeUps> WakeUpsByThread(pid_t pid)
{
    std::vector<TThreadWakeUps> threads;
    const std::string folder = TaskFolder(pid);
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return threads;
    while (const dirent* entry = readdir(dir)) {
        // Only numeric entries are thread ids, so "." and ".." are skipped. A thread that ends
        // before it is read gets an empty name and 0 wake-ups.
        if (entry->d_name[0] < '0' || entry->d_name[0] > '9')
            continue;
        const std::string task = folder + "/" + entry->d_name;
        TThreadWakeUps thread;
        std::ifstream comm(task + "/comm");
        std::getline(comm, thread.Name);
        thread.WakeUps = VoluntarySwitches(task);
        threads.push_back(thread);
    }
    closedir(dir);
    return threads;
}
