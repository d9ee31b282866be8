// Drawing an image into a rectangle, and mirroring a picture's edges.
#include "support/PixelProbe.h"

#include "imgutil/ImgSettings.h"
#include "platform/Registry.h"

#include "support/TestSupport.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using GrlImgUt::TDibImage;
using GrlImgUt::TImgSettings;
using namespace PixelProbe;

namespace {

// The brush colour of every target. Border fills show as this colour, and anything left undrawn
// stays black, as every new surface does.
constexpr COLORREF Paint = RGB(10, 200, 30);
constexpr COLORREF Black = RGB(0, 0, 0);

// Each test points the current-user settings root at a new temporary folder, so the settings made
// under the key "Gorlunde\\DrawTest" stay apart from those of any other run. TearDown clears the
// root again.
class DrawImage : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegKey::SetRootFolder(HKey::CurrentUser, TestSupport::NewTempDir().toStdString());
    }
    void TearDown() override { RegKey::SetRootFolder(HKey::CurrentUser, ""); }

    // A picture in three vertical bands: a red quarter, a green half, a blue quarter.
    static std::unique_ptr<TDibImage> Bands(int w, int h)
    {
        auto image = std::make_unique<TDibImage>();
        EXPECT_TRUE(image->Create(w, h, 0, 0));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                Set(*image, x, y,
                    x < w / 4            ? RGB(255, 0, 0)
                        : x >= w - w / 4 ? RGB(0, 0, 255)
                                         : RGB(0, 255, 0));
        return image;
    }
    // A blank black surface whose brush is Paint, so any part of it that DrawImage fills with the
    // brush can be told apart from a part it left alone.
    static std::unique_ptr<TDibImage> Target(int w, int h)
    {
        auto image = std::make_unique<TDibImage>();
        EXPECT_TRUE(image->Create(w, h, 0, 0));
        image->SetBrush(Paint);
        return image;
    }
    TImgSettings Settings{"Gorlunde\\DrawTest"};
};

}

TEST_F(DrawImage, FitKeepsTheAspectCentresAndFillsTheBorders)
{
    auto picture = Bands(400, 200);
    auto target = Target(200, 200);
    RECT rect{0, 0, 200, 200};
    // Fit mode with centring: a 400 x 200 picture scales by 0.5 to 200 x 100 and sits at rows 50
    // to 149. The rect comes back as the area that was drawn, and the strips above and below are
    // painted with the brush.
    Settings.DrawImage(*target->DC(), picture.get(), rect, true, 1, false, true, 0);
    EXPECT_EQ(rect, (RECT{0, 50, 200, 150}));
    EXPECT_EQ(Get(*target, 100, 25), Paint);
    EXPECT_EQ(Get(*target, 100, 175), Paint);
    EXPECT_EQ(Get(*target, 0, 49), Paint);
    EXPECT_EQ(Get(*target, 199, 150), Paint);
    EXPECT_TRUE(Near(Get(*target, 100, 100), RGB(0, 255, 0), 2));
    EXPECT_TRUE(Near(Get(*target, 10, 50), RGB(255, 0, 0), 2));
    EXPECT_TRUE(Near(Get(*target, 190, 149), RGB(0, 0, 255), 2));

    // A tall picture: the width shrinks, the strips are left and right.
    auto tall = Bands(100, 400);
    auto target2 = Target(200, 200);
    RECT rect2{0, 0, 200, 200};
    // A 100 x 400 picture scales to 50 x 200, and (200 - 50) / 2 = 75 places it at columns 75 to
    // 124.
    Settings.DrawImage(*target2->DC(), tall.get(), rect2, true, 1, false, true, 0);
    EXPECT_EQ(rect2, (RECT{75, 0, 125, 200}));
    EXPECT_EQ(Get(*target2, 74, 100), Paint);
    EXPECT_EQ(Get(*target2, 125, 100), Paint);

    // Without centring the picture stays at the top left.
    auto target3 = Target(200, 200);
    RECT rect3{0, 0, 200, 200};
    // Mode -3 draws like fit here. With the seventh argument false the borders are not filled, so
    // the rows below 100 stay black.
    Settings.DrawImage(*target3->DC(), picture.get(), rect3, false, -3, false, false, 0);
    EXPECT_EQ(rect3, (RECT{0, 0, 200, 100}));
    EXPECT_EQ(Get(*target3, 100, 150), Black);
}

TEST_F(DrawImage, FillCropsTheSourceAndCoversTheRectangle)
{
    auto picture = Bands(400, 200);   // red 0..99, green 100..299, blue 300..399
    auto target = Target(200, 200);
    RECT rect{0, 0, 200, 200};
    // Fill mode scales the 200-pixel height to 200 and crops the width to 200 centred, which takes
    // source columns 100 to 299.
    Settings.DrawImage(*target->DC(), picture.get(), rect, true, 2, false, true, 0);
    EXPECT_EQ(rect, (RECT{0, 0, 200, 200}));
    // The source is 100, 0, 200 x 200: only green shows.
    for (int x : {0, 1, 100, 198, 199})
        EXPECT_TRUE(Near(Get(*target, x, 100), RGB(0, 255, 0), 2)) << x;

    auto uncentred = Target(200, 200);
    RECT rect2{0, 0, 200, 200};
    // Without centring, the crop of mode 5 starts at the left, taking source columns 0 to 199: red
    // then green.
    Settings.DrawImage(*uncentred->DC(), picture.get(), rect2, false, 5, false, true, 0);
    EXPECT_TRUE(Near(Get(*uncentred, 10, 100), RGB(255, 0, 0), 2));
    EXPECT_TRUE(Near(Get(*uncentred, 190, 100), RGB(0, 255, 0), 2));
}

TEST_F(DrawImage, OwnSizeCentresAndCropsWithAnExactCopy)
{
    auto picture = std::make_unique<TDibImage>();
    ASSERT_TRUE(picture->Create(400, 100, 0, 0));
    FillCoded(*picture);
    auto target = Target(200, 200);
    RECT rect{0, 0, 200, 200};
    // Own size: x0 = (200 - 400) / 2 = -100 and y0 = (200 - 100) / 2 = 50. The rect is clipped to
    // the target, and the pixels are copied unscaled.
    Settings.DrawImage(*target->DC(), picture.get(), rect, true, 0, false, true, 0);
    EXPECT_EQ(rect, (RECT{0, 50, 200, 150}));
    // x0 = -100: source columns 100 to 299 land at x 0.
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{199, 99}, std::pair{57, 33}})
        EXPECT_EQ(Get(*target, x, 50 + y), Coded(100 + x, y));
    EXPECT_EQ(Get(*target, 5, 10), Paint);
    EXPECT_EQ(Get(*target, 5, 160), Paint);

    // A smaller picture is centred at its own size, bordered on all sides.
    auto small = std::make_unique<TDibImage>();
    ASSERT_TRUE(small->Create(51, 21, 0, 0));
    FillCoded(*small);
    auto target2 = Target(200, 100);
    RECT rect2{0, 0, 200, 100};
    // (200 - 51) / 2 = 74 and (100 - 21) / 2 = 39 in integer division, which gives 74..125 by
    // 39..60.
    Settings.DrawImage(*target2->DC(), small.get(), rect2, true, 0, false, true, 0);
    EXPECT_EQ(rect2, (RECT{74, 39, 125, 60}));
    EXPECT_EQ(Get(*target2, 74, 39), Coded(0, 0));
    EXPECT_EQ(Get(*target2, 73, 50), Paint);
    EXPECT_EQ(Get(*target2, 125, 50), Paint);
}

TEST_F(DrawImage, AnExactSizeIsCopiedOneToOneAndMirroredByFlip)
{
    auto picture = std::make_unique<TDibImage>();
    ASSERT_TRUE(picture->Create(30, 20, 0, 0));
    FillCoded(*picture);
    for (std::uint8_t flip : {0, 1, 2, 3}) {
        for (std::int16_t mode : {0, 1, 2}) {
            auto target = Target(30, 20);
            RECT rect{0, 0, 30, 20};
            // At exact size every mode copies pixel for pixel. Bit 0 of flip mirrors x and bit 1
            // mirrors y, so each target pixel maps to one coded source pixel.
            Settings.DrawImage(*target->DC(), picture.get(), rect, true, mode, false, true, flip);
            EXPECT_EQ(rect, (RECT{0, 0, 30, 20}));
            const bool mx = flip & 1, my = flip & 2;
            for (const auto& [x, y] : {std::pair{0, 0}, std::pair{29, 19}, std::pair{3, 17}})
                EXPECT_EQ(Get(*target, x, y), Coded(mx ? 29 - x : x, my ? 19 - y : y))
                    << "flip " << int(flip) << " mode " << mode;
        }
    }
}

TEST_F(DrawImage, StretchFillsTheWholeRectangleWithoutBorders)
{
    auto picture = Bands(40, 40);
    auto target = Target(100, 60);
    RECT rect{10, 5, 90, 55};
    // With the sixth argument true the picture fills the rect whatever its aspect, and the rect is
    // returned unchanged. A flip of 1 puts the blue band on the left.
    Settings.DrawImage(*target->DC(), picture.get(), rect, true, 1, true, true, 1);
    EXPECT_EQ(rect, (RECT{10, 5, 90, 55}));
    EXPECT_EQ(Get(*target, 5, 30), Black);                        // no border fill
    EXPECT_TRUE(Near(Get(*target, 12, 30), RGB(0, 0, 255), 2));   // mirrored: blue on the left
    EXPECT_TRUE(Near(Get(*target, 87, 30), RGB(255, 0, 0), 2));
}

TEST_F(DrawImage, NoImageOnlyFillsAndAnEmptyRectangleDrawsNothing)
{
    auto target = Target(50, 50);
    RECT rect{5, 5, 30, 20};
    // With no picture only the brush fill is done. The rect is left as it was.
    Settings.DrawImage(*target->DC(), nullptr, rect, true, 1, false, true, 0);
    EXPECT_EQ(rect, (RECT{5, 5, 30, 20}));
    EXPECT_EQ(Get(*target, 0, 0), Paint);   // from the dc's origin
    EXPECT_EQ(Get(*target, 29, 19), Paint);
    EXPECT_EQ(Get(*target, 30, 19), Black);

    auto picture = Bands(40, 40);
    // Rectangles of zero width or height, and one whose right and bottom lie before its left and
    // top, draw and fill nothing and leave the rect unchanged.
    for (const RECT& empty : {RECT{0, 0, 0, 0}, RECT{0, 0, 50, 0}, RECT{0, 0, 0, 50}, RECT{20, 20, 10, 10}}) {
        for (std::int16_t mode : {0, 1, 2}) {
            auto clean = Target(50, 50);
            RECT r = empty;
            Settings.DrawImage(*clean->DC(), picture.get(), r, true, mode, false, true, 0);
            EXPECT_EQ(r, empty);
            EXPECT_EQ(Get(*clean, 0, 0), Black);
            EXPECT_EQ(Get(*clean, 49, 49), Black);
        }
    }
}

TEST_F(DrawImage, DrawsIntoAWindowPainterToo)
{
    auto picture = Bands(400, 200);
    QImage window(200, 200, QImage::Format_RGB32);
    window.fill(Qt::white);
    {
        QPainter painter(&window);
        // A Dc wrapping a painter on a window image follows the same path. The brush is selected
        // on that Dc directly.
        Dc dc(painter, 200, 200);
        dc.SelectBrush(CreateSolidBrush(Paint));
        RECT rect{0, 0, 200, 200};
        Settings.DrawImage(dc, picture.get(), rect, true, 1, false, true, 0);
        EXPECT_EQ(rect, (RECT{0, 50, 200, 150}));
    }
    EXPECT_EQ(window.pixelColor(100, 20), QColor(10, 200, 30));
    EXPECT_EQ(window.pixelColor(100, 100).green(), 255);
}

TEST_F(DrawImage, MirrorEdgesReflectsAboutTheInsideRectangle)
{
    TDibImage image;
    ASSERT_TRUE(image.Create(4, 4, 0, 0));
    FillCoded(image);
    // The inside rectangle is at (1, 1) and is 2 x 2. The pixels around it take colours from
    // inside it.
    Settings.MirrorEdges(&image, 1, 1, 2, 2);
    const int map[4] = {2, 1, 2, 2};   // column 0 and 3 take 2, row 0 and 3 take 2
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(Get(image, x, y), Coded(map[x], map[y])) << x << "," << y;

    // Beyond one span the reflection goes back and forth.
    TDibImage wide;
    ASSERT_TRUE(wide.Create(11, 1, 0, 0));
    FillCoded(wide);
    // An inside span of two columns, 4 and 5, on an 11-wide row. The table lists the source column
    // that each column ends up with.
    Settings.MirrorEdges(&wide, 4, 0, 2, 1);
    const int columns[11] = {4, 4, 5, 5, 4, 5, 5, 4, 4, 5, 5};
    for (int x = 0; x < 11; ++x)
        EXPECT_EQ(Get(wide, x, 0), Coded(columns[x], 0)) << x;

    TDibImage untouched;
    ASSERT_TRUE(untouched.Create(3, 3, 0, 0));
    FillCoded(untouched);
    // The inside rectangle starts at x 5, beyond the 3-pixel width, so every pixel keeps its own
    // colour. The null call that follows only has to return.
    Settings.MirrorEdges(&untouched, 5, 0, 2, 2);   // outside: nothing to mirror from
    EXPECT_EQ(Get(untouched, 0, 0), Coded(0, 0));
    Settings.MirrorEdges(nullptr, 0, 0, 1, 1);
}
