/*
 * Builds button faces and the framework's two button styles, and paints a face or a focus
 * rectangle into a rectangle. A solid face is filled, then edged by one or two one-pixel bevel
 * rings chosen by its KpEdge. A picture face goes through PaintStretched, whose hot spot sets the
 * corner sizes. The two styles read the standard colours at the moment they are built, so a later
 * change of those colours needs a fresh call.
 */
#include "kit/KpButtonStyle.h"

#include "look/GrlPix.h"
#include "look/SysColors.h"

#include <QPainter>
#include <algorithm>

namespace {

// Mixes each channel separately with integer division, which rounds down: 50 percent of 100 toward
// 200 gives (100*50 + 200*50) / 100 = 150.
COLORREF Blend(COLORREF a, COLORREF b, int percentB)
{
    const auto mix = [percentB](int x, int y) { return (x * (100 - percentB) + y * percentB) / 100; };
    return RGB(mix(GetRValue(a), GetRValue(b)), mix(GetGValue(a), GetGValue(b)),
               mix(GetBValue(a), GetBValue(b)));
}

// Draws a one-pixel ring on the inside edge of r. The bottom and right strips come last, so the
// top-right and bottom-left corner pixels take br.
void Bevel(QPainter& p, const QRect& r, const QColor& tl, const QColor& br)
{
    p.fillRect(QRect(r.left(), r.top(), r.width(), 1), tl);
    p.fillRect(QRect(r.left(), r.top(), 1, r.height()), tl);
    p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), br);
    p.fillRect(QRect(r.right(), r.top(), 1, r.height()), br);
}

// Nine pieces: the corners keep their size, edges stretch one way, the centre both ways.
void PaintStretched(QPainter& p, const QRect& r, const QImage& image, QPoint hot)
{
    if (image.isNull() || r.isEmpty())
        return;
    const int iw = image.width();
    const int ih = image.height();
    // Clamping the hot spot to half the picture keeps the source corners from overlapping.
    const int hx = std::clamp(hot.x(), 0, iw / 2);
    const int hy = std::clamp(hot.y(), 0, ih / 2);
    // A destination smaller than two corners squeezes them: a 20-pixel picture with hot spot 6 in
    // a 10-pixel rectangle gives dx 5 and dstX {l, l+5, l+5, l+10}. The centre column then has
    // width 0, and the check below skips it.
    const int dx = std::min(hx, r.width() / 2);
    const int dy = std::min(hy, r.height() / 2);
    const int srcX[4] = {0, hx, iw - hx, iw};
    const int srcY[4] = {0, hy, ih - hy, ih};
    const int dstX[4] = {r.left(), r.left() + dx, r.right() + 1 - dx, r.right() + 1};
    const int dstY[4] = {r.top(), r.top() + dy, r.bottom() + 1 - dy, r.bottom() + 1};
    p.save();
    // Without smooth transformation the stretched pieces repeat pixels rather than being filtered.
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            const QRect src(srcX[col], srcY[row], srcX[col + 1] - srcX[col], srcY[row + 1] - srcY[row]);
            const QRect dst(dstX[col], dstY[row], dstX[col + 1] - dstX[col], dstY[row + 1] - dstY[row]);
            if (!src.isEmpty() && !dst.isEmpty())
                p.drawImage(dst, image, src);
        }
    p.restore();
}

}

KpFace KpFace::Solid(COLORREF color, KpEdge edge)
{
    KpFace f;
    f.Color = color;
    f.Edge = edge;
    return f;
}

KpFace KpFace::Picture(const QImage& image, QPoint hotSpot)
{
    KpFace f;
    f.IsImage = true;
    f.Image = image;
    f.HotSpot = hotSpot;
    return f;
}

// Only the fields of the face's own kind take part: two picture faces with different Color values
// are still equal.
bool KpFace::operator==(const KpFace& o) const
{
    if (IsImage != o.IsImage)
        return false;
    if (IsImage)
        return HotSpot == o.HotSpot && Image == o.Image;
    return Color == o.Color && Edge == o.Edge;
}

// The hot face is the face colour halfway to the light colour, and the pressed face is 35 percent
// toward the shadow with a sunken edge. The disabled face equals the normal one, so only its text
// colour marks the state.
KpButtonStyle KpButtonStyle::StyleNormal()
{
    const COLORREF face = SColorFace();
    KpButtonStyle s;
    s.Faces[KpStateNormal] = KpFace::Solid(face, KpEdge::Raised);
    s.Faces[KpStateHot] = KpFace::Solid(Blend(face, SColorLight(), 50), KpEdge::Raised);
    s.Faces[KpStatePressed] = KpFace::Solid(Blend(face, SColorShadow(), 35), KpEdge::Sunken);
    s.Faces[KpStateDisabled] = KpFace::Solid(face, KpEdge::Raised);
    s.TextColors = {SColorLabel(), SColorLabel(), SColorLabel(), SColorDisabled()};
    return s;
}

// At rest the face has just a thin shadow outline. It gets a raised or sunken edge only when hot
// or pressed, tinted 25 or 45 percent toward the highlight.
KpButtonStyle KpButtonStyle::StyleEdge()
{
    const COLORREF face = SColorFace();
    KpButtonStyle s;
    s.Faces[KpStateNormal] = KpFace::Solid(face, KpEdge::Thin);
    s.Faces[KpStateHot] = KpFace::Solid(Blend(face, SColorHighlight(), 25), KpEdge::Raised);
    s.Faces[KpStatePressed] = KpFace::Solid(Blend(face, SColorHighlight(), 45), KpEdge::Sunken);
    s.Faces[KpStateDisabled] = KpFace::Solid(face, KpEdge::Thin);
    s.TextColors = {SColorLabel(), SColorLabel(), SColorLabel(), SColorDisabled()};
    return s;
}

KpFace KpTransFace()
{
    const int index = GrlPix::Find("Trans");
    return KpFace::Picture(GrlPix::Get(index), GrlPix::HotSpot(index));
}

void KpPaintFace(QPainter& p, const QRect& r, const KpFace& face)
{
    // A picture face gets no fill first, so where the picture is transparent the widget underneath
    // shows through.
    if (face.IsImage) {
        PaintStretched(p, r, face.Image, face.HotSpot);
        return;
    }
    p.fillRect(r, ToQColor(face.Color));
    const QColor light = ToQColor(SColorLight());
    const QColor shadow = ToQColor(SColorShadow());
    switch (face.Edge) {
    case KpEdge::None:
        break;
    case KpEdge::Thin:
        Bevel(p, r, shadow, shadow);
        break;
    case KpEdge::Raised:
        // Outer ring: light at the top-left and a darker shadow at the bottom-right. Inner ring: a
        // lighter tint of the face over the plain shadow, giving two steps of depth.
        Bevel(p, r, light, shadow.darker(150));
        Bevel(p, r.adjusted(1, 1, -1, -1), ToQColor(Blend(face.Color, SColorLight(), 50)), shadow);
        break;
    case KpEdge::Sunken:
        // The raised colours are reversed. The inner bottom-right strip uses the face colour
        // itself, so on that side the inner ring merges with the fill.
        Bevel(p, r, shadow.darker(150), light);
        Bevel(p, r.adjusted(1, 1, -1, -1), shadow, ToQColor(face.Color));
        break;
    }
}

void KpPaintFocusRect(QPainter& p, const QRect& r, COLORREF ink)
{
    if (r.width() < 2 || r.height() < 2)
        return;
    p.save();
    // With antialiasing off, the dots land on whole pixels.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(ToQColor(ink), 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    // A 1-pixel outline is drawn one pixel right of and below its QRect.
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.restore();
}
