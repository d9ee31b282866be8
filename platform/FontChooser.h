#pragma once
// The system's font chooser.
#include <QFont>
#include <functional>

class QWidget;

// Shows the font dialog starting from `font`; true, with the choice in `font`, when the user
// took one, false (font unchanged) when the dialog was cancelled.
bool RunFontDialog(QWidget* owner, QFont& font);

// Tests stand in for the modal dialog; an empty function restores it.
using FontDialogHook = std::function<bool(QWidget* owner, QFont& font)>;
void SetFontDialogHook(FontDialogHook hook);
