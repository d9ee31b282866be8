// The context's help through the main window's help: a real window, one at a time, closed with
// the context; help from a dialog usable while the dialog runs and still open after it.
#include "ui/WindowHelp.h"
#include "engine/GameContext.h"
#include "platform/widgets/HelpWindow.h"
#include "support/ModalHelp.h"
#include "support/UiSizeFixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTextBrowser>
#include <QWindow>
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

QString PageOf(const std::string& topic) { return QString::fromStdString("qrc:/help/" + HelpPageFor(topic)); }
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

    // A second topic shows in the window already open.
    QPointer<QTextBrowser> first = window;
    c->ShowHelpTopic("TovGoS.htm");
    EXPECT_EQ(window, first);
    ASSERT_FALSE(window.isNull());
    EXPECT_EQ(window->source().toString(), PageOf("TovGoS.htm"));
    EXPECT_EQ(OpenHelpWindows(), 1);

    // Closing the context closes its help window.
    c.reset();
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(OpenHelpWindows(), 0);
}

class HelpFromADialog : public UiSizeTest {
protected:
    void SetUp() override
    {
        UiSizeTest::SetUp();
        auto windowHelp = std::make_unique<TWindowHelp>();
        Help = windowHelp.get();
        Context.Help = std::move(windowHelp);
        MainWindow.show();
    }

    // Runs a dialog whose Help shows `topic`; notes the help window and whether it took input
    // meanwhile. The dialog is gone when this returns.
    void RunDialogHelp(const std::string& topic)
    {
        auto dialog = std::make_unique<QDialog>(&MainWindow);
        DuringModal(
            0,
            [&] {
                ShowHelpFromModal(Context, dialog.get(), topic);
                ShownDuringRun = Help->Window;
                UsableDuringRun = Help->Window && TakesInput(*Help->Window);
                dialog->done(2);
            },
            [&] { dialog->exec(); });
        dialog.reset();
        QApplication::processEvents();
    }

    QWidget MainWindow;   // what the dialogs belong to
    TGameContext Context{nullptr};
    TWindowHelp* Help = nullptr;
    QPointer<QTextBrowser> ShownDuringRun;
    bool UsableDuringRun = false;
};

TEST_F(HelpFromADialog, ItsPageStaysOpenAndUsableAfterTheDialogCloses)
{
    RunDialogHelp("TovOpt.htm");
    EXPECT_TRUE(UsableDuringRun);
    ASSERT_FALSE(Help->Window.isNull());
    EXPECT_EQ(Help->Window, ShownDuringRun);
    EXPECT_TRUE(Help->Window->isVisible());
    EXPECT_EQ(Help->Window->source().toString(), PageOf("TovOpt.htm"));
    EXPECT_TRUE(TakesInput(*Help->Window));
    // It stays above the window the dialog belonged to, not tied to the dialog that is gone.
    ASSERT_NE(Help->Window->windowHandle(), nullptr);
    EXPECT_EQ(Help->Window->windowHandle()->transientParent(), MainWindow.windowHandle());
}

TEST_F(HelpFromADialog, ShowsItsTopicInTheHelpAlreadyOpen)
{
    Context.ShowHelpTopic("");   // the main window's H
    const QPointer<QTextBrowser> main = Help->Window;
    ASSERT_FALSE(main.isNull());

    RunDialogHelp("TovGoS.htm");
    EXPECT_EQ(ShownDuringRun, main);
    EXPECT_TRUE(UsableDuringRun);
    ASSERT_FALSE(main.isNull());
    EXPECT_EQ(Help->Window, main);
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(main->source().toString(), PageOf("TovGoS.htm"));
    EXPECT_EQ(OpenHelpWindows(), 1);
    Help->Close();
}
