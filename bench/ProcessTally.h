#pragma once
// What the threads of a process have used so far: their processor time, as the scheduler counts it
// to the nanosecond, and their wake-ups, the times a thread went to sleep and was woken again
// (voluntary context switches). Neither depends on what else the machine runs: a thread that is
// made to wait for a processor is neither counted as running nor as woken.
#include <sys/types.h>

#include <string>
#include <vector>

struct TTally {
    double Seconds = 0;
    long long WakeUps = 0;
};

TTally operator-(const TTally& a, const TTally& b);

// This process, all its threads, those that have ended included.
TTally TallyOfThisProcess();
// The calling thread alone.
TTally TallyOfThisThread();
// Another process, its threads that are running now.
TTally TallyOf(pid_t pid);

// Each running thread of a process (0: this one) by name, with its wake-ups so far.
struct TThreadWakeUps {
    std::string Name;
    long long WakeUps = 0;
};
std::vector<TThreadWakeUps> WakeUpsByThread(pid_t pid = 0);
