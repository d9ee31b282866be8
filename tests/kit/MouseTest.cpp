/*
 * Tests how panels pass mouse input to the widget set as their Owner. A Recorder window logs each
 * press, release, move and wheel it receives, with position and button. The tests send synthetic
 * events to a panel, to a label on a panel, or to a button, and check what reaches the window.
 * They also check the arrow cursor a panel sets when it has no owner, or when the mouse moves over
 * a button.
 */
#include "KitFixture.h"
#include "kit/KpButton.h"
#include "kit/KpPanel.h"
#include "kit/KpText.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>

namespace {

// Stands in for a window that owns a panel: records what reaches it.
class Recorder : public QWidget {
public:
    // One record per received event; wheel events are stored with NoButton.
    struct Seen {
        QEvent::Type type;
        QPoint pos;
        Qt::MouseButton button;
    };
    QList<Seen> Events;

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        Events.append({e->type(), e->position().toPoint(), e->button()});
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        Events.append({e->type(), e->position().toPoint(), e->button()});
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        Events.append({e->type(), e->position().toPoint(), e->button()});
    }
    void wheelEvent(QWheelEvent* e) override
    {
        Events.append({e->type(), e->position().toPoint(), Qt::NoButton});
    }
};

class PanelMouse : public KitTest {
protected:
    // Presses report the given button as held, while releases and moves report no held buttons. A
    // move with the default argument therefore names LeftButton but holds none. The global
    // position is mapped from the widget so the two positions agree.
    static void SendMouse(QWidget& w, QEvent::Type type, QPoint p, Qt::MouseButton b = Qt::LeftButton)
    {
        QMouseEvent e(type, QPointF(p), QPointF(w.mapToGlobal(p)), b,
                      type == QEvent::MouseButtonRelease || type == QEvent::MouseMove ? Qt::NoButton : b,
                      Qt::NoModifier);
        QApplication::sendEvent(&w, &e);
    }
};

TEST_F(PanelMouse, PanelWithAnOwnerPassesPressesReleasesMovesAndWheelAtTheSamePoint)
{
    Recorder window;
    window.setMouseTracking(true);   // moves without a button reach only tracking widgets
    window.resize(200, 100);
    KpPanel panel(&window);
    panel.setGeometry(20, 30, 150, 60);
    // Setting Owner is what makes the panel pass events on. The panel's (20, 30) offset in the
    // window is not added to the forwarded positions.
    panel.Owner = &window;

    SendMouse(panel, QEvent::MouseButtonPress, {5, 6});
    SendMouse(panel, QEvent::MouseButtonRelease, {7, 8});
    SendMouse(panel, QEvent::MouseButtonPress, {9, 9}, Qt::RightButton);
    SendMouse(panel, QEvent::MouseMove, {10, 11});
    // A vertical delta of 120 eighths of a degree, Qt's usual single wheel notch.
    QWheelEvent wheel(QPointF(12, 13), QPointF(12, 13), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&panel, &wheel);

    // Each of the five events sent must arrive exactly once, in the order sent.
    ASSERT_EQ(window.Events.size(), 5);
    EXPECT_EQ(window.Events[0].type, QEvent::MouseButtonPress);
    EXPECT_EQ(window.Events[0].pos, QPoint(5, 6));   // the panel's own coordinates
    EXPECT_EQ(window.Events[1].type, QEvent::MouseButtonRelease);
    EXPECT_EQ(window.Events[1].pos, QPoint(7, 8));
    // The right press keeps its button on the way through.
    EXPECT_EQ(window.Events[2].button, Qt::RightButton);
    EXPECT_EQ(window.Events[3].type, QEvent::MouseMove);
    EXPECT_EQ(window.Events[3].pos, QPoint(10, 11));
    EXPECT_EQ(window.Events[4].type, QEvent::Wheel);
    EXPECT_EQ(window.Events[4].pos, QPoint(12, 13));
}

TEST_F(PanelMouse, AClickOnALabelOfTheMessageReachesItsWindow)
{
    Recorder window;
    KpPanel panel(&window);
    panel.Owner = &window;
    panel.resize(100, 50);
    KpText line(&panel);
    // A text line placed inside the owned panel: the release at its own (3, 4) must still reach
    // the panel's owner.
    line.SetBaseRect(0, 10, 100, 20);
    SendMouse(line, QEvent::MouseButtonRelease, {3, 4});
    ASSERT_EQ(window.Events.size(), 1);
    EXPECT_EQ(window.Events[0].type, QEvent::MouseButtonRelease);
}

TEST_F(PanelMouse, OwnerlessPanelSetsTheArrowAndPassesNothingOn)
{
    Recorder other;
    KpPanel panel;
    panel.resize(50, 50);
    // A wait cursor is pushed first, so the test can see whether the panel replaces it or stacks
    // an arrow on top.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    SendMouse(panel, QEvent::MouseMove, {5, 5}, Qt::NoButton);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::ArrowCursor);
    // A second move repeats the check that the arrow is set in place rather than pushed again.
    SendMouse(panel, QEvent::MouseMove, {6, 6}, Qt::NoButton);
    QApplication::restoreOverrideCursor();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);   // one slot: the arrow replaced the wait cursor
    EXPECT_TRUE(other.Events.isEmpty());
}

TEST_F(PanelMouse, ButtonMoveSetsTheArrowAndStaysWithTheButton)
{
    Recorder window;
    KpPanel panel(&window);
    panel.Owner = &window;
    KpButton button(&panel);
    button.SetBaseRect(0, 0, 40, 20);
    // A buttonless move over a button inside an owned panel sets the arrow but is not forwarded to
    // the window.
    SendMouse(button, QEvent::MouseMove, {5, 5}, Qt::NoButton);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::ArrowCursor);
    EXPECT_TRUE(window.Events.isEmpty());
}

}
