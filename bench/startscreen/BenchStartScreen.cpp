// The game's use of the processor while it waits for the player: on the start screen, whose title
// changes colour ten times a second, and in play, while it waits for the player's card. The game
// runs in this process, full screen on the display it is given (1920 x 1080 under make bench), and
// each share is its processor time over 10 s of the wall clock, the median of several such spans
// in a row. The start screen may take at most 1% of a core, waiting in play at most 0.1%.
#include "bench/Pairs.h"
#include "engine/GameEngine.h"
#include "engine/GamePrompts.h"
#include "ui/AppMain.h"
#include "ui/MainWindow.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sys/resource.h>
#include <utility>
#include <vector>

namespace {

constexpr int SettleMs = 2000;
constexpr int MeasureMs = 10000;
constexpr int StartScreenWindows = 5, InPlayWindows = 3;

double ProcessorSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double WallSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Measures the processor's share (percent of one core) over `windows` spans of MeasureMs one after
// the other, then calls `done` with their median: a spell of load from elsewhere on the machine
// spoils a window or two, which the median leaves out.
void MeasureShare(int windows, std::function<void(double)> done, std::vector<double> shares = {})
{
    const double processor = ProcessorSeconds(), wall = WallSeconds();
    QTimer::singleShot(MeasureMs, [=]() mutable {
        shares.push_back(100.0 * (ProcessorSeconds() - processor) / (WallSeconds() - wall));
        std::printf("  %.3f%% of a core over %d s\n", shares.back(), MeasureMs / 1000);
        if (static_cast<int>(shares.size()) < windows)
            MeasureShare(windows, std::move(done), std::move(shares));
        else
            done(Median(shares));
    });
}

bool WaitingForThePlayer(const TTovScr& window)
{
    const TGameEngine* engine = window.Engine.get();
    return engine && !window.StartScreen && window.TimerId == 0 && engine->Seat == SeatHuman
        && !engine->GameOver && !engine->HandOver;
}

void Idle(benchmark::State& state)
{
    double startScreen = -1, inPlay = -1;
    for (auto _ : state) {
        const int result = AppMain(QApplication::arguments(), [&] {
            TTovScr* window = MainScreen;
            std::printf("window %d x %d\n", window->width(), window->height());
            QTimer::singleShot(SettleMs, [&, window] {
                MeasureShare(StartScreenWindows, [&, window](double share) {
                    startScreen = share;
                    // A game without its messages, up to the player's first turn.
                    window->Context->Prompts = &HeadlessPrompts();
                    window->NewGame();
                    auto* poll = new QTimer(window);
                    poll->start(50);
                    const auto started = WallSeconds();
                    QObject::connect(poll, &QTimer::timeout, window, [&, window, poll, started] {
                        if (!WaitingForThePlayer(*window) && WallSeconds() - started < 30)
                            return;
                        poll->deleteLater();
                        if (!WaitingForThePlayer(*window)) {
                            window->close();
                            return;
                        }
                        QTimer::singleShot(SettleMs / 4, window, [&, window] {
                            MeasureShare(InPlayWindows, [&, window](double share) {
                                inPlay = share;
                                window->close();
                            });
                        });
                    });
                });
            });
        });
        if (result != 0 || startScreen < 0 || inPlay < 0) {
            state.SkipWithError("the game did not reach the player's turn");
            return;
        }
        state.SetIterationTime((StartScreenWindows + InPlayWindows) * MeasureMs / 1000.0);
    }
    state.counters["start_screen_percent"] = startScreen;
    state.counters["in_play_percent"] = inPlay;
}

}

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    QApplication::setStyle("Fusion");
    benchmark::RegisterBenchmark("idle", Idle)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
    benchmark::Initialize(&argc, argv);
    Pairs::TReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return Pairs::Judge(reporter,
                        {{"idle", "start_screen_percent", 1.0, "start screen, percent of a core"},
                         {"idle", "in_play_percent", 0.1, "waiting in play, percent of a core"}})
        ? 0
        : 1;
}
