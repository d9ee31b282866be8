/*
 * Checks how TGameContext sets the interface size and style, fits card sizes to a screen, selects
 * the board font, shortens text to a width and writes time stamps. SetUiScale writes shared
 * interface globals, the standard colours and the application font, so the ScaleOps fixture saves
 * these before each test and puts them back after. The ShortenText and MakeTimeStamp tests call
 * static members and need no fixture.
 */
#include "engine/GameContext.h"
#include "look/SysColors.h"
#include "look/UiGlobals.h"
#include "look/UiSizes.h"
#include "support/UiGlobalsSnapshot.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPalette>
#include <gtest/gtest.h>

namespace {

// Every test leaves the interface globals, the standard colours and the application font as it
// found them.
class ScaleOps : public ::testing::Test {
protected:
    void SetUp() override
    {
        globals = TUiGlobalsSnapshot{};
        appFont = QGuiApplication::font();
    }
    // ChReset runs after the snapshot restore so that colours written by SetUiScale or SetSColor
    // do not carry into the next test.
    void TearDown() override
    {
        globals.Restore();
        QGuiApplication::setFont(appFont);
        ChReset();
    }

    TGameContext context{nullptr};

private:
    TUiGlobalsSnapshot globals;
    QFont appFont;
};

}

TEST_F(ScaleOps, SetUiScaleAppliesEachSizeAndTreatsUnknownLettersAsNormal)
{
    struct Row {
        char Letter;
        float ScaleX, ScaleY;
        int FontHeight, LineWidth;
    };
    // 'x' and uppercase 'N' stand for unknown letters and get the normal values; in the known rows
    // the font height is 11 × ScaleX with the fraction dropped (11 × 1.2045455 ≈ 13.25 gives 13).
    const Row rows[] = {
        {'n', 1.0f, 1.0f, 11, 1},         {'l', 1.2045455f, 1.1875f, 13, 1},
        {'j', 1.3863636f, 1.375f, 15, 1}, {'h', 1.6363636f, 1.6875f, 18, 2},
        {'e', 2.0f, 2.0625f, 22, 2},      {'g', 2.3863637f, 2.375f, 26, 2},
        {'c', 3.0f, 3.0f, 33, 3},         {'s', 4.0f, 4.0f, 44, 3},
        {'x', 1.0f, 1.0f, 11, 1},         {'N', 1.0f, 1.0f, 11, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Letter);
        // Setting 'c' with the alternate look first means a row passes only if its own call
        // rewrote every value, including UiAltButtonLook back to false.
        context.SetUiScale('W', 'c', true);   // something else first
        context.SetUiScale('W', row.Letter, false);
        EXPECT_EQ(UiScaleX, row.ScaleX);
        EXPECT_EQ(UiScaleY, row.ScaleY);
        EXPECT_EQ(UiFontHeight, row.FontHeight);
        EXPECT_EQ(UiLineWidth, row.LineWidth);
        EXPECT_EQ(UiFont.Height, row.FontHeight);
        EXPECT_EQ(QGuiApplication::font().pixelSize(), row.FontHeight);
        EXPECT_EQ(UiSizeLetter, row.Letter);   // the letter itself, known or not
        EXPECT_EQ(UiStyleLetter, 'W');
        EXPECT_FALSE(UiAltButtonLook);
    }
}

TEST_F(ScaleOps, SetUiScaleWritesTheStandardColoursOfTheStyle)
{
    // The third argument true is what turns UiAltButtonLook on here.
    context.SetUiScale('S', 'n', true);
    EXPECT_EQ(UiStyleLetter, 'S');
    EXPECT_TRUE(UiAltButtonLook);
    EXPECT_EQ(SColorPaper(), RGB(212, 212, 212));
    EXPECT_EQ(SColorLight(), RGB(212, 212, 212));
    EXPECT_EQ(SColorFace(), RGB(191, 191, 191));
    EXPECT_EQ(SColorHighlight(), RGB(77, 101, 131));
    EXPECT_EQ(QGuiApplication::palette().color(QPalette::Window), QColor(191, 191, 191));

    // Another style starts from the reset table: a colour it does not write is the default again.
    SetSColor(KpSysColor::Shadow, RGB(1, 2, 3));
    context.SetUiScale('W', 'n', false);
    EXPECT_EQ(SColorPaper(), RGB(171, 171, 171));
    EXPECT_EQ(SColorLight(), RGB(171, 171, 171));
    EXPECT_EQ(SColorFace(), RGB(171, 171, 171));
    EXPECT_EQ(SColorHighlight(), RGB(77, 101, 131));
    EXPECT_NE(SColorShadow(), RGB(1, 2, 3));
}

TEST_F(ScaleOps, FitCardSizeRoundsToSixesAndCapsOrBoundsByTheCell)
{
    struct Case {
        int W, H, Cell;
        bool Apply;
        int Width;
    };
    // In the 1920 × 1080 case the width is 93 before rounding, and its remainder of 3 rounds up to
    // 96; a zero cell, an empty or negative screen, or a screen too small gives 0.
    const Case cases[] = {
        {1024, 768, 288, true, 66},   {1920, 1080, 288, true, 96},     // 93: remainder 3 goes up
        {1920, 1080, 90, true, 90},   {4000, 3000, 288, false, 200},   // the answer's cap
        {4000, 3000, 288, true, 258}, {4000, 3000, 150, true, 150},
        {2048, 768, 288, true, 66},   {1024, 1536, 288, true, 66},   // the smaller side rules
        {1280, 1024, 288, false, 84},                                // f 1.25: 83 -> 84
        {100, 20, 288, true, 0},      {0, 0, 288, true, 0},
        {-50, -50, 288, false, 0},    {1024, 768, 0, true, 0},   // no theme picture yet
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.W << "x" << c.H << " cell " << c.Cell << " apply " << c.Apply);
        TCardTheme& theme = *context.Theme;
        theme.CellWidth = c.Cell;
        // A marker value, so that an Apply of false can be seen to leave the theme alone.
        theme.CardWidth = 7;
        EXPECT_EQ(context.FitCardSize(c.W, c.H, c.Apply), c.Width);
        if (c.Apply) {
            EXPECT_EQ(theme.CardWidth, c.Width);
            // Each applied width fixes the rest: the height is the width plus half, and the token
            // is two thirds as wide and half as high, so 96 gives 144, 64 and 48, as checked after
            // the loop.
            EXPECT_EQ(theme.CardHeight, c.Width + c.Width / 2);
            EXPECT_EQ(theme.TokenWidth, 2 * c.Width / 3);
            EXPECT_EQ(theme.TokenHeight, c.Width / 2);
        } else {
            EXPECT_EQ(theme.CardWidth, 7);
        }
    }
    // The cell is set back to 288 because the loop left it at the last case's 0.
    context.Theme->CellWidth = 288;
    context.FitCardSize(1920, 1080, true);
    EXPECT_EQ(context.Theme->CardHeight, 144);
    EXPECT_EQ(context.Theme->TokenWidth, 64);
    EXPECT_EQ(context.Theme->TokenHeight, 48);
}

TEST_F(ScaleOps, SelectBoardFontSelectsArialWithItsColoursAndMode)
{
    // The third argument turns bold on and the fourth picks a transparent background; 11 points
    // become 11 × 96 / 72 ≈ 14.67, cut to 14 pixels, while 33 points give exactly 44.
    context.SelectBoardFont(11, RGB(10, 20, 30), true, false, RGB(40, 50, 60));
    const Dc& dc = *context.Board->DC();
    EXPECT_EQ(dc.CurrentFont().Face, "Arial");
    EXPECT_EQ(dc.CurrentFont().Height, 14);   // 11 points at 96 pixels an inch
    EXPECT_TRUE(dc.CurrentFont().Bold);
    EXPECT_FALSE(dc.CurrentFont().Italic);
    EXPECT_EQ(dc.GetTextColor(), RGB(10, 20, 30));
    EXPECT_EQ(dc.GetBkColor(), RGB(40, 50, 60));
    EXPECT_EQ(dc.GetBkMode(), OPAQUE);

    context.SelectBoardFont(33, RGB(0, 0, 0), false, true, RGB(153, 153, 153));
    EXPECT_EQ(dc.CurrentFont().Height, 44);
    EXPECT_FALSE(dc.CurrentFont().Bold);
    EXPECT_EQ(dc.GetBkMode(), TRANSPARENT);

    context.Board.reset();   // no surface: nothing to select into, and no harm
    context.SelectBoardFont(11, RGB(0, 0, 0), false, true, RGB(0, 0, 0));
}

namespace {

// Measures with the font converted by ToQFont, so the expected strings rest on real advances
// rather than fixed pixel counts.
int Width(const std::string& s, const TFont& font)
{
    return QFontMetrics(ToQFont(font)).horizontalAdvance(QString::fromStdString(s));
}

}

TEST(ShortenText, KeepsTheStartAndTheLongestEndThatFits)
{
    TFont font;
    font.Face = "Arial";
    font.Height = 14;
    const std::string text = "abcdefgh";
    // A width equal to the text's own, or larger, returns the text unchanged.
    EXPECT_EQ(TGameContext::ShortenText(text, Width(text, font), font), text);
    EXPECT_EQ(TGameContext::ShortenText(text, 10000, font), text);

    // Room for the prefix and exactly two more letters.
    const int two = Width("abc...", font) + Width("gh", font);
    // Guarantees that the one-pixel-short width below still leaves no room for 'f'.
    ASSERT_GT(Width("fgh", font), Width("gh", font));
    EXPECT_EQ(TGameContext::ShortenText(text, two, font), "abc...gh");
    // One pixel short of room for "fgh" still gives only "gh": the ending kept is the longest that
    // fits.
    EXPECT_EQ(TGameContext::ShortenText(text, two + Width("fgh", font) - Width("gh", font) - 1, font),
              "abc...gh");

    // Too narrow even for the prefix: the prefix and the last character.
    EXPECT_EQ(TGameContext::ShortenText(text, 1, font), "abc...h");
    // Three characters or fewer that do not fit: the text and "...".
    EXPECT_EQ(TGameContext::ShortenText("abc", 1, font), "abc...");
    EXPECT_EQ(TGameContext::ShortenText("ab", 1, font), "ab...");
    EXPECT_EQ(TGameContext::ShortenText("", 0, font), "");
}

TEST(ShortenText, CutsOnlyBetweenCharacters)
{
    TFont font;
    font.Face = "Arial";
    font.Height = 14;
    // Two-, three- and four-byte characters: every answer is whole characters of the text.
    const std::string text = "äöü/€ßé/日本/𝄞ñçà";
    // Tries every third width up to the whole text's. The round trip through QString catches a cut
    // inside a multibyte sequence, and mid(6) skips the three kept letters and three dots so the
    // rest can be checked as an ending of the text.
    for (int width = 0; width < Width(text, font); width += 3) {
        const std::string shortened = TGameContext::ShortenText(text, width, font);
        const QString q = QString::fromUtf8(shortened);
        EXPECT_EQ(q.toUtf8().toStdString(), shortened) << width;   // valid UTF-8
        EXPECT_FALSE(q.contains(QChar::ReplacementCharacter)) << width;
        ASSERT_TRUE(q.startsWith(QStringLiteral("äöü..."))) << width;
        EXPECT_TRUE(QString::fromUtf8(text).endsWith(q.mid(6))) << width;
    }
    // With room for exactly two final letters, "çà" is kept whole.
    const int room = Width("äöü...", font) + Width("çà", font);
    EXPECT_EQ(TGameContext::ShortenText(text, room, font), "äöü...çà");
}

TEST(MakeTimeStamp, DateDigitsThenTimeDigits)
{
    // tm_year counts from 1900 and tm_mon from 0, so the value 1 prints as month 02.
    std::tm at{};
    at.tm_year = 2024 - 1900;
    at.tm_mon = 1;
    at.tm_mday = 3;
    at.tm_hour = 9;
    at.tm_min = 7;
    at.tm_sec = 5;
    EXPECT_EQ(TGameContext::MakeTimeStamp(at), "20240203090705");
    at.tm_hour = at.tm_min = at.tm_sec = 0;
    EXPECT_EQ(TGameContext::MakeTimeStamp(at), "20240203000000");
    at = std::tm{};
    at.tm_year = 1999 - 1900;
    at.tm_mon = 11;
    at.tm_mday = 31;
    at.tm_hour = 23;
    at.tm_min = 59;
    at.tm_sec = 59;
    EXPECT_EQ(TGameContext::MakeTimeStamp(at), "19991231235959");
}

TEST(MakeTimeStamp, ReadsTheLocalClock)
{
    // stampOf builds a stamp from the same clock through localtime_r. Stamps are fixed-width
    // digits, so comparing the strings compares the times, and now must fall between before and
    // after.
    const auto stampOf = [](std::time_t t) {
        std::tm local{};
        localtime_r(&t, &local);
        return TGameContext::MakeTimeStamp(local);
    };
    const std::string before = stampOf(std::time(nullptr));
    const std::string now = TGameContext::MakeTimeStamp();
    const std::string after = stampOf(std::time(nullptr));
    ASSERT_EQ(now.size(), 14u);
    EXPECT_EQ(now.find_first_not_of("0123456789"), std::string::npos);
    EXPECT_LE(before, now);
    EXPECT_LE(now, after);
}
