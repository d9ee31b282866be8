// The board layout, the paint path and the window's ownership.
#include "support/MainWindowFixture.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include "engine/OptionsStore.h"
#include "look/UiGlobals.h"
#include "platform/Registry.h"
#include "support/PixelProbe.h"
#include "support/TestScreens.h"
#include "support/UiGlobalsSnapshot.h"

#include <QMenuBar>
#include <optional>

namespace {

using Layout = MainWindowTest;

TEST_F(Layout, TableStripAndAreasFollowTheBoardSize)
{
    struct Case {
        int A, H, T, West, Human, East;
    };
    const Case cases[] = {
        {100, 68, 36, 33, 34, 33},
        {100, 836, 132, 33, 34, 33},
        {100, 60, 35, 33, 34, 33},
        {950, 700, 115, 316, 318, 316},
    };
    Window->NewGame();
    for (const Case& c : cases) {
        Context->BoardWidth = c.A + Window->Bar.Width;
        Context->BoardHeight = c.H;
        Window->LayoutBoard();
        const TGameEngine& e = *Window->Engine;
        EXPECT_EQ(e.TableRect, (RECT{0, 0, c.A, c.T})) << c.A << " x " << c.H;
        EXPECT_EQ(e.PlayerRects[0], (RECT{0, c.T, c.West, c.H}));
        EXPECT_EQ(e.PlayerRects[1], (RECT{c.West, c.T, c.West + c.Human, c.H}));
        EXPECT_EQ(e.PlayerRects[2], (RECT{c.West + c.Human, c.T, c.A, c.H}));
    }
}

TEST_F(Layout, NothingIsLaidOutOnTheStartScreenOrBeforeTheBoardHasASize)
{
    Context->BoardWidth = 500;
    Context->BoardHeight = 400;
    Window->LayoutBoard();   // no engine: nothing to do, and nothing breaks

    // New Game before the first paint: the board has no size yet, so no geometry is made up.
    Context->BoardWidth = 0;
    Context->BoardHeight = 0;
    Window->NewGame();
    EXPECT_EQ(Window->Engine->TableRect, RECT{});
    // The start screen's tick has no board to draw into either.
    Window->Engine.reset();
    Window->StartScreen = true;
    const COLORREF colour = Window->TitleColor;
    Window->PaintStartScreen();
    EXPECT_EQ(Window->TitleColor, colour);
}

TEST_F(Layout, FirstPaintBuildsTheBoardAtTheClientSizeAndWarnsOnceAboutTheTheme)
{
    Window->ThemeOk = false;
    ShowAt(640, 480);
    QApplication::processEvents();
    EXPECT_EQ(Context->BoardWidth, Context->ClientWidth);
    EXPECT_EQ(Context->BoardHeight, Context->ClientHeight);
    EXPECT_EQ(Context->ClientHeight, Window->height() - Window->ClientTop());
    EXPECT_TRUE(Window->BoardReady());
    EXPECT_FALSE(Window->BoardDirty);
    ASSERT_EQ(OkPrompts.size(), 1u);
    EXPECT_EQ(OkPrompts[0], "A Tovak Card Theme has not been set!\nPlease press Themes to select a Theme.");

    // A later rebuild does not warn again.
    const int wider = Window->width() + 60;
    Window->resize(wider, Window->height() + 20);
    Window->repaint();
    QApplication::processEvents();
    EXPECT_EQ(Context->BoardWidth, wider);
    EXPECT_EQ(OkPrompts.size(), 1u);
}

TEST_F(Layout, PaintOfAHiddenWindowLeavesTheBoardDirty)
{
    QImage target(100, 100, QImage::Format_RGB32);
    target.fill(Qt::white);
    // A mark on the board surface made ahead of the first paint: a rebuild would paint over it.
    ASSERT_TRUE(Window->BoardReady());
    PixelProbe::Set(*Context->Board, 5, 5, RGB(1, 2, 3));
    QPainter painter(&target);
    Window->BoardDirty = true;
    Window->Paint(painter);
    painter.end();
    EXPECT_TRUE(Window->BoardDirty);
    EXPECT_EQ(target.pixelColor(5, 5), QColor(Qt::white));
    EXPECT_EQ(PixelProbe::Get(*Context->Board, 5, 5), RGB(1, 2, 3));
    EXPECT_TRUE(OkPrompts.empty());
}

TEST_F(Layout, TheBoardIsMadeAheadOfTheFirstPaintWhichDrawsIntoIt)
{
    // Black at the size of the full screen the window starts in...
    ASSERT_TRUE(Window->BoardReady());
    EXPECT_EQ(Context->BoardWidth, Window->width());
    EXPECT_EQ(Context->BoardHeight, Window->height());
    EXPECT_EQ(PixelProbe::Get(*Context->Board, Context->BoardWidth / 2, Context->BoardHeight / 2),
              RGB(0, 0, 0));
    // ...and the first paint at that size takes it as it is.
    const auto* bits = Context->Board->Bits;
    Window->show();
    QApplication::processEvents();
    Window->repaint();
    EXPECT_FALSE(Window->BoardDirty);
    EXPECT_EQ(Context->Board->Bits, bits);
}

TEST_F(Layout, AnUpToDateBoardIsOnlyCopied)
{
    ShowAt(640, 480);
    Window->NewGame();
    Window->repaint();
    ASSERT_FALSE(Window->BoardDirty);
    // Mark a pixel of the board: a copy shows it, a rebuild would paint over it.
    Context->Board->DC()->FillRect({5, 5, 6, 6}, CreateSolidBrush(RGB(1, 2, 3)));
    const QImage shot = Window->grab().toImage();
    EXPECT_EQ(shot.pixelColor(5, 5 + Window->ClientTop()), QColor(1, 2, 3));
}

TEST_F(Layout, MenuButtonSwitchesBetweenFullScreenAndAFramedWindowWithTheMenu)
{
    EXPECT_FALSE(Window->WindowedWithMenu);
    EXPECT_TRUE(Window->windowState() & Qt::WindowFullScreen);
    EXPECT_EQ(Window->ClientTop(), 0);
    Window->show();
    QApplication::processEvents();
    Window->ToggleFullScreen();
    QApplication::processEvents();
    EXPECT_TRUE(Window->WindowedWithMenu);
    EXPECT_TRUE(Window->windowState() & Qt::WindowMaximized);
    EXPECT_GT(Window->ClientTop(), 0);
    Window->repaint();
    EXPECT_EQ(Context->BoardHeight, Window->height() - Window->ClientTop());
    Window->ToggleFullScreen();
    QApplication::processEvents();
    Window->repaint();
    EXPECT_FALSE(Window->WindowedWithMenu);
    EXPECT_EQ(Context->BoardHeight, Window->height());
}

TEST_F(Layout, ConstructionStartsTheStartScreenTimerWithSoundAndInputOn)
{
    EXPECT_TRUE(Window->StartScreen);
    EXPECT_EQ(Window->Engine, nullptr);
    EXPECT_TRUE(Clock->Running());
    EXPECT_EQ(Clock->Period, 100);
    EXPECT_TRUE(Context->SoundOn);
    EXPECT_TRUE(Context->InputEnabled);
    EXPECT_EQ(Window->windowTitle(), "Tovak!");
    EXPECT_EQ(MainScreen, Window.get());
    EXPECT_EQ(Window->CursorWidth, 32);
}

TEST_F(Layout, TheMenuBarKeepsTheStandardFontAtEveryInterfaceSize)
{
    const TUiGlobalsSnapshot globals;
    std::optional<RegValue> stored;
    if (const auto key = RegKey::Open(HKey::CurrentUser, OptionsKeyPath))
        stored = key->Query(RegOptionsValue);
    Context->RegOptions.SizeLetter = 'h';
    Context->WriteRegOptions();
    OpenWindow();
    ASSERT_TRUE(UntilStartPicturesTaken());
    // On a desktop's screen, where Huge fits.
    const QScreen* desktop = TestScreens::Find({1920, 1080});
    ASSERT_NE(desktop, nullptr);
    Window->setGeometry(desktop->geometry());
    Window->ApplyScale(true);
    ASSERT_EQ(UiSizeLetter, 'h');
    Window->ToggleFullScreen();   // framed, with the menu bar
    ASSERT_NE(Window->Menu, nullptr);
    EXPECT_EQ(Window->Menu->font().pixelSize(), 11);
    EXPECT_GT(UiFont.Height, 11);
    // A new size from the Options dialog leaves it too.
    Context->RegOptions.SizeLetter = 'e';
    Window->ApplyScale(true);
    EXPECT_EQ(Window->Menu->font().pixelSize(), 11);

    Window.reset();
    if (const auto key = RegKey::Create(HKey::CurrentUser, OptionsKeyPath)) {
        if (stored)
            key->SetValue(RegOptionsValue, stored->Type, stored->Data);
        else
            key->DeleteValue(RegOptionsValue);
    }
    globals.Restore();
}

}
