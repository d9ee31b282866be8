/*
 * Runs saves in fresh processes and collects what each one measured. In the parent, RunTogether
 * starts this same program again once for each argument list, sends each child's standard output
 * into its own pipe, then reads the pipes, waits for the children and parses one line from each.
 * In the child, Report times a single save on the wall clock and the process clock, takes the rise
 * in peak memory around it, prints the three numbers and returns the exit status. The printf
 * format in Report and the sscanf format in RunTogether must change together.
 */
#include "bench/writers/FirstSave.h"

#include "support/PeakMemory.h"

#include <chrono>
#include <cstdio>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

namespace FirstSave {

namespace {

// Uses the clock for the whole process, so the time of every thread the codec starts counts, not
// just the thread that calls save.
double CpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}

// Every child is started before any pipe is read, so the children run at the same time. The first
// pipe is then read until it ends while the others keep running.
std::vector<TMeasure> RunTogether(const std::vector<std::vector<std::string>>& children)
{
    struct TChild {
        pid_t Pid = -1;
        int Out = -1;
    };
    std::vector<TChild> started;
    for (const std::vector<std::string>& arguments : children) {
        TChild child;
        int out[2];
        if (pipe(out) == 0) {
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init(&actions);
            // The write end becomes the child's standard output, and the child's copy of the read
            // end is closed.
            posix_spawn_file_actions_adddup2(&actions, out[1], 1);
            posix_spawn_file_actions_addclose(&actions, out[0]);
            std::string program = "/proc/self/exe";
            std::vector<std::string> words = arguments;
            std::vector<char*> argv = {program.data()};
            for (std::string& word : words)
                argv.push_back(word.data());
            argv.push_back(nullptr);
            if (posix_spawn(&child.Pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0)
                child.Pid = -1;
            posix_spawn_file_actions_destroy(&actions);
            // The parent closes its write end so that read reports end of file once the child
            // exits; otherwise the read loop would block forever.
            close(out[1]);
            child.Out = out[0];
        }
        started.push_back(child);
    }
    // Each child prints one short line at its end, which its pipe holds until it is read.
    std::vector<TMeasure> measures(children.size());
    for (std::size_t i = 0; i < started.size(); ++i) {
        std::string text;
        char buffer[256];
        // A child that was never spawned is not read, and its pipe is only closed.
        for (ssize_t n; started[i].Pid > 0 && (n = read(started[i].Out, buffer, sizeof buffer)) > 0;)
            text.append(buffer, static_cast<std::size_t>(n));
        if (started[i].Out >= 0)
            close(started[i].Out);
        int status = 0;
        // A spawn failure, a failed wait, a signal or a non-zero exit leaves that slot at
        // TMeasure's negative defaults.
        if (started[i].Pid <= 0 || waitpid(started[i].Pid, &status, 0) != started[i].Pid || !WIFEXITED(status)
            || WEXITSTATUS(status) != 0)
            continue;
        TMeasure read;
        // All three numbers are needed; a short or garbled line also leaves the defaults.
        if (std::sscanf(text.c_str(), "%lf %lf %lf", &read.Seconds, &read.CpuSeconds, &read.PeakBytes) == 3)
            measures[i] = read;
    }
    return measures;
}

int Report(const std::function<bool()>& save)
{
    // Exit status 2 means peak tracking could not be reset, 1 means the save or a peak reading
    // failed; RunTogether treats both as failure.
    if (!PeakMemory::Reset())
        return 2;
    const double before = PeakMemory::Peak();
    const double cpu = CpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    const bool done = save();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double cpuSeconds = CpuSeconds() - cpu;
    const double peak = PeakMemory::Peak();
    if (!done || before < 0 || peak < 0)
        return 1;
    // Memory is printed in whole bytes as the peak after the save minus the peak before it.
    std::printf("%.9f %.9f %.0f\n", seconds, cpuSeconds, peak - before);
    return 0;
}

}
