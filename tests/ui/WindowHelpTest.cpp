// The context's help through the main window's help: a real window, one at a time, closed with
// the context.
#include "ui/WindowHelp.h"
#include "engine/GameContext.h"
#include "platform/widgets/HelpWindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTextBrowser>
#include <memory>

namespace {
int OpenHelpWindows()
{
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QTextBrowser*>(w) && w->isVisible())
            ++n;
    return n;
}
}

TEST(Help, OpensTheContentsAndOneWindowAtATime)
{
    auto c = std::make_unique<TGameContext>(nullptr);
    auto windowHelp = std::make_unique<TWindowHelp>();
    const QPointer<QTextBrowser>& window = windowHelp->Window;
    c->Help = std::move(windowHelp);
    c->ShowHelpTopic("");
    ASSERT_FALSE(window.isNull());
    EXPECT_EQ(window->source().toString(), "qrc:/help/contents.html");
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isWindow());
    EXPECT_FALSE(window->toPlainText().isEmpty());
    EXPECT_TRUE(c->Help->IsOpen());

    QPointer<QTextBrowser> first = window;
    c->ShowHelpTopic("TovGoS.htm");
    EXPECT_TRUE(first.isNull());   // the first window was closed before the second opened
    ASSERT_FALSE(window.isNull());
    EXPECT_EQ(window->source().toString(), QString::fromStdString("qrc:/help/" + HelpPageFor("TovGoS.htm")));
    EXPECT_EQ(OpenHelpWindows(), 1);

    // Closing the context closes its help window.
    QPointer<QTextBrowser> second = window;
    c.reset();
    EXPECT_TRUE(second.isNull());
    EXPECT_EQ(OpenHelpWindows(), 0);
}
