#pragma once
// The processor time of the child processes that ended and were waited for, as the system counts
// it: what a helper program cost, judged without the wall clock.
#include <sys/resource.h>

namespace TestSupport {

inline double ChildrenSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

}
