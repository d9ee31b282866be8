#include "support/JpegFixture.h"
#include "support/PictureFixture.h"
#include "support/PixelProbe.h"

#include "engine/CardTheme.h"
#include "look/UiGlobals.h"
#include "platform/Registry.h"

#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <utility>

using GrlImgUt::TDibImage;
using namespace PixelProbe;

namespace {

constexpr COLORREF Black = RGB(0, 0, 0);
constexpr COLORREF StandIn = RGB(0, 0, 170);
// No card colour in these tests equals this, so a pixel still showing it was not drawn on.
constexpr COLORREF Ground = RGB(9, 9, 9);

class CardTheme : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegKey::SetRootFolder(HKey::CurrentUser, TestSupport::NewTempDir().toStdString());
        // The trailing slash lets a file name be appended directly. Both folders are passed to
        // LoadPicture as its folder arguments.
        First = TestSupport::NewTempDir().toStdString() + "/";
        Second = TestSupport::NewTempDir().toStdString() + "/";
        // Outline widths are counted in pixels below, so each test starts from a line width of 1.
        UiLineWidth = 1;
    }
    void TearDown() override { RegKey::SetRootFolder(HKey::CurrentUser, ""); }

    static std::string MakeJpeg(const std::string& path, int w, int h)
    {
        JpegFixture::TPicture picture;
        picture.Width = w;
        picture.Height = h;
        picture.Quality = 40;
        // EXPECT rather than ASSERT because a gtest fatal assertion can only be used in a function
        // returning void. The path is returned either way, so calls can be written inline.
        EXPECT_TRUE(JpegFixture::Write(path, picture));
        return path;
    }

    // A theme picture of flat cells: month m is RGB(m * 20, 0, 0), token t is RGB(0, t * 15, 0).
    static std::unique_ptr<TDibImage> CellPicture(TCardTheme& theme)
    {
        // These cells are 12 x 18 with 8 x 6 tokens, in a 72 x 54 picture: two month rows from y =
        // 0 and three token rows from y = 36.
        theme.CellWidth = 12;
        theme.CellHeight = 18;
        theme.TokenCellWidth = 8;
        theme.TokenCellHeight = 6;
        auto picture = std::make_unique<TDibImage>();
        EXPECT_TRUE(picture->Create(72, 54, 0, 0));
        for (int m = 1; m <= 12; ++m) {
            const int x = ((m - 1) % 6) * 12, y = ((m - 1) / 6) * 18;
            picture->DC()->FillRect({x, y, x + 12, y + 18}, CreateSolidBrush(RGB(m * 20, 0, 0)));
        }
        for (int t = 1; t <= 16; ++t) {
            // Six tokens per 12-pixel-wide slot row, so token 7 lands at (0, 42) and token 16 at
            // (36, 48), the last row ending at y = 54.
            const int x = ((t - 1) % 6) * 12, y = 36 + ((t - 1) / 6) * 6;
            picture->DC()->FillRect({x, y, x + 8, y + 6}, CreateSolidBrush(RGB(0, t * 15, 0)));
        }
        return picture;
    }

    // A surface in a colour no card uses.
    static TDibImage& Surface(TDibImage& surface)
    {
        EXPECT_TRUE(surface.Create(100, 120, 0, 0));
        surface.DC()->FillRect({0, 0, 100, 120}, CreateSolidBrush(Ground));
        return surface;
    }

    GrlImgUt::TImgSettings Settings{"Gorlunde\\ThemeTest"};
    std::string First, Second;
};

}

TEST_F(CardTheme, StartsWithTheDefaultLookAndNoCells)
{
    TCardTheme theme(&Settings);
    EXPECT_EQ(theme.ImgSettings, &Settings);
    EXPECT_EQ(theme.BackColor, RGB(0, 119, 153));
    EXPECT_EQ(theme.BorderColor, Black);
    EXPECT_FALSE(theme.UseBackPicture);
    EXPECT_EQ(theme.CardWidth, 66);
    EXPECT_EQ(theme.CardHeight, 99);
    EXPECT_EQ(theme.TokenWidth, 44);
    EXPECT_EQ(theme.TokenHeight, 33);
    EXPECT_EQ(theme.CellWidth, 0);
    EXPECT_EQ(theme.CellHeight, 0);
    EXPECT_EQ(theme.Picture, nullptr);
    EXPECT_EQ(theme.Card.Month, 0);
    EXPECT_EQ(theme.Card.Owner, ' ');
    EXPECT_FALSE(theme.Card.FaceUp);
}

TEST_F(CardTheme, CellMetricsFollowThePictureSize)
{
    struct Case {
        int W, H;
        int CellW, CellH, TokenW, TokenH;
    } cases[] = {
        {1200, 900, 200, 300, 133, 100},
        {1200, 600, 200, 200, 133, 66},   // the height limits the cells
        {96, 72, 16, 24, 10, 8},
    };
    // The expected numbers fit this pattern: cell width is W / 6, and cell height is the smaller
    // of 1.5 times that and H / 3. Tokens are two thirds of the cell width and a third of the cell
    // height. For 1200 x 600 that gives 200, min(300, 200) = 200, then 133 and 66.
    for (const Case& c : cases) {
        TCardTheme theme(&Settings);
        theme.PicturePath = MakeJpeg(First + "theme.jpg", c.W, c.H);
        EXPECT_TRUE(theme.LoadPicture(First, Second)) << c.W << "x" << c.H;
        EXPECT_EQ(theme.Picture->Width, c.W);
        EXPECT_EQ(theme.Columns, 6);
        EXPECT_EQ(theme.CellWidth, c.CellW);
        EXPECT_EQ(theme.CellHeight, c.CellH);
        EXPECT_EQ(theme.TokenCellWidth, c.TokenW);
        EXPECT_EQ(theme.TokenCellHeight, c.TokenH);
    }
}

TEST_F(CardTheme, AMissingOrTooSmallPictureGivesTheDarkBlueStandIn)
{
    // The 0 x 0 case stands for no file at all. The 10 x 10 and 300 x 8 cases are real files that
    // are too small to use.
    for (const auto& [w, h] : {std::pair{0, 0}, std::pair{10, 10}, std::pair{300, 8}}) {
        TCardTheme theme(&Settings);
        theme.PicturePath = w ? MakeJpeg(First + "small.jpg", w, h) : First + "missing.jpg";
        EXPECT_FALSE(theme.LoadPicture(First, Second)) << w << "x" << h;
        ASSERT_NE(theme.Picture, nullptr);
        EXPECT_EQ(theme.Picture->Width, 600);
        EXPECT_EQ(theme.Picture->Height, 600);
        EXPECT_EQ(Get(*theme.Picture, 300, 300), StandIn);
        EXPECT_EQ(theme.CellWidth, 100);
        EXPECT_EQ(theme.CellHeight, 150);
        EXPECT_EQ(theme.TokenCellWidth, 66);
        EXPECT_EQ(theme.TokenCellHeight, 50);
    }
    // No file name to look up: the folders themselves are not taken for the picture.
    for (const char* path : {"", "/gone/Themes/"}) {
        TCardTheme theme(&Settings);
        theme.PicturePath = path;
        EXPECT_FALSE(theme.LoadPicture(First, Second)) << path;
        EXPECT_EQ(theme.PicturePath, path);
    }
    TCardTheme noSettings;
    EXPECT_FALSE(noSettings.LoadPicture(First, Second));
    EXPECT_NE(noSettings.Picture, nullptr);
}

TEST_F(CardTheme, PictureIsLookedUpByFileNameInTheFolders)
{
    // A path with a folder part that exists is used as it is.
    const std::string own = MakeJpeg(TestSupport::NewTempDir().toStdString() + "/Seasons.jpg", 60, 45);
    TCardTheme theme(&Settings);
    theme.PicturePath = own;
    EXPECT_TRUE(theme.LoadPicture(First, Second));
    EXPECT_EQ(theme.PicturePath, own);

    // A path that does not exist, written with either separator: its name is looked up.
    MakeJpeg(Second + "Seasons.jpg", 60, 45);
    // First has no Seasons.jpg yet, so both the backslash and the slash form resolve to Second's
    // copy.
    for (const char* stored : {"C:\\Games\\Tovak\\Themes\\Seasons.jpg", "/gone/Themes/Seasons.jpg"}) {
        theme.PicturePath = stored;
        EXPECT_TRUE(theme.LoadPicture(First, Second)) << stored;
        EXPECT_EQ(theme.PicturePath, Second + "Seasons.jpg");
    }
    // Once First also has the file, it is chosen over Second: First is searched before Second.
    MakeJpeg(First + "Seasons.jpg", 60, 45);
    theme.PicturePath = "/gone/Seasons.jpg";
    EXPECT_TRUE(theme.LoadPicture(First, Second));
    EXPECT_EQ(theme.PicturePath, First + "Seasons.jpg");

    // A bare name is looked up in the folders even when the current folder has such a file.
    const QString cwd = QDir::currentPath();
    const QString here = TestSupport::NewTempDir();
    QDir::setCurrent(here);
    MakeJpeg((here + "/Local.jpg").toStdString(), 60, 45);
    // The two copies differ in width, so a width of 96 proves the folder copy won over the one in
    // the current folder.
    MakeJpeg(Second + "Local.jpg", 96, 72);
    theme.PicturePath = "Local.jpg";
    EXPECT_TRUE(theme.LoadPicture(First, Second));
    EXPECT_EQ(theme.PicturePath, Second + "Local.jpg");
    EXPECT_EQ(theme.Picture->Width, 96);
    // The current folder is process-wide and is put back so later tests resolve relative paths as
    // before.
    QDir::setCurrent(cwd);

    // The program's own folder comes last.
    const std::string program = QCoreApplication::applicationDirPath().toStdString() + "/ThemeTestOnly.jpg";
    MakeJpeg(program, 60, 45);
    theme.PicturePath = "ThemeTestOnly.jpg";
    EXPECT_TRUE(theme.LoadPicture(First, Second));
    EXPECT_EQ(theme.PicturePath, program);
    QFile::remove(QString::fromStdString(program));
}

TEST_F(CardTheme, FaceDownCardsShowTheBackColourOrPicture)
{
    TCardTheme theme(&Settings);
    theme.CardWidth = 20;
    theme.CardHeight = 30;
    theme.BackPicture = std::make_unique<TDibImage>();
    ASSERT_TRUE(theme.BackPicture->Create(5, 5, 0, 0));
    theme.BackPicture->DC()->FillRect({0, 0, 5, 5}, CreateSolidBrush(RGB(200, 100, 50)));

    TDibImage surface;
    Surface(surface);
    // The card spans (10, 12) to (30, 42), and the three sampled points lie inside it. Every one
    // of them shows the back colour, because UseBackPicture is still false.
    theme.DrawCard(&surface, 10, 12);   // the picture is there but not switched on
    EXPECT_EQ(Get(surface, 20, 27), theme.BackColor);
    EXPECT_EQ(Get(surface, 11, 13), theme.BackColor);
    EXPECT_EQ(Get(surface, 29, 41), theme.BackColor);

    theme.UseBackPicture = true;
    theme.DrawCard(&surface, 10, 12);
    // Near with a tolerance of 1 allows for rounding when the 5 x 5 picture is scaled to 20 x 30.
    EXPECT_TRUE(Near(Get(surface, 20, 27), RGB(200, 100, 50), 1));
}

TEST_F(CardTheme, OutlineIsAClosedPathOneOrTwoLineWidthsWide)
{
    TCardTheme theme(&Settings);
    theme.CardWidth = 20;
    theme.CardHeight = 30;
    theme.BackColor = RGB(1, 2, 3);
    TDibImage surface;
    Surface(surface);
    // A 20 x 30 card at (10, 12) has its outline on columns 10 and 30 and rows 12 and 42, so the
    // far edges are included. One pixel beyond any edge stays Ground.
    theme.DrawCard(&surface, 10, 12);
    // The path runs from (10, 12) to (30, 42): both far edges carry the outline.
    for (const auto& [x, y] : {std::pair{10, 12}, std::pair{30, 12}, std::pair{30, 42}, std::pair{10, 42},
                               std::pair{20, 12}, std::pair{30, 27}, std::pair{20, 42}, std::pair{10, 27}})
        EXPECT_EQ(Get(surface, x, y), Black) << x << "," << y;
    EXPECT_EQ(Get(surface, 11, 13), RGB(1, 2, 3));
    EXPECT_EQ(Get(surface, 9, 27), Ground);
    EXPECT_EQ(Get(surface, 31, 27), Ground);
    EXPECT_EQ(Get(surface, 20, 43), Ground);
    // The pen used for the outline is left selected in the surface's context.
    EXPECT_EQ(surface.DC()->CurrentPen(), CreatePen(Black, 1));

    // A highlighted outline is twice as wide: count the rows it covers across the top edge.
    const auto rowsAcrossTop = [](const TDibImage& s, COLORREF c) {
        int n = 0;
        for (int y = 0; y < 30; ++y)
            n += Get(s, 20, y) == c;
        return n;
    };
    for (int width : {1, 2}) {
        UiLineWidth = width;
        TDibImage normal, highlighted;
        Surface(normal);
        Surface(highlighted);
        theme.BorderColor = Black;
        theme.DrawCard(&normal, 10, 12);
        // Any border colour other than black is drawn as a highlight, with a pen twice the line
        // width.
        theme.BorderColor = RGB(255, 255, 0);
        theme.DrawCard(&highlighted, 10, 12);
        EXPECT_EQ(rowsAcrossTop(highlighted, RGB(255, 255, 0)), 2 * width);
        EXPECT_EQ(highlighted.DC()->CurrentPen(), CreatePen(RGB(255, 255, 0), 2 * width));
        EXPECT_EQ(rowsAcrossTop(normal, Black), width);
    }
}

TEST_F(CardTheme, FaceUpCardsShowTheirMonthCellAndToken)
{
    TCardTheme theme(&Settings);
    theme.Picture = CellPicture(theme);
    theme.CardWidth = 24;
    theme.CardHeight = 36;
    theme.TokenWidth = 16;
    theme.TokenHeight = 12;
    struct Case {
        int Month, Image;
    } cases[] = {{12, 1}, {1, 16}, {7, 0}, {4, 12}};
    for (const Case& c : cases) {
        TDibImage surface;
        Surface(surface);
        theme.Card = TCardInfo{};
        theme.Card.Month = c.Month;
        theme.Card.Image = c.Image;
        theme.Card.FaceUp = true;
        theme.DrawCard(&surface, 30, 40);
        const COLORREF month = RGB(c.Month * 20, 0, 0);
        // The card covers x 30 to 54 and y 40 to 76, so (35, 65) is near its lower left.
        EXPECT_TRUE(Near(Get(surface, 35, 65), month, 1)) << c.Month;   // lower left: always the month cell
        const COLORREF corner = Get(surface, 30 + 24 - 8, 40 + 6);      // inside the token's place
        EXPECT_TRUE(Near(corner, c.Image ? RGB(0, c.Image * 15, 0) : month, 1)) << c.Month << "/" << c.Image;
        // Columns 29 and 55 lie just outside the card's left and right outline.
        EXPECT_EQ(Get(surface, 29, 50), Ground);
        EXPECT_EQ(Get(surface, 55, 50), Ground);
    }
}

TEST_F(CardTheme, CellsOutsideThePictureAndMonthZeroDrawOnlyTheOutline)
{
    TCardTheme theme(&Settings);
    theme.Picture = CellPicture(theme);
    // The month-8 cell would now span y 30 to 60, past the 54-pixel picture. Month 0 has no cell
    // at all.
    theme.CellHeight = 30;   // the second month row now runs off the picture
    theme.CardWidth = 24;
    theme.CardHeight = 36;
    theme.Card.FaceUp = true;
    for (int month : {0, 8}) {
        TDibImage surface;
        Surface(surface);
        theme.Card.Month = month;
        theme.Card.Image = 0;
        theme.DrawCard(&surface, 30, 40);
        // Nothing fills the inside, not even the back colour, yet the corner still carries the
        // outline.
        EXPECT_EQ(Get(surface, 40, 60), Ground) << month;
        EXPECT_EQ(Get(surface, 30, 40), Black);
    }
    // A null surface is passed here only to check that the call returns without crashing.
    theme.DrawCard(nullptr, 0, 0);
}

TEST_F(CardTheme, AFaceLooksTheSameDrawnOnceOrFromItsKeptCopy)
{
    // A picture whose every pixel differs, so that any slip in the kept copy shows.
    TCardTheme theme(&Settings);
    theme.Picture = CellPicture(theme);
    // Every byte of each row is written, three per pixel, with a pattern of x and y so that a
    // shifted or scaled copy cannot match.
    for (int y = 0; y < theme.Picture->Height; ++y) {
        std::uint8_t* row = theme.Picture->Row(y);
        for (int x = 0; x < 3 * theme.Picture->Width; ++x)
            row[x] = static_cast<std::uint8_t>(x * 7 + y * 13 + (x * y) % 5);
    }
    theme.CardWidth = 10;
    theme.CardHeight = 15;
    theme.TokenWidth = 6;
    theme.TokenHeight = 4;
    theme.Card.Month = 9;
    theme.Card.Image = 5;
    theme.Card.FaceUp = true;
    // Drawn straight the first time, from a kept copy the second time and after; partly off the
    // surface as well.
    for (const auto& [x, y] : {std::pair{30, 40}, std::pair{-4, -6}}) {
        TDibImage first, second, third;
        for (TDibImage* surface : {&first, &second, &third}) {
            Surface(*surface);
            theme.DrawCard(surface, x, y);
        }
        // Rows are compared byte for byte with memcmp rather than with Near: the kept copy must
        // match exactly.
        for (int row = 0; row < first.Height; ++row) {
            ASSERT_EQ(
                0, std::memcmp(first.Row(row), second.Row(row), static_cast<std::size_t>(3 * first.Width)));
            ASSERT_EQ(0,
                      std::memcmp(first.Row(row), third.Row(row), static_cast<std::size_t>(3 * first.Width)));
        }
    }
}

TEST_F(CardTheme, ThemePicturesLoadFromEveryFormatPlayersHave)
{
    // A flat theme picture of 60 x 45 in each format.
    const COLORREF colour = RGB(200, 120, 40);
    // The lambda takes each fixture by value and returns the sized copy, so one helper serves
    // every picture type.
    const auto sized = [](auto picture) {
        picture.Width = 60;
        picture.Height = 45;
        return picture;
    };
    auto bmp = sized(PictureFixture::TBmp{});
    // BMP stores each pixel as blue, green, red, so these bytes give RGB(200, 120, 40).
    bmp.Pixel = [](int, int, std::uint8_t* p) { p[0] = 40, p[1] = 120, p[2] = 200; };
    auto psd = sized(PictureFixture::TPsd{});
    psd.Compression = 1;
    // Channel 0 is red, 1 green and 2 blue; every pixel gets the same three samples.
    psd.Sample = [](int c, int, int) { return std::uint16_t(c == 0 ? 200 : c == 1 ? 120 : 40); };
    auto png = sized(PictureFixture::TPng{});
    png.Pixel = [](int, int, std::uint16_t* s) { s[0] = 200, s[1] = 120, s[2] = 40; };
    auto tiff = sized(PictureFixture::TTiff{});
    tiff.Pixel = [](int, int, std::uint8_t* s) { s[0] = 200, s[1] = 120, s[2] = 40; };
    ASSERT_TRUE(PictureFixture::WriteFile(First + "theme.bmp", PictureFixture::Bmp(bmp)));
    ASSERT_TRUE(PictureFixture::WriteFile(First + "theme.psd", PictureFixture::Psd(psd)));
    ASSERT_TRUE(PictureFixture::WritePng(First + "theme.png", png));
    ASSERT_TRUE(PictureFixture::WriteTiff(First + "theme.tif", tiff));
    for (const char* name : {"theme.bmp", "theme.psd", "theme.png", "theme.tif"}) {
        TCardTheme theme(&Settings);
        theme.PicturePath = First + name;
        EXPECT_TRUE(theme.LoadPicture(First, Second)) << name;
        ASSERT_EQ(theme.Picture->Width, 60) << name;
        EXPECT_EQ(theme.Picture->Height, 45) << name;
        // All four formats give 60 / 6 = 10-pixel cells. Unlike the JPEG cases, these are
        // lossless, so the colour is compared exactly.
        EXPECT_EQ(theme.CellWidth, 10) << name;
        EXPECT_EQ(Get(*theme.Picture, 30, 20), colour) << name;
    }
}
