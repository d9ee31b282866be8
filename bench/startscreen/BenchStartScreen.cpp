// The game's use of the processor while it waits for the player: on the start screen, whose title
// changes colour ten times a second, and in play, while it waits for the player's card. The game
// runs in this process, full screen on an X server of this run's own (1920 x 1080), at the
// interface scale 1 and again, in a child of this program, at scale 2, as on a high-density
// desktop. Never on the caller's display: there other programs opening and closing windows wake
// every window's program, the game's and a blank Qt window's alike, several times a second.
//
// Only what the game itself does is judged, each against a reference in the same run, so that other
// load on the machine cannot change the verdict: beside the game runs a plain Qt window
// (TitleFloorWindow) that steps the colour of the same two lines and shows them anew by the same
// path as the game, painted straight into its window, with the least work that shows them, one
// tick right after each of the game's, so that a slow spell of the machine weighs on both alike.
// The processor time the game's thread spends in a start-screen tick (the tick and the paint it
// causes) is judged against the time the floor window's thread spends in the tick that follows it,
// by the median of these pairs' ratios, and the game's whole processor time per tick against the
// floor window's, by the median of the spans; the share of a core the tick
// takes is shown for information. Those processor times, a few tenths of a millisecond each, move
// with the load on the machine by more than half, so the work of a tick is also counted exactly: in
// instructions, under valgrind's callgrind, the game's tick against a floor window's in the same
// process, ticks in a row. The wake-ups of all the game's threads per tick are an exact count, which
// load does not change. Waiting in play, nothing of the game should run at all: its
// wake-ups a second and its share of a core are counted over spans of their own by a thread of the
// measurement's, whose own sleeps, wake-ups and time are left out, so that the game's threads are
// not woken by the measurement itself (on a busy machine one such wake-up alone took some 5 ms).
// These two have limits of their own, not a reference's: there is no work to compare, only work
// that should not be there. The game asleep costs nothing on any machine, however busy; what the
// limits catch, a timer of the game's or a thread that never sleeps, is far above them however
// quiet: a wake-up a second, or a share of a core that one stray wake-up in a span does not reach
// even on a busy machine (0.09 % at load 47), and the median of the spans leaves out a span that
// had one.
#include "bench/ChildProcess.h"
#include "bench/Pairs.h"
#include "bench/ProcessTally.h"
#include "bench/startscreen/PrivateDisplay.h"
#include "bench/startscreen/TitleFloorWindow.h"
#include "engine/GameEngine.h"
#include "engine/GamePrompts.h"
#include "ui/AppMain.h"
#include "ui/MainWindow.h"

#include <QApplication>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <time.h>
#include <utility>
#include <vector>

#include <pthread.h>
#include <spawn.h>
#include <sys/wait.h>
#include <valgrind/callgrind.h>

extern char** environ;

namespace {

constexpr int SettleMs = 2000;
constexpr int StartScreenSpans = 10, StartScreenSpanMs = 4000;
constexpr int InPlaySpans = 3, InPlaySpanMs = 5000;
constexpr double TicksPerSecond = 10;
// The name of the thread that measures the spans in play, left out of the threads' wake-ups.
constexpr const char* MeasuringThread = "measuring";

double WallSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The game timer's real clock, also keeping the processor time the thread spends in each tick,
// and calling AfterTick, outside that time, after each.
class TTimedClock final : public TGameClock {
public:
    int Start(int periodMs, std::function<void()> tick) override
    {
        Tick = tick;
        return Real.Start(periodMs, [this, tick = std::move(tick)] {
            const double start = Pairs::Now(Pairs::TClock::Thread);
            tick();
            TickSeconds.push_back(Pairs::Now(Pairs::TClock::Thread) - start);
            if (AfterTick)
                AfterTick();
        });
    }
    void Stop(int id) override { Real.Stop(id); }

    std::vector<double> TickSeconds;
    std::function<void()> AfterTick;
    // The tick last started, to be made at will.
    std::function<void()> Tick;

private:
    TQtGameClock Real;
};

// Starts the start screen's timer again on a counted real clock, which it returns.
TTimedClock& TimeTheGameClock(TTovScr& window)
{
    window.KillGameTimer();
    auto clock = std::make_unique<TTimedClock>();
    TTimedClock& timed = *clock;
    window.Clock = std::move(clock);
    window.RestartTimer();
    return timed;
}

// This program's own path, empty when it cannot be found.
std::string ThisProgram()
{
    std::error_code error;
    const std::string self = std::filesystem::read_symlink("/proc/self/exe", error).string();
    return error ? std::string() : self;
}

// The title's and the subtitle's rectangles: the region's first, and the rest together.
std::vector<QRect> LineRectangles(const QRegion& lines)
{
    std::vector<QRect> parts(lines.begin(), lines.end());
    std::sort(parts.begin(), parts.end(), [](const QRect& a, const QRect& b) { return a.y() < b.y(); });
    if (parts.empty())
        return {QRect(0, 0, 1, 1), QRect(0, 1, 1, 1)};
    QRect rest;
    for (std::size_t i = 1; i < parts.size(); ++i)
        rest |= parts[i];
    return {parts[0], rest.isNull() ? parts[0] : rest};
}

// The floor window, started beside the game on the same display.
class TFloor {
public:
    explicit TFloor(const QRegion& lines)
    {
        std::vector<std::string> arguments;
        for (const QRect& r : LineRectangles(lines))
            for (const int v : {r.x(), r.y(), r.width(), r.height()})
                arguments.push_back(std::to_string(v));
        Child =
            std::make_unique<TChildProcess>(TITLE_FLOOR_WINDOW, arguments, EnvironmentOfThisProcess(), true);
        Running = Child->Started() && Child->ReadUntil("first frame");
    }

    bool Running = false;

    // Asks for one tick, which the window makes as soon as it reads this.
    bool Tick() { return Running && Child->WriteLine("t"); }
    // The processor time of each of its ticks since it was last asked; false when it does not
    // answer.
    bool TickSeconds(std::vector<double>& seconds)
    {
        std::string line;
        seconds.clear();
        if (!Running || !Child->WriteLine("?") || !Child->ReadLine(line))
            return false;
        const char* at = line.c_str();
        long long count = -1;
        int used = 0;
        if (std::sscanf(at, "%lld%n", &count, &used) != 1 || count < 0)
            return false;
        for (at += used; count > 0; --count, at += used) {
            double t = 0;
            if (std::sscanf(at, "%lf%n", &t, &used) != 1)
                return false;
            seconds.push_back(t);
        }
        return true;
    }
    TTally Tally() const { return TallyOf(Child->Id()); }
    bool Finish() { return Child->Finish(); }

private:
    std::unique_ptr<TChildProcess> Child;
};

struct TFigures {
    // The game's tick against the floor's, pair by pair, over every span.
    std::vector<double> TickPairs;
    std::vector<double> TickPercent, WakeUpsPerTick, AgainstFloor, ProcessPercent;
    std::vector<double> InPlayPercent, InPlayWakeUps;
};

bool WaitingForThePlayer(const TTovScr& window)
{
    const TGameEngine* engine = window.Engine.get();
    return engine && !window.StartScreen && window.TimerId == 0 && engine->Seat == SeatHuman
        && !engine->GameOver && !engine->HandOver;
}

std::map<std::string, long long> WakeUpsByName()
{
    std::map<std::string, long long> byName;
    for (const TThreadWakeUps& thread : WakeUpsByThread())
        if (thread.Name != MeasuringThread)
            byName[thread.Name] += thread.WakeUps;
    return byName;
}

void PrintThreads(const char* what, const std::map<std::string, long long>& before, double per)
{
    std::printf("  %s, by thread:", what);
    for (const auto& [name, count] : WakeUpsByName()) {
        const auto was = before.find(name);
        std::printf(" %s %.2f", name.c_str(), (count - (was == before.end() ? 0 : was->second)) / per);
    }
    std::printf("\n");
}

// The measurement, run inside the game's event loop; `done` is called once it is over.
class TIdleRun {
public:
    TIdleRun(TTovScr& window, TFigures& figures, std::function<void(bool)> done)
        : Window(window)
        , Figures(figures)
        , Done(std::move(done))
    {
    }
    ~TIdleRun()
    {
        if (Measuring.joinable())
            Measuring.join();
    }

    void Begin()
    {
        Clock = &TimeTheGameClock(Window);
        QTimer::singleShot(SettleMs, &Window, [this] {
            Floor = std::make_unique<TFloor>(Window.StartLinesArea.translated(0, Window.ClientTop()));
            if (!Floor->Running) {
                std::printf("the floor window did not start\n");
                Done(false);
                return;
            }
            // The floor ticks right after each of the game's ticks, so that the two ticks of a pair
            // meet the same state of the machine.
            Clock->AfterTick = [this] { Floor->Tick(); };
            QTimer::singleShot(SettleMs / 2, &Window, [this] { StartScreenSpan(0); });
        });
    }

private:
    void StartScreenSpan(int span)
    {
        if (span == StartScreenSpans) {
            Clock->AfterTick = nullptr;
            const bool floorWell = Floor->Finish();
            if (!floorWell)
                std::printf("the floor window did not end well\n");
            InPlay();
            return;
        }
        std::vector<double> floorTicks;
        const bool floorAnswered = Floor->TickSeconds(floorTicks);
        const TTally floor = Floor->Tally();
        const auto threads = WakeUpsByName();
        const TTally game = TallyOfThisProcess();
        const std::size_t first = Clock->TickSeconds.size();
        const double wall = WallSeconds();
        QTimer::singleShot(StartScreenSpanMs, &Window, [=, this] {
            const TTally gameUsed = TallyOfThisProcess() - game;
            const std::vector<double> gameTicks(Clock->TickSeconds.begin() + static_cast<std::ptrdiff_t>(first),
                                                Clock->TickSeconds.end());
            const double wallUsed = WallSeconds() - wall;
            std::vector<double> floorTicksNow;
            const bool floorAnsweredNow = Floor->TickSeconds(floorTicksNow);
            const TTally floorUsed = Floor->Tally() - floor;
            // Each game tick asked for one of the floor's, which it made before it read the question.
            if (!floorAnswered || !floorAnsweredNow || gameTicks.empty() || floorTicksNow.size() != gameTicks.size()) {
                std::printf("no ticks counted, or not in step (%zu of the game's, %zu of the floor's)\n",
                            gameTicks.size(), floorTicksNow.size());
                Done(false);
                return;
            }
            const double n = static_cast<double>(gameTicks.size());
            double tickSecondsUsed = 0, floorTickSeconds = 0;
            std::vector<double> pairRatios;
            for (std::size_t i = 0; i < gameTicks.size(); ++i) {
                tickSecondsUsed += gameTicks[i];
                floorTickSeconds += floorTicksNow[i];
                pairRatios.push_back(gameTicks[i] / std::max(floorTicksNow[i], 1e-9));
            }
            Figures.TickPairs.insert(Figures.TickPairs.end(), pairRatios.begin(), pairRatios.end());
            const double tickPercent = 100.0 * tickSecondsUsed / n * TicksPerSecond;
            const double tickRatio = Pairs::Median(pairRatios);
            const double ratio = (gameUsed.Seconds / n) / (floorUsed.Seconds / n);
            Figures.TickPercent.push_back(tickPercent);
            Figures.WakeUpsPerTick.push_back(static_cast<double>(gameUsed.WakeUps) / n);
            Figures.AgainstFloor.push_back(ratio);
            Figures.ProcessPercent.push_back(100.0 * gameUsed.Seconds / wallUsed);
            std::printf("  %.0f ticks: a tick %.3f ms against the floor's %.3f ms (median of the pairs' ratios "
                        "%.3f), %.3f%% of a core; %.2f wake-ups a tick; the game %.3f ms a tick against the "
                        "floor's %.3f ms (%.3f; %.2f wake-ups)\n",
                        n, 1000 * tickSecondsUsed / n, 1000 * floorTickSeconds / n, tickRatio, tickPercent,
                        gameUsed.WakeUps / n, 1000 * gameUsed.Seconds / n, 1000 * floorUsed.Seconds / n, ratio,
                        floorUsed.WakeUps / n);
            PrintThreads("wake-ups a tick", threads, n);
            StartScreenSpan(span + 1);
        });
    }

    void InPlay()
    {
        // A game without its messages, up to the player's first turn.
        Window.Context->Prompts = &HeadlessPrompts();
        Window.NewGame();
        auto* poll = new QTimer(&Window);
        poll->start(50);
        const double started = WallSeconds();
        QObject::connect(poll, &QTimer::timeout, &Window, [this, poll, started] {
            if (!WaitingForThePlayer(Window) && WallSeconds() - started < 30)
                return;
            poll->deleteLater();
            if (!WaitingForThePlayer(Window)) {
                std::printf("the game did not reach the player's turn\n");
                Done(false);
                return;
            }
            QTimer::singleShot(SettleMs / 4, &Window, [this] { MeasureInPlay(); });
        });
    }

    // On a thread of its own, so that the game's threads sleep through the spans unless the game
    // itself wakes them; the game's share is the whole process's less this thread's.
    void MeasureInPlay()
    {
        Measuring = std::thread([this] {
            pthread_setname_np(pthread_self(), MeasuringThread);
            for (int span = 0; span < InPlaySpans; ++span) {
                const auto threads = WakeUpsByName();
                const TTally self = TallyOfThisThread();
                const TTally process = TallyOfThisProcess();
                const double wall = WallSeconds();
                std::this_thread::sleep_for(std::chrono::milliseconds(InPlaySpanMs));
                const TTally processUsed = TallyOfThisProcess() - process;
                const double seconds = WallSeconds() - wall;
                const TTally used = processUsed - (TallyOfThisThread() - self);
                Figures.InPlayPercent.push_back(100.0 * std::max(0.0, used.Seconds) / seconds);
                Figures.InPlayWakeUps.push_back(static_cast<double>(std::max(0LL, used.WakeUps)) / seconds);
                std::printf("  waiting in play: %.4f%% of a core, %.2f wake-ups a second\n",
                            Figures.InPlayPercent.back(), Figures.InPlayWakeUps.back());
                PrintThreads("wake-ups a second", threads, seconds);
            }
            QMetaObject::invokeMethod(&Window, [this] {
                Measuring.join();
                Done(true);
            }, Qt::QueuedConnection);
        });
    }

    TTovScr& Window;
    TFigures& Figures;
    std::function<void(bool)> Done;
    TTimedClock* Clock = nullptr;
    std::unique_ptr<TFloor> Floor;
    std::thread Measuring;
};

// The work of a start-screen tick, counted in instructions by valgrind's callgrind in a run of this
// program of its own, against the work of a floor window's tick in the same process: counts do not
// change with the load on the machine, so that a tick that does a fifth more work is seen on any
// machine, which the processor times above, some tenths of a millisecond each, cannot promise.
constexpr char CountArgument[] = "--count-work";
constexpr int UncountedTicks = 10, CountedTicks = 50;

// In the run under callgrind: the game's start screen, a floor window of this process beside it,
// and their ticks made in a row, counted in a dump each, "game" and "floor"; it ends with "counted".
int CountWorkHere(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setStyle("Fusion");
    TTimedClock* clock = nullptr;
    std::unique_ptr<TTitleFloorWindow> floor;
    bool counted = false;
    const int result = AppMain(QApplication::arguments(), [&] {
        TTovScr* window = MainScreen;
        clock = &TimeTheGameClock(*window);
        QTimer::singleShot(SettleMs, window, [&, window] {
            const std::vector<QRect> lines = LineRectangles(window->StartLinesArea.translated(0, window->ClientTop()));
            floor = std::make_unique<TTitleFloorWindow>(lines[0], lines[1]);
            floor->setWindowTitle("Floor");
            floor->setGeometry(window->geometry());
            floor->WhenFirstPainted = [&, window] {
                QTimer::singleShot(SettleMs / 2, window, [&, window] {
                    // Each side's caches filled first: the ink drawn, the fonts found.
                    for (int i = 0; i < UncountedTicks; ++i) {
                        clock->Tick();
                        floor->Tick();
                    }
                    CALLGRIND_TOGGLE_COLLECT;
                    for (int i = 0; i < CountedTicks; ++i)
                        clock->Tick();
                    CALLGRIND_TOGGLE_COLLECT;
                    CALLGRIND_DUMP_STATS_AT("game");
                    CALLGRIND_TOGGLE_COLLECT;
                    for (int i = 0; i < CountedTicks; ++i)
                        floor->Tick();
                    CALLGRIND_TOGGLE_COLLECT;
                    CALLGRIND_DUMP_STATS_AT("floor");
                    counted = true;
                    floor->close();
                    window->close();
                });
            };
            floor->showFullScreen();
        });
    });
    if (result != 0 || !counted)
        return 1;
    std::printf("counted\n");
    return 0;
}

// The instructions of each dump that callgrind wrote into `folder`, by the name the dump was given.
std::map<std::string, double> CountsIn(const std::filesystem::path& folder)
{
    std::map<std::string, double> counts;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::ifstream file(entry.path());
        std::string line, name;
        double total = -1;
        while (std::getline(file, line)) {
            const std::string trigger = "desc: Trigger: Client Request: ";
            if (line.rfind(trigger, 0) == 0)
                name = line.substr(trigger.size());
            else if (line.rfind("totals: ", 0) == 0 || line.rfind("summary: ", 0) == 0)
                total = std::atof(line.c_str() + line.find(' ') + 1);
        }
        if (!name.empty() && total >= 0)
            counts[name] = total;
    }
    return counts;
}

// Runs this program under callgrind to count the two ticks' work; the game's instructions a tick
// against the floor's, or a negative number when they could not be counted.
double CountWork()
{
    const std::string self = ThisProgram();
    char folderName[] = "/tmp/tovak-work-XXXXXX";
    if (self.empty() || !mkdtemp(folderName))
        return -1;
    const std::filesystem::path folder = folderName;
    double ratio = -1;
    {
        TChildProcess counting("/usr/bin/valgrind",
                               {"-q", "--tool=callgrind", "--collect-atstart=no",
                                "--callgrind-out-file=" + (folder / "ticks.%p").string(), self, CountArgument},
                               EnvironmentOfThisProcess());
        // Under valgrind the game starts some fifty times slower; a busy machine only delays it.
        counting.SetSilenceLimit(-1);
        const bool counted = counting.Started() && counting.ReadUntil("counted");
        if (counting.Finish() && counted) {
            const auto counts = CountsIn(folder);
            const auto game = counts.find("game"), floor = counts.find("floor");
            if (game != counts.end() && floor != counts.end() && floor->second > 0) {
                ratio = game->second / floor->second;
                std::printf("  a tick's work: the game %.0f instructions, the floor window %.0f (%.3f)\n",
                            game->second / CountedTicks, floor->second / CountedTicks, ratio);
            }
        }
    }
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    return ratio;
}

void Idle(benchmark::State& state)
{
    TFigures figures;
    bool measured = false;
    for (auto _ : state) {
        std::unique_ptr<TIdleRun> run;
        const int result = AppMain(QApplication::arguments(), [&] {
            TTovScr* window = MainScreen;
            std::printf("window %d x %d\n", window->width(), window->height());
            run = std::make_unique<TIdleRun>(*window, figures, [&, window](bool done) {
                measured = done;
                window->close();
            });
            run->Begin();
        });
        if (result != 0 || !measured) {
            state.SkipWithError("the measurement did not finish");
            return;
        }
        state.SetIterationTime((StartScreenSpans * StartScreenSpanMs + InPlaySpans * InPlaySpanMs) / 1000.0);
    }
    const double work = CountWork();
    if (work < 0) {
        state.SkipWithError("the ticks' work could not be counted under valgrind");
        return;
    }
    state.counters["tick_work"] = work;
    state.counters["tick_percent"] = Pairs::Median(figures.TickPercent);
    state.counters["tick/floor_tick"] = Pairs::Median(figures.TickPairs);
    state.counters["wakeups_per_tick"] = Pairs::Median(figures.WakeUpsPerTick);
    state.counters["game/floor"] = Pairs::Median(figures.AgainstFloor);
    state.counters["start_screen_percent"] = Pairs::Median(figures.ProcessPercent);
    state.counters["in_play_percent"] = Pairs::Median(figures.InPlayPercent);
    state.counters["in_play_wakeups"] = Pairs::Median(figures.InPlayWakeUps);
}

// The interface scales measured: the first in this process, each further one in a child of its own,
// for Qt reads the scale once, as the application starts.
const char* const Scales[] = {"1", "2"};

// The limits of the start screen's ratios at each scale. The work of a tick is an exact count, the
// same in every run, busy or quiet (3.78-3.79 at scale 1, 3.20 at scale 2): each limit stands a
// tenth above it, so that a tick doing a fifth more work is over (planted: 4.54 and 3.84). The
// processor times, some tenths of a millisecond a tick, move with the machine's load far more than
// that (over five quiet runs and five beside builds at load 25-34, the tick 1.50-2.59 at scale 1
// and 2.08-2.89 at scale 2 against the floor window's, the program 1.33-2.37): their limits stand
// above that spread and catch only a tick or a program some one and a half times dearer.
struct TStartScreenLimits {
    double Tick, Program, Work;
};
TStartScreenLimits LimitsAt(const std::string& scale)
{
    return scale == "2" ? TStartScreenLimits{3.60, 3.50, 3.50} : TStartScreenLimits{3.60, 3.50, 4.15};
}
constexpr char ScaleArgument[] = "--at-scale";

// Where nothing else draws: an X server of this run's own, which the child at scale 2 shares, or,
// where there is no Xvfb, Qt's headless platform; never the caller's display.
std::unique_ptr<TPrivateDisplay> UsePrivateDisplay()
{
    auto display = std::make_unique<TPrivateDisplay>(1920, 1080);
    if (display->Ready()) {
        setenv("DISPLAY", display->Name.c_str(), 1);
        setenv("XAUTHORITY", display->Authority.c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        return display;
    }
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (!platform || std::strncmp(platform, "offscreen", 9) != 0)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    std::printf("no X server of its own (Xvfb did not start): measured on Qt's headless platform\n");
    return nullptr;
}

// Runs this program again at `scale`, its output going where this one's goes; true when it kept
// every budget.
bool AtScale(const char* scale, char* program)
{
    std::fflush(stdout);
    setenv("QT_SCALE_FACTOR", scale, 1);
    std::string argument = ScaleArgument;
    char* const argv[] = {program, argument.data(), nullptr};
    // By its own path, so that its threads have the names of this one's.
    const std::string self = ThisProgram();
    pid_t child = -1;
    if (self.empty() || posix_spawn(&child, self.c_str(), nullptr, nullptr, argv, environ) != 0)
        return false;
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], CountArgument) == 0) {
        argv[1] = argv[0];
        return CountWorkHere(argc - 1, argv + 1);
    }
    const bool child = argc > 1 && std::strcmp(argv[1], ScaleArgument) == 0;
    std::unique_ptr<TPrivateDisplay> display;
    if (child) {
        argv[1] = argv[0];
        --argc;
        ++argv;
    } else {
        setenv("QT_SCALE_FACTOR", Scales[0], 1);
        display = UsePrivateDisplay();
    }
    const std::string scale = std::getenv("QT_SCALE_FACTOR");
    int status = 0;
    {
        QApplication app(argc, argv);
        QApplication::setStyle("Fusion");
        benchmark::RegisterBenchmark("idle", Idle)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
        const std::string at = "start screen at scale " + scale + ", ";
        const TStartScreenLimits limits = LimitsAt(scale);
        const std::string inPlay = "waiting in play at scale " + scale + ", ";
        status = Pairs::RunAndJudge(
            argc, argv,
            {{"idle", "tick/floor_tick", limits.Tick, at + "a tick and its paint against the floor window's"},
             {"idle", "tick_work", limits.Work, at + "a tick's work in instructions against the floor window's"},
             {"idle", "wakeups_per_tick", 2.0, at + "wake-ups of the program per tick"},
             {"idle", "game/floor", limits.Program, at + "the program against a window repainting its two lines"},
             {"idle", "tick_percent", 0, at + "its ticks and their paint, percent of a core"},
             {"idle", "start_screen_percent", 0, at + "the whole program, percent of a core"},
             {"idle", "in_play_percent", 0.1, inPlay + "percent of a core"},
             {"idle", "in_play_wakeups", 1.0, inPlay + "wake-ups of the program a second"}});
    }
    if (!child)
        for (std::size_t i = 1; i < std::size(Scales); ++i)
            if (!AtScale(Scales[i], argv[0]))
                status = 1;
    return status;
}
