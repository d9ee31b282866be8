#include "imgutil/dialogs/PanelControls.h"

#include <QComboBox>
#include <algorithm>

namespace GrlImgUt {

void FitTextsAcross(QWidget& panel)
{
    const QList<QWidget*> controls = panel.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    double factor = 1.0;
    for (const QWidget* control : controls) {
        const bool hasText = qobject_cast<const QLabel*>(control)
            || qobject_cast<const QAbstractButton*>(control) || qobject_cast<const QGroupBox*>(control)
            || qobject_cast<const QComboBox*>(control);
        if (!hasText || control->width() <= 0)
            continue;
        const int needed = std::max(control->sizeHint().width(), control->minimumSizeHint().width());
        factor = std::max(factor, double(needed) / control->width());
    }
    if (factor <= 1.0)
        return;
    const auto wider = [factor](int v) { return int(v * factor + 0.999); };
    for (QWidget* control : controls) {
        const QRect g = control->geometry();
        control->setGeometry(wider(g.x()), g.y(), wider(g.width()), g.height());
    }
    panel.setFixedWidth(wider(panel.width()));
}

TCellLabel::TCellLabel(QWidget* parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

void TCellLabel::paintEvent(QPaintEvent* event)
{
    if (!text().isEmpty()) {
        QPainter p(this);
        const QRect cell = fontMetrics().boundingRect(contentsRect(), int(alignment()), text());
        p.fillRect(cell, palette().color(QPalette::AlternateBase));
    }
    QLabel::paintEvent(event);
}

TCellGroup::TCellGroup(const QString& title, QWidget* parent)
    : QGroupBox(title, parent)
{
    setAlignment(Qt::AlignHCenter);
}

void TCellGroup::paintEvent(QPaintEvent* event)
{
    QGroupBox::paintEvent(event);
    if (title().isEmpty())
        return;
    // Over the frame: the title's cell, then the title again on it.
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    const QRect label = style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, this);
    QPainter p(this);
    p.fillRect(label, palette().color(QPalette::AlternateBase));
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(label, Qt::AlignCenter | Qt::TextSingleLine, title());
}

}   // namespace GrlImgUt
