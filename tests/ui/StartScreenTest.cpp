// The start screen: card size and gaps, the frame of cards, the title colour and the flips.
#include "support/MainWindowFixture.h"
#include "support/PaintLog.h"
#include "support/PixelProbe.h"

#include <QApplication>
#include <QPaintEvent>
#include <QRegion>
#include <vector>

namespace {

class StartScreen : public MainWindowTest {
protected:
    // A board W wide left of the bar and H high, with a theme of cells cw x ch.
    void Board(int W, int H, int cellW, int cellH)
    {
        MakeBoard(W + Window->Bar.Width, H);
        TCardTheme& t = *Context->Theme;
        t.CellWidth = cellW;
        t.CellHeight = cellH;
        t.TokenCellWidth = cellW / 2;
        t.TokenCellHeight = cellH / 4;
        Window->StartRelayout = true;
    }
    COLORREF Pixel(int x, int y) const { return PixelProbe::Get(*Context->Board, x, y); }
};

TEST_F(StartScreen, TitleColourSteps)
{
    EXPECT_EQ(StepTitleColor(RGB(0, 104, 255)), RGB(12, 120, 8));
    EXPECT_EQ(GetRValue(StepTitleColor(RGB(252, 0, 0))), 9);
    EXPECT_EQ(GetGValue(StepTitleColor(RGB(0, 240, 0))), 1);
    EXPECT_EQ(StepTitleColor(RGB(243, 239, 247)), RGB(255, 255, 255));
}

TEST_F(StartScreen, CardsShrinkToFitTheBoard)
{
    struct Case {
        int W, H, CardW, CardH, TokenW, TokenH;
    };
    const Case cases[] = {
        {500, 400, 80, 120, 53, 40},
        {500, 300, 56, 84, 37, 28},
        {1000, 600, 100, 150, 50, 37},   // room for the full cells
    };
    for (const Case& c : cases) {
        Board(c.W, c.H, 100, 150);
        const COLORREF colour = Window->TitleColor;
        Window->PaintStartScreen();
        const TCardTheme& t = *Context->Theme;
        EXPECT_EQ(t.CardWidth, c.CardW) << c.W << " x " << c.H;
        EXPECT_EQ(t.CardHeight, c.CardH);
        EXPECT_EQ(t.TokenWidth, c.TokenW);
        EXPECT_EQ(t.TokenHeight, c.TokenH);
        EXPECT_FALSE(Window->StartRelayout);
        EXPECT_EQ(Window->TitleColor, StepTitleColor(colour)) << "drawn";
    }
}

TEST_F(StartScreen, FrameOfCardsSitsWhereTheLayoutSays)
{
    // 500 x 400, cards 80 x 120, gap 10: x0 = (500 - 400 - 40) / 2 = 30, y0 = (400 - 360 - 20) / 2 = 10.
    Board(500, 400, 100, 150);
    Window->PaintStartScreen();
    Window->FlipRequest = true;   // face down: every card is the plain back colour
    Window->PaintStartScreen();
    const COLORREF back = Context->Theme->BackColor;
    const int xs[] = {30, 120, 210, 300, 390};
    const int ys[] = {10, 140, 270};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 5; ++col) {
            const bool card = row != 1 || col == 0 || col == 4;
            const COLORREF at = Pixel(xs[col] + 40, ys[row] + 100);
            if (card)
                EXPECT_EQ(at, back) << row << ", " << col;
            else
                EXPECT_NE(at, back) << row << ", " << col;
        }
    // Between the cards the board stays black.
    EXPECT_EQ(Pixel(115, 50), RGB(0, 0, 0));
    // The title box in the middle is black around the title.
    EXPECT_EQ(Pixel(250 - 130, 200 - 70), RGB(0, 0, 0));
}

TEST_F(StartScreen, TinyBoardsDrawNothingAndKeepTrying)
{
    Board(60, 40, 100, 150);
    const COLORREF colour = Window->TitleColor;
    Window->PaintStartScreen();
    EXPECT_TRUE(Window->StartRelayout);
    EXPECT_EQ(Window->TitleColor, colour);
}

TEST_F(StartScreen, ClicksTurnTheCardsAndShowEachMonthsNextCard)
{
    Board(500, 400, 100, 150);
    Window->PaintStartScreen();
    struct Step {
        bool FaceUp;
        int Variant;
    };
    const Step steps[] = {{false, 0}, {true, 1}, {false, 1}, {true, 2},
                          {false, 2}, {true, 3}, {false, 3}, {true, 0}};
    for (const Step& s : steps) {
        Window->LeftUp(QPoint(10, 10));
        EXPECT_FALSE(Window->FlipRequest);
        EXPECT_EQ(Window->CardsFaceUp, s.FaceUp);
        EXPECT_EQ(Window->CardVariant, s.Variant);
        const TCardInfo& last = Context->Theme->Card;
        EXPECT_EQ(last.FaceUp, s.FaceUp);
        if (s.FaceUp) {
            EXPECT_EQ(last.Month, 12);
            EXPECT_EQ(last.Kind, StandardMonths[11].Cards[s.Variant].Kind);
        }
    }
    // A relayout shows them face up with each month's first card again.
    Window->LeftUp(QPoint(10, 10));
    Window->StartRelayout = true;
    Window->PaintStartScreen();
    EXPECT_TRUE(Window->CardsFaceUp);
    EXPECT_EQ(Window->CardVariant, 0);
}

TEST_F(StartScreen, TitleShrinksToItsBoxAndOnlyARelayoutGrowsItBack)
{
    Board(200, 150, 100, 150);
    Window->PaintStartScreen();
    EXPECT_LT(Window->TitleHeight, 66);
    EXPECT_GE(Window->TitleHeight, 66 - 8 * 4);
    const int shrunk = Window->TitleHeight;
    Window->PaintStartScreen();
    EXPECT_LE(Window->TitleHeight, shrunk);
    Board(1000, 700, 100, 150);
    Window->PaintStartScreen();
    EXPECT_EQ(Window->TitleHeight, 66);
}

TEST_F(StartScreen, ATickRepaintsTheTitleAloneAndAClickTheWholeBoard)
{
    ShowAt(800, 600);
    Clock->Fire();   // the first tick after the board was built
    TPaintLog log;
    Window->installEventFilter(&log);
    const QRect window = Window->rect();
    for (int tick = 0; tick < 3; ++tick)
        ASSERT_TRUE(Clock->Fire());
    ASSERT_EQ(log.Areas.size(), 3u);
    for (const QRegion& area : log.Areas) {
        const QRect shown = area.boundingRect();
        EXPECT_LT(shown.width() * shown.height(), window.width() * window.height() / 4)
            << "a tick repainted " << shown.width() << " x " << shown.height();
        // Around the middle of the board, where the title is.
        EXPECT_TRUE(shown.contains(
            QPoint(window.width() - Window->Bar.Width, window.height() + Window->ClientTop()) / 2));
    }
    log.Areas.clear();
    Window->LeftUp(QPoint(10, 10));
    ASSERT_FALSE(log.Areas.empty());
    EXPECT_TRUE(log.Areas.back().contains(window));
    Window->removeEventFilter(&log);
}

}
