#pragma once
// The colour ramp and the colour wheel: two small controls that choose a colour by hue,
// saturation and value. Each holds one colour. Setting it from code runs no action; a change by
// the mouse runs WhenAction once per change.
#include "platform/Color.h"

#include <QImage>
#include <QWidget>
#include <functional>

// Hue 0 to 360 (degrees), saturation and value 0 to 1.
struct THsv {
    float H = 0;
    float S = 0;
    float V = 0;
};

THsv HsvOf(COLORREF color);
COLORREF ColorOfHsv(const THsv& hsv);

// What the ramp and the wheel share: the colour, the hue, saturation and value it is shown at,
// and the mouse handling that moves one of the two parts of the control.
class THsvControl : public QWidget {
public:
    // Shows the colour; runs no action. A colour that the control already shows keeps the hue
    // and saturation it is shown at, so that a colour handed back by the owner (a grey, black)
    // leaves the marks where the user put them.
    void SetValue(COLORREF color);
    COLORREF GetValue() const { return value; }
    const THsv& Hsv() const { return hsv; }

    std::function<void()> WhenAction;

    // The strip at the right edge and the field left of it.
    QRect StripRect() const;
    QRect FieldRect() const;
    // Where the marks stand for the current colour.
    virtual QPoint FieldPoint() const = 0;
    virtual QPoint StripPoint() const = 0;

protected:
    explicit THsvControl(QWidget* parent);

    // The strip's whole column, margins included.
    QRect StripColumn() const;
    // The part of the control at a point: 0 none, 1 the field, 2 the strip.
    virtual int PartAt(QPoint p) const = 0;
    // The hue, saturation and value that a point of a part chooses (clamped into the part).
    virtual THsv HsvAt(int part, QPoint p) const = 0;
    // Draws a small ring around a point.
    static void PaintMark(QPainter& p, QPoint at);
    // Draws both pictures, the field's with its top left at fieldAt, and the marks of the current
    // colour; the pictures count as made for it.
    void PaintPictures(QPoint fieldAt);
    // The pictures depend on part of the colour; they are made again when that part changes.
    QImage FieldPicture;
    QImage StripPicture;
    THsv PictureHsv{-1, -1, -1};

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void MoveTo(QPoint p);
    COLORREF value = 0;
    THsv hsv;
    int dragPart = 0;
};

// A saturation and value field at the current hue, with a hue strip beside it.
class ColorRampCtrl : public THsvControl {
public:
    explicit ColorRampCtrl(QWidget* parent = nullptr);

    QPoint FieldPoint() const override;
    QPoint StripPoint() const override;

protected:
    int PartAt(QPoint p) const override;
    THsv HsvAt(int part, QPoint p) const override;
    void paintEvent(QPaintEvent* event) override;
};

// A hue and saturation wheel at the current value, with a value strip beside it.
class ColorWheelCtrl : public THsvControl {
public:
    explicit ColorWheelCtrl(QWidget* parent = nullptr);

    QPoint FieldPoint() const override;
    QPoint StripPoint() const override;
    // The wheel's centre and radius within the field.
    QPoint Centre() const;
    int Radius() const;

protected:
    int PartAt(QPoint p) const override;
    THsv HsvAt(int part, QPoint p) const override;
    void paintEvent(QPaintEvent* event) override;
};
