#include "platform/widgets/HelpWindow.h"

#include "platform/Paths.h"

#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <QWindow>

namespace {

const char* const HelpRoot = ":/help/";
const char* const ContentsPage = "contents.html";
const char* const ModalTieName = "modalTie";

// The window that a top-level widget belongs to: its owner's, or none.
QWindow* OwnerWindow(const QWidget& window)
{
    const QWidget* owner = window.parentWidget();
    return owner ? owner->window()->windowHandle() : nullptr;
}

// Ties a help window to a modal window as a transient of it, so that the modal run does not block
// it, and unties it when the modal window is hidden (its run is over) or destroyed. The help window
// then stays with the window the modal one belonged to (as it stood above that one, it stays
// above it), or with its own owner.
class TModalTie : public QObject {
public:
    TModalTie(QTextBrowser& help, QWidget& modal)
        : QObject(&help)
        , Help(&help)
        , Modal(&modal)
        , Home(OwnerWindow(modal) ? OwnerWindow(modal) : OwnerWindow(help))
    {
        setObjectName(ModalTieName);
        modal.installEventFilter(this);
        help.winId();
        modal.winId();
        if (QWindow* own = help.windowHandle())
            own->setTransientParent(modal.windowHandle());
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A spontaneous hide is the window manager's (a minimised window), not the end of the run.
        const bool over =
            (event->type() == QEvent::Hide && !event->spontaneous()) || event->type() == QEvent::Destroy;
        if (watched == Modal && over)
            Untie();
        return false;
    }

private:
    void Untie()
    {
        if (Modal)
            Modal->removeEventFilter(this);
        if (Help && Help->windowHandle())
            Help->windowHandle()->setTransientParent(Home);
        // The window that takes the focus back when the modal one closes would cover the page the
        // player was reading (a full-screen window stands above all others while it has the
        // focus): the page comes to the front again once that is done.
        if (Help && Help->isVisible())
            QTimer::singleShot(0, Help.data(), [help = Help] {
                if (help && help->isVisible()) {
                    help->raise();
                    help->activateWindow();
                }
            });
        deleteLater();
    }

    QPointer<QTextBrowser> Help;
    QPointer<QWidget> Modal;
    QPointer<QWindow> Home;
};

}   // namespace

std::string HelpPageFor(const std::string& topic)
{
    // Only the file name counts: topics may come as addresses inside a help file
    // ("...::/html/TovGoS.htm") or with folders written with either separator.
    const std::string name = FileNameOfPath(topic);
    if (name.empty() || name.find("..") != std::string::npos)
        return ContentsPage;
    if (!QFile::exists(QString::fromStdString(HelpRoot + name)))
        return ContentsPage;
    return name;
}

void ShowHelpPage(QPointer<QTextBrowser>& window, const std::string& topic, QWidget* owner)
{
    if (window.isNull()) {
        auto* browser = new QTextBrowser(owner);
        browser->setWindowFlag(Qt::Window);
        browser->setAttribute(Qt::WA_DeleteOnClose);
        browser->setWindowTitle("Tovak Help");
        browser->resize(720, 560);
        window = browser;
    }
    window->setSource(QUrl(QString("qrc") + HelpRoot + QString::fromStdString(HelpPageFor(topic))));
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

void KeepHelpUsableDuring(QTextBrowser& window, QWidget& modal)
{
    // The newest tie counts alone.
    for (QObject* old : window.findChildren<QObject*>(ModalTieName, Qt::FindDirectChildrenOnly))
        delete old;
    new TModalTie(window, *modal.window());
}

bool IsHelpWindowOpen(const QPointer<QTextBrowser>& window) { return !window.isNull(); }

void CloseHelpWindow(QPointer<QTextBrowser>& window)
{
    if (window.isNull())
        return;
    QTextBrowser* browser = window.data();
    window = nullptr;
    browser->hide();
    delete browser;
}
