#pragma once
// A modal dialog that edits working copies and keeps them only on Save: Enter saves after a change
// and cancels before one, Escape and the close box cancel, and the client area is one flat colour.
#include "platform/Color.h"

#include <QDialog>

class TEditDialog : public QDialog {
public:
    using QDialog::QDialog;

    virtual void Save() = 0;
    // The dialog's key handling; Enter arrives as key code 13. True when handled.
    virtual bool Key(int key) = 0;

protected:
    // Enter: Save when `changed`, otherwise the run ends with 2. True for Enter only.
    bool SaveOrCancelOnEnter(int key, bool changed);
    // The colour of the client area.
    virtual COLORREF Paper() const = 0;

    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Escape and the close box cancel.
    void reject() override;
};
