#pragma once
// How each program of the start-up benchmark reports its first painted frame: a line "first frame"
// followed by the processor time that the process's threads have taken so far, in seconds.
#include <cstdio>
#include <time.h>

inline void ReportFirstFrame()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    std::printf("first frame %.6f\n", static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9);
    std::fflush(stdout);
}
