#include "platform/FontChooser.h"

#include <QFontDialog>

namespace {
FontDialogHook Hook;
}

void SetFontDialogHook(FontDialogHook hook) { Hook = std::move(hook); }

bool RunFontDialog(QWidget* owner, QFont& font)
{
    if (Hook)
        return Hook(owner, font);
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, font, owner, QString(), QFontDialog::DontUseNativeDialog);
    if (ok)
        font = chosen;
    return ok;
}
