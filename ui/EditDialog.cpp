/*
 * Return and Enter reach the subclass's Key as code 13 and are consumed when it answers true;
 * Escape and the close box cancel through reject; painting fills the client area with Paper.
 * SaveOrCancelOnEnter serves Key overrides.
 */
#include "ui/EditDialog.h"

#include "kit/KpClose.h"

#include <QKeyEvent>
#include <QPainter>

namespace {
constexpr int KeyEnter = 13;
}

bool TEditDialog::SaveOrCancelOnEnter(int key, bool changed)
{
    if (key != KeyEnter)
        return false;
    if (changed)
        Save();
    else
        CloseCancel(*this);
    return true;
}

void TEditDialog::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && Key(KeyEnter)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TEditDialog::reject() { CloseCancel(*this); }

void TEditDialog::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), ToQColor(Paper()));
}
