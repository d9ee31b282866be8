/*
 * Runs the compared sides in rotated rounds, reduces their times to medians and publishes those as
 * benchmark counters. TReporter::ReportRuns copies the counters, keyed by benchmark function name,
 * as Google Benchmark reports each run. Judge reads only that copy, so it runs after
 * RunSpecifiedBenchmarks returns.
 */
#include "bench/Pairs.h"

#include <algorithm>
#include <cstdio>
#include <malloc.h>
#include <time.h>

namespace Pairs {

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    // nth_element puts the upper middle value at middle with nothing larger before it, so for an
    // even count the lower middle is the largest value before it. For example, {4,1,3,2} gives
    // upper 3 and lower 2, so the median is 2.5.
    const std::size_t middle = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(middle), values.end());
    const double upper = values[middle];
    if (values.size() % 2 == 1)
        return upper;
    return (upper + *std::max_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(middle)))
        / 2;
}

void KeepFreedMemory()
{
    // With these settings, blocks under 64 MiB come from the heap rather than from mappings of
    // their own, and the heap's top is handed back only once more than 256 MiB of it is free.
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
}

double Now(TClock clock)
{
    timespec t{};
    clock_gettime(clock == TClock::Thread ? CLOCK_THREAD_CPUTIME_ID : CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

void Rounds(benchmark::State& state, int rounds, int warmups, const std::vector<TSide>& sides)
{
    const std::size_t n = sides.size();
    std::vector<std::vector<double>> times(n);
    for (auto _ : state) {
        for (int round = -warmups; round < rounds; ++round) {
            std::vector<double> took(n);
            // Each round starts with the next side, so that no side always follows the same one.
            const std::size_t first = static_cast<std::size_t>(round + warmups) % n;
            for (std::size_t k = 0; k < n; ++k) {
                const std::size_t i = (first + k) % n;
                took[i] = sides[i].Run();
                if (took[i] < 0) {
                    state.SkipWithError((sides[i].Name + " failed").c_str());
                    return;
                }
            }
            if (round >= 0)
                for (std::size_t i = 0; i < n; ++i)
                    times[i].push_back(took[i]);
        }
        state.SetIterationTime(Median(times[0]));
    }
    for (std::size_t i = 0; i < n; ++i)
        state.counters[sides[i].Name + "_ms"] = Median(times[i]) * 1000.0;
    for (std::size_t i = 1; i < n; ++i) {
        std::vector<double> ratios;
        for (std::size_t r = 0; r < times[0].size(); ++r)
            ratios.push_back(times[0][r] / std::max(times[i][r], 1e-12));
        state.counters[sides[0].Name + "/" + sides[i].Name] = Median(ratios);
    }
}

void TReporter::ReportRuns(const std::vector<Run>& runs)
{
    for (const Run& run : runs) {
        if (run.error_occurred) {
            Failed = true;
            continue;
        }
        // Only plain iterations are kept, not aggregates. A later run of the same function
        // overwrites counters that have the same name.
        if (run.run_type != Run::RT_Iteration)
            continue;
        auto& counters = Counters[run.run_name.function_name];
        for (const auto& [name, counter] : run.counters)
            counters[name] = counter.value;
    }
    ConsoleReporter::ReportRuns(runs);
}

bool Judge(const TReporter& reporter, const std::vector<TBudget>& budgets)
{
    bool within = !reporter.Failed;
    if (reporter.Failed)
        std::printf("a benchmark failed\n");
    for (const TBudget& budget : budgets) {
        const auto benchmark = reporter.Counters.find(budget.Benchmark);
        const auto counter = benchmark == reporter.Counters.end()
            ? std::map<std::string, double>::const_iterator{}
            : benchmark->second.find(budget.Counter);
        // A missing figure fails only a budget that has a limit; an informational budget just
        // prints. The first test short-circuits before the default-constructed iterator is
        // compared.
        if (benchmark == reporter.Counters.end() || counter == benchmark->second.end()) {
            std::printf("%s: no %s from %s\n", budget.What.c_str(), budget.Counter.c_str(),
                        budget.Benchmark.c_str());
            within = within && budget.Limit <= 0;
            continue;
        }
        const double value = counter->second;
        if (budget.Limit <= 0) {
            std::printf("%s: %.3f (for information)\n", budget.What.c_str(), value);
            continue;
        }
        const bool ok = value <= budget.Limit;
        std::printf("%s: %.3f (limit %.2f)%s\n", budget.What.c_str(), value, budget.Limit,
                    ok ? "" : "  OVER");
        within = within && ok;
    }
    return within;
}

int RunAndJudge(int& argc, char** argv, const std::vector<TBudget>& budgets)
{
    benchmark::Initialize(&argc, argv);
    TReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return Judge(reporter, budgets) ? 0 : 1;
}

}
