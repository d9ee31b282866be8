#pragma once
// The help is a set of HTML pages embedded under ":/help/", shown in a top-level text browser.
// The caller keeps the window in a QPointer: the window is open exactly while that pointer is not
// null (closing the window deletes it).
#include <QPointer>
#include <QTextBrowser>
#include <string>

class QWidget;

// The page a help topic shows: the file name part of the topic when such a page exists, else
// "contents.html" (an empty topic asks for the contents).
std::string HelpPageFor(const std::string& topic);

// Closes the window `window` points at, then opens a new one at the page for `topic`. The window is
// owned by `owner` when one is given, else it stands alone.
void ShowHelpPage(QPointer<QTextBrowser>& window, const std::string& topic, QWidget* owner = nullptr);

bool IsHelpWindowOpen(const QPointer<QTextBrowser>& window);

// Closes and deletes the window at once; the pointer becomes null.
void CloseHelpWindow(QPointer<QTextBrowser>& window);
