#pragma once
// A dealt board at a fixed size, laid out as the main window lays it out, with a theme picture
// whose month cells are plain colours so that a sampled pixel tells which card lies where.
#include "support/PixelProbe.h"
#include "imgutil/DibImage.h"
#include "support/TestTable.h"

#include <gtest/gtest.h>

// The face colour of a month's card in the test theme.
constexpr COLORREF MonthColor(int month) { return RGB(20 * month, 250 - 20 * month, 60); }

// A theme picture of six 80 x 120 month cells in two rows and token cells below, each month
// cell filled with MonthColor.
void UsePlainTheme(TCardTheme& theme);

class BoardTest : public ::testing::Test {
protected:
    static constexpr int BoardWidth = 1200;
    static constexpr int BoardHeight = 800;
    static constexpr int BarWidth = 50;

    void SetUp() override;
    void TearDown() override;

    // The board layout of the main window for the current board size.
    void Layout();
    COLORREF At(int x, int y) const { return PixelProbe::Get(*t.Context->Board, x, y); }
    // Height of one line of board text.
    int TextHeight() const;
    const TCardInfo& Card(int card) const { return t.Context->Cards[card]; }

    TTestTable t;
    TGameContext& ctx = *t.Context;
    TGameEngine& engine = *t.Engine;
    int CW = 0, CH = 0;

private:
    int lineWidth = 1;
};
