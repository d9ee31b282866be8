/*
 * Turns Normal-size rectangles into pixels at the interface scale, places children inside their
 * parent's frames, and derives fonts and row heights from UiFont.
 */
#include "kit/KpGeometry.h"

#include "look/UiGlobals.h"

#include <QFontMetrics>
#include <QWidget>
#include <cstdint>

int KpScale(int v, float s)
{
    // Kept as separate single-precision steps so that no wider intermediate changes a rounding.
    const float product = static_cast<float>(v) * s;
    // Example: 10 at 1.25 gives 12.5 + 0.5 = 13; -3 at 1.0 gives -2.5, truncated to -2.
    const float sum = product + 0.5f;
    return static_cast<int>(sum);
}

int KpScaleX(int v) { return KpScale(v, UiScaleX); }
int KpScaleY(int v) { return KpScale(v, UiScaleY); }

QRect KpScaled(const KpRect& r)
{
    return QRect(KpScaleX(r.X), KpScaleY(r.Y), KpScaleX(r.Cx), KpScaleY(r.Cy));
}

QRect KpUnscaled(const KpRect& r) { return QRect(r.X, r.Y, r.Cx, r.Cy); }

void KpPlace(QWidget& ctrl, const QRect& r)
{
    const QWidget* parent = ctrl.parentWidget();
    // The parent's contents rect begins after its frames' margins; a window is placed at r as
    // given.
    const QPoint origin = parent && !ctrl.isWindow() ? parent->contentsRect().topLeft() : QPoint();
    ctrl.setGeometry(r.translated(origin));
}

TFont KpDeltaFont(int delta)
{
    if (delta == 0)
        return UiFont;
    TFont font = UiFont;
    font.Height = static_cast<std::int16_t>(UiFontHeight + delta);
    return font;
}

int KpLineHeight(const TFont& font) { return QFontMetrics(ToQFont(font)).lineSpacing(); }
