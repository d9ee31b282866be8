/*
 * Paints bevelled borders out of 1 px rings and lines in the standard light, shadow and face
 * colours. KpFrames holds an ordered list of kinds; Margins sums their widths and Paint draws each
 * kind inside the rectangle the previous one left, so the two agree. KpFramed binds such a list to
 * a widget and on each change sets the widget's contents margins to the sum and repaints, which
 * moves contentsRect and KpPlace'd children inward.
 */
#include "kit/KpFrame.h"

#include "look/SysColors.h"

#include <QPainter>
#include <QWidget>

namespace {

// The shadow colour with its value divided by 1.6, used for the darker inner rings.
QColor Dark() { return ToQColor(SColorShadow()).darker(160); }

// One ring of 1 px: top and left in `tl`, bottom and right in `br`.
void Ring(QPainter& p, const QRect& r, const QColor& tl, const QColor& br)
{
    // The bottom and right lines are drawn last, so the top-right and bottom-left corner pixels
    // take `br`.
    if (r.width() <= 0 || r.height() <= 0)
        return;
    p.fillRect(QRect(r.left(), r.top(), r.width(), 1), tl);
    p.fillRect(QRect(r.left(), r.top(), 1, r.height()), tl);
    p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), br);
    p.fillRect(QRect(r.right(), r.top(), 1, r.height()), br);
}

}

QMargins KpFrames::Margins(KpFrameKind kind)
{
    switch (kind) {
    case KpFrameKind::ThinInset:
    case KpFrameKind::ThinOutset:
        return {1, 1, 1, 1};
    case KpFrameKind::Field:
    case KpFrameKind::Outset:
    case KpFrameKind::Inset:
        return {2, 2, 2, 2};
    case KpFrameKind::LeftSeparator:
        return {2, 0, 0, 0};
    case KpFrameKind::BottomSeparator:
        return {0, 0, 0, 2};
    case KpFrameKind::RightSeparator:
        return {0, 0, 2, 0};
    }
    // Reached only for a value outside the listed kinds, which then takes no room.
    return {};
}

QMargins KpFrames::Margins() const
{
    QMargins m;
    // Example: Outset then Field gives 2 + 2 = 4 px on every side.
    for (KpFrameKind k : kinds)
        m += Margins(k);
    return m;
}

void KpFrames::Paint(QPainter& p, const QRect& outer, KpFrameKind kind)
{
    const QColor light = ToQColor(SColorLight());
    const QColor shadow = ToQColor(SColorShadow());
    const QColor face = ToQColor(SColorFace());
    // The second ring of the 2 px kinds, one pixel in; the other kinds do not use it.
    const QRect inner = outer.adjusted(1, 1, -1, -1);
    switch (kind) {
    case KpFrameKind::ThinInset:
        Ring(p, outer, shadow, light);
        break;
    case KpFrameKind::ThinOutset:
        Ring(p, outer, light, shadow);
        break;
    case KpFrameKind::Field:
        Ring(p, outer, shadow, shadow);
        Ring(p, inner, Dark(), Dark());
        break;
    case KpFrameKind::Outset:
        Ring(p, outer, light, Dark());
        Ring(p, inner, face, shadow);
        break;
    case KpFrameKind::Inset:
        Ring(p, outer, shadow, light);
        Ring(p, inner, Dark(), face);
        break;
    case KpFrameKind::LeftSeparator:
        p.fillRect(QRect(outer.left(), outer.top(), 1, outer.height()), shadow);
        p.fillRect(QRect(outer.left() + 1, outer.top(), 1, outer.height()), light);
        break;
    case KpFrameKind::BottomSeparator:
        // The groove takes the last two rows; a separator leaves the other edges unpainted.
        p.fillRect(QRect(outer.left(), outer.bottom() - 1, outer.width(), 1), shadow);
        p.fillRect(QRect(outer.left(), outer.bottom(), outer.width(), 1), light);
        break;
    case KpFrameKind::RightSeparator:
        p.fillRect(QRect(outer.right() - 1, outer.top(), 1, outer.height()), shadow);
        p.fillRect(QRect(outer.right(), outer.top(), 1, outer.height()), light);
        break;
    }
}

QRect KpFrames::Paint(QPainter& p, const QRect& outer) const
{
    QRect r = outer;
    // Example: an outer 100 x 20 with Outset then Field paints Outset at 100 x 20, Field at 96 x
    // 16, and answers 92 x 12.
    for (KpFrameKind k : kinds) {
        Paint(p, r, k);
        r = r.marginsRemoved(Margins(k));
    }
    return r;
}

void KpFramed::SetFrame(KpFrameKind kind)
{
    frames.Set(kind);
    Changed();
}

void KpFramed::AddFrame(KpFrameKind kind)
{
    frames.Add(kind);
    Changed();
}

void KpFramed::ClearFrames()
{
    frames.Clear();
    Changed();
}

void KpFramed::PaintFrames(QPainter& p) const { frames.Paint(p, self.rect()); }

void KpFramed::Changed()
{
    // Runs after every change so the margins always equal the sum of the frames being painted.
    self.setContentsMargins(frames.Margins());
    self.update();
}
