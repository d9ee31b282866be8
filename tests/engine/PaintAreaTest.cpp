#include "BoardFixture.h"

#include "look/UiGlobals.h"

namespace {

// A picture whose pixels tell where they came from: red and green hold x, blue holds y.
std::unique_ptr<GrlImgUt::TDibImage> CoordinatePicture(int w, int h)
{
    auto picture = std::make_unique<GrlImgUt::TDibImage>();
    EXPECT_TRUE(picture->Create(w, h, 0, 0));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = picture->Row(h - 1 - y) + 3 * x;
            p[0] = static_cast<std::uint8_t>(y);
            p[1] = static_cast<std::uint8_t>(x >> 8);
            p[2] = static_cast<std::uint8_t>(x & 0xFF);
        }
    return picture;
}

constexpr COLORREF Source(int x, int y) { return RGB(x & 0xFF, x >> 8, y); }

// A picture split into two plain halves, across (vertical split) or down.
std::unique_ptr<GrlImgUt::TDibImage> TwoHalves(int w, int h, bool leftRight, COLORREF a, COLORREF b)
{
    auto picture = std::make_unique<GrlImgUt::TDibImage>();
    EXPECT_TRUE(picture->Create(w, h, 0, 0));
    Dc& dc = *picture->DC();
    if (leftRight) {
        dc.FillRect({0, 0, w / 2, h}, CreateSolidBrush(a));
        dc.FillRect({w / 2, 0, w, h}, CreateSolidBrush(b));
    } else {
        dc.FillRect({0, 0, w, h / 2}, CreateSolidBrush(a));
        dc.FillRect({0, h / 2, w, h}, CreateSolidBrush(b));
    }
    return picture;
}

class PaintAreaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        lineWidth = UiLineWidth;
        UiLineWidth = 1;
        ASSERT_TRUE(ctx.Board->Create(1200, 500, 0, 0));
    }
    void TearDown() override { UiLineWidth = lineWidth; }
    COLORREF At(int x, int y) const { return PixelProbe::Get(*ctx.Board, x, y); }

    // The area of the tests: 1000 x 400 at (100, 50).
    const RECT area{100, 50, 1100, 450};
    const COLORREF color = RGB(40, 90, 40);
    TTestTable t;
    TGameContext& ctx = *t.Context;
    int lineWidth = 1;
};

constexpr COLORREF Red = RGB(200, 0, 0);
constexpr COLORREF Blue = RGB(0, 0, 200);

}

TEST_F(PaintAreaTest, SmallPictureIsTiledCentredWithoutScaling)
{
    // 1000 wide with a 300-pixel picture: a 50-pixel slice of its right edge, three whole tiles and
    // a 50-pixel slice of its left edge. 400 high with 160: 40 rows of its bottom first.
    const auto picture = CoordinatePicture(300, 160);
    t.Engine->PaintArea(area, color, picture.get(), true);
    for (int dx : {2, 49, 50, 51, 349, 350, 949, 950, 997})
        for (int dy : {2, 39, 40, 199, 200, 360, 397}) {
            const int sx = (250 + dx) % 300, sy = (120 + dy) % 160;
            EXPECT_EQ(At(100 + dx, 50 + dy), Source(sx, sy)) << dx << "," << dy;
        }
    // The outline, two line widths wide, on the area's edges.
    EXPECT_EQ(At(100, 200), ctx.BorderColor);
    EXPECT_EQ(At(1100, 200), ctx.BorderColor);
    EXPECT_EQ(At(600, 50), ctx.BorderColor);
    EXPECT_EQ(At(600, 450), ctx.BorderColor);
}

TEST_F(PaintAreaTest, PictureOfTheAreasWidthStartsAtItsMiddle)
{
    // No remainder: the pattern starts with a whole tile; an equal side starts at 0.
    const auto picture = CoordinatePicture(500, 400);
    t.Engine->PaintArea(area, color, picture.get(), true);
    EXPECT_EQ(At(102, 52), Source(2, 2));
    EXPECT_EQ(At(100 + 600, 50 + 300), Source(100, 300));
}

TEST_F(PaintAreaTest, WidePictureIsShrunkToTheWidthThenTiledDown)
{
    // 2000 x 500 into 1000 x 400: shrunk to 1000 x 250, whose rows start at 250 - 150 / 2 = 175.
    const auto picture = TwoHalves(2000, 500, false, Red, Blue);
    t.Engine->PaintArea(area, color, picture.get(), true);
    for (const auto& [dy, expected] :
         std::vector<std::pair<int, COLORREF>>{{30, Blue}, {130, Red}, {260, Blue}, {360, Red}})
        EXPECT_EQ(At(600, 50 + dy), expected) << dy;
}

TEST_F(PaintAreaTest, TallPictureIsShrunkToTheHeightThenTiledAcross)
{
    // 300 x 1200 into 1000 x 400: shrunk to 100 x 400, ten whole tiles across.
    const auto picture = TwoHalves(300, 1200, true, Red, Blue);
    t.Engine->PaintArea(area, color, picture.get(), true);
    for (int tile : {0, 4, 9}) {
        EXPECT_EQ(At(100 + tile * 100 + 25, 250), Red) << tile;
        EXPECT_EQ(At(100 + tile * 100 + 75, 250), Blue) << tile;
    }
    EXPECT_EQ(picture->Width, 300);   // the picture itself is left alone
}

TEST_F(PaintAreaTest, ColourStandsInWhenThePictureIsOffEmptyOrShrinksToNothing)
{
    const auto stripe = CoordinatePicture(5000, 2);   // shrinks to 1000 x 0
    GrlImgUt::TDibImage released;
    released.Release();
    const auto picture = CoordinatePicture(300, 160);
    struct Case {
        const GrlImgUt::TDibImage* Picture;
        bool Use;
    };
    for (const Case& c :
         {Case{picture.get(), false}, Case{nullptr, true}, Case{stripe.get(), true}, Case{&released, true}}) {
        ctx.Board->DC()->FillRect({0, 0, 1200, 500}, CreateSolidBrush(RGB(1, 2, 3)));
        t.Engine->PaintArea(area, color, c.Picture, c.Use);
        EXPECT_EQ(At(600, 250), color);
        EXPECT_EQ(At(102, 52), color);
        EXPECT_EQ(At(100, 250), ctx.BorderColor);
        EXPECT_EQ(At(1099, 250), ctx.BorderColor);
    }
}

TEST_F(PaintAreaTest, EmptyAreaDrawsNothing)
{
    ctx.Board->DC()->FillRect({0, 0, 1200, 500}, CreateSolidBrush(RGB(1, 2, 3)));
    const auto picture = CoordinatePicture(300, 160);
    t.Engine->PaintArea(RECT{100, 50, 100, 450}, color, picture.get(), true);
    t.Engine->PaintArea(RECT{100, 50, 1100, 50}, color, nullptr, false);
    EXPECT_EQ(At(100, 200), RGB(1, 2, 3));
    EXPECT_EQ(At(600, 50), RGB(1, 2, 3));
}

TEST_F(PaintAreaTest, RedrawTilesThePlayerAndTablePictures)
{
    t.Engine->TableRect = {0, 0, 1200, 200};
    t.Engine->PlayerRects = {RECT{0, 200, 400, 500}, RECT{400, 200, 800, 500}, RECT{800, 200, 1200, 500}};
    ctx.TablePicture = CoordinatePicture(300, 160);
    ctx.PlayerPicture = CoordinatePicture(300, 160);
    ctx.UseTablePicture = true;
    ctx.UsePlayerPicture = true;
    t.Engine->Redraw(true);
    // Table 1200 x 200: whole tiles across (1200 mod 300 = 0); rows from 160 - 40 / 2 = 140.
    EXPECT_EQ(At(10, 40), Source(10, (140 + 40) % 160));
    // West 400 x 300: columns from 300 - 100 / 2 = 250, rows from 160 - 140 / 2 = 90.
    EXPECT_EQ(At(10, 390), Source(260, (90 + 190) % 160));
}
