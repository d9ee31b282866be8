// Start-up to the first painted frame: the game against a plain Qt window that decodes the same
// theme picture at the scale the start screen needs and draws what the start screen draws (its
// twelve cards, title and subtitle), each started as a new process in the same way, in the
// caller's desktop session, and timed from the start until it reports its first frame, in
// alternating rounds. The game may take at most as long as that reference. A blank Qt window runs
// in the same rounds; the game's ratio to it is shown for information.
#include "bench/ChildProcess.h"
#include "bench/Pairs.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr double Limit = 1.0;
constexpr int Rounds = 41, Warmups = 2;
std::vector<std::string> Environment;

// Starts the program and answers the seconds until it reported its first frame (negative when it
// did not); its shutdown afterwards is waited for but not counted.
double RunOnce(const std::string& program)
{
    const auto start = std::chrono::steady_clock::now();
    TChildProcess child(program, {}, Environment);
    if (!child.Started() || !child.ReadUntil("first frame"))
        return -1;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return child.Finish() ? seconds : -1;
}

void StartUp(benchmark::State& state)
{
    Pairs::Rounds(state, Rounds, Warmups,
                  {{"tovak", [] { return RunOnce(TOVAK_FIRST_FRAME); }},
                   {"reference", [] { return RunOnce(THEME_TITLE_WINDOW); }},
                   {"blank", [] { return RunOnce(MINIMAL_WINDOW); }}});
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
                          "first frame, tovak against the start screen's cards and titles"},
                         {"startup", "tovak/blank", 0, "first frame, tovak against a blank window"}})
        ? 0
        : 1;
}
