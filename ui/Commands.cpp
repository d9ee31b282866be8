// The main window's commands, menus, keys and mouse.
#include "kit/KpOpt.h"
#include "look/GrlPix.h"
#include "look/UiGlobals.h"
#include "platform/Sound.h"
#include "ui/AboutBox.h"
#include "ui/GameFileCommands.h"
#include "ui/HighHandsDialog.h"
#include "ui/MainWindow.h"
#include "ui/OptionsDialog.h"
#include "ui/ThemesDialog.h"
#include "ui/WindowHelp.h"

#include <QCursor>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>

namespace {

// Cursor images from GrlPix: the first over a hand card whose month lies on the table, the second
// over one that captures nothing.
constexpr int CaptureCursor = 1;      // "TovIcon"
constexpr int NoCaptureCursor = 41;   // "MoveNot"

// Handed to the engine's message for NoAudioDeviceSeconds, at most once a run (see TellIfSilent).
constexpr const char* NoAudioDevice = "No Audio Device found!~The Game plays silently";
constexpr int NoAudioDeviceSeconds = 3;

QImage ArrowImage()
{
    // Loaded once, on first use; each copy returned is a QImage sharing the static image's data.
    static const QImage arrow(":/pix/Arrow.png");
    return arrow;
}

}

bool TTovScr::Key(int key, Qt::KeyboardModifiers modifiers)
{
    // Returns whether the key was handled; with no context or with input off, no key is.
    if (!Context || !Context->InputEnabled)
        return false;

    // A help window closed meanwhile is forgotten, not trusted.
    TWindowHelp& help = *WindowHelp;
    if (help.Window && !help.Window->isVisible())
        help.Close();
    // With help open over a normal window, the key is reported unhandled. When the window is
    // maximized, minimized or full screen, help is closed and the key goes on to the commands.
    if (help.IsOpen()) {
        const Qt::WindowStates state = windowState();
        if (!(state & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)))
            return false;
        help.Close();
    }

    // Any of Ctrl, Shift or Alt leaves the key unhandled, so only bare letters are commands; M and
    // W both toggle full screen.
    if (modifiers & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier))
        return false;
    switch (key) {
    case Qt::Key_N:
        NewGame();
        return true;
    case Qt::Key_O:
        Options();
        return true;
    case Qt::Key_T:
        Themes();
        return true;
    case Qt::Key_H:
        Help();
        return true;
    case Qt::Key_X:
        close();
        return true;
    case Qt::Key_M:
    case Qt::Key_W:
        ToggleFullScreen();
        return true;
    default:
        return false;
    }
}

void TTovScr::LeftUp(QPoint point)
{
    if (!Context || !Context->InputEnabled)
        return;
    // Before the first game a click only asks the start screen to flip and paints it again.
    if (!Engine) {
        FlipRequest = true;
        PaintStartScreen();
        return;
    }
    // Only a click that played a card repaints at once and restarts the game timer.
    if (Engine->PlayCardAt(point.x(), point.y())) {
        RepaintNow();
        RestartTimer();
    }
}

void TTovScr::MouseMove(QPoint point)
{
    // Finds the first hand card under the pointer. Positions past HandLimit or CardCount, and
    // entries that are not card indexes, are skipped, so a count out of range never reads outside
    // the arrays.
    int image = -1;   // the arrow
    if (Engine && Context) {
        const TGamePlayer& human = Engine->Players[SeatHuman];
        const TCardTheme& theme = *Context->Theme;
        for (int i = 0; i < human.HandCount && i < HandLimit; ++i) {
            const int card = human.Hand[i];
            if (!IsCardIndex(card))
                continue;
            const TCardInfo& info = Context->Cards[card];
            if (point.x() < info.X || point.x() >= info.X + theme.CardWidth || point.y() < info.Y
                || point.y() >= info.Y + theme.CardHeight)
                continue;
            // Over a hand card the cursor shows no capture unless some table card has the same
            // month.
            image = NoCaptureCursor;
            for (int t = 0; t < Engine->TableCount && t < CardCount; ++t)
                if (IsCardIndex(Engine->Table[t]) && Context->Cards[Engine->Table[t]].Month == info.Month)
                    image = CaptureCursor;
            break;
        }
    }

    const QImage picture = image < 0 ? ArrowImage() : GrlPix::Get(image);
    const QPoint hot = image < 0 ? QPoint(0, 0) : GrlPix::HotSpot(image);
    Cursor = picture;
    // Cursors up to 32 wide, and a missing image, are shown as they are. Wider ones are scaled to
    // CursorWidth by CursorHeight and sharpened, and the hot spot is scaled by the width ratio.
    // Example: a 32-wide image at CursorWidth 48 gives s 1.5, so hot spot (10, 4) becomes (15, 6).
    if (CursorWidth <= 32 || picture.isNull()) {
        ShowCursorImage(picture, hot);
        return;
    }
    const float s =
        picture.width() > 0 ? static_cast<float>(CursorWidth) / static_cast<float>(picture.width()) : 1.0f;
    const QImage scaled = KpOpt::Sharpen(
        picture.scaled(CursorWidth, CursorHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), 100);
    Cursor = scaled;
    ShowCursorImage(scaled,
                    QPoint(static_cast<int>(static_cast<float>(hot.x()) * s + 0.5f),
                           static_cast<int>(static_cast<float>(hot.y()) * s + 0.5f)));
}

void TTovScr::ShowCursorImage(const QImage& image, QPoint hotSpot)
{
    // A null image gives the widget back its default cursor.
    if (image.isNull()) {
        unsetCursor();
        return;
    }
    setCursor(QCursor(QPixmap::fromImage(image), hotSpot.x(), hotSpot.y()));
}

void TTovScr::RightDown(QPoint)
{
    if (!Context || !Context->InputEnabled)
        return;
    // The same items as the menu bar, with the help items below, run modally at the pointer.
    QMenu menu(this);
    ContextMenu(menu);
    menu.exec(QCursor::pos());
}

void TTovScr::MainMenu(QMenuBar& bar)
{
    GameMenu(*bar.addMenu("Game"));
    HelpMenu(*bar.addMenu("Help"));
}

void TTovScr::GameMenu(QMenu& menu)
{
    menu.addAction("New Game  [N]", this, [this] { NewGame(); });
    menu.addAction("Load Game...", this, [this] { LoadGame(); });
    menu.addAction("Save Game...", this, [this] { SaveGame(); });
    menu.addSeparator();
    menu.addAction("Themes...  [T]", this, [this] { Themes(); });
    menu.addAction("Options...  [O]", this, [this] { Options(); });
    menu.addSeparator();
    menu.addAction("Quit  [X]", this, [this] { close(); });
}

void TTovScr::HelpMenu(QMenu& menu)
{
    menu.addAction("Tovak Help  [H]", this, [this] { Help(); });
    menu.addSeparator();
    menu.addAction("About Tovak", this, [this] { About(); });
}

void TTovScr::ContextMenu(QMenu& menu)
{
    GameMenu(menu);
    // Qt menus have no column break: the help items follow below a separator.
    menu.addSeparator();
    HelpMenu(menu);
}

void TTovScr::NewGame()
{
    // The timer is stopped before the old engine goes and restarted only once the new one has
    // dealt and painted. The old engine is destroyed before the new one is built.
    KillGameTimer();
    StartScreen = false;
    Context->SelectBoardFont(UiFontHeight, Context->InkColor, false, true, Context->PanelColor);
    Engine.reset();
    Engine = std::make_unique<TGameEngine>(Context.get());
    // The board is laid out with the new engine in place, before it deals.
    LayoutBoard();
    Engine->NewDeal();
    RepaintNow();
    TellIfSilent();
    // The period follows the speed setting as it stands now.
    TimerPeriod = GamePeriodFor(Context->Speed);
    RestartTimer();
}

void TTovScr::ToggleSound()
{
    Context->SoundOn = !Context->SoundOn;
    // The picture of the current interface size, as ApplyScale sets it, so that it keeps its size.
    Bar.SoundImageButton.SetSizedImage(Context->SoundOn ? "onred" : "off", 'W');
    TellIfSilent();
}

// Sounds play only in a game: the player hears of a missing device when a game starts with sound
// on, or when they switch sound on during one, and only once a run. The start screen is left
// alone, and a hand under way too unless the player asked for sound.
void TTovScr::TellIfSilent()
{
    // SilenceTold is set only once a missing device is found, so until then every call preloads
    // the sounds and checks again.
    if (SilenceTold || !Engine || !Context->SoundOn || !Context->Sounds)
        return;
    Context->PreloadSounds();
    if (!Context->Sounds->DeviceMissing())
        return;
    SilenceTold = true;
    Engine->ShowMessage(NoAudioDevice, NoAudioDeviceSeconds);
}

void TTovScr::Paused(const std::function<void()>& dialog)
{
    // Input is off while the dialog runs. The timer restarts afterwards only if it was running
    // before, and focus comes back to the main window.
    const bool wasRunning = TimerId != 0;
    KillGameTimer();
    Context->InputEnabled = false;
    dialog();
    setFocus();
    Context->InputEnabled = true;
    if (wasRunning)
        RestartTimer();
}

void TTovScr::Options()
{
    Paused([this] {
        const char sizeBefore = Context->RegOptions.SizeLetter;
        // Only a result of 1 leads to the relayout; any other result leaves the board as it was.
        if (RunOptions(*Context, this) != 1)
            return;
        // The dialog has closed; a size it saved is the main window's to apply.
        if (Context->RegOptions.SizeLetter != sizeBefore)
            ApplyScale(true);
        StartRelayout = true;
        LayoutBoard();
        if (Engine) {
            Engine->Redraw(true);
            TimerPeriod = GamePeriodFor(Context->Speed);
        }
        RepaintNow();
    });
}

void TTovScr::HighHands()
{
    Paused([this] { RunHighHands(*Context, 0, this); });
}

void TTovScr::Themes()
{
    Paused([this] {
        if (RunThemes(*Context, this) != 1)
            return;
        // A new theme may bring other cell sizes: the cards are fitted to the board again.
        StartRelayout = true;
        LayoutBoard();
        if (Engine)
            Engine->Redraw(true);
        else if (StartScreen)
            PaintStartScreen();
        RepaintNow();
    });
}

// The game timer keeps running: its ticks do nothing while input is off.
void TTovScr::About() { RunAbout(*Context, this); }

void TTovScr::Help() { Context->ShowHelpTopic(""); }

TGameFileHooks TTovScr::FileHooks()
{
    // The hooks capture this, so they are valid only while the window lives; the two path choosers
    // are plain functions.
    TGameFileHooks hooks;
    hooks.StopTimer = [this] { KillGameTimer(); };
    hooks.SetTimerPeriod = [this](int period) { TimerPeriod = period; };
    hooks.RestartTimer = [this] { RestartTimer(); };
    hooks.EndStartScreen = [this] { StartScreen = false; };
    hooks.LayoutBoard = [this] { LayoutBoard(); };
    hooks.RepaintNow = [this] { RepaintNow(); };
    hooks.FocusWindow = [this] { setFocus(); };
    hooks.ChooseLoadPath = ChooseLoadPath;
    hooks.ChooseSavePath = ChooseSavePath;
    return hooks;
}

void TTovScr::LoadGame()
{
    // A different engine pointer after the command means a game was loaded, and only then is a
    // silent device reported.
    const TGameEngine* before = Engine.get();
    LoadGameCommand(*Context, Engine, this, FileHooks());
    if (Engine.get() != before)
        TellIfSilent();
}

void TTovScr::SaveGame() { SaveGameCommand(*Context, Engine, this, FileHooks()); }
