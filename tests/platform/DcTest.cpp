// The drawing layer, pinned at picture coordinates against the surface's memory bytes.
#include "support/PixelProbe.h"

#include "imgutil/DibImage.h"
#include "platform/Dc.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <utility>

using GrlImgUt::TDibImage;
using namespace PixelProbe;

namespace {

// Each channel of these colours differs, so a swap of red and blue in any layer would show. Red is
// RGB(200, 10, 20) and Blue is RGB(10, 20, 220).
constexpr COLORREF Red = RGB(200, 10, 20);
constexpr COLORREF Blue = RGB(10, 20, 220);
// Black is what every surface from Blank holds before drawing, as each Changed(image, Black)
// expectation relies on.
constexpr COLORREF Black = RGB(0, 0, 0);
constexpr COLORREF White = RGB(255, 255, 255);

// The set of pixels that differ from `background`.
std::set<std::pair<int, int>> Changed(const TDibImage& image, COLORREF background)
{
    // Visits every pixel through Get. The ordered set compares equal to a Box or a listed set
    // whatever order the pixels were found in.
    std::set<std::pair<int, int>> out;
    for (int y = 0; y < image.Height; ++y)
        for (int x = 0; x < image.Width; ++x)
            if (Get(image, x, y) != background)
                out.insert({x, y});
    return out;
}

// A half-open rectangle: right and bottom are left out. It is empty when right <= left or bottom
// <= top, so Box(4, 4, 4, 8) has no pixels.
std::set<std::pair<int, int>> Box(int left, int top, int right, int bottom)
{
    std::set<std::pair<int, int>> out;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            out.insert({x, y});
    return out;
}

// A failed Create is reported without stopping the test. The same image is returned so that a call
// can follow on it.
TDibImage& Blank(TDibImage& image, int w, int h)
{
    EXPECT_TRUE(image.Create(w, h, 0, 0));
    return image;
}

}

TEST(Dc, FreshSurfaceHasTheDefaultState)
{
    TDibImage image;
    Blank(image, 6, 4);
    Dc& dc = *image.DC();
    EXPECT_EQ(dc.CurrentBrush().Color, White);
    EXPECT_EQ(dc.CurrentPen().Color, Black);
    EXPECT_EQ(dc.CurrentPen().Width, 1);
    EXPECT_EQ(dc.GetTextColor(), Black);
    EXPECT_EQ(dc.GetBkColor(), White);
    EXPECT_EQ(dc.GetBkMode(), OPAQUE);
    EXPECT_EQ(dc.GetStretchBltMode(), HALFTONE);   // set by Create
    // The default brush paints white.
    dc.PatBlt(0, 0, 6, 4);
    EXPECT_TRUE(Changed(image, White).empty());
}

TEST(Dc, FillRectWritesMemoryRowsBottomUpInBgrOrder)
{
    TDibImage image;
    // Five pixels of 3 bytes make 15 bytes, and each row is padded to the next multiple of 4,
    // which is 16.
    Blank(image, 5, 4);   // stride 16
    image.DC()->FillRect({1, 0, 3, 1}, CreateSolidBrush(RGB(1, 2, 3)));
    // Picture row 0 is the last memory row.
    const std::uint8_t* top = image.Bits + 3 * 16;
    // Pixel 1 starts at byte 3 and holds blue 3, green 2 and red 1, in that order.
    EXPECT_EQ(top[3], 3);
    EXPECT_EQ(top[4], 2);
    EXPECT_EQ(top[5], 1);
    // Bytes 0 (pixel 0) and 9 (pixel 3) stay zero because the rectangle covers only columns 1 and
    // 2.
    EXPECT_EQ(top[0], 0);
    EXPECT_EQ(top[9], 0);
    EXPECT_EQ(Changed(image, Black), Box(1, 0, 3, 1));
}

// Every rectangle is clipped to the 10 x 10 surface. For example, {-3, -2, 2, 1} keeps only {0, 0,
// 2, 1}, and {8, 9, 20, 20} keeps {8, 9, 10, 10}.
TEST(Dc, FillsExcludeRightAndBottomEdgesAndClip)
{
    struct Case {
        RECT Rect;
        RECT Expected;
    } cases[] = {
        {{2, 3, 5, 7}, {2, 3, 5, 7}},     {{-3, -2, 2, 1}, {0, 0, 2, 1}},
        {{8, 9, 20, 20}, {8, 9, 10, 10}}, {{4, 4, 4, 8}, {0, 0, 0, 0}},   // empty
        {{6, 6, 3, 3}, {0, 0, 0, 0}},                                     // inverted: empty
    };
    for (const Case& c : cases) {
        TDibImage image;
        Blank(image, 10, 10);
        image.DC()->FillRect(c.Rect, CreateSolidBrush(Red));
        EXPECT_EQ(Changed(image, Black),
                  Box(c.Expected.left, c.Expected.top, c.Expected.right, c.Expected.bottom))
            << c.Rect.left << "," << c.Rect.top << "," << c.Rect.right << "," << c.Rect.bottom;
    }
    TDibImage image;
    Blank(image, 10, 10);
    image.SetBrush(Blue);
    // The start corner becomes the excluded edge: 6 - 4 = 2 and 5 - 3 = 2 give columns 2 to 5 and
    // rows 2 to 4, that is Box(2, 2, 6, 5).
    image.DC()->PatBlt(6, 5, -4, -3);   // negative sizes count back
    EXPECT_EQ(Changed(image, Black), Box(2, 2, 6, 5));
}

TEST(Dc, RectangleOutlinesWithThePenInsideItsEdges)
{
    TDibImage image;
    Blank(image, 10, 8);
    image.SetBrush(Red);
    image.SetPen(Blue, 1);
    // Rectangle(1, 1, 6, 5) covers columns 1 to 5 and rows 1 to 4. The pen takes the outermost
    // ring and the brush fills what is inside it.
    image.DC()->Rectangle(1, 1, 6, 5);
    EXPECT_EQ(Changed(image, Black), Box(1, 1, 6, 5));
    for (int x = 1; x < 6; ++x) {
        EXPECT_EQ(Get(image, x, 1), Blue);
        EXPECT_EQ(Get(image, x, 4), Blue);
    }
    for (int y = 1; y < 5; ++y) {
        EXPECT_EQ(Get(image, 1, y), Blue);
        EXPECT_EQ(Get(image, 5, y), Blue);
    }
    EXPECT_EQ(Get(image, 2, 2), Red);
    EXPECT_EQ(Get(image, 4, 3), Red);
}

// The start pixel is drawn and the end pixel is left out, so reversing a line moves the missing
// pixel. From (6, 2) to (1, 2) draws columns 2 to 6, and from (1, 2) to (6, 2) draws columns 1 to
// 5. A 45-degree line draws one pixel per step, and a zero-length line draws nothing.
TEST(Dc, OnePixelLinesLeaveOutTheirEndPixel)
{
    struct Case {
        POINT From, To;
        std::set<std::pair<int, int>> Expected;
    } cases[] = {
        {{1, 2}, {6, 2}, Box(1, 2, 6, 3)},
        {{6, 2}, {1, 2}, Box(2, 2, 7, 3)},
        {{3, 1}, {3, 5}, Box(3, 1, 4, 5)},
        {{3, 5}, {3, 1}, Box(3, 2, 4, 6)},
        {{0, 0}, {4, 4}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {{4, 0}, {0, 4}, {{4, 0}, {3, 1}, {2, 2}, {1, 3}}},
        {{2, 2}, {2, 2}, {}},
    };
    for (const Case& c : cases) {
        TDibImage image;
        Blank(image, 8, 8);
        image.SetPen(White, 1);
        image.DC()->MoveToEx(c.From.x, c.From.y);
        image.DC()->LineTo(c.To.x, c.To.y);
        EXPECT_EQ(Changed(image, Black), c.Expected)
            << c.From.x << "," << c.From.y << " -> " << c.To.x << "," << c.To.y;
        // The current position moves to the end point even when no pixel was drawn.
        EXPECT_EQ(image.DC()->CurrentPosition(), c.To);
    }
}

// Each corner is the end of one segment and the start of the next, so every corner is drawn once.
// The final LineTo back to (1, 1) leaves out (1, 1), but the first segment already drew it.
TEST(Dc, ClosedPathOfLinesCoversEveryCorner)
{
    TDibImage image;
    Blank(image, 8, 8);
    image.SetPen(White, 1);
    Dc& dc = *image.DC();
    dc.MoveToEx(1, 1);
    dc.LineTo(5, 1);
    dc.LineTo(5, 4);
    dc.LineTo(1, 4);
    dc.LineTo(1, 1);
    std::set<std::pair<int, int>> expected;
    for (int x = 1; x <= 5; ++x)
        expected.insert({x, 1}), expected.insert({x, 4});
    for (int y = 1; y <= 4; ++y)
        expected.insert({1, y}), expected.insert({5, y});
    EXPECT_EQ(Changed(image, Black), expected);
}

// A width-2 pen from (2, 5) to (8, 5) covers rows 4 and 5, and columns 1 to 8. Unlike a one-pixel
// line, it draws its end column and one column before its start.
TEST(Dc, WidePenLinesAreCentredAndKeepTheirEnds)
{
    TDibImage image;
    Blank(image, 12, 12);
    image.SetPen(White, 2);
    image.DC()->MoveToEx(2, 5);
    image.DC()->LineTo(8, 5);
    EXPECT_EQ(Changed(image, Black), Box(1, 4, 9, 6));
}

// A target pixel takes the source pixel at the same offset when it lies inside both the target
// rectangle and the 6 x 5 source. Otherwise it stays black. The cases push each edge out on either
// side, and one case has zero width.
TEST(Dc, BitBltKeepsRowOrderAndClipsAtEveryEdge)
{
    struct Case {
        int X, Y, W, H, Sx, Sy;
    } cases[] = {
        {0, 0, 6, 5, 0, 0}, {2, 1, 3, 2, 1, 2},   {-2, -1, 6, 5, 0, 0},
        {5, 4, 6, 5, 0, 0}, {1, 1, 6, 5, -2, -3}, {0, 0, 9, 9, 3, 2},
        {7, 0, 3, 3, 0, 0}, {0, 0, 3, 3, 6, 0},   {3, 2, 0, 4, 0, 0},
    };
    TDibImage source;
    Blank(source, 6, 5);
    FillCoded(source);
    for (const Case& c : cases) {
        TDibImage target;
        Blank(target, 7, 6);
        target.DC()->BitBlt(c.X, c.Y, c.W, c.H, *source.DC(), c.Sx, c.Sy);
        for (int y = 0; y < 6; ++y) {
            for (int x = 0; x < 7; ++x) {
                // In case {2, 1, 3, 2, 1, 2}, target (3, 2) reads source (3 - 2 + 1, 2 - 1 + 2) =
                // (2, 3).
                const int sx = x - c.X + c.Sx, sy = y - c.Y + c.Sy;
                const bool copied = x >= c.X && x < c.X + c.W && y >= c.Y && y < c.Y + c.H && sx >= 0
                    && sx < 6 && sy >= 0 && sy < 5;
                EXPECT_EQ(Get(target, x, y), copied ? Coded(sx, sy) : Black)
                    << "case " << c.X << "," << c.Y << "," << c.W << "," << c.H << " from " << c.Sx << ","
                    << c.Sy << " at " << x << "," << y;
            }
        }
    }
}

// Copying a surface onto itself, shifted in each of the four diagonal directions, needs every
// pixel to show the original picture. The copy must therefore never read a pixel it has already
// overwritten. Pixels outside the shifted area keep their own colour.
TEST(Dc, BitBltWithinOneSurfaceHandlesOverlap)
{
    for (const auto& [dx, dy] : {std::pair{1, 1}, std::pair{-1, -2}, std::pair{2, -1}, std::pair{-2, 1}}) {
        TDibImage image;
        Blank(image, 8, 7);
        FillCoded(image);
        image.DC()->BitBlt(dx, dy, 8, 7, *image.DC(), 0, 0);
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 8; ++x) {
                const int sx = x - dx, sy = y - dy;
                const bool copied = sx >= 0 && sx < 8 && sy >= 0 && sy < 7;
                // With dx = 1 and dy = 1, pixel (1, 1) shows the original (0, 0), while row 0 and
                // column 0 stay as they were.
                EXPECT_EQ(Get(image, x, y), copied ? Coded(sx, sy) : Coded(x, y))
                    << dx << "," << dy << " at " << x << "," << y;
            }
    }
}

// A negative width starts at the given x and counts back. So 4 with -5 covers columns 4 down to 0
// and mirrors the picture. Negative extents on both target and source cancel each other out.
TEST(Dc, StretchBltMirrorsWithNegativeExtents)
{
    TDibImage source;
    Blank(source, 5, 4);
    FillCoded(source);
    struct Case {
        int X, Y, W, H, Sx, Sy, Sw, Sh;
        bool MirrorX, MirrorY;
    } cases[] = {
        {0, 0, 5, 4, 0, 0, 5, 4, false, false},   {4, 0, -5, 4, 0, 0, 5, 4, true, false},
        {0, 3, 5, -4, 0, 0, 5, 4, false, true},   {4, 3, -5, -4, 0, 0, 5, 4, true, true},
        {0, 0, 5, 4, 4, 0, -5, 4, true, false},     // a mirrored source
        {4, 0, -5, 4, 4, 0, -5, 4, false, false},   // both: no mirror
    };
    for (const Case& c : cases) {
        TDibImage target;
        Blank(target, 5, 4);
        target.DC()->StretchBlt(c.X, c.Y, c.W, c.H, *source.DC(), c.Sx, c.Sy, c.Sw, c.Sh);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 5; ++x)
                EXPECT_EQ(Get(target, x, y), Coded(c.MirrorX ? 4 - x : x, c.MirrorY ? 3 - y : y))
                    << c.X << "," << c.Y << "," << c.W << "," << c.H << " at " << x << "," << y;
    }
}

TEST(Dc, StretchBltScalesByAreaInHalftoneMode)
{
    // 2 x 2 blocks of 0 and 200 shrink to their average.
    TDibImage source;
    Blank(source, 8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            Set(source, x, y, (x + y) % 2 ? RGB(200, 200, 200) : Black);
    TDibImage target;
    Blank(target, 4, 4);
    // Each target pixel covers one 2 x 2 block holding two 0s and two 200s, so each averages to
    // 100, within 2 per channel.
    target.DC()->StretchBlt(0, 0, 4, 4, *source.DC(), 0, 0, 8, 8);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_TRUE(Near(Get(target, x, y), RGB(100, 100, 100), 2)) << x << "," << y;

    // Enlarging keeps flat areas flat and stays inside the target rectangle.
    TDibImage flat;
    Blank(flat, 3, 3);
    flat.DC()->FillRect({0, 0, 3, 3}, CreateSolidBrush(Red));
    TDibImage big;
    Blank(big, 20, 20);
    big.DC()->StretchBlt(2, 3, 12, 9, *flat.DC(), 0, 0, 3, 3);
    // A 3 x 3 picture enlarged to 12 x 9 at (2, 3) may touch only columns 2 to 13 and rows 3 to
    // 11.
    EXPECT_EQ(Changed(big, Black), Box(2, 3, 14, 12));
    EXPECT_TRUE(Near(Get(big, 8, 7), Red, 1));

    // Nearest pixel when not in HALFTONE mode: no new colours appear.
    target.DC()->SetStretchBltMode(COLORONCOLOR);
    target.DC()->StretchBlt(0, 0, 4, 4, *source.DC(), 0, 0, 8, 8);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const COLORREF c = Get(target, x, y);
            EXPECT_TRUE(c == Black || c == RGB(200, 200, 200));
        }
}

TEST(Dc, ShrinkingWeighsPartlyCoveredPixelsAndClipsWithoutMovingThePicture)
{
    // Three pixels into two: each target pixel takes one whole source pixel and half the middle one.
    TDibImage row;
    Blank(row, 3, 1);
    Set(row, 0, 0, RGB(0, 3, 30));
    Set(row, 1, 0, RGB(90, 6, 60));
    Set(row, 2, 0, RGB(180, 9, 90));
    TDibImage two;
    Blank(two, 2, 1);
    // Each target pixel covers 1.5 source pixels: one whole pixel and half the middle one. Red for
    // pixel 0 is (0 + 90 / 2) / 1.5 = 30, green is (3 + 3) / 1.5 = 4, and blue is (30 + 30) / 1.5
    // = 40.
    two.DC()->StretchBlt(0, 0, 2, 1, *row.DC(), 0, 0, 3, 1);
    EXPECT_EQ(Get(two, 0, 0), RGB(30, 4, 40));
    // Pixel 1 gives red (45 + 180) / 1.5 = 150, green (3 + 9) / 1.5 = 8, and blue (30 + 90) / 1.5
    // = 80.
    EXPECT_EQ(Get(two, 1, 0), RGB(150, 8, 80));

    // Partly outside the target, the visible pixels are those of the whole shrunk picture.
    TDibImage source;
    Blank(source, 30, 21);
    FillCoded(source);
    TDibImage whole, clipped;
    Blank(whole, 11, 8);
    Blank(clipped, 11, 8);
    whole.DC()->StretchBlt(0, 0, 11, 8, *source.DC(), 0, 0, 30, 21);
    // Drawn at (-4, 3), the 11 x 8 result is shifted 4 pixels left and 3 down. Each visible pixel
    // must match the unclipped result at (x + 4, y - 3), so clipping must not move the grid that
    // samples the source.
    clipped.DC()->StretchBlt(-4, 3, 11, 8, *source.DC(), 0, 0, 30, 21);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 11; ++x) {
            const bool shown = x < 7 && y >= 3;
            EXPECT_EQ(Get(clipped, x, y), shown ? Get(whole, x + 4, y - 3) : Black) << x << "," << y;
        }
}

TEST(Dc, StretchBltClipsAtTheTargetEdges)
{
    TDibImage source;
    Blank(source, 2, 2);
    source.DC()->FillRect({0, 0, 2, 2}, CreateSolidBrush(Blue));
    TDibImage target;
    Blank(target, 6, 6);
    // The 6 x 6 stretch at (-3, 4) has only columns 0 to 2 and rows 4 and 5 inside the surface.
    target.DC()->StretchBlt(-3, 4, 6, 6, *source.DC(), 0, 0, 2, 2);
    EXPECT_EQ(Changed(target, Black), Box(0, 4, 3, 6));
}

TEST(Dc, TextStaysInsideItsCellAndStandsUpright)
{
    TDibImage image;
    Blank(image, 120, 60);
    image.SetFont("Arial", 15, 400, 0, 0, White, Blue, 0);   // opaque
    Dc& dc = *image.DC();
    // The extent equals Qt's horizontal advance and ascent plus descent for the selected font.
    // Narrow and wide strings must measure the same.
    const SIZE size = dc.GetTextExtentPoint32("TTT");
    const QFontMetrics fm(ToQFont(dc.CurrentFont()));
    EXPECT_EQ(size.cx, fm.horizontalAdvance("TTT"));
    EXPECT_EQ(size.cy, fm.ascent() + fm.descent());
    EXPECT_EQ(dc.GetTextExtentPoint32(u"TTT"), size);
    EXPECT_GT(dc.GetTextExtentPoint32("TTTT").cx, size.cx);

    dc.TextOut(10, 12, "TTT");
    // Opaque mode fills exactly the cell; the glyphs stay inside it.
    EXPECT_EQ(Changed(image, Black), Box(10, 12, 10 + size.cx, 12 + size.cy));
    EXPECT_EQ(Get(image, 10, 12), Blue);
    EXPECT_EQ(Get(image, 10 + size.cx - 1, 12 + size.cy - 1), Blue);

    // A "T" has more ink in its upper half: the text is not upside down.
    TDibImage clear;
    Blank(clear, 120, 60);
    clear.SetFont("Arial", 30, 700, 0, 0, White, Blue, 1);   // transparent
    const SIZE big = clear.DC()->GetTextExtentPoint32("T");
    clear.DC()->TextOut(20, 5, "T");
    const auto ink = Changed(clear, Black);
    ASSERT_FALSE(ink.empty());
    // Finds the top and bottom rows of the ink and counts pixels on each side of their midpoint. A
    // pixel with 2 * y < top + bottom lies above it.
    int top = 1000, bottom = -1, upper = 0, lower = 0;
    for (const auto& [x, y] : ink) {
        EXPECT_TRUE(x >= 20 && x < 20 + big.cx && y >= 5 && y < 5 + big.cy) << x << "," << y;
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    for (const auto& [x, y] : ink)
        (2 * y < top + bottom ? upper : lower)++;
    EXPECT_GT(upper, lower);
}

TEST(Dc, TextIsClippedAtTheSurfaceEdges)
{
    TDibImage image;
    Blank(image, 30, 12);
    image.SetFont("Arial", 12, 400, 0, 0, White, Red, 0);
    const SIZE size = image.DC()->GetTextExtentPoint32("Wide text running off");
    ASSERT_GT(size.cx, 40);
    // TextOut reports success even when part of the text is off the surface.
    EXPECT_TRUE(image.DC()->TextOut(-8, -5, "Wide text running off"));
    EXPECT_TRUE(image.DC()->TextOut(25, 8, "x"));
    // Only the visible parts of the two cells changed.
    for (const auto& [x, y] : Changed(image, Black))
        EXPECT_TRUE(y < size.cy - 5 || x >= 25) << x << "," << y;
    // Red is the background here, so red pixels along row 0 show that the first cell's visible
    // part was painted.
    int red = 0;
    for (int x = 0; x < 30; ++x)
        red += Get(image, x, 0) == Red;
    EXPECT_GT(red, 5);
}

TEST(Dc, TextLooksAsQtDrawsItEveryTimeAndTellsWhereItWent)
{
    // Each text drawn twice, in two colours and at two places, overlapping: the second time from
    // what the Dc remembered of the first. Every pixel is as Qt's own painter draws it.
    struct Case {
        const char* Face;
        int Height;
        bool Bold;
        std::string Text;
    } cases[] = {{"Arial", 66, false, "Tovak!"},
                 {"Arial", 11, true, "West Opponent $30"},
                 {"sans-serif", 13, false, "jy|"}};
    for (const Case& c : cases) {
        TDibImage image;
        Blank(image, 300, 100);
        image.DC()->FillRect({0, 0, 300, 100}, CreateSolidBrush(RGB(81, 40, 0)));
        TFont font;
        font.Face = c.Face;
        font.Height = c.Height;
        font.Bold = c.Bold;
        QImage expected(300, 100, QImage::Format_RGB32);
        expected.fill(QColor(81, 40, 0));
        QPainter painter(&expected);
        const QFont qfont = ToQFont(font);
        painter.setFont(qfont);
        image.DC()->SelectFont(font);
        image.DC()->SetBkMode(TRANSPARENT);
        // The second drawing overlaps the first, in another colour and at another place.
        for (const auto& [at, colour] : {std::pair{POINT{4, 2}, Red}, std::pair{POINT{20, 12}, Blue}}) {
            // Pixels changed before this drawing are left out, so only this text's own pixels are
            // checked against LastTextArea.
            const auto before = Changed(image, RGB(81, 40, 0));
            image.DC()->SetTextColor(colour);
            image.DC()->TextOut(at.x, at.y, c.Text);
            painter.setPen(ToQColor(colour));
            // Qt places text by its baseline, so the top of the cell plus the ascent puts it where
            // TextOut put its top-left corner.
            painter.drawText(QPoint(at.x, at.y + QFontMetrics(qfont).ascent()),
                             QString::fromStdString(c.Text));
            // The area holds every pixel the text changed.
            const RECT area = image.DC()->LastTextArea();
            EXPECT_LT(area.left, area.right) << c.Text;
            for (const auto& [x, y] : Changed(image, RGB(81, 40, 0))) {
                if (!before.count({x, y})) {
                    EXPECT_TRUE(x >= area.left && x < area.right && y >= area.top && y < area.bottom)
                        << x << "," << y;
                }
            }
        }
        painter.end();
        // Qt rounds its blends one way or another by the size of the font: a level either way for
        // each blend, and the two texts overlap.
        int wrong = 0;
        // Counts pixels where any channel differs from Qt's by more than 2.
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 300; ++x) {
                const COLORREF ours = Get(image, x, y);
                const QRgb qt = expected.pixel(x, y);
                wrong += std::abs(GetRValue(ours) - qRed(qt)) > 2
                    || std::abs(GetGValue(ours) - qGreen(qt)) > 2
                    || std::abs(GetBValue(ours) - qBlue(qt)) > 2;
            }
        EXPECT_EQ(wrong, 0) << c.Text;
    }
}

TEST(Dc, PainterDcDrawsTopDownIntoAWindowImage)
{
    TDibImage source;
    Blank(source, 4, 3);
    FillCoded(source);
    QImage window(10, 8, QImage::Format_RGB32);
    window.fill(Qt::black);
    {
        QPainter painter(&window);
        Dc dc(painter, 10, 8);
        dc.SelectBrush(CreateSolidBrush(Red));
        dc.PatBlt(0, 0, 10, 2);
        dc.BitBlt(3, 4, 4, 3, *source.DC(), 0, 0);
    }
    // Unlike the bottom-up memory of a surface, the window's row y is picture row y. The red band
    // fills rows 0 and 1.
    EXPECT_EQ(window.pixelColor(5, 1), QColor(200, 10, 20));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            const COLORREF c = Coded(x, y);
            EXPECT_EQ(window.pixelColor(3 + x, 4 + y), QColor(GetRValue(c), GetGValue(c), GetBValue(c)));
        }
    // The bottom-left corner lies outside both drawings and keeps its black.
    EXPECT_EQ(window.pixelColor(0, 7), QColor(Qt::black));
}

TEST(Dc, PainterDcCopiesASurfaceLargerThanOneBandPixelForPixel)
{
    // Widths with and without row padding; the window is drawn band by band.
    for (const int width : {1000, 1001}) {
        TDibImage source;
        Blank(source, width, 203);
        FillCoded(source);
        QImage window(width + 40, 230, QImage::Format_RGB32);
        window.fill(Qt::white);
        {
            QPainter painter(&window);
            Dc dc(painter, window.width(), window.height());
            dc.BitBlt(37, 11, width, 203, *source.DC(), 0, 0);
        }
        int wrong = 0;
        for (int y = 0; y < window.height(); ++y)
            for (int x = 0; x < window.width(); ++x) {
                // Only the 203 rows and width columns at (37, 11) are copied. Everything else
                // stays white.
                const bool copied = x >= 37 && x < 37 + width && y >= 11 && y < 11 + 203;
                const COLORREF c = copied ? Coded(x - 37, y - 11) : White;
                wrong += window.pixel(x, y) != qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
            }
        EXPECT_EQ(wrong, 0) << width;
    }
}

TEST(Dc, StretchBltReadsBlackWhereTheSourceRectangleLeavesTheSurface)
{
    TDibImage source;
    Blank(source, 5, 4);
    FillCoded(source);
    TDibImage target;
    Blank(target, 5, 4);
    // The target is filled white first, so the black left by the out-of-surface source parts shows
    // up.
    target.DC()->FillRect({0, 0, 5, 4}, CreateSolidBrush(White));
    // Mirrored, from columns 2 to 6 and rows 1 to 4 of a 5 x 4 surface.
    target.DC()->StretchBlt(4, 0, -5, 4, *source.DC(), 2, 1, 5, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) {
            // Mirrored, target column x reads source column 2 + 4 - x: x = 0 reads column 6,
            // outside the surface, and x = 4 reads column 2.
            const int sx = 2 + 4 - x, sy = 1 + y;
            EXPECT_EQ(Get(target, x, y), sx < 5 && sy < 4 ? Coded(sx, sy) : Black) << x << "," << y;
        }
}

TEST(Dc, TextExtentsFollowTheFontEvenForATextMeasuredBefore)
{
    TDibImage image;
    Blank(image, 40, 20);
    Dc& dc = *image.DC();
    TFont font;
    // Heights 12, 20 and 12 again, each in both weights, with "Points:  12" measured twice under
    // each font. A text measured under one font must be measured again under the next.
    for (const int height : {12, 20, 12})
        for (const bool bold : {false, true}) {
            font.Height = height;
            font.Bold = bold;
            dc.SelectFont(font);
            for (const char* text : {"Points:  12", "$30", "Points:  12"}) {
                const QFontMetrics fm(ToQFont(font));
                const SIZE expected{fm.horizontalAdvance(QString::fromUtf8(text)),
                                    fm.ascent() + fm.descent()};
                EXPECT_EQ(dc.GetTextExtentPoint32(text), expected) << text << " " << height << " " << bold;
                // The wide-string and narrow-string overloads must give the same extent.
                EXPECT_EQ(dc.GetTextExtentPoint32(u"$30"), dc.GetTextExtentPoint32("$30"));
            }
        }
}
