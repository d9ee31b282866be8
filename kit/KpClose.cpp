#include "kit/KpClose.h"

#include <QDialog>

// done() ends the modal run with the code and closes (hides) the dialog in one step.
void CloseOk(QDialog& dialog) { dialog.done(1); }
void CloseCancel(QDialog& dialog) { dialog.done(2); }
