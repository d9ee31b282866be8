#include "platform/widgets/HelpWindow.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QFile>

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
