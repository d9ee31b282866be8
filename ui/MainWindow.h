#pragma once
// The program's one top-level window: the board (an off-screen surface copied to the window on
// every paint), the button bar down its right edge, the menu bar at its top, the game timer and
// the commands. It owns the game context for the whole run and the current game, if any.
#include "engine/GameContext.h"
#include "engine/GameEngine.h"
#include "look/UiSizes.h"
#include "ui/ButtonBar.h"
#include "ui/GameClock.h"
#include "ui/GameFileCommands.h"

#include <QImage>
#include <QRect>
#include <QRegion>
#include <QWidget>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

class QMenu;
class TWindowHelp;
class QMenuBar;

// The game timer's procedure: one tick of the game, reaching the window through MainScreen.
void GameTimerProc();

// The start screen's title colour after one step: red + 12, green + 16, blue + 8, each wrapping
// by 255 past 255.
COLORREF StepTitleColor(COLORREF color);

class TTovScr;

// The one main window, for the game timer's procedure; not owned.
extern TTovScr* MainScreen;

class TTovScr : public QWidget {
public:
    // `clock` runs the game timer; null for the real one.
    explicit TTovScr(std::unique_ptr<TGameClock> clock = nullptr);
    ~TTovScr() override;
    TTovScr(const TTovScr&) = delete;
    TTovScr& operator=(const TTovScr&) = delete;

    // Handlers, called by Qt's events. Points are board points (the client area below the menu).
    // Paint shows the whole board, or only `area` of the window.
    void Paint(QPainter& painter);
    void Paint(QPainter& painter, const QRegion& area);
    void Layout();
    bool Key(int key, Qt::KeyboardModifiers modifiers);
    void LeftUp(QPoint point);
    void MouseMove(QPoint point);
    void RightDown(QPoint point);

    // Board and window size.
    void RebuildBoard();
    // Makes the board surface at the board size ahead of the first paint, filled black: a new
    // surface's memory is only handed over page by page as it is first written, which takes
    // longer than drawing the start screen, and this way it happens while the theme is read.
    void PrepareBoard();
    void LayoutBoard();
    void ResizeBoard();
    void ApplyScale(bool refresh);
    void ToggleFullScreen();
    void MinimizeWindow();
    // Makes the smallest size of the window the one at which the board is whole at the current
    // interface size (ui/BoardMinimum.h), with the menu bar when it shows; never more than the
    // screen, so that the bar's buttons stay within reach.
    void UpdateMinimumSize();

    // Game loop.
    void RestartTimer();
    void KillGameTimer();
    void EndHand();

    // Start screen.
    void PaintStartScreen();
    // Measures the start screen's title and subtitle once, so that their fonts are ready for
    // the first frame.
    void PrepareStartTitle();

    // Commands.
    void NewGame();
    void LoadGame();
    void SaveGame();
    void ToggleSound();
    void Themes();
    void Options();
    void HighHands();
    void Help();
    void About();

    // Menu builders.
    void MainMenu(QMenuBar& bar);
    void GameMenu(QMenu& menu);
    void HelpMenu(QMenu& menu);
    void ContextMenu(QMenu& menu);

    // Repaints the window at once; inside a paint the paint itself shows the board. With a
    // rectangle of the board, only that part.
    void RepaintNow();
    void RepaintNow(const QRegion& boardArea);
    // Top of the board in the window: below the menu bar when it shows.
    int ClientTop() const;
    // True when the board surface exists at the board size, so there is something to draw into.
    bool BoardReady() const;

    // How long the window's construction waits for the theme, table, player and card-back
    // pictures, all together, from its start. A picture not read by then is shown when it comes:
    // the start screen meanwhile has the theme's stand-in (without the warning), the board the
    // colours.
    static constexpr std::chrono::milliseconds ThemePatience{3000};
    // Takes the pictures of the start read since (TGameContext::TakeLatePictures) and redraws
    // what they change: the board, or the start screen. Runs when a read reports, through the
    // event loop.
    void TakeLatePictures();

    // When the construction began: the pictures are waited for until ThemePatience after it.
    const std::chrono::steady_clock::time_point ConstructionStart = std::chrono::steady_clock::now();
    std::unique_ptr<TGameContext> Context;
    std::unique_ptr<TGameEngine> Engine;
    WTovCnt Bar;
    // A child of this window, made when first needed: building it loads the style's pictures, which
    // the first frame can do without while the window starts full screen.
    QMenuBar* Menu = nullptr;
    void EnsureMenu();
    // The menu bar's font: the interface font as it is before the stored size is applied, the
    // standard one. The menu keeps it at every interface size.
    TFont MenuFont = TFont{}.WithHeight(UiSizeFor('n').FontHeight);
    bool BoardDirty = true;
    bool WindowedWithMenu = false;
    bool ThemeOk = false;   // false: the missing-theme warning is due at the next rebuilding paint
    bool StartScreen = true;
    bool StartRelayout = true;
    bool FlipRequest = false;
    bool CardsFaceUp = true;
    // Where the start screen's title and subtitle left their ink last, on the board.
    QRegion StartLinesArea;
    int TitleHeight = 66;
    int SubtitleHeight = 11;
    int CardVariant = 0;
    COLORREF TitleColor = RGB(0, 104, 255);
    int TimerPeriod = 100;
    int CursorWidth = 32;
    int CursorHeight = 32;
    QImage Cursor;
    int TimerId = 0;

    std::unique_ptr<TGameClock> Clock;
    std::unique_ptr<TGamePrompts> WindowPrompts;   // installed as Context->Prompts
    TWindowHelp* WindowHelp = nullptr;             // installed as Context->Help, which owns it
    // Called once, after the first paint that showed the board.
    std::function<void()> WhenFirstPainted;
    // Called when the window has been closed.
    std::function<void()> WhenClosed;
    // The Load and Save file dialogs; tests replace them (empty: the real dialogs).
    std::function<bool(std::string& path, const std::string& folder)> ChooseLoadPath;
    std::function<bool(std::string& path, const std::string& folder)> ChooseSavePath;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void PromptMissingTheme();
    // The board surface's black brush and pen and the board font, as a new surface needs them.
    void SelectBoardTools();
    // What Load Game and Save Game need of this window.
    TGameFileHooks FileHooks();
    void ShowCursorImage(const QImage& image, QPoint hotSpot);
    // The pause around a modal dialog: stops the timer and input, runs `dialog`, restores both.
    void Paused(const std::function<void()>& dialog);
    // Tells the player, once a run, that the game plays silently for want of an audio device.
    void TellIfSilent();
    bool SilenceTold = false;

    bool InPaint = false;
    bool FirstPaintDone = false;
};
