// A kit control that takes the keyboard focus shows it: focused, it looks different from the same
// control without the focus, and the focus coming or going repaints it, so that a player who moves
// with Tab sees where he is.
#include "KitFixture.h"
#include "kit/KpButton.h"
#include "kit/KpColorPick.h"
#include "kit/KpDrop.h"
#include "kit/KpEdit.h"
#include "kit/KpOpt.h"
#include "look/SysColors.h"
#include "look/UiGlobals.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QStyleHints>
#include <functional>

namespace {

// Counts the paints a widget gets.
class TPaintCount : public QObject {
public:
    explicit TPaintCount(QWidget& widget)
        : QObject(&widget)
    {
        widget.installEventFilter(this);
    }
    int Count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++Count;
        return false;
    }
};

class Focus : public KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        // A blinking caret would make a focused edit look different by chance, or not at all.
        FlashTime = QGuiApplication::styleHints()->cursorFlashTime();
        QApplication::setCursorFlashTime(0);
    }
    void TearDown() override
    {
        QApplication::setCursorFlashTime(FlashTime);
        KitTest::TearDown();
    }

    // Moves the focus to `to` in an active window and lets the repaints that follow happen.
    static void FocusOn(QWidget& to)
    {
        to.setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }

    // Takes the focus to `control` and away again: the control looks different with it, the same as
    // before without it, and is repainted each time.
    static void ExpectShowsFocus(QWidget& window, QWidget& control, QWidget& elsewhere)
    {
        window.show();
        QApplication::setActiveWindow(&window);
        FocusOn(elsewhere);
        if (!elsewhere.hasFocus())
            GTEST_SKIP() << "no keyboard focus on this platform";
        const QImage without = Render(control);
        TPaintCount paints(control);

        FocusOn(control);
        ASSERT_TRUE(control.hasFocus());
        EXPECT_GT(paints.Count, 0) << "not repainted when the focus came";
        const QImage with = Render(control);
        EXPECT_NE(with, without) << "the focus does not show";

        paints.Count = 0;
        FocusOn(elsewhere);
        EXPECT_GT(paints.Count, 0) << "not repainted when the focus went";
        EXPECT_EQ(Render(control), without);
        window.hide();
    }

    int FlashTime = 0;
};

struct TControlCase {
    const char* Name;
    // Makes the control in `parent`, set up as its users set it up, focusable.
    std::function<QWidget*(QWidget& parent)> Make;
};

// A name edit as the dialogs make one: on the panel's background, or on its own paper.
KpEditTx* TextEdit(QWidget& parent, const QFont& font, bool paper)
{
    auto* e = new KpEditTx(&parent);
    e->setText("Paul");
    e->setFont(font);
    if (paper) {
        e->Style.Text = RGB(0, 0, 0);
        e->SetStyle(e->Style);
        e->SetNoBackground(false);
    }
    e->setGeometry(10, 10, 100, 21);
    return e;
}

TEST_F(Focus, EveryKitControlThatTakesTheFocusShowsIt)
{
    const QFont font = ToQFont(UiFont);
    const TControlCase cases[] = {
        {"button",
         [&](QWidget& parent) {
             auto* b = new KpButton(&parent);
             b->setText("Select");
             b->setFont(font);
             b->SetColors(RGB(202, 181, 141), RGB(0, 0, 0), RGB(111, 44, 44), RGB(33, 66, 101));
             b->setGeometry(10, 10, 60, 22);
             b->setFocusPolicy(Qt::StrongFocus);
             return b;
         }},
        {"text edit without a background", [&](QWidget& parent) { return TextEdit(parent, font, false); }},
        {"text edit with its paper", [&](QWidget& parent) { return TextEdit(parent, font, true); }},
        {"number edit",
         [&](QWidget& parent) {
             auto* n = new KpEditNo(&parent);
             n->SetValue(500);
             n->setFont(font);
             n->SetInk(RGB(0, 0, 0), false);
             n->WantFocus(true);
             n->setGeometry(10, 10, 33, 21);
             return n;
         }},
        {"check box",
         [&](QWidget& parent) {
             auto* o = new KpOpt("Use Pattern", &parent);
             o->setFont(font);
             o->setFocusPolicy(Qt::StrongFocus);
             o->setGeometry(10, 10, 90, 17);
             return o;
         }},
        {"drop list",
         [&](QWidget& parent) {
             auto* d = new KpDrop(&parent);
             d->SetColors(RGB(0, 0, 0), RGB(171, 171, 171), UiFont);
             d->AddItem(0, "Normal");
             d->AddItem(1, "Large");
             d->setCurrentIndex(0);
             d->setFocusPolicy(Qt::TabFocus);
             d->setGeometry(10, 10, 84, 21);
             return d;
         }},
    };
    for (const TControlCase& c : cases) {
        SCOPED_TRACE(c.Name);
        QWidget window;
        window.resize(200, 80);
        auto* elsewhere = new QLineEdit(&window);
        elsewhere->setGeometry(10, 50, 60, 21);
        QWidget* control = c.Make(window);
        ExpectShowsFocus(window, *control, *elsewhere);
    }
}

TEST_F(Focus, TheColourPickersEditsShowIt)
{
    KpColorPick pick(RGB(10, 20, 30));
    for (int channel : {0, 1, 2}) {
        SCOPED_TRACE(channel);
        KpEditNo& other = pick.Edit((channel + 1) % 3);
        ExpectShowsFocus(pick, pick.Edit(channel), other);
    }
    // The other parts are worked with the mouse and never take the focus.
    for (QWidget* part : std::initializer_list<QWidget*>{&pick.Grid, &pick.Ramp, &pick.Wheel, &pick.Preview,
                                                         &pick.SelectButton, &pick.CancelButton})
        EXPECT_EQ(part->focusPolicy(), Qt::NoFocus);
}

}   // namespace
