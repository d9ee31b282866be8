#pragma once
// One application-wide cursor override slot: setting it replaces the previous override instead of
// stacking on it, so that many small handlers can each set "their" cursor freely.
#include <QCursor>

void KpOverrideCursor(const QCursor& cursor);
void KpClearOverrideCursor();
