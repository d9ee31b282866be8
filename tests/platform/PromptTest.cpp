// The OK prompt and the font chooser below the widgets: the presenter that the widgets part
// installs shows them, a test hook stands in for the presenter, and without a presenter nothing
// blocks.
#include "platform/Prompt.h"
#include "platform/FontChooser.h"

#include <gtest/gtest.h>

#include <QString>
#include <QTextBoundaryFinder>
#include <string>
#include <utility>
#include <vector>

TEST(Prompt, NotationGivesLinesAndDeQtfKeepsOutsideTextAsWritten)
{
    struct Case {
        const char* Text;
        const char* Plain;
    };
    // An ampersand becomes a line break, and a backtick makes the next character literal, so "`&"
    // gives "&" and "``" gives "`". A lone trailing backtick stays as written.
    const Case cases[] = {
        {"Save Options failure!", "Save Options failure!"},
        {"one&two", "one\ntwo"},
        {"a`&b", "a&b"},
        {"a``b", "a`b"},
        {"end`", "end`"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PromptPlainText(c.Text), c.Plain) << c.Text;
    // Each outside text, ampersands and backticks included, must come back unchanged after DeQtf
    // and then PromptPlainText.
    for (const char* outside : {"/tmp/a&b`c/Tovak.tov", "plain", "&&``", ""})
        EXPECT_EQ(PromptPlainText(DeQtf(outside)), outside) << outside;
}

TEST(Prompt, ARangeOffersNoPlaceToBreakALine)
{
    for (const auto& [low, high] : {std::pair{1LL, 1000000000LL}, {0LL, 255LL}, {-5LL, 5LL}}) {
        const std::string range = PromptRange(low, high);
        const QString text = QString::fromStdString("Invalid value! " + range + " Again");
        const qsizetype start = text.indexOf('('), end = text.indexOf(')') + 1;
        // It reads as the range does; what holds it together shows nothing.
        QString shown = text.mid(start, end - start);
        // Removing the word joiners U+2060 and turning no-break spaces U+00A0 into spaces must
        // leave "(low - high)".
        shown.remove(QChar(0x2060)).replace(QChar(0x00A0), ' ');
        EXPECT_EQ(shown, QString("(%1 - %2)").arg(low).arg(high));
        QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
        // No line break may fall strictly between the parentheses. A break at the opening
        // parenthesis or just after the closing one is allowed.
        for (qsizetype at = breaks.toNextBoundary(); at != -1; at = breaks.toNextBoundary())
            EXPECT_FALSE(at > start && at < end) << range << " breaks at " << at;
        // Before and after it lines may still break.
        breaks.setPosition(start);
        // The opening parenthesis itself must still be a place where a line can break.
        EXPECT_TRUE(breaks.isAtBoundary()) << range;
    }
}

TEST(Prompt, ThePresenterShowsItAndATestHookStandsInForThePresenter)
{
    std::vector<std::string> shown, hooked;
    SetPromptPresenter([&](const std::string& text) { shown.push_back(text); });
    // The presenter receives the plain text, with the DeQtf-escaped "&" shown as "&".
    PromptOK("Save Options failure! - " + DeQtf("/x&y/Tovak.tov"));
    EXPECT_EQ(shown, std::vector<std::string>{"Save Options failure! - /x&y/Tovak.tov"});

    // While a hook is set it receives the prompt instead of the presenter, so shown keeps its
    // single entry. SetPromptHook returns the hook it replaced.
    const TPromptHook before = SetPromptHook([&](const std::string& text) { hooked.push_back(text); });
    PromptOK("a&b");
    EXPECT_EQ(hooked, std::vector<std::string>{"a\nb"});
    EXPECT_EQ(shown.size(), 1u);

    SetPromptHook(before);   // an empty hook: the presenter again
    PromptOK("c");
    EXPECT_EQ(shown.back(), "c");
    // Clearing the presenter keeps later tests from reaching this test's captured vectors.
    SetPromptPresenter({});
}

TEST(Prompt, WithoutAPresenterTheTextGoesToStandardError)
{
    SetPromptPresenter({});
    SetPromptHook({});
    testing::internal::CaptureStderr();
    PromptOK("Save Options failure! - " + DeQtf("/a&b"));
    // A newline is added after the plain text.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Save Options failure! - /a&b\n");
}

TEST(FontChooser, ThePresenterChoosesATestHookStandsInAndWithoutEitherNothingIsChosen)
{
    QFont font("DejaVu Sans");
    // With no presenter and no hook, the dialog reports false and leaves the font unchanged.
    EXPECT_FALSE(RunFontDialog(nullptr, font));   // no dialog: as if cancelled
    EXPECT_EQ(font.family(), "DejaVu Sans");

    SetFontDialogPresenter([](QWidget*, QFont& f) {
        f.setFamily("Liberation Sans");
        return true;
    });
    EXPECT_TRUE(RunFontDialog(nullptr, font));
    EXPECT_EQ(font.family(), "Liberation Sans");

    // A hook takes the presenter's place. Here it answers false, so the family set by the
    // presenter remains.
    SetFontDialogHook([](QWidget*, QFont&) { return false; });
    EXPECT_FALSE(RunFontDialog(nullptr, font));
    EXPECT_EQ(font.family(), "Liberation Sans");

    // Clearing the hook brings back the presenter, which sets the family again.
    SetFontDialogHook({});
    font.setFamily("DejaVu Sans");
    EXPECT_TRUE(RunFontDialog(nullptr, font));   // the presenter again
    EXPECT_EQ(font.family(), "Liberation Sans");
    SetFontDialogPresenter({});
}
