#pragma once
// The button look model: a face and a text colour for each of the four visual states. A face is
// a plain colour (optionally with a raised or sunken edge) or a picture stretched by its hot
// spot: the hot spot gives the corner sizes, the rest of the picture is stretched.
#include "platform/Color.h"

#include <QImage>
#include <QPoint>
#include <array>

class QPainter;
class QRect;

enum KpVisualState { KpStateNormal = 0, KpStateHot = 1, KpStatePressed = 2, KpStateDisabled = 3 };

enum class KpEdge { None, Raised, Sunken, Thin };

struct KpFace {
    bool IsImage = false;
    COLORREF Color = 0;
    KpEdge Edge = KpEdge::None;
    QImage Image;
    QPoint HotSpot;

    static KpFace Solid(COLORREF color, KpEdge edge = KpEdge::None);
    static KpFace Picture(const QImage& image, QPoint hotSpot);
    bool operator==(const KpFace& other) const;
};

struct KpButtonStyle {
    std::array<KpFace, 4> Faces;            // by KpVisualState
    std::array<COLORREF, 4> TextColors{};   // by KpVisualState

    // The framework's two button styles, built from the standard colours as they are now.
    static KpButtonStyle StyleNormal();
    static KpButtonStyle StyleEdge();
    bool operator==(const KpButtonStyle&) const = default;
};

// The image list's "Trans" picture as a face.
KpFace KpTransFace();

void KpPaintFace(QPainter& p, const QRect& r, const KpFace& face);

// The framework's focus rectangle: a dotted outline just inside r (both edges of r exclusive), in
// the ink of what it surrounds.
void KpPaintFocusRect(QPainter& p, const QRect& r, COLORREF ink);
