#pragma once
// Geometry of the theme picture. The game reads a picture W wide as six columns; a 4:3 picture
// gives two rows of month cells (W/6 x W/4) and a band of three token sub-rows below them, each
// token cell two thirds of a cell wide and a third of it high. W = 1728 puts every cell edge on
// the 16-pixel grid of the JPEG encoder, so no cell bleeds into its neighbour, and leaves the
// cells (288 wide) larger than the biggest card the board draws.
namespace ThemeLayout {
constexpr int Width = 1728;
constexpr int Height = 1296;
constexpr int Columns = 6;
constexpr int CellW = Width / 6;          // 288
constexpr int CellH = Width / 4;          // 432
constexpr int TokenW = (2 * CellW) / 3;   // 192
constexpr int TokenH = CellH / 3;         // 144
constexpr int Months = 12;
constexpr int Tokens = 16;

// Top-left of month m (1..12) and token t (1..16) in the picture.
constexpr int MonthX(int m) { return ((m - 1) % Columns) * CellW; }
constexpr int MonthY(int m) { return ((m - 1) / Columns) * CellH; }
constexpr int TokenX(int t) { return ((t - 1) % Columns) * CellW; }
constexpr int TokenY(int t) { return 2 * CellH + ((t - 1) / Columns) * TokenH; }

// Card backs share the card's proportions.
constexpr int BackW = CellW;
constexpr int BackH = CellH;
constexpr int PatternSize = 256;
}
