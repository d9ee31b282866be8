/*
 * Declares a widget whose whole area is painted in one stored colour, white until SetColor changes
 * it.
 */
#pragma once
// A plain rectangle in one colour.
#include "platform/Color.h"

#include <QWidget>

class StaticRect : public QWidget {
public:
    explicit StaticRect(QWidget* parent = nullptr);

    void SetColor(COLORREF color);
    COLORREF Color() const { return color; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    COLORREF color = RGB(255, 255, 255);
};
