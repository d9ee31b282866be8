#pragma once
// Budgets that give the same verdict run after run. The programs compared run in rounds, each of
// them once a round and the order turned at every round, and a verdict is the median over the
// rounds of their time ratios: a slow spell of the machine falls on a whole round alike, or spoils
// a few rounds that the median leaves out. Each comparison is one Google Benchmark whose counters
// carry the medians; the program's reporter keeps them and Judge prints the verdicts.
#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Pairs {

// One contender: does its work once and answers the seconds that counted, or a negative number
// when it failed.
struct TSide {
    std::string Name;
    std::function<double()> Run;
};

// How a side's seconds are counted, never on the wall clock, which counts the time that other
// programs on a busy machine hold the processor: as the processor time of this process's threads
// together, for work that may run on threads of its own, or of the calling thread alone, for work
// done on it, to which the process's other threads add nothing.
enum class TClock { Processor, Thread };

// The seconds on `clock` so far.
double Now(TClock clock);

// The seconds that `work` takes.
template <class F> double Seconds(F&& work, TClock clock)
{
    const double start = Now(clock);
    work();
    return Now(clock) - start;
}

// The seconds that `work` takes, or -1 when it answers false: what a side's Run answers.
template <class F> double SecondsIfDone(F&& work, TClock clock)
{
    bool done = false;
    const double seconds = Seconds([&] { done = work(); }, clock);
    return done ? seconds : -1;
}

// Makes this process keep the memory that it frees for its next allocations instead of handing it
// back to the system: by default the allocator hands blocks of a few hundred kilobytes back or not
// by its own past, and a side then pays at every round for the system's zeroing of fresh pages, in
// some runs and not in others.
void KeepFreedMemory();

// The median of `values`; 0 when there are none.
double Median(std::vector<double> values);

// Runs `warmups` rounds unmeasured, then `rounds` measured ones, for the benchmark `state` (made
// with Iterations(1) and UseManualTime). Its counters: "<name>_ms", the median of each side, and
// "<first>/<name>", the median ratio of the first side to each other one; its time is the first
// side's median.
void Rounds(benchmark::State& state, int rounds, int warmups, const std::vector<TSide>& sides);

// Registers the comparison `name` as Rounds wants it: one iteration, its time set by hand.
template <class... Args> void RegisterRounds(const std::string& name, Args&&... args)
{
    benchmark::RegisterBenchmark(name.c_str(), std::forward<Args>(args)...)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

// Keeps the counters of every benchmark run, by the name it was registered with.
class TReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;
    std::map<std::string, std::map<std::string, double>> Counters;
    bool Failed = false;
};

// A budget: the most that the counter `Counter` of the benchmark `Benchmark` may be. One only for
// information has no limit (0).
struct TBudget {
    std::string Benchmark;
    std::string Counter;
    double Limit = 0;
    std::string What;   // printed before the figure
};

// Prints every budget's figure beside its limit; true when each is within and none is missing.
bool Judge(const TReporter& reporter, const std::vector<TBudget>& budgets);

// Runs the benchmarks the command line asks for and judges them: 0 when each budget is kept, else 1.
int RunAndJudge(int& argc, char** argv, const std::vector<TBudget>& budgets);

}
