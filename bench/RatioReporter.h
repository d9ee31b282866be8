#pragma once
// A console reporter for the benchmark programs that compare runs with each other at the end.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

// Keeps the real time of every run, by name, for the ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (!run.error_occurred && run.run_type == Run::RT_Iteration)
                Times[run.benchmark_name()] = run.GetAdjustedRealTime();
            else if (run.error_occurred)
                Failed = true;
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> Times;
    bool Failed = false;
};
