#pragma once
// The font chooser. The dialog is a widget and lives in the widgets part (platform/widgets/),
// which installs it at start-up; below that layer only this entry point is known.
#include <QFont>
#include <functional>

class QWidget;

// Shows the font dialog starting from `font`; true, with the choice in `font`, when the user
// took one, false (font unchanged) when the dialog was cancelled or there is no dialog.
bool RunFontDialog(QWidget* owner, QFont& font);

using FontDialogHook = std::function<bool(QWidget* owner, QFont& font)>;

// The dialog of the running program; the widgets part installs the system's font dialog.
void SetFontDialogPresenter(FontDialogHook presenter);

// Tests stand in for the modal dialog; an empty function restores the presenter.
void SetFontDialogHook(FontDialogHook hook);
