#pragma once
// Help from a window that runs modally, set up as the main window sets it up: the context's help
// is a window help whose usual owner is a stand-in main window. Read() takes what the help window
// shows and whether it takes input; call it inside the modal run, after the window's Help.
#include "ui/WindowHelp.h"

#include <QString>
#include <QWidget>

class TGameContext;

class TModalHelp {
public:
    explicit TModalHelp(TGameContext& context);
    TModalHelp(const TModalHelp&) = delete;
    TModalHelp& operator=(const TModalHelp&) = delete;

    void Read();

    QWidget MainWindow;
    TWindowHelp& Help;   // the context's
    QWidget* Parent = nullptr;
    QString Page;
    bool Visible = false;
    bool Usable = false;   // no modal run blocks it
};

// Qt's rule for modal runs: a window takes input when no window runs modally, or when it is the
// modal window or one of its descendants, transient windows included.
bool TakesInput(const QWidget& window);
