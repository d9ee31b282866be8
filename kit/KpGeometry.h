#pragma once
// Kit geometry: every control keeps its rectangle at the Normal size and is placed at that
// rectangle times the interface scale, each value on its own.
#include "platform/Font.h"

#include <QRect>
#include <QString>

class QWidget;

// A rectangle at the Normal interface size: x, y, width, height relative to the parent.
struct KpRect {
    int X = 0;
    int Y = 0;
    int Cx = 0;
    int Cy = 0;
    bool operator==(const KpRect&) const = default;
};

// int(float(v) * s + 0.5), in single precision, truncated toward zero.
int KpScale(int v, float s);
int KpScaleX(int v);   // by UiScaleX
int KpScaleY(int v);   // by UiScaleY

// The rectangle at the current interface size, and unscaled.
QRect KpScaled(const KpRect& r);
QRect KpUnscaled(const KpRect& r);

// Places a child inside its parent's frames: (0, 0) is the first pixel within them.
void KpPlace(QWidget& ctrl, const QRect& r);

// UiFont for delta 0, else a copy of it with height UiFontHeight + delta (16-bit arithmetic).
TFont KpDeltaFont(int delta);

// Sets the control's font a pixel at a time smaller until the text fits in `room` pixels. The
// interface face runs wider than the one the layouts were drawn for; a text it would cut shows
// whole this way.
void KpFitFont(QWidget& control, const QString& text, int room);

// Ascent + descent + leading of a font: the row height of lists and tables.
int KpLineHeight(const TFont& font);
