#include "platform/widgets/HelpWindow.h"
#include "platform/widgets/ScreenFit.h"
#include "support/TestScreens.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QFile>
#include <QKeyEvent>
#include <QScreen>

TEST(HelpWindow, PagesComeOnlyFromTheEmbeddedHelp)
{
    EXPECT_EQ(HelpPageFor(""), "contents.html");
    EXPECT_EQ(HelpPageFor("contents.html"), "contents.html");
    EXPECT_EQ(HelpPageFor("Tovak.chm::/html/"), "contents.html");
    EXPECT_EQ(HelpPageFor("../../../etc/passwd"), "contents.html");
    EXPECT_EQ(HelpPageFor("NoSuchPage.htm"), "contents.html");
    for (const char* topic : {"TovGoS.htm", "TovHiH.htm", "TovOpt.htm", "TovThm.htm"}) {
        const bool present = QFile::exists(QString(":/help/") + topic);
        EXPECT_EQ(HelpPageFor(topic), present ? topic : "contents.html");
        EXPECT_EQ(HelpPageFor(std::string("C:\\Tovak.chm::/html/") + topic),
                  present ? topic : "contents.html");
    }

    QPointer<QTextBrowser> window;
    EXPECT_FALSE(IsHelpWindowOpen(window));
    ShowHelpPage(window, "");
    EXPECT_TRUE(IsHelpWindowOpen(window));
    // The user's close box deletes the window, which clears the pointer.
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(IsHelpWindowOpen(window));

    ShowHelpPage(window, "");
    CloseHelpWindow(window);
    EXPECT_FALSE(IsHelpWindowOpen(window));
    CloseHelpWindow(window);   // closing twice is harmless
}

namespace {

// The window with its frame, as it stands on the screen.
QRect FrameRect(const QWidget& w) { return w.geometry().marginsAdded(FrameOf(w)); }

// A modal dialog of `size` in the middle of `area`, shown.
void ShowModalIn(QDialog& dialog, QSize size, const QRect& area)
{
    QRect r(QPoint(), size);
    r.moveCenter(area.center());
    dialog.setGeometry(r);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
}

}   // namespace

TEST(HelpWindow, OpensBesideTheDialogThatAskedForItAndOnItsScreen)
{
    // The Themes dialog at the Normal size on each screen, and the Options dialog on a laptop's.
    struct Case {
        QSize Screen, Dialog;
    };
    const Case cases[] = {
        {{800, 600}, {631, 531}},   {{1366, 768}, {631, 531}},   {{1366, 768}, {588, 386}},
        {{1920, 1080}, {631, 531}}, {{3840, 2160}, {631, 531}},
    };
    for (const Case& c : cases) {
        QScreen* screen = TestScreens::Find(c.Screen);
        if (!screen)
            GTEST_SKIP() << "no test screens";
        SCOPED_TRACE(std::to_string(c.Screen.width()) + "x" + std::to_string(c.Screen.height()) + ", dialog "
                     + std::to_string(c.Dialog.width()));
        const QRect area = screen->availableGeometry();
        QDialog dialog;
        ShowModalIn(dialog, c.Dialog, area);
        QPointer<QTextBrowser> help;
        ShowHelpPage(help, "TovThm.htm");
        ASSERT_TRUE(IsHelpWindowOpen(help));
        QCoreApplication::processEvents();

        const QRect shown = FrameRect(*help);
        EXPECT_TRUE(area.contains(shown)) << shown.x() << "," << shown.y() << " " << shown.width() << "x"
                                          << shown.height();
        // Beside the dialog where the screen has room for a readable page; on a screen too small
        // for that, over no more of the dialog than it must.
        const QRect asking = FrameRect(dialog);
        const int room = std::max(area.right() - asking.right(), asking.left() - area.left()) - 16;
        const QRect covered = shown.intersected(asking);
        if (room >= 280)
            EXPECT_TRUE(covered.isEmpty()) << covered.width() << " pixels across of the dialog covered";
        else
            EXPECT_LE(covered.width(), 280 - room);
        // As large as it is meant to be where there is room all round.
        if (c.Screen.width() >= 2 * (720 + 16) + c.Dialog.width())
            EXPECT_EQ(help->size(), QSize(720, 560));

        // Asked for again, it stays where it is (the player may have put it there), over the
        // dialog or not; another dialog that asks and finds it over itself has it moved beside.
        help->move(dialog.pos());
        const QRect moved = FrameRect(*help);
        ShowHelpPage(help, "TovOpt.htm");
        EXPECT_EQ(FrameRect(*help), moved);
        dialog.hide();
        QDialog next;
        ShowModalIn(next, c.Dialog, area);
        ShowHelpPage(help, "TovThm.htm");
        EXPECT_LE(FrameRect(*help).intersected(FrameRect(next)).width(), covered.width());
        CloseHelpWindow(help);
    }
}

TEST(HelpWindow, AskedForFromNoDialogItOpensInTheMiddleOfTheScreen)
{
    QPointer<QTextBrowser> help;
    ShowHelpPage(help, "");
    ASSERT_TRUE(IsHelpWindowOpen(help));
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(area.contains(FrameRect(*help)));
    EXPECT_LE((help->geometry().center() - area.center()).manhattanLength(), 2 + FrameReserve.top());
    CloseHelpWindow(help);
}

TEST(HelpWindow, EscapeAndTheCloseKeyCloseIt)
{
    for (const QKeyCombination key : {QKeyCombination(Qt::Key_Escape), Qt::CTRL | Qt::Key_W}) {
        QPointer<QTextBrowser> help;
        ShowHelpPage(help, "");
        ASSERT_TRUE(IsHelpWindowOpen(help));
        QApplication::setActiveWindow(help);
        QKeyEvent press(QEvent::KeyPress, key.key(), key.keyboardModifiers());
        QApplication::sendEvent(help, &press);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(IsHelpWindowOpen(help)) << key.toCombined();
        CloseHelpWindow(help);
    }
}
