// Start-up to the first painted frame: the game against a minimal Qt window, each started as a
// new process in the same way and timed from the start until it reports its first frame. The game may
// take at most 1.5 times as long.
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr double Limit = 1.5;
std::vector<std::string> Environment;

// Starts the program and answers the seconds until it reported its first frame (negative when it
// did not); its shutdown afterwards is waited for but not counted.
double RunOnce(const std::string& program)
{
    const auto start = std::chrono::steady_clock::now();
    int out[2];
    if (pipe(out) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char*> env;
    for (std::string& e : Environment)
        env.push_back(e.data());
    env.push_back(nullptr);
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, env.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return -1;
    }
    std::string text;
    char buffer[256];
    double seconds = -1;
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(n));
        if (seconds < 0 && text.find("first frame") != std::string::npos)
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

void StartUp(benchmark::State& state, const std::string& program)
{
    for (auto _ : state) {
        const double seconds = RunOnce(program);
        if (seconds < 0) {
            state.SkipWithError("the program did not report its first frame");
            break;
        }
        state.SetIterationTime(seconds);
    }
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.error_occurred)
                Failed = true;
            else if (run.run_type == Run::RT_Iteration)
                Times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> Times;
    bool Failed = false;
};

}

int main(int argc, char** argv)
{
    // Both programs run headless with a throw-away home, so that no real settings are touched.
    QTemporaryDir home;
    if (!home.isValid())
        return 2;
    const std::string base = home.path().toStdString();
    Environment = {"HOME=" + base, "XDG_CONFIG_HOME=" + base + "/config", "XDG_DATA_HOME=" + base + "/data",
                   "XDG_RUNTIME_DIR=" + base, "QT_QPA_PLATFORM=offscreen"};
    for (const char* keep : {"PATH", "LANG", "LC_ALL"})
        if (const char* value = std::getenv(keep))
            Environment.push_back(std::string(keep) + "=" + value);

    benchmark::RegisterBenchmark("MinimalWindow", StartUp, std::string(MINIMAL_WINDOW))
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->MinTime(2.0);
    benchmark::RegisterBenchmark("Tovak", StartUp, std::string(TOVAK_FIRST_FRAME))
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->MinTime(2.0);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto ours = reporter.Times.find("Tovak/min_time:2.000/manual_time");
    const auto reference = reporter.Times.find("MinimalWindow/min_time:2.000/manual_time");
    if (reporter.Failed || ours == reporter.Times.end() || reference == reporter.Times.end()) {
        std::printf("start-up times missing\n");
        for (const auto& [name, time] : reporter.Times)
            std::printf("  %s %.2f\n", name.c_str(), time);
        return 1;
    }
    const double ratio = ours->second / reference->second;
    std::printf("first frame: tovak %.1f ms, minimal window %.1f ms, ratio %.2f (limit %.2f)%s\n",
                ours->second, reference->second, ratio, Limit, ratio <= Limit ? "" : "  OVER");
    return ratio <= Limit ? 0 : 1;
}
