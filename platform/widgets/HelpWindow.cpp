#include "platform/widgets/HelpWindow.h"

#include "platform/Paths.h"
#include "platform/widgets/ScreenFit.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QKeyEvent>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <QWindow>

namespace {

const char* const HelpRoot = ":/help/";
const char* const ContentsPage = "contents.html";
const char* const ModalTieName = "modalTie";

// The window's size where the screen has room, and the narrowest it becomes to stand beside the
// dialog that asked for it rather than over it.
constexpr QSize HelpSize{720, 560};
constexpr int HelpLeastWidth = 280;

// Escape closes the help, as it closes every dialog, and so does the desktop's close key
// (Ctrl+W): without a window manager there is no close box.
class THelpBrowser : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;

    // The dialog the window was last placed beside; none when it was placed for no dialog.
    QPointer<const QWidget> PlacedBeside;

protected:
    bool event(QEvent* event) override
    {
        // Ahead of any shortcut of the windows behind.
        if (event->type() == QEvent::ShortcutOverride && IsCloseKey(*static_cast<QKeyEvent*>(event))) {
            event->accept();
            return true;
        }
        return QTextBrowser::event(event);
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        if (IsCloseKey(*event)) {
            event->accept();
            close();
            return;
        }
        QTextBrowser::keyPressEvent(event);
    }

private:
    static bool IsCloseKey(const QKeyEvent& key)
    {
        return (key.key() == Qt::Key_Escape && key.modifiers() == Qt::NoModifier)
            || key.matches(QKeySequence::Close);
    }
};

// The frame rectangle of a window as it stands.
QRect FrameRect(const QWidget& window)
{
    const QMargins frame = FrameOf(window);
    return window.geometry().marginsAdded(window.isVisible() ? frame : QMargins());
}

// Places the help beside the dialog that asked for it (the modal window in front), where the
// screen has room; asked for from no dialog, in the middle of the screen. A window already open
// stays where it is (the player may have put it there) unless another dialog asks now and it
// covers that one.
void PlaceHelp(THelpBrowser& help, bool isNew)
{
    const QWidget* asking = QApplication::activeModalWidget();
    if (asking == &help || (asking && !asking->isVisible()))
        asking = nullptr;
    if (!isNew && (!asking || asking == help.PlacedBeside || !FrameRect(help).intersects(FrameRect(*asking))))
        return;
    const QRect area = WorkAreaOf(asking ? *asking : help);
    if (area.isEmpty())
        return;
    const QMargins frame = FrameOf(help);
    QRect wanted;
    if (asking)
        wanted = BesideOther(HelpSize, HelpLeastWidth, frame, FrameRect(*asking), area);
    else {
        wanted = QRect(QPoint(), HelpSize.boundedTo(area.size().shrunkBy(frame)));
        wanted.moveCenter(area.center());
    }
    // Inside the area already, which may be another screen's than the one the window was made on.
    help.setGeometry(wanted);
    help.PlacedBeside = asking;
}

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
    const bool isNew = window.isNull();
    if (isNew) {
        auto* browser = new THelpBrowser(owner);
        browser->setWindowFlag(Qt::Window);
        browser->setAttribute(Qt::WA_DeleteOnClose);
        browser->setWindowTitle("Tovak Help");
        browser->resize(HelpSize);
        KeepOnScreen(*browser);
        window = browser;
    }
    if (auto* browser = dynamic_cast<THelpBrowser*>(window.data()))
        PlaceHelp(*browser, isNew);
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
