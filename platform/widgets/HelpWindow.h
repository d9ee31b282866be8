#pragma once
// The help is a set of HTML pages embedded under ":/help/", shown in a top-level text browser.
// The caller keeps the window in a QPointer: the window is open exactly while that pointer is not
// null (closing the window deletes it). Only one help window is open at a time.
#include <QPointer>
#include <QTextBrowser>
#include <string>

class QWidget;

// The page a help topic shows: the file name part of the topic when such a page exists, else
// "contents.html" (an empty topic asks for the contents).
std::string HelpPageFor(const std::string& topic);

// Shows the page for `topic` in the window `window` points at, when one is open, and brings that
// window to the front; otherwise opens a new one there. A new window is owned by `owner` when one
// is given, else it stands alone. It opens beside the dialog that runs modally, if one does, else
// in the middle of the screen; an open window that covers another dialog that asks moves beside
// that one. Escape closes it.
void ShowHelpPage(QPointer<QTextBrowser>& window, const std::string& topic, QWidget* owner = nullptr);

// Lets the help window take input while `modal` runs modally (a modal run blocks every window that
// does not belong to it) without making the window a part of `modal`: the window outlives it. Once
// `modal` is hidden or destroyed, the window stays with the window that `modal` belonged to, in
// front.
void KeepHelpUsableDuring(QTextBrowser& window, QWidget& modal);

bool IsHelpWindowOpen(const QPointer<QTextBrowser>& window);

// Closes and deletes the window at once; the pointer becomes null.
void CloseHelpWindow(QPointer<QTextBrowser>& window);
