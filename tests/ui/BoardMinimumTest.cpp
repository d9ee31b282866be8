// The main window's smallest size: at it and above, at every interface size, a full board is drawn
// whole; one pixel narrower or lower, it is not; and the window refuses to be made smaller.
#include "support/MainWindowFixture.h"

#include "look/UiSizes.h"
#include "support/TestScreens.h"
#include "ui/BoardMinimum.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <gmock/gmock.h>

namespace {

class BoardMinimum : public MainWindowSizeTest {
protected:
    // A game that fills every part of the board: four cards of one month stacked on the table
    // beside a card of the first month, five cards in each hand (two rows) and captured cards of
    // all four categories in every seat; every seat shows the widest amount.
    void DealFullBoard()
    {
        Window->Engine = std::make_unique<TGameEngine>(Context);
        Window->StartScreen = false;
        TGameEngine& e = *Window->Engine;
        int i = 0;
        for (const TMonthDef& row : Context->MonthTable)
            for (const TMonthCard& pair : row.Cards)
                Context->Cards[i++] =
                    TCardInfo{row.Month, row.Season, pair.Image, pair.Kind, ' ', 0, 0, true};
        std::vector<int> byCategory[5];
        for (int card = 0; card < CardCount; ++card) {
            const TCardInfo& info = Context->Cards[card];
            if (info.Month == 12 || card == 0)
                e.AppendToTable(card);
            else
                byCategory[CategoryOf(info.Kind)].push_back(card);
        }
        for (TGamePlayer& p : e.Players) {
            for (int k = 0; k < 5; ++k) {
                p.Hand[p.HandCount++] = byCategory[CategoryPlain].back();
                byCategory[CategoryPlain].pop_back();
            }
            p.Money = -999;
        }
        for (int category = 1; category <= 4; ++category) {
            int seat = 0;
            for (const int card : byCategory[category])
                e.Players[seat++ % SeatCount].AddCaptured(card);
        }
        for (const TGamePlayer& p : e.Players)
            for (int category = 1; category <= 4; ++category)
                ASSERT_TRUE(
                    std::any_of(p.Captured.begin(), p.Captured.begin() + p.CapturedCount,
                                [&](int card) { return CategoryOf(Context->Cards[card].Kind) == category; }))
                    << "seat " << p.Seat << " has no card of category " << category;
        // The card size follows the board alone, as with a large theme picture.
        Context->Theme->CellWidth = 1000;
    }

    // What is out of place when the full board is drawn at width x height, and the bar is as high.
    std::vector<std::string> Faults(int width, int height)
    {
        MakeBoard(width, height);
        Context->SelectBoardFont(UiFontHeight, Context->InkColor, false, true, Context->PanelColor);
        Window->LayoutBoard();
        TGameEngine& e = *Window->Engine;
        e.Redraw(true);

        std::vector<std::string> faults;
        const int cw = Context->Theme->CardWidth, ch = Context->Theme->CardHeight;
        const auto inside = [&](const TCardInfo& c, int left, int top, int right, int bottom) {
            return c.X >= left && c.Y >= top && c.X + cw <= right && c.Y + ch <= bottom;
        };
        const RECT& table = e.TableRect;
        for (int i = 0; i < e.TableCount; ++i)
            if (!inside(Context->Cards[e.Table[i]], table.left, table.top, table.right, table.bottom))
                faults.push_back("table card " + std::to_string(i));

        const Dc& dc = *Context->Board->DC();
        for (int seat = 0; seat < SeatCount; ++seat) {
            const RECT& r = e.PlayerRects[seat];
            const TGamePlayer& p = e.Players[seat];
            const std::string where = " of seat " + std::to_string(seat);
            const SIZE header = dc.GetTextExtentPoint32(Context->PlayerNames[seat] + "      -$999");
            if (header.cx > r.right - r.left)
                faults.push_back("header" + where);
            const int box = header.cy + 2;
            for (int i = 0; i < p.HandCount; ++i)
                if (!inside(Context->Cards[p.Hand[i]], r.left, r.top + box, r.right, r.bottom - box))
                    faults.push_back("hand card " + std::to_string(i) + where);
            // Captured cards stay above the points labels over the footer and apart by category.
            const int labels = r.bottom - box - header.cy - 6;
            for (int i = 0; i < p.CapturedCount; ++i) {
                const TCardInfo& a = Context->Cards[p.Captured[i]];
                if (!inside(a, r.left, r.top + box, r.right, labels))
                    faults.push_back("captured card " + std::to_string(i) + where);
                for (int j = 0; j < p.CapturedCount; ++j) {
                    const TCardInfo& b = Context->Cards[p.Captured[j]];
                    if (CategoryOf(a.Kind) < CategoryOf(b.Kind) && a.X < b.X + cw && b.X < a.X + cw
                        && a.Y < b.Y + ch && b.Y < a.Y + ch)
                        faults.push_back("captured columns" + where);
                }
            }
        }

        WTovCnt& bar = Window->Bar;
        bar.resize(bar.Width, height);
        bar.Layout();
        const KpPanel* groups[] = {&bar.WindowGroup, &bar.GameGroup, &bar.SettingsGroup, &bar.HallGroup,
                                   &bar.HelpGroup};
        for (int g = 0; g + 1 < 5; ++g)
            if (groups[g]->geometry().bottom() >= groups[g + 1]->y() || groups[g]->y() < 0)
                faults.push_back("bar group " + std::to_string(g));
        return faults;
    }
};

TEST_F(BoardMinimum, AtEverySizeTheBoardIsWholeFromTheMinimumOnAndBrokenBelowIt)
{
    DealFullBoard();
    // On the ultra-HD screen every size fits, so that each applies as asked.
    QScreen* uhd = TestScreens::Find({3840, 2160});
    ASSERT_NE(uhd, nullptr);
    Window->setScreen(uhd);
    Window->setGeometry(uhd->geometry());
    for (const char letter : {'n', 'l', 'j', 'h', 'e', 'g', 'c', 's'}) {
        SCOPED_TRACE(std::string("size ") + letter);
        UseSize(letter);
        ASSERT_EQ(UiSizeLetter, letter);
        const QSize least = MinimumBoardSize(*Context, MeasureBoard(Window->Bar));
        const int w = least.width(), h = least.height();
        // A board at the smallest size, and wider, higher and of other shapes above it.
        for (const QSize size : {QSize(w, h), QSize(w + 1, h), QSize(w, h + 1), QSize(w + 37, h + 11),
                                 QSize(w + 95, h + 140), QSize(w + 400, h), QSize(w, h + 300),
                                 QSize(std::max(w, 2 * h), h), QSize(w, std::max(h, 2 * w))})
            EXPECT_THAT(Faults(size.width(), size.height()), ::testing::IsEmpty())
                << size.width() << " x " << size.height();
        // One pixel less in either direction breaks it: the minimum is no larger than it must be.
        EXPECT_THAT(Faults(w - 1, std::max(h, 2 * (w - 1))), ::testing::Not(::testing::IsEmpty()));
        EXPECT_THAT(Faults(std::max(w, 2 * (h - 1)), h - 1), ::testing::Not(::testing::IsEmpty()));
    }
    // The game's own sizes: a small screen's Normal size needs about 800 x 600.
    UseSize('n');
    const QSize normal = MinimumBoardSize(*Context, MeasureBoard(Window->Bar));
    EXPECT_GT(normal.width(), 600);
    EXPECT_LT(normal.width(), 1000);
}

TEST_F(BoardMinimum, TheWindowRefusesASizeBelowIt)
{
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    for (const char letter : {'n', 'j'}) {
        SCOPED_TRACE(std::string("size ") + letter);
        UseSize(letter);
        const QSize board = MinimumBoardSize(*Context, MeasureBoard(Window->Bar));
        // Never larger than the screen, so that the bar's exit button stays within reach.
        EXPECT_EQ(Window->minimumSize(), board.boundedTo(screen));
        Window->resize(200, 150);
        EXPECT_EQ(Window->size(), Window->minimumSize());

        // Windowed, with its menu bar, the window is that much higher.
        Window->ToggleFullScreen();
        ASSERT_TRUE(Window->WindowedWithMenu);
        EXPECT_GT(Window->ClientTop(), 0);
        EXPECT_EQ(Window->minimumSize(),
                  QSize(board.width(), board.height() + Window->ClientTop()).boundedTo(screen));
        Window->ToggleFullScreen();
        EXPECT_EQ(Window->minimumSize(), board.boundedTo(screen));
    }
}

}
