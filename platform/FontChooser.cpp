/*
 * Keeps two dialog functions; a test hook, when one is set, wins over the presenter.
 */
#include "platform/FontChooser.h"

namespace {
FontDialogHook Presenter;
FontDialogHook Hook;
}

void SetFontDialogPresenter(FontDialogHook presenter) { Presenter = std::move(presenter); }

void SetFontDialogHook(FontDialogHook hook) { Hook = std::move(hook); }

bool RunFontDialog(QWidget* owner, QFont& font)
{
    // The chosen function is copied before the call, and the answer is false when neither is set.
    if (const FontDialogHook show = Hook ? Hook : Presenter)
        return show(owner, font);
    return false;
}
