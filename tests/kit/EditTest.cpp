/*
 * Tests the kit's edit controls: KpEditNo, a number edit that admits digits and a minus sign,
 * hands keys it does not use to its parent and converts its text to an optional int, plus the
 * starting look that KpEditTx and KpEditNo share through KpEditBase. A Host widget plays the
 * parent dialog and records each key press that reaches it, which shows which keys the edit passed
 * on. Events are sent straight to the edit with QApplication::sendEvent, so no window has to be
 * shown.
 */
#include "KitFixture.h"
#include "kit/KpEdit.h"
#include "look/SysColors.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>

namespace {

// Stands in for a dialog: records the keys that its children leave to it.
class Host : public QWidget {
public:
    // Key codes in the order they arrived, compared as a whole list.
    QList<int> Keys;

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        Keys << e->key();
        e->accept();
    }
};

class EditNo : public KitTest {
protected:
    Host host;
    // Declared after host, so it is built after its parent and destroyed before it.
    KpEditNo edit{&host};

    void Press(int key, const QString& text = {}, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QKeyEvent press(QEvent::KeyPress, key, mods, text);
        QApplication::sendEvent(&edit, &press);
    }
    void Type(const QString& s)
    {
        // Digits map to Qt::Key_0 through Qt::Key_9; any other character sends its Unicode value
        // as the key code, with the character itself as the text.
        for (QChar c : s)
            Press(c.isDigit() ? Qt::Key_0 + c.digitValue() : c.unicode(), QString(c));
    }
};

TEST_F(EditNo, LettersAndPlusChangeNothingMinusAndDigitsGetIn)
{
    // '+' is refused though '-' is taken: the only sign the edit accepts is a minus.
    Type("a+Z");
    EXPECT_EQ(edit.text(), "");
    Type("-12");
    EXPECT_EQ(edit.text(), "-12");
    EXPECT_EQ(edit.GetValue(), -12);
}

TEST_F(EditNo, EditingKeysWorkOthersReachTheDialog)
{
    Type("123");
    // From "123" with the cursor at the end, Left moves it before '3', Backspace removes '2'
    // giving "13" with the cursor after '1', and Delete then removes '3'.
    Press(Qt::Key_Left);
    Press(Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), "13");
    Press(Qt::Key_Delete);
    EXPECT_EQ(edit.text(), "1");
    // Space counts as an editing key and enters the text, unlike letters.
    Press(Qt::Key_Space, " ");
    EXPECT_EQ(edit.text(), "1 ");

    host.Keys.clear();
    // None of these five keys is used by the edit, so each reaches the Host in the order sent.
    Press(Qt::Key_Return);
    Press(Qt::Key_Escape);
    Press(Qt::Key_Home);
    Press(Qt::Key_End);
    Press(Qt::Key_Up);
    EXPECT_EQ(host.Keys, (QList<int>{Qt::Key_Return, Qt::Key_Escape, Qt::Key_Home, Qt::Key_End, Qt::Key_Up}));
    EXPECT_EQ(edit.cursorPosition(), 2);   // Home and End did not move it
}

TEST_F(EditNo, NoPasteDropOrInputMethodGetsPast)
{
    QApplication::clipboard()->setText("999");
    // Ctrl+V, Shift+Insert and even a digit with Ctrl held must all fail to add text, so the
    // clipboard's 999 never arrives.
    Press(Qt::Key_V, {}, Qt::ControlModifier);
    Press(Qt::Key_Insert, {}, Qt::ShiftModifier);
    Press(Qt::Key_1, "1", Qt::ControlModifier);
    EXPECT_EQ(edit.text(), "");

    auto* mime = new QMimeData;
    mime->setText("42");
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&edit, &drop);
    delete mime;
    EXPECT_EQ(edit.text(), "");
    EXPECT_FALSE(edit.acceptDrops());

    QInputMethodEvent im;
    // Even the digits of the commit string must stay out: input-method text is refused as a whole.
    im.setCommitString("77x");
    QApplication::sendEvent(&edit, &im);
    EXPECT_EQ(edit.text(), "");

    // A middle-button release is how X11 pastes the selection; it must leave the text empty as
    // well.
    QMouseEvent middle(QEvent::MouseButtonRelease, QPointF(3, 3), QPointF(3, 3), Qt::MiddleButton,
                       Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&edit, &middle);
    EXPECT_EQ(edit.text(), "");
    EXPECT_EQ(edit.contextMenuPolicy(), Qt::NoContextMenu);
}

TEST_F(EditNo, ShortcutsOtherThanTheAcceptedKeysStayWithTheDialog)
{
    // Accepting a ShortcutOverride keeps the key in the edit rather than letting a shortcut take
    // it: the digit is claimed, Ctrl+V is left for the dialog.
    QKeyEvent paste(QEvent::ShortcutOverride, Qt::Key_V, Qt::ControlModifier, {});
    QApplication::sendEvent(&edit, &paste);
    EXPECT_FALSE(paste.isAccepted());
    QKeyEvent digit(QEvent::ShortcutOverride, Qt::Key_5, Qt::NoModifier, "5");
    QApplication::sendEvent(&edit, &digit);
    EXPECT_TRUE(digit.isAccepted());
}

TEST_F(EditNo, TakesNoFocusUntilItsOwnerSwitchesItOn)
{
    // Number edits start unfocusable, unlike the text edit in the look tests, until WantFocus sets
    // StrongFocus.
    EXPECT_EQ(edit.focusPolicy(), Qt::NoFocus);
    edit.WantFocus();
    EXPECT_EQ(edit.focusPolicy(), Qt::StrongFocus);
}

TEST_F(EditNo, ConvertsTheWholeIntRangeButTheMostNegativeValue)
{
    struct Case {
        const char* text;
        std::optional<int> value;
        bool valid;
    };
    // Blank or spaces-only text means no value and still counts as valid; outer spaces are
    // trimmed. -2147483648 fits an int yet is rejected, as are values past the int range, a lone
    // minus and inner spaces or signs.
    const Case cases[] = {
        {"", std::nullopt, true},
        {"   ", std::nullopt, true},
        {" 42 ", 42, true},
        {"-0", 0, true},
        {"2147483647", 2147483647, true},
        {"-2147483647", -2147483647, true},
        {"-2147483648", std::nullopt, false},
        {"2147483648", std::nullopt, false},
        {"99999999999", std::nullopt, false},
        {"1-2", std::nullopt, false},
        {"-", std::nullopt, false},
        {"1 2", std::nullopt, false},
    };
    for (const Case& c : cases) {
        edit.setText(c.text);
        // Streaming c.text names the failing input in the test output.
        EXPECT_EQ(edit.GetValue(), c.value) << c.text;
        EXPECT_EQ(edit.IsValid(), c.valid) << c.text;
    }
    edit.SetValue(-5);
    EXPECT_EQ(edit.text(), "-5");
    // std::nullopt clears the text, matching GetValue's reading of empty text.
    edit.SetValue(std::nullopt);
    EXPECT_EQ(edit.text(), "");
}

class EditLook : public KitTest {};

TEST_F(EditLook, EditsStartWithLightTextAndNoBackground)
{
    KpEditTx tx;
    KpEditNo no;
    // Both kinds share KpEditBase's defaults: grey 192 ink mirrored in Style.Text and the
    // palette's Text, and a fully transparent Base so the parent's background shows through.
    for (KpEditBase* e : std::initializer_list<KpEditBase*>{&tx, &no}) {
        EXPECT_EQ(e->Ink, RGB(192, 192, 192));
        EXPECT_TRUE(e->NoBackground);
        EXPECT_TRUE(e->IsNoBackground());
        EXPECT_TRUE(e->IsTransparent());
        EXPECT_EQ(e->Style.Text, RGB(192, 192, 192));
        EXPECT_EQ(e->UsedStyle(), e->Style);
        EXPECT_EQ(e->palette().color(QPalette::Base).alpha(), 0);
        EXPECT_EQ(e->palette().color(QPalette::Text), QColor(192, 192, 192));
    }
    EXPECT_EQ(tx.focusPolicy(), Qt::StrongFocus);
}

TEST_F(EditLook, SetInkGivesTheStyleAgainAndSwitchesTheBackground)
{
    KpEditNo no;
    // With false as the second argument NoBackground goes off and the palette's Base takes the
    // opaque system paper; the new ink reaches Ink, Style.Text and the palette's Text.
    no.SetInk(RGB(0, 0, 0), false);
    EXPECT_EQ(no.Ink, RGB(0, 0, 0));
    EXPECT_EQ(no.Style.Text, RGB(0, 0, 0));
    EXPECT_FALSE(no.NoBackground);
    EXPECT_FALSE(no.IsNoBackground());
    EXPECT_EQ(no.palette().color(QPalette::Base), ToQColor(SColorPaper()));
    EXPECT_EQ(no.palette().color(QPalette::Text), QColor(0, 0, 0));
}

}
