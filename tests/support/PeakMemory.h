#pragma once
// The process's peak of resident memory, which the kernel lets a process set back to what is
// resident now: for tests and benchmarks that bound the memory a piece of work takes at its peak.
#include <fstream>
#include <string>

namespace PeakMemory {

// A "VmHWM:" (peak) or "VmRSS:" (now) line of the process's status, in bytes; -1 when missing.
inline double StatusBytes(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string name;
    double kilobytes = 0;
    while (status >> name) {
        if (name == field && status >> kilobytes)
            return kilobytes * 1024;
        status.ignore(1 << 16, '\n');
    }
    return -1;
}

// Sets the peak back to what is resident now; false when the system does not allow it.
inline bool Reset()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return static_cast<bool>(clear);
}

// The peak since the start or the last Reset, in bytes; -1 when unknown.
inline double Peak() { return StatusBytes("VmHWM:"); }

}
