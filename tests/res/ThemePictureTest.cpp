#include <QImage>
#include <QString>
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

const QString Data = QStringLiteral(TOVAK_ART_DATA_DIR);

// The theme's cell metrics as the game derives them from the picture's size.
struct Cells {
    int cellW, cellH, tokenW, tokenH;
    explicit Cells(const QImage& theme)
    {
        const int w = theme.width(), h = theme.height();
        cellW = w / 6;
        cellH = h < 3 * (w / 4) ? h / 3 : w / 4;
        tokenW = (2 * (w / 6)) / 3;
        tokenH = cellH / 3;
    }
    QRect Month(int m) const { return {((m - 1) % 6) * cellW, ((m - 1) / 6) * cellH, cellW, cellH}; }
    QRect Token(int t) const
    {
        return {((t - 1) % 6) * cellW, 2 * cellH + ((t - 1) / 6) * tokenH, tokenW, tokenH};
    }
};

// The themes that come with the game: the default and a second one in another style.
const char* const ThemeNames[] = {"Seasons", "Midnight"};

QImage LoadTheme(const char* name)
{
    return QImage(Data + "/Themes/" + name + ".jpg").convertToFormat(QImage::Format_RGB32);
}

// Mean absolute difference per colour channel (0..255) of two pictures of one size.
double MeanDifference(const QImage& a, const QImage& b)
{
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum +=
                std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * a.width() * a.height());
}

QImage Shrink(const QImage& theme, const QRect& cell, QSize size)
{
    return theme.copy(cell).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The smallest difference between any two of the pictures, and which pair it was.
double SmallestPairDifference(const std::vector<QImage>& pictures, int& first, int& second)
{
    double least = 1e9;
    for (size_t i = 0; i < pictures.size(); ++i)
        for (size_t j = i + 1; j < pictures.size(); ++j) {
            const double d = MeanDifference(pictures[i], pictures[j]);
            if (d < least) {
                least = d;
                first = int(i) + 1;
                second = int(j) + 1;
            }
        }
    return least;
}

}

class ThemePicture : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override { theme = LoadTheme(GetParam()); }
    const QImage& Theme() const { return theme; }
    QImage theme;
};

INSTANTIATE_TEST_SUITE_P(Themes, ThemePicture, ::testing::ValuesIn(ThemeNames),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

TEST_P(ThemePicture, LoadsWithWholeCellsForTwelveMonthsAndSixteenTokens)
{
    ASSERT_FALSE(Theme().isNull());
    EXPECT_EQ(Theme().size(), QSize(1728, 1296));
    const Cells cells(Theme());
    EXPECT_EQ(cells.cellW, 288);
    EXPECT_EQ(cells.cellH, 432);
    EXPECT_EQ(cells.tokenW, 192);
    EXPECT_EQ(cells.tokenH, 144);
    const QRect whole = Theme().rect();
    EXPECT_TRUE(whole.contains(cells.Month(12)));
    EXPECT_TRUE(whole.contains(cells.Token(16)));
    // cells larger than the biggest card the board draws (width 200), so cards never blur
    EXPECT_GE(cells.cellW, 200);
}

// Compared at the card size of a 1280 x 720 board: card 60 x 90, token 40 x 30.
TEST_P(ThemePicture, MonthPicturesDifferClearlyAtBoardSize)
{
    std::vector<QImage> months;
    const Cells cells(Theme());
    for (int m = 1; m <= 12; ++m)
        months.push_back(Shrink(Theme(), cells.Month(m), {60, 90}));
    int a = 0, b = 0;
    const double least = SmallestPairDifference(months, a, b);
    std::printf("%s: closest months %d and %d: %.1f\n", GetParam(), a, b, least);
    EXPECT_GT(least, 20.0) << "months " << a << " and " << b;
}

TEST_P(ThemePicture, TokenImagesDifferClearlyAtBoardSize)
{
    std::vector<QImage> tokens;
    const Cells cells(Theme());
    for (int t = 1; t <= 16; ++t)
        tokens.push_back(Shrink(Theme(), cells.Token(t), {40, 30}));
    int a = 0, b = 0;
    const double least = SmallestPairDifference(tokens, a, b);
    std::printf("%s: closest tokens %d and %d: %.1f\n", GetParam(), a, b, least);
    EXPECT_GT(least, 10.0) << "tokens " << a << " and " << b;
}

TEST_P(ThemePicture, TokenCategoriesHaveTheirOwnPlateColour)
{
    // Special 1..4, Totem 5..13, Emblem 14..16: the plate's edge, just inside the frame, tells
    // the category at a glance.
    const Cells cells(Theme());
    auto plate = [&](int t) {
        const QRect r = cells.Token(t);
        return Theme().pixelColor(r.left() + r.width() / 10, r.top() + r.height() / 2);
    };
    const int category[17] = {0, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3};
    for (int s = 1; s <= 16; ++s)
        for (int t = s + 1; t <= 16; ++t) {
            const QColor a = plate(s), b = plate(t);
            const int d =
                std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
            SCOPED_TRACE(testing::Message() << "tokens " << s << " and " << t);
            if (category[s] == category[t])
                EXPECT_LT(d, 40);
            else
                EXPECT_GT(d, 90);
        }
}

TEST(CardBacksAndPatterns, LoadWithTheirShapes)
{
    for (const char* name : {"/CardBacks/Lattice.jpg", "/CardBacks/Sunburst.jpg"}) {
        SCOPED_TRACE(name);
        const QImage back(Data + name);
        ASSERT_FALSE(back.isNull());
        EXPECT_EQ(back.width() * 3, back.height() * 2);   // the card's proportions
    }
}

TEST(CardBacksAndPatterns, PatternsTileWithoutSeams)
{
    // A seam shows as a jump between the last and the first column (or row) that is much larger
    // than the jumps between neighbours inside the tile.
    for (const char* name : {"/Patterns/Felt.jpg", "/Patterns/Weave.jpg"}) {
        SCOPED_TRACE(name);
        const QImage tile = QImage(Data + name).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(tile.isNull());
        const int w = tile.width(), h = tile.height();
        auto column = [&](int x) { return tile.copy(x, 0, 1, h); };
        auto row = [&](int y) { return tile.copy(0, y, w, 1); };
        double inside = 0;
        for (int x = 0; x + 1 < w; ++x)
            inside = std::max(inside, MeanDifference(column(x), column(x + 1)));
        EXPECT_LE(MeanDifference(column(w - 1), column(0)), inside * 1.2);
        inside = 0;
        for (int y = 0; y + 1 < h; ++y)
            inside = std::max(inside, MeanDifference(row(y), row(y + 1)));
        EXPECT_LE(MeanDifference(row(h - 1), row(0)), inside * 1.2);
    }
}
