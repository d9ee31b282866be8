#include "imgutil/dialogs/PanelControls.h"

namespace GrlImgUt {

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
