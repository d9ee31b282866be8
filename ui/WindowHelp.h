#pragma once
// The engine's help as a real window: the embedded help pages in a top-level text browser. The
// main window makes one and puts it into TGameContext::Help.
#include "engine/GameHelp.h"

#include <QPointer>
#include <QTextBrowser>
#include <QWidget>

class TGameContext;

class TWindowHelp final : public TGameHelp {
public:
    void ShowTopic(const std::string& topic) override;
    bool IsOpen() const override;
    void Close() override;

    QPointer<QTextBrowser> Window;   // the help window opened last; null when closed
    QPointer<QWidget> Owner;         // owner of help windows; none by default
};

// Shows a help topic from a window that runs modally: in the help window already open, when there
// is one, or in a new one. Such a run lets only its own windows take input, so the help window is
// kept usable while `modal` runs; it stays open with its page after `modal` has closed.
void ShowHelpFromModal(TGameContext& context, QWidget* modal, const std::string& topic);
