// The colour picker: its layout at two scales, the grid's colours and plus mark, the component
// edits with their limits and keyboard, the ramp and the wheel, the system style, and how a run
// ends.
#include "KitFixture.h"
#include "kit/KpColorPick.h"
#include "look/SysColors.h"
#include "look/UiGlobals.h"
#include "platform/Prompt.h"
#include "support/HangLimit.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <gmock/gmock.h>

namespace {

// The picker's answer to a component outside 0 to 255.
std::string Refusal(const std::string& channel)
{
    // PromptRange(0, 255) supplies the range text; each refused edit must prompt exactly this
    // string.
    return "Invalid " + channel + " value! " + PromptRange(0, 255);
}

// The fixture installs a prompt hook that collects each text into Prompts instead of showing it,
// and restores the previous hook in TearDown so later tests get it back.
class ColorPick : public KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        oldHook = SetPromptHook([this](const std::string& text) { Prompts.push_back(text); });
    }
    void TearDown() override
    {
        SetPromptHook(oldHook);
        KitTest::TearDown();
    }

    // A full left click: press, then release with no buttons held, each sent straight to the
    // widget so no window needs to be shown.
    static void Click(QWidget& w, QPoint at)
    {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), QPointF(w.mapToGlobal(at)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&w, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), QPointF(w.mapToGlobal(at)),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&w, &release);
    }

    // Types into an edit as the keyboard does: each key goes through the edit's key filter.
    static void Type(QWidget& w, const QString& keys)
    {
        for (QChar c : keys) {
            // Backspace for '\b', Qt's digit keys for digits and the character's code otherwise;
            // the event's text matters too, so backspace carries none.
            const int key = c == '\b' ? Qt::Key_Backspace
                : c.isDigit()         ? Qt::Key_0 + c.digitValue()
                                      : c.unicode();
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, c == '\b' ? QString() : QString(c));
            QApplication::sendEvent(&w, &press);
        }
    }

    // Every part shows the colour.
    static void ExpectShows(KpColorPick& p, COLORREF c)
    {
        // Used after each change to prove that every part of the picker moved to the new colour
        // and none was left behind.
        EXPECT_EQ(p.CurrentColor, c);
        EXPECT_EQ(p.RedEdit.text(), QString::number(GetRValue(c)));
        EXPECT_EQ(p.GreenEdit.text(), QString::number(GetGValue(c)));
        EXPECT_EQ(p.BlueEdit.text(), QString::number(GetBValue(c)));
        EXPECT_EQ(p.Ramp.GetValue(), c);
        EXPECT_EQ(p.Wheel.GetValue(), c);
        EXPECT_EQ(p.Preview.Color(), c);
        EXPECT_EQ(p.Grid.PickedColor, c);
    }

    std::vector<std::string> Prompts;

private:
    TPromptHook oldHook;
};

TEST_F(ColorPick, TheLayoutAtNormalSize)
{
    KpColorPick p(RGB(10, 20, 30));
    EXPECT_EQ(p.windowTitle(), "Select Color");
    // At scale 1 the window is 456 by 360: ramp and wheel stacked on the left, the grid at the top
    // right, each 216 by 168 inside 8-pixel margins.
    EXPECT_EQ(p.size(), QSize(456, 360));
    EXPECT_EQ(p.Ramp.geometry(), QRect(8, 8, 216, 168));
    EXPECT_EQ(p.Wheel.geometry(), QRect(8, 184, 216, 168));
    EXPECT_EQ(p.Grid.geometry(), QRect(232, 8, 216, 168));
    // 12-pixel cells: 18 columns make the grid's 216 width and 14 rows its 168 height.
    EXPECT_EQ(p.Grid.CellSize, 12);
    EXPECT_EQ(p.Grid.Owner, &p);
    EXPECT_EQ(p.EditPanel.geometry(), QRect(236, 208, 208, 74));
    EXPECT_EQ(p.ButtonPanel.geometry(), QRect(250, 312, 180, 22));
    struct Child {
        QWidget* W;
        QWidget* Parent;
        QRect R;
    };
    const Child children[] = {
        {&p.RedLabel, &p.EditPanel, {9, 3, 24, 16}},
        {&p.RedEdit, &p.EditPanel, {34, 1, 28, 20}},
        {&p.GreenLabel, &p.EditPanel, {72, 3, 34, 16}},
        {&p.GreenEdit, &p.EditPanel, {107, 1, 28, 20}},
        {&p.BlueLabel, &p.EditPanel, {145, 3, 25, 16}},
        {&p.BlueEdit, &p.EditPanel, {171, 1, 28, 20}},
        {&p.Preview, &p.EditPanel, {2, 24, 204, 48}},
        {&p.SelectButton, &p.ButtonPanel, {1, 1, 66, 20}},
        {&p.CancelButton, &p.ButtonPanel, {112, 1, 66, 20}},
    };
    // Each child is checked in its panel's coordinates, not the window's.
    for (const Child& c : children) {
        EXPECT_EQ(c.W->parentWidget(), c.Parent);
        EXPECT_EQ(c.W->geometry(), c.R);
    }
    EXPECT_EQ(p.RedLabel.text(), "Red");
    EXPECT_EQ(p.GreenLabel.Ink(), RGB(88, 181, 141));
    EXPECT_EQ(p.BlueLabel.DefaultInk, RGB(55, 141, 181));
    EXPECT_EQ(p.SelectButton.text(), "Select");
    EXPECT_EQ(p.SelectButton.TextColor, RGB(102, 136, 221));
    EXPECT_EQ(p.CancelButton.TextColor, RGB(221, 102, 102));
    EXPECT_EQ(p.CancelButton.FaceColor, RGB(111, 44, 44));
    EXPECT_EQ(p.CancelButton.HotColor, RGB(33, 66, 101));
    EXPECT_EQ(p.RedEdit.Ink, RGB(0, 0, 0));
    EXPECT_FALSE(p.RedEdit.NoBackground);
    EXPECT_EQ(p.BackgroundColor, RGB(36, 36, 36));
    ExpectShows(p, RGB(10, 20, 30));
    const QImage shot = Render(p);
    // A pixel near the right edge, outside every part, must show the background colour.
    EXPECT_EQ(shot.pixelColor(452, 4), QColor(36, 36, 36));
}

TEST_F(ColorPick, TheLayoutFollowsTheHorizontalScaleAlone)
{
    // Horizontal scale 3, vertical 1, font 33; every size below is the normal one times 3 (456 * 3
    // = 1368, 360 * 3 = 1080), so the vertical 1.0 changes nothing.
    SetSize(3.0f, 1.0f, 33);
    KpColorPick p(RGB(0, 0, 0));
    EXPECT_EQ(p.size(), QSize(1368, 1080));
    EXPECT_EQ(p.Grid.CellSize, 36);
    EXPECT_EQ(p.Grid.geometry(), QRect(696, 24, 648, 504));
    EXPECT_EQ(p.Wheel.geometry(), QRect(24, 552, 648, 504));
    // The edit panel, 208 * 3 = 624 wide, is centred in the grid's 648-pixel column: 696 + 12 =
    // 708.
    EXPECT_EQ(p.EditPanel.geometry(), QRect(696 + (648 - 624) / 2, 504 + 120, 624, 222));
    EXPECT_EQ(p.ButtonPanel.geometry(), QRect(696 + (648 - 540) / 2, 1008 - 72, 540, 66));
    EXPECT_EQ(p.GreenEdit.geometry(), QRect(321, 3, 84, 60));
    EXPECT_EQ(p.CancelButton.geometry(), QRect(336, 3, 198, 60));
}

TEST_F(ColorPick, TheLabelsShowWholeAtEverySize)
{
    // Each scale comes with its font, 11 times the scale rounded down: 11 * 53 / 44 = 13.25 gives
    // 13, and 11 * 105 / 44 = 26.25 gives 26.
    const std::pair<float, int> sizes[] = {{1.0f, 11},          {53.0f / 44.0f, 13}, {61.0f / 44.0f, 15},
                                           {72.0f / 44.0f, 18}, {2.0f, 22},          {105.0f / 44.0f, 26},
                                           {3.0f, 33},          {4.0f, 44}};
    for (const auto& [scale, font] : sizes) {
        SCOPED_TRACE(font);
        SetSize(scale, scale, font);
        KpColorPick p(RGB(0, 0, 0));
        const std::pair<KpText*, KpEditNo*> pairs[] = {
            {&p.RedLabel, &p.RedEdit}, {&p.GreenLabel, &p.GreenEdit}, {&p.BlueLabel, &p.BlueEdit}};
        for (const auto& [label, edit] : pairs) {
            EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(label->text()), label->width());
            // The label's right edge must stay left of its edit, so that a wide face cannot
            // overlap it.
            EXPECT_LT(label->geometry().right(), edit->x());
            // A pixel smaller at most, where the face is tight.
            EXPECT_GE(label->font().pixelSize(), font - 1);
        }
    }
}

TEST_F(ColorPick, TheGridHoldsItsFixedColours)
{
    // A grid on its own, without a picker, is enough to read and paint its colours.
    WCPBox grid;
    EXPECT_EQ(grid.CellColor(0), RGB(0, 0, 0));
    EXPECT_EQ(grid.CellColor(4), RGB(128, 0, 255));
    EXPECT_EQ(grid.CellColor(13), RGB(255, 255, 192));
    EXPECT_EQ(grid.CellColor(17), RGB(255, 255, 255));
    // The second row, cells 18 to 35, is a ramp of greys.
    const int greys[] = {12, 25, 38, 51, 63, 76, 89, 102, 114, 127, 140, 153, 165, 178, 191, 204, 216, 229};
    for (int k = 0; k < 18; ++k)
        EXPECT_EQ(grid.CellColor(18 + k), RGB(greys[k], greys[k], greys[k]));
    const int reds[] = {28, 56, 85, 113, 141, 170, 198, 226, 255, 255, 226, 198, 170, 141, 113, 85, 56, 28};
    const int greens[] = {42, 85, 127, 170, 212, 255, 255, 212, 170, 127, 85, 42};
    // Rows 2 to 13 take red from the column, green from the row, and blue from the quadrant: 0 or
    // 150 in rows 2 to 7, 200 or 255 in rows 8 to 13, switching at column 9.
    for (int row = 2; row < 14; ++row)
        for (int col = 0; col < 18; ++col) {
            const COLORREF c = grid.CellColor(row * 18 + col);
            EXPECT_EQ(GetRValue(c), reds[col]);
            const int blue = row < 8 ? (col < 9 ? 0 : 150) : (col < 9 ? 200 : 255);
            EXPECT_EQ(GetBValue(c), blue);
            // Two cells are exempt: row 7, column 8 would be reds[8] 255, greens[5] 255, blue 0,
            // pure yellow, so its green is 254; row 8, column 9 would be pure white and is 255,
            // 254, 255.
            if (c != RGB(255, 254, 255) && c != RGB(255, 254, 0)) {
                EXPECT_EQ(GetGValue(c), greens[row - 2]);
            }
        }
    // Pure white and pure yellow stand in the first row only.
    EXPECT_EQ(grid.CellColor(8 * 18 + 9), RGB(255, 254, 255));
    EXPECT_EQ(grid.CellColor(7 * 18 + 8), RGB(255, 254, 0));
    // Cells 18 to 251 hold neither pure white nor pure yellow.
    for (int n = 18; n < 252; ++n)
        EXPECT_TRUE(grid.CellColor(n) != RGB(255, 255, 255) && grid.CellColor(n) != RGB(255, 255, 0)) << n;

    // Painted: each cell in its colour, black lines between them.
    grid.resize(216, 168);
    const QImage shot = Render(grid);
    for (int n : {0, 7, 17, 18, 40, 150, 251}) {
        // Each sample lies 6 pixels into its column and 3 into its row, clear of the lines: cell
        // 40, column 4, row 2, is read at (54, 27).
        const int x = (n % 18) * 12 + 6, y = (n / 18) * 12 + 3;
        EXPECT_EQ(ToColorRef(shot.pixelColor(x, y)), grid.CellColor(n)) << n;
    }
    // x = 12 is the line between columns 0 and 1, y = 24 that between rows 1 and 2.
    EXPECT_EQ(shot.pixelColor(12, 30), QColor(0, 0, 0));
    EXPECT_EQ(shot.pixelColor(30, 24), QColor(0, 0, 0));
}

TEST_F(ColorPick, ThePlusMarkFollowsTheColourAndAClickPicksACell)
{
    KpColorPick white(RGB(255, 255, 255));
    // White is cell 17, the last of the first row.
    EXPECT_EQ(white.Grid.MarkedCell(), 17);
    // The mark: two thick black lines through the cell's middle.
    white.Grid.resize(216, 168);
    const QImage marked = Render(white.Grid);
    // Cell 17 spans x 204 to 215: the mark is black at (207, 7) and (211, 3), while the corner
    // (207, 3) keeps the cell's white.
    EXPECT_EQ(marked.pixelColor(17 * 12 + 3, 7), QColor(0, 0, 0));
    EXPECT_EQ(marked.pixelColor(17 * 12 + 7, 3), QColor(0, 0, 0));
    EXPECT_EQ(marked.pixelColor(17 * 12 + 3, 3), QColor(255, 255, 255));

    KpColorPick p(RGB(1, 2, 3));
    // No cell holds 1, 2, 3, so nothing is marked.
    EXPECT_EQ(p.Grid.MarkedCell(), -1);
    // Row 3, column 4.
    Click(p.Grid, QPoint(4 * 12 + 5, 3 * 12 + 5));
    // The click at (53, 41) falls in column 53 / 12 = 4, row 41 / 12 = 3: cell 58.
    const COLORREF cell = p.Grid.CellColor(3 * 18 + 4);
    ExpectShows(p, cell);
    // The Picked flag is false again once the click has been handled.
    EXPECT_FALSE(p.Grid.Picked);
    EXPECT_EQ(p.Grid.MarkedCell(), 3 * 18 + 4);
    // Below the cells nothing is picked; a click on the window itself changes nothing.
    Click(p.Grid, QPoint(5, 14 * 12 + 1));
    // y = 169 lies below the 14 rows, which end at 168.
    Click(p, QPoint(2, 2));
    ExpectShows(p, cell);
}

TEST_F(ColorPick, TheEditsTakeComponentsAndRefuseWhatIsOutOfRange)
{
    // Each edit must accept keyboard focus from a click or from Tab.
    KpColorPick p(RGB(10, 20, 30));
    // They take the keyboard focus like any edit, which they did not before.
    for (int channel = 0; channel < 3; ++channel)
        EXPECT_EQ(p.Edit(channel).focusPolicy(), Qt::StrongFocus);

    // The selection makes the typed "200" replace "20" instead of adding to it.
    p.GreenEdit.selectAll();
    Type(p.GreenEdit, "200");
    ExpectShows(p, RGB(10, 200, 30));
    EXPECT_TRUE(Prompts.empty());

    struct Case {
        int Channel;
        const char* Typed;
        std::string Prompt;
    };
    const Case refused[] = {
        {0, "256", Refusal("Red")},
        {0, "-1", Refusal("Red")},
        {2, "99999999999", Refusal("Blue")},
        {1, "1 2", Refusal("Green")},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.Typed);
        Prompts.clear();
        // Setting the text and calling OnEditChange skips the key filter, so the change handler's
        // own range check is what refuses; "1 2" is not a number at all.
        p.Edit(c.Channel).setText(c.Typed);
        p.OnEditChange(c.Channel);
        ASSERT_FALSE(Prompts.empty());
        EXPECT_EQ(Prompts.front(), c.Prompt);
        ExpectShows(p, RGB(10, 200, 30));
    }

    // An emptied edit is 0 at once.
    Prompts.clear();
    p.BlueEdit.selectAll();
    // Backspace over the whole selection empties the edit, and blue becomes 0 at once.
    Type(p.BlueEdit, "\b");
    ExpectShows(p, RGB(10, 200, 0));
    // Typing past 255 is refused at the key that goes too far.
    p.RedEdit.setCursorPosition(2);
    // With the cursor after "10", a 0 makes 100, which stands.
    Type(p.RedEdit, "0");
    EXPECT_EQ(p.CurrentColor, RGB(100, 200, 0));
    // A second 0 would make 1000, past 255, and is refused at that key with one prompt; red stays
    // 100.
    Type(p.RedEdit, "0");
    ASSERT_EQ(Prompts.size(), 1u);
    EXPECT_EQ(Prompts[0], Refusal("Red"));
    ExpectShows(p, RGB(100, 200, 0));
}

TEST_F(ColorPick, TabMovesThroughTheEditsInOrder)
{
    KpColorPick p(RGB(1, 2, 3));
    p.show();
    // The window must be active for setFocus to take effect.
    QApplication::setActiveWindow(&p);
    p.RedEdit.setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(p.RedEdit.hasFocus());
    for (KpEditNo* next : {&p.GreenEdit, &p.BlueEdit}) {
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, "\t");
        // Sent to whichever widget has focus, so Tab must move red to green to blue.
        QApplication::sendEvent(QApplication::focusWidget(), &tab);
        EXPECT_TRUE(next->hasFocus());
    }
    p.hide();
}

TEST_F(ColorPick, RampAndWheelFollowEachOtherWithoutRunningEachOther)
{
    KpColorPick p(RGB(255, 255, 255));
    int rampActions = 0, wheelActions = 0;
    // Counting each control's actions shows that a change made to one control does not run the
    // other's action.
    p.Ramp.WhenAction = [&] {
        ++rampActions;
        p.OnRampChange();
    };
    p.Wheel.WhenAction = [&] {
        ++wheelActions;
        p.OnWheelChange();
    };
    // The full hue at the top right of the ramp's field.
    Click(p.Ramp, p.Ramp.FieldRect().topRight());
    // The top right of the ramp's field is the full hue, pure red, in every part including the
    // wheel.
    ExpectShows(p, RGB(255, 0, 0));
    // The wheel's value strip darkens it; the ramp follows.
    Click(p.Wheel, QPoint(p.Wheel.StripRect().center().x(), (p.Wheel.height() - 1) / 2));
    // The strip's vertical middle halves the value: red 255 becomes about 128, green stays 0.
    const COLORREF darker = p.CurrentColor;
    EXPECT_EQ(GetGValue(darker), 0);
    EXPECT_NEAR(GetRValue(darker), 128, 1);
    ExpectShows(p, darker);
    // One action each: the ramp's own click and the wheel's own click, nothing more.
    EXPECT_EQ(rampActions, 1);
    EXPECT_EQ(wheelActions, 1);
    // A colour typed in shows in both, and neither runs.
    p.GreenEdit.setText("64");
    p.OnEditChange(1);
    ExpectShows(p, RGB(GetRValue(darker), 64, 0));
    EXPECT_EQ(rampActions, 1);
    EXPECT_EQ(wheelActions, 1);
}

TEST_F(ColorPick, TheSystemStyleTakesTheStandardColours)
{
    // 'S' selects the system style, whose colours come from the SysColors helpers rather than the
    // picker's own.
    UiStyleLetter = 'S';
    KpColorPick p(RGB(0, 0, 0));
    EXPECT_EQ(p.BackgroundColor, SColorPaper());
    EXPECT_EQ(p.EditPanel.PanelColor, SColorFace());
    EXPECT_EQ(p.RedLabel.Ink(), SColorLabel());
    EXPECT_EQ(p.RedEdit.UsedStyle(), KpEditStyle::StyleDefault());
}

TEST_F(ColorPick, SelectAnswersOneAndEverythingElseTwo)
{
    struct Case {
        const char* What;
        std::function<void(KpColorPick&)> End;
        int Result;
    };
    // Select and Enter answer 1; Cancel, Escape and the close box answer 2.
    const Case cases[] = {
        {"Select", [](KpColorPick& p) { p.SelectButton.click(); }, 1},
        {"Cancel", [](KpColorPick& p) { p.CancelButton.click(); }, 2},
        {"Escape",
         [](KpColorPick& p) {
             QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QApplication::sendEvent(&p, &esc);
         },
         2},
        {"close box", [](KpColorPick& p) { p.close(); }, 2},
        {"Enter",
         [](KpColorPick& p) {
             QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
             QApplication::sendEvent(&p, &enter);
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        KpColorPick p(RGB(5, 6, 7));
        // Runs inside exec: the colour is changed first, then the run is ended, so the answer
        // depends only on how it ends.
        QTimer::singleShot(0, &p, [&] {
            p.CurrentColor = RGB(9, 9, 9);
            c.End(p);
        });
        QTimer watchdog;
        watchdog.setSingleShot(true);
        // 99 tells a hang apart from either real answer.
        QObject::connect(&watchdog, &QTimer::timeout, &p, [&p] { p.done(99); });
        watchdog.start(TestSupport::HangMs);
        EXPECT_EQ(p.exec(), c.Result);
        EXPECT_FALSE(p.isVisible());
    }
}

TEST_F(ColorPick, EnterInAnEditSelectsTheTypedColour)
{
    struct Case {
        const char* What;
        int Channel;
        const char* Typed;   // after selecting the edit's text; "\b" empties it
        Qt::Key Enter;
        Qt::KeyboardModifiers Modifiers;
        COLORREF Chosen;
        std::vector<std::string> Prompts;
    };
    // The refused case, traced: red "5" is selected, "2" gives 2, "5" gives 25, "6" would give 256
    // and is refused, so Enter selects RGB(25, 6, 7) with one prompt.
    const Case cases[] = {
        {"Return after a red", 0, "200", Qt::Key_Return, Qt::NoModifier, RGB(200, 6, 7), {}},
        {"keypad Enter after a blue", 2, "77", Qt::Key_Enter, Qt::KeypadModifier, RGB(5, 6, 77), {}},
        {"an emptied green is 0", 1, "\b", Qt::Key_Enter, Qt::KeypadModifier, RGB(5, 0, 7), {}},
        // The key that goes past 255 is refused at once; Enter then takes the red that stands.
        {"Return after a refused red",
         0,
         "256",
         Qt::Key_Return,
         Qt::NoModifier,
         RGB(25, 6, 7),
         {Refusal("Red")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Prompts.clear();
        KpColorPick p(RGB(5, 6, 7));
        // Focus, typing and Enter all happen inside the modal loop, as they would for a user.
        QTimer::singleShot(0, &p, [&] {
            KpEditNo& edit = p.Edit(c.Channel);
            edit.setFocus();
            edit.selectAll();
            Type(edit, c.Typed);
            // The edit does not take Enter: it goes on to the picker.
            QKeyEvent enter(QEvent::KeyPress, c.Enter, c.Modifiers, "\r");
            // Sent to the edit; the picker still ends the run with 1.
            QApplication::sendEvent(&edit, &enter);
        });
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, &p, [&p] { p.done(99); });
        watchdog.start(TestSupport::HangMs);
        EXPECT_EQ(p.exec(), 1);
        EXPECT_EQ(p.CurrentColor, c.Chosen);
        // Prompts must match exactly: none except in the refused case.
        EXPECT_EQ(Prompts, c.Prompts);
    }
}

}
