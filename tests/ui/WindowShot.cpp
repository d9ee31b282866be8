// tovak_windowshot FOLDER: runs the program as it starts (its window, its data folder beside the
// binary, its timer and message windows), grabs the start screen, presses New Game, clicks the
// human's first card whenever the human must play, and after a few of those turns grabs the
// screen again: FOLDER/start.png and FOLDER/game.png. For a look under a real X server; not a test.
#include "engine/GamePrompts.h"
#include "look/UiGlobals.h"
#include "support/ScreenShots.h"
#include "ui/AppMain.h"
#include "ui/MainWindow.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <cstdlib>
#include <memory>

namespace {

// Messages show as in the game; GO/STOP is answered STOP without a window.
class TStopPrompts final : public TGamePrompts {
public:
    explicit TStopPrompts(TGamePrompts& shown)
        : Shown(shown)
    {
    }
    void ShowMessage(TGameEngine& engine, const std::string& text, int seconds) override
    {
        Shown.ShowMessage(engine, text, seconds);
    }
    int AskGoStop(TGameContext&, TGamePlayer&, bool) override { return GoStopAnswerStop; }
    TGamePrompts& Shown;
};

void Grab(const QString& folder, const char* name)
{
    Shots::Save(QGuiApplication::primaryScreen()->grabWindow(0).toImage(), QDir(folder).filePath(name));
}

}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setStyle("Fusion");
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    const int turns = argc > 2 ? std::atoi(argv[2]) : 4;

    std::unique_ptr<TStopPrompts> prompts;
    QTimer driver;
    int played = 0;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        TTovScr* window = MainScreen;
        if (!window || !window->Engine || !window->Context->InputEnabled)
            return;
        const TGameEngine& e = *window->Engine;
        if (e.GameOver || played >= turns) {
            driver.stop();
            Grab(folder, "game.png");
            window->close();
            return;
        }
        if (window->TimerId == 0 && e.Seat == SeatHuman && e.PlayedCard == NotYet
            && e.Players[SeatHuman].HandCount > 0) {
            const TCardInfo& card = window->Context->Cards[e.Players[SeatHuman].Hand[0]];
            window->LeftUp(QPoint(card.X + 1, card.Y + 1));
            ++played;
        }
    });

    return AppMain({QApplication::applicationFilePath()}, [&] {
        TTovScr* window = MainScreen;
        // A few start-screen ticks first, so that the title has its colours.
        QTimer::singleShot(1500, [&, window] {
            Grab(folder, "start.png");
            prompts = std::make_unique<TStopPrompts>(*window->WindowPrompts);
            window->Context->Prompts = prompts.get();
            window->NewGame();
            driver.start(100);
        });
    });
}
