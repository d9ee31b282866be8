/*
 * SetColor stores the colour and schedules a repaint; paintEvent fills the whole widget with it.
 */
#include "kit/StaticRect.h"

#include <QPainter>

StaticRect::StaticRect(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void StaticRect::SetColor(COLORREF c)
{
    color = c;
    update();
}

void StaticRect::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), ToQColor(color));
}
