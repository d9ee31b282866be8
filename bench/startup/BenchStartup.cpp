// Start-up to the first painted frame: the game against a plain Qt window that decodes the same
// theme picture at the scale the start screen needs and draws what the start screen draws (its
// twelve cards, title and subtitle) straight into the window, the least that shows the same first
// frame. Each is started as a new process in the same way, in the caller's desktop session, in
// alternating rounds, and reports its first frame with the processor time its threads took to
// reach it (FirstFrame.h), which other programs on a busy machine leave alone: the median of the
// game's times may be at most the median of the reference's. The wall time from the start to the
// report is shown for information, as is the game's ratio to a blank Qt window run in the same
// rounds.
#include "bench/ChildProcess.h"
#include "bench/Pairs.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

// Set from the spread over runs beside heavy builds and on a quieter machine: at load 14-65 the
// game stood at 0.81-0.97 of this reference, which does only the drawing that the first
// frame shows, while the game keeps and copies a board of the window's size as well. A start 30 %
// dearer in processor time is over it.
constexpr double Limit = 1.10;
constexpr int Rounds = 41, Warmups = 2;
std::vector<std::string> Environment;
// Each program's wall times, round by round, the unmeasured rounds first.
std::map<std::string, std::vector<double>> WallSeconds;

// Starts the program and answers the processor seconds it took to its first frame (negative when
// it did not report one), keeping the wall time too; its shutdown afterwards is waited for but not
// counted.
double RunOnce(const std::string& program)
{
    const auto start = std::chrono::steady_clock::now();
    TChildProcess child(program, {}, Environment);
    const std::string report = "first frame ";
    std::string line;
    while (child.Started() && child.ReadLine(line) && line.compare(0, report.size(), report) != 0) {}
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    double cpu = -1;
    if (line.compare(0, report.size(), report) != 0 || std::sscanf(line.c_str() + report.size(), "%lf", &cpu) != 1
        || !child.Finish())
        return -1;
    WallSeconds[program].push_back(wall);
    return cpu;
}

void StartUp(benchmark::State& state)
{
    WallSeconds.clear();
    Pairs::Rounds(state, Rounds, Warmups,
                  {{"tovak", [] { return RunOnce(TOVAK_FIRST_FRAME); }},
                   {"reference", [] { return RunOnce(THEME_TITLE_WINDOW); }},
                   {"blank", [] { return RunOnce(MINIMAL_WINDOW); }}});
    // The processor time a program takes to its first frame varies from start to start by itself,
    // whatever the other program took in the same round: the verdict compares the two programs'
    // medians over the rounds, where the median of the rounds' ratios took the spread of both (on
    // the same runs 0.90 and 0.98 against medians of 0.90 and 0.91).
    for (const char* other : {"reference", "blank"})
        state.counters[std::string("tovak/") + other] =
            state.counters["tovak_ms"] / std::max(double(state.counters[std::string(other) + "_ms"]), 1e-9);
    const std::vector<double>& tovak = WallSeconds[TOVAK_FIRST_FRAME];
    const std::vector<double>& reference = WallSeconds[THEME_TITLE_WINDOW];
    std::vector<double> ratios;
    for (std::size_t i = Warmups; i < tovak.size() && i < reference.size(); ++i)
        ratios.push_back(tovak[i] / std::max(reference[i], 1e-9));
    state.counters["wall_tovak/reference"] = Pairs::Median(ratios);
}

}

int main(int argc, char** argv)
{
    // Every program runs with a throw-away home, so that no real settings are touched, on the
    // display (or headless platform) this benchmark was given.
    QTemporaryDir home;
    if (!home.isValid())
        return 2;
    const std::string base = home.path().toStdString();
    Environment = {"HOME=" + base, "XDG_CONFIG_HOME=" + base + "/config", "XDG_DATA_HOME=" + base + "/data",
                   "XDG_RUNTIME_DIR=" + base};
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY"))
        Environment.push_back("QT_QPA_PLATFORM=offscreen");
    // The caller's desktop session bus too: Qt's desktop services start on it, as for a player.
    for (const char* keep :
         {"PATH", "LANG", "LC_ALL", "QT_QPA_PLATFORM", "DISPLAY", "XAUTHORITY", "DBUS_SESSION_BUS_ADDRESS"})
        if (const char* value = std::getenv(keep))
            Environment.push_back(std::string(keep) + "=" + value);

    benchmark::RegisterBenchmark("startup", StartUp)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    Pairs::TReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return Pairs::Judge(reporter,
                        {{"startup", "tovak/reference", Limit,
                          "first frame, tovak against the start screen's cards and titles, processor time"},
                         {"startup", "wall_tovak/reference", 0,
                          "first frame, tovak against the start screen's cards and titles, wall time"},
                         {"startup", "tovak/blank", 0, "first frame, tovak against a blank window, processor time"}})
        ? 0
        : 1;
}
