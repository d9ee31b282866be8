#include "platform/widgets/HelpWindow.h"

#include "platform/Paths.h"

#include <QFile>
#include <QUrl>
#include <QWidget>

namespace {
const char* const HelpRoot = ":/help/";
const char* const ContentsPage = "contents.html";
}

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
    CloseHelpWindow(window);
    auto* browser = new QTextBrowser(owner);
    browser->setWindowFlag(Qt::Window);
    browser->setAttribute(Qt::WA_DeleteOnClose);
    browser->setWindowTitle("Tovak Help");
    browser->resize(720, 560);
    browser->setSource(QUrl(QString("qrc") + HelpRoot + QString::fromStdString(HelpPageFor(topic))));
    window = browser;
    browser->show();
    browser->raise();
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
