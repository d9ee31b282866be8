/*
 * Measures a piece of work in a child process and carries the figures back to the parent over the
 * child's standard output. RunTogether starts this executable again through /proc/self/exe, once
 * for each argument list, and starts all of them before reading any, so they run at once. In each
 * child, Report prints wall seconds, processor seconds and peak bytes as one line, and RunTogether
 * parses that line back.
 */
#include "bench/FreshProcess.h"

#include "bench/ChildProcess.h"
#include "support/PeakMemory.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <time.h>

namespace FreshProcess {

namespace {

double CpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}

std::vector<TMeasure> RunTogether(const std::vector<std::vector<std::string>>& children)
{
    const std::vector<std::string> environment = EnvironmentOfThisProcess();
    std::vector<std::unique_ptr<TChildProcess>> started;
    for (const std::vector<std::string>& arguments : children) {
        started.push_back(std::make_unique<TChildProcess>("/proc/self/exe", arguments, environment));
        // No limit: the child ends when its work is done or fails, and a busy machine can stretch a
        // large picture's save to many minutes of silence.
        started.back()->SetSilenceLimit(-1);
    }
    // Each child prints one short line at its end.
    std::vector<TMeasure> measures(children.size());
    for (std::size_t i = 0; i < started.size(); ++i) {
        std::string line;
        TMeasure read;
        // A child that failed to start, printed nothing, printed fewer than three numbers or did
        // not exit with status 0 leaves its TMeasure at -1.
        const bool printed = started[i]->Started() && started[i]->ReadLine(line)
            && std::sscanf(line.c_str(), "%lf %lf %lf", &read.Seconds, &read.CpuSeconds, &read.PeakBytes) == 3;
        if (started[i]->Finish() && printed)
            measures[i] = read;
    }
    return measures;
}

int Report(const std::function<bool()>& work)
{
    if (!PeakMemory::Reset())
        return 2;
    const double before = PeakMemory::Peak();
    const double cpu = CpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    const bool done = work();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double cpuSeconds = CpuSeconds() - cpu;
    const double peak = PeakMemory::Peak();
    // Status 2 means the peak could not be reset, and 1 that the work or a memory reading failed.
    // Only status 0 prints a line.
    if (!done || before < 0 || peak < 0)
        return 1;
    std::printf("%.9f %.9f %.0f\n", seconds, cpuSeconds, peak - before);
    // Standard output into a pipe is block-buffered, so the line is pushed to the parent now.
    std::fflush(stdout);
    return 0;
}

}
