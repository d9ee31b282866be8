// The main window: construction, size handling, painting and the board layout.
#include "ui/MainWindow.h"

#include "kit/KpScreenFit.h"
#include "look/GrlPix.h"
#include "look/UiGlobals.h"
#include "platform/Prompt.h"
#include "platform/widgets/StraightPaint.h"
#include "ui/AppMain.h"
#include "ui/BoardMinimum.h"
#include "ui/DialogFit.h"
#include "ui/WindowHelp.h"
#include "ui/WindowPrompts.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

TTovScr* MainScreen = nullptr;

// The context comes first and starts reading the theme, table, player and card-back pictures off
// this thread, while the rest of the window, its button bar included, is built. The window shows
// with what is read by the patience; the rest is shown as it comes.
TTovScr::TTovScr(std::unique_ptr<TGameClock> clock)
    : Context(std::make_unique<TGameContext>(this, TPictureStart::Later))
    , Bar(this)
    , Clock(clock ? std::move(clock) : std::make_unique<TQtGameClock>())
{
    MainScreen = this;

    Engine.reset();
    WindowPrompts = std::make_unique<TWindowPrompts>(this);
    Context->Prompts = WindowPrompts.get();
    auto help = std::make_unique<TWindowHelp>();
    WindowHelp = help.get();
    Context->Help = std::move(help);

    Cursor = QImage();

    ApplyStandardLook();

    setWindowState(Qt::WindowMaximized);
    setWindowTitle("Tovak!");
    setWindowIcon(QIcon(QPixmap::fromImage(GrlPix::Get(1))));
    // The board covers the whole client area; Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);

    Bar.setGeometry(width() - Bar.Width, ClientTop(), Bar.Width, height() - ClientTop());

    Bar.WhenMinimize = [this] { MinimizeWindow(); };
    Bar.WhenExit = [this] { close(); };
    Bar.WhenMenu = [this] { ToggleFullScreen(); };
    Bar.WhenNew = [this] { NewGame(); };
    Bar.WhenSave = [this] { SaveGame(); };
    Bar.WhenLoad = [this] { LoadGame(); };
    Bar.WhenThemes = [this] { Themes(); };
    Bar.WhenOptions = [this] { Options(); };
    Bar.WhenSound = [this] { ToggleSound(); };
    Bar.WhenHighHands = [this] { HighHands(); };
    Bar.WhenHelp = [this] { Help(); };
    Bar.WhenAbout = [this] { About(); };

    BoardDirty = true;
    CursorWidth = CursorHeight = 32;
    ApplyScale(Context->RegOptions.SizeLetter != 'n');
    Context->SoundOn = true;

    WindowedWithMenu = true;
    ToggleFullScreen();
    LayoutBoard();

    TitleColor = RGB(0, 104, 255);
    TimerId = 0;
    PrepareBoard();
    // While the pictures are still being read, the start screen's title gets its fonts.
    PrepareStartTitle();
    // A picture read after the patience comes to this thread through its event loop and is shown
    // then; the window does not wait for it. Posted to this window, the news die with it.
    Context->WhenStartPictureRead([this] {
        QMetaObject::invokeMethod(this, [this] { TakeLatePictures(); }, Qt::QueuedConnection);
    });
    ThemeOk = Context->TakeStartPictures(ConstructionStart + ThemePatience);

    FlipRequest = false;
    CardsFaceUp = true;
    CardVariant = 0;
    StartRelayout = true;

    TCardTheme& theme = *Context->Theme;
    theme.CardWidth = theme.CellWidth;
    theme.CardHeight = theme.CellHeight;
    theme.TokenWidth = theme.TokenCellWidth;
    theme.TokenHeight = theme.TokenCellHeight;

    TimerPeriod = 100;
    StartScreen = true;
    Context->InputEnabled = true;
    RestartTimer();
}

TTovScr::~TTovScr()
{
    KillGameTimer();
    // The engine holds its players and points at the context: it goes first.
    Engine.reset();
    if (Context)
        Context->Prompts = nullptr;
    // A picture still being read is not waited for: its read ends by itself.
    Context.reset();
    WindowPrompts.reset();
    if (MainScreen == this)
        MainScreen = nullptr;
}

int TTovScr::ClientTop() const { return Menu && !Menu->isHidden() ? Menu->sizeHint().height() : 0; }

bool TTovScr::BoardReady() const
{
    if (!Context || !Context->Board || !Context->Board->Bits)
        return false;
    const GrlImgUt::TDibImage& board = *Context->Board;
    return Context->BoardWidth > 0 && Context->BoardHeight > 0 && board.Width == Context->BoardWidth
        && board.Height == Context->BoardHeight;
}

void TTovScr::Layout()
{
    if (!Context)
        return;
    const int top = ClientTop();
    Context->ClientWidth = width();
    Context->ClientHeight = std::max(0, height() - top);
    if (Menu && !Menu->isHidden())
        Menu->setGeometry(0, 0, width(), top);
    Bar.setGeometry(width() - Bar.Width, top, Bar.Width, Context->ClientHeight);
    Bar.Layout();
}

void TTovScr::Paint(QPainter& painter) { Paint(painter, rect()); }

void TTovScr::Paint(QPainter& painter, const QRegion& area)
{
    if (!Context)
        return;
    const int top = ClientTop();
    Context->ClientWidth = width();
    Context->ClientHeight = std::max(0, height() - top);

    const GrlImgUt::TDibImage* board = Context->Board.get();
    if (!board || board->Width != Context->ClientWidth || board->Height != Context->ClientHeight)
        BoardDirty = true;

    if (BoardDirty) {
        if (!isVisible())
            return;
        RebuildBoard();
        // All of the board is new; a paint of part of the window shows the rest next.
        if (!QRegion(rect()).subtracted(area).isEmpty())
            update();
        if (!ThemeOk) {
            ThemeOk = true;
            // A prompt is a window of its own: it is shown once this paint is over.
            QTimer::singleShot(0, this, [this] { PromptMissingTheme(); });
        }
    }

    if (Context->Board && Context->Board->DC()) {
        // Only the parts asked for are copied: the copy converts every pixel it takes.
        const QRegion parts =
            area.translated(0, -top).intersected(QRect(0, 0, Context->BoardWidth, Context->BoardHeight));
        if (parts.isEmpty())
            return;
        painter.save();
        painter.translate(0, top);
        Dc window(painter, Context->ClientWidth, Context->ClientHeight);
        for (const QRect& part : parts) {
            // Each part under a clip of its own rectangle: scaled onto a high-density screen, a copy
            // under a clip of several rectangles takes Qt's general path, which splits the rows
            // among its pooled threads and waits for them, waking three threads at every tick.
            painter.save();
            painter.setClipRect(part, Qt::IntersectClip);
            window.BitBlt(part.x(), part.y(), part.width(), part.height(), *Context->Board->DC(), part.x(),
                          part.y());
            painter.restore();
        }
        painter.restore();
    }
}

void TTovScr::TakeLatePictures()
{
    if (!Context)
        return;
    bool themeCame = false, backCame = false;
    for (const TLatePicture& late : Context->TakeLatePictures()) {
        if (late.Which == StartTheme) {
            themeCame = true;
            // A theme that turned out unreadable gets its warning now, once, at the next paint.
            if (!late.Read)
                ThemeOk = false;
        }
        backCame = backCame || late.Which == StartCardBack;
    }
    if (Engine && !StartScreen) {
        // The card size follows the theme's cells; the game itself stays as it is.
        if (themeCame)
            LayoutBoard();
        BoardDirty = true;
        update();
    } else if (themeCame) {
        // The start screen is laid out again for the theme's cells, as after Themes.
        BoardDirty = true;
        update();
    } else if (backCame && !CardsFaceUp) {
        // The cards lie face down: they are drawn again so, with the new back. A flip from face
        // up turns them face down and keeps the card each month shows.
        CardsFaceUp = true;
        FlipRequest = true;
        PaintStartScreen();
    }
}

void TTovScr::PromptMissingTheme()
{
    PromptOK("A Tovak Card Theme has not been set!&Please press Themes to select a Theme.");
}

void TTovScr::RebuildBoard()
{
    TGameContext& c = *Context;
    if (c.BoardWidth != c.ClientWidth || c.BoardHeight != c.ClientHeight)
        ResizeBoard();

    if (!c.Board) {
        auto board = std::make_unique<GrlImgUt::TDibImage>();
        if (!board->Create(c.BoardWidth, c.BoardHeight, 0, 0))
            return;
        c.Board = std::move(board);
        SelectBoardTools();
        c.Board->DC()->PatBlt(0, 0, c.BoardWidth, c.BoardHeight);
        LayoutBoard();
    } else if (c.Board->Width != c.BoardWidth || c.Board->Height != c.BoardHeight) {
        if (!c.Board->Create(c.BoardWidth, c.BoardHeight, 0, 0)) {
            c.Board.reset();
            return;
        }
        SelectBoardTools();
        LayoutBoard();
    }

    BoardDirty = false;
    if (Engine && !StartScreen) {
        Engine->Redraw(true);
        return;
    }
    c.Board->DC()->PatBlt(0, 0, c.BoardWidth, c.BoardHeight);
    if (StartScreen) {
        StartRelayout = true;
        PaintStartScreen();
    }
}

void TTovScr::SelectBoardTools()
{
    TGameContext& c = *Context;
    c.Board->SetBrush(RGB(0, 0, 0));
    c.Board->SetPen(RGB(0, 0, 0), 1);
    c.SelectBoardFont(UiFontHeight, RGB(0, 0, 0), false, true, c.PanelColor);
}

void TTovScr::PrepareBoard()
{
    TGameContext& c = *Context;
    if (!c.Board || BoardReady() || c.BoardWidth <= 0 || c.BoardHeight <= 0)
        return;
    // A surface that cannot be made now is made by the first paint, as when it is missing.
    if (!c.Board->Create(c.BoardWidth, c.BoardHeight, 0, 0)) {
        c.Board.reset();
        return;
    }
    SelectBoardTools();
    c.Board->DC()->PatBlt(0, 0, c.BoardWidth, c.BoardHeight);
}

void TTovScr::LayoutBoard()
{
    if (!Engine || StartScreen || !Context)
        return;
    const int a = Context->BoardWidth - Bar.Width;
    const int h = Context->BoardHeight;
    // Nothing to lay out before the first paint has sized the board.
    if (Context->BoardWidth <= 0 || h <= 0)
        return;
    const int t = (h - 68) / 8 + 36;
    const int a3 = a / 3;
    Engine->TableRect = {0, 0, a, t};
    Engine->PlayerRects[0] = {0, t, a3, h};
    Engine->PlayerRects[1] = {a3, t, a3 + a - 2 * a3, h};
    Engine->PlayerRects[2] = {a3 + a - 2 * a3, t, a, h};
    Context->FitCardSize(Context->BoardWidth, h, true);
}

void TTovScr::ResizeBoard()
{
    if (!Context)
        return;
    Layout();
    Context->BoardWidth = Context->ClientWidth;
    Context->BoardHeight = Context->ClientHeight;
    Context->FitCardSize(Context->BoardWidth, Context->BoardHeight, true);
    StartRelayout = true;
    BoardDirty = true;
}

void TTovScr::ApplyScale(bool refresh)
{
    const TRegOptions& reg = Context->RegOptions;
    // A size stored on a larger screen stays stored; on this window's screen the largest size that
    // fits stands in for it.
    const char letter = FittingSizeLetter(*Context, reg.SizeLetter, KpWorkArea(*this));
    Context->SetUiScale(reg.StyleLetter, letter, reg.AltButtonLook != 0);
    if (!refresh) {
        UpdateMinimumSize();
        return;
    }
    Bar.RefreshImages();
    Bar.SoundImageButton.SetSizedImage(Context->SoundOn ? "onred" : "off", 'W');
    Context->SelectBoardFont(UiFontHeight, Context->InkColor, false, true, Context->PanelColor);
    int size = 32;
    switch (UiSizeLetter) {
    case 'c':
    case 's':
        size = 96;
        break;
    case 'e':
    case 'g':
        size = 64;
        break;
    case 'h':
    case 'j':
        size = 48;
        break;
    default:
        break;
    }
    CursorWidth = CursorHeight = size;
    Layout();
    UpdateMinimumSize();
}

void TTovScr::UpdateMinimumSize()
{
    if (!Context)
        return;
    const QSize board = MinimumBoardSize(*Context, MeasureBoard(Bar));
    QSize least(board.width(), board.height() + ClientTop());
    const QScreen* where = screen() ? screen() : QGuiApplication::primaryScreen();
    if (where)
        least = least.boundedTo(where->availableGeometry().size());
    setMinimumSize(least);
}

void TTovScr::EnsureMenu()
{
    if (Menu)
        return;
    // Made hidden: the window shows it when it leaves full screen.
    Menu = new QMenuBar(this);
    Menu->hide();
    MainMenu(*Menu);
    Menu->setFont(ToQFont(MenuFont));
}

void TTovScr::ToggleFullScreen()
{
    WindowedWithMenu = !WindowedWithMenu;
    // Before the window first shows, only its state is recorded; show() applies it. The geometry
    // is set as well: without a window manager the state alone does not size the window.
    const QScreen* where = screen() ? screen() : QGuiApplication::primaryScreen();
    if (where)
        setGeometry(WindowedWithMenu ? where->availableGeometry() : where->geometry());
    if (WindowedWithMenu) {
        EnsureMenu();
        Menu->show();
        if (isVisible())
            showMaximized();
        else
            setWindowState(Qt::WindowMaximized);
    } else {
        if (Menu)
            Menu->hide();
        if (isVisible())
            showFullScreen();
        else
            setWindowState(Qt::WindowFullScreen);
    }
    // The menu bar takes its height from the window's.
    UpdateMinimumSize();
    ResizeBoard();
    RepaintNow();
}

void TTovScr::MinimizeWindow()
{
    setFocus();
    showMinimized();
}

void TTovScr::RepaintNow()
{
    // Inside a paint the board is copied to the window right after; a nested repaint would be lost.
    if (InPaint || !isVisible())
        return;
    repaint();
}

void TTovScr::RepaintNow(const QRegion& boardArea)
{
    if (InPaint || !isVisible())
        return;
    const QRegion area = boardArea.translated(0, ClientTop());
    // A board in step with the window is copied straight to the screen where the window system
    // allows it: a part repainted at every tick then costs no wait for the display server.
    if (!BoardDirty) {
        InPaint = true;
        const bool shown =
            PaintStraightToWindow(*this, area, [&](QPainter& painter) { Paint(painter, area); });
        InPaint = false;
        if (shown)
            return;
    }
    repaint(area);
}

void TTovScr::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    InPaint = true;
    Paint(painter, event->region());
    InPaint = false;
    if (!FirstPaintDone && BoardReady()) {
        FirstPaintDone = true;
        // Both posted, so neither runs inside a paint. The menu bar is built and the sounds are
        // readied only after the first frame has been reported, in a later turn of the event loop:
        // a quit in the report ends the loop before that turn, and the audio libraries are never
        // started for nothing.
        QTimer::singleShot(0, this, [this] {
            if (WhenFirstPainted)
                WhenFirstPainted();
            QTimer::singleShot(0, this, [this] {
                EnsureMenu();
                Context->PreloadSounds();
            });
        });
    }
}

void TTovScr::resizeEvent(QResizeEvent*) { Layout(); }

void TTovScr::keyPressEvent(QKeyEvent* event)
{
    if (!Key(event->key(), event->modifiers()))
        QWidget::keyPressEvent(event);
}

void TTovScr::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        LeftUp(event->position().toPoint() - QPoint(0, ClientTop()));
}

void TTovScr::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton)
        RightDown(event->position().toPoint() - QPoint(0, ClientTop()));
}

void TTovScr::mouseMoveEvent(QMouseEvent* event)
{
    MouseMove(event->position().toPoint() - QPoint(0, ClientTop()));
}

void TTovScr::closeEvent(QCloseEvent* event)
{
    event->accept();
    if (WhenClosed)
        WhenClosed();
}
