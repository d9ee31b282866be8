// A full redraw of a dealt 1920 x 1080 board, against one fill of the whole board surface, in
// alternating rounds, each on the processor time of the thread that draws. The redraw may cost at
// most 3.5 fills: it has cost 1.75 to 2.8, quiet and beside other builds.
#include "bench/Pairs.h"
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

namespace {

constexpr int Width = 1920, Height = 1080;
constexpr int Rounds = 300, Warmups = 20;
constexpr double Limit = 3.5;

TGameContext* Context = nullptr;
TGameEngine* Engine = nullptr;

void RedrawAgainstFill(benchmark::State& state)
{
    int shade = 0;
    Pairs::Rounds(
        state, Rounds, Warmups,
        {{"redraw",
          [] {
              return Pairs::Seconds(
                  [] {
                      Engine->Redraw(true);
                      benchmark::DoNotOptimize(Context->Board->Bits);
                  },
                  Pairs::TClock::Thread);
          }},
         {"fill", [&shade] {
              return Pairs::Seconds(
                  [&shade] {
                      Context->Board->DC()->FillRect({0, 0, Width, Height},
                                                     CreateSolidBrush(RGB(shade, 40, 0)));
                      shade = (shade + 1) & 0xFF;
                      benchmark::DoNotOptimize(Context->Board->Bits);
                  },
                  Pairs::TClock::Thread);
          }}});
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

    benchmark::RegisterBenchmark("board", RedrawAgainstFill)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    Pairs::TReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return Pairs::Judge(reporter, {{"board", "redraw/fill", Limit, "full redraw against one fill"}}) ? 0 : 1;
}
