/*
 * Keeps at most one override cursor: setting one replaces the topmost override, and clearing pops
 * every stacked override.
 */
#include "kit/KpCursor.h"

#include <QApplication>

void KpOverrideCursor(const QCursor& cursor)
{
    if (QApplication::overrideCursor())
        QApplication::changeOverrideCursor(cursor);
    else
        QApplication::setOverrideCursor(cursor);
}

void KpClearOverrideCursor()
{
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}
