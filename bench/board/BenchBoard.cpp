// A full redraw of a dealt 1920 x 1080 board, against one fill of the whole board surface in the
// same run. The redraw may cost at most six fills.
#include "bench/RatioReporter.h"
#include "engine/GameContext.h"
#include "engine/GameEngine.h"
#include "look/UiGlobals.h"
#include "platform/Random.h"
#include "platform/Registry.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

namespace {

constexpr double Limit = 6.0;
constexpr int Width = 1920, Height = 1080;

TGameContext* Context = nullptr;
TGameEngine* Engine = nullptr;

void Fill(benchmark::State& state)
{
    Dc& dc = *Context->Board->DC();
    int shade = 0;
    for (auto _ : state) {
        dc.FillRect({0, 0, Width, Height}, CreateSolidBrush(RGB(shade, 40, 0)));
        shade = (shade + 1) & 0xFF;
        benchmark::DoNotOptimize(Context->Board->Bits);
    }
}

void Redraw(benchmark::State& state)
{
    for (auto _ : state) {
        Engine->Redraw(true);
        benchmark::DoNotOptimize(Context->Board->Bits);
    }
}

}

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    QTemporaryDir work;
    if (!work.isValid())
        return 2;
    RegKey::SetRootFolder(HKey::CurrentUser, work.path().toStdString());

    TSeededRandom random(7);
    TGameContext context(nullptr);
    context.Rng = &random;
    context.SoundOn = false;
    context.SetUiScale('W', 'h', false);
    if (!context.Theme->LoadPicture(context.CommonFolder, context.UserFolder))
        std::printf("No theme picture in %s: the stand-in is drawn\n", context.CommonFolder.c_str());
    if (!context.Board->Create(Width, Height, 0, 0))
        return 2;
    context.SelectBoardFont(UiFontHeight, context.InkColor, false, true, context.PanelColor);

    // The main window's layout at this size: the bar is 82 pixels wide at 'h'.
    TGameEngine engine(&context);
    const int A = Width - 82, T = (Height - 68) / 8 + 36, a3 = A / 3;
    engine.TableRect = {0, 0, A, T};
    engine.PlayerRects = {RECT{0, T, a3, Height}, RECT{a3, T, a3 + A - 2 * a3, Height},
                          RECT{a3 + A - 2 * a3, T, A, Height}};
    context.FitCardSize(Width, Height, true);
    engine.NewDeal();
    // A few captured cards, as in the middle of a hand.
    for (int i = 0; i < 4; ++i) {
        const int card = engine.PileTop--;
        context.Cards[card].FaceUp = true;
        engine.Players[i % 3].AddCaptured(card);
    }
    Context = &context;
    Engine = &engine;

    benchmark::RegisterBenchmark("FillBoard", Fill)->UseRealTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("RedrawBoard", Redraw)->UseRealTime()->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto fill = reporter.Times.find("FillBoard/real_time");
    const auto redraw = reporter.Times.find("RedrawBoard/real_time");
    if (reporter.Failed || fill == reporter.Times.end() || redraw == reporter.Times.end())
        return 1;
    const double ratio = redraw->second / fill->second;
    std::printf("full redraw %.3f ms, one fill %.3f ms, ratio %.2f (limit %.1f)%s\n", redraw->second,
                fill->second, ratio, Limit, ratio <= Limit ? "" : "  OVER");
    return ratio <= Limit ? 0 : 1;
}
