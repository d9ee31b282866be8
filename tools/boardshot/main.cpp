// board_shot [-o file.png] [-w width] [-h height] [-s sizeletter] [-t turns] [-r seed]
// Deals a hand on fixed draws, lays the board out as the main window does, draws it and writes
// it to a PNG file, for a look at the board without running the game.
#include "engine/GameContext.h"
#include "engine/GameEngine.h"
#include "engine/GamePrompts.h"
#include "look/UiGlobals.h"
#include "platform/Random.h"
#include "platform/Registry.h"

#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The button bar's width at an interface size: 50 pixels at Normal, scaled like the kit.
int BarWidth() { return static_cast<int>(50.0f * UiScaleX + 0.5f); }

void LayoutBoard(TGameContext& context, TGameEngine& engine)
{
    const int A = context.BoardWidth - BarWidth(), H = context.BoardHeight;
    const int T = (H - 68) / 8 + 36, a3 = A / 3;
    engine.TableRect = {0, 0, A, T};
    engine.PlayerRects = {RECT{0, T, a3, H}, RECT{a3, T, a3 + A - 2 * a3, H}, RECT{a3 + A - 2 * a3, T, A, H}};
    context.FitCardSize(context.BoardWidth, context.BoardHeight, true);
}

// Plays whole turns headless: the computers by their rules, the human its first hand card.
void PlayTurns(TGameEngine& engine, int turns)
{
    int done = 0;
    for (int guard = 0; guard < 1000 && done < turns && !engine.HandOver; ++guard) {
        const int seat = engine.Seat;
        if (seat == SeatHuman && engine.PlayedCard == NotYet && engine.Players[SeatHuman].HandCount > 0) {
            const TCardInfo& card = engine.Context->Cards[engine.Players[SeatHuman].Hand[0]];
            engine.PlayCardAt(card.X + 1, card.Y + 1);
        } else {
            engine.Step();
        }
        if (seat != -1 && engine.Seat != seat)
            ++done;
    }
}

QImage ToQImage(const GrlImgUt::TDibImage& surface)
{
    QImage image(surface.Width, surface.Height, QImage::Format_RGB888);
    for (int y = 0; y < surface.Height; ++y) {
        const std::uint8_t* src = surface.Row(surface.Height - 1 - y);
        std::uint8_t* dst = image.scanLine(y);
        for (int x = 0; x < surface.Width; ++x) {
            dst[3 * x] = src[3 * x + 2];
            dst[3 * x + 1] = src[3 * x + 1];
            dst[3 * x + 2] = src[3 * x];
        }
    }
    return image;
}

}

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);

    std::string output = "board.png";
    int width = 1920, height = 1080, turns = 0;
    char size = 'h';   // what a 1920 x 1080 screen gets at the first start
    unsigned long seed = 7;
    for (int i = 1; i + 1 < argc; i += 2) {
        const char* value = argv[i + 1];
        if (!std::strcmp(argv[i], "-o"))
            output = value;
        else if (!std::strcmp(argv[i], "-w"))
            width = std::atoi(value);
        else if (!std::strcmp(argv[i], "-h"))
            height = std::atoi(value);
        else if (!std::strcmp(argv[i], "-s"))
            size = value[0];
        else if (!std::strcmp(argv[i], "-t"))
            turns = std::atoi(value);
        else if (!std::strcmp(argv[i], "-r"))
            seed = std::strtoul(value, nullptr, 10);
    }

    // The context's settings go to a throw-away place: the user's own are left alone.
    QTemporaryDir work;
    if (!work.isValid())
        return 1;
    RegKey::SetRootFolder(HKey::CurrentUser, work.path().toStdString());

    TSeededRandom random(seed);
    TGameContext context(nullptr);
    context.Rng = &random;
    context.SoundOn = false;
    context.SetUiScale('W', size, false);
    if (!context.Theme->LoadPicture(context.CommonFolder, context.UserFolder))
        std::fprintf(stderr, "board_shot: no theme picture found in %s\n", context.CommonFolder.c_str());

    context.BoardWidth = width;
    context.BoardHeight = height;
    if (!context.Board->Create(width, height, 0, 0)) {
        std::fprintf(stderr, "board_shot: cannot make a %d x %d board\n", width, height);
        return 1;
    }
    context.Board->SetBrush(RGB(0, 0, 0));
    context.Board->SetPen(RGB(0, 0, 0), 1);
    context.SelectBoardFont(UiFontHeight, context.InkColor, false, true, context.PanelColor);
    context.Board->DC()->PatBlt(0, 0, width, height);

    TGameEngine engine(&context);
    LayoutBoard(context, engine);
    engine.NewDeal();
    PlayTurns(engine, turns);
    engine.Redraw(true);

    if (!ToQImage(*context.Board).save(QString::fromStdString(output), "PNG")) {
        std::fprintf(stderr, "board_shot: cannot write %s\n", output.c_str());
        return 1;
    }
    std::printf("%s: %d x %d, cards %d x %d\n", output.c_str(), width, height, context.Theme->CardWidth,
                context.Theme->CardHeight);
    return 0;
}
