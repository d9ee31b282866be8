/*
 * Paints one list cell. PaperFor and InkFor choose the display's own colours only when OwnColors
 * is set and, with SysWhenSelected, the cell is not the cursor, selected or read-only; otherwise
 * the list's colours are used. PaintCell then fills the cell and draws the text.
 */
#include "kit/KpDisplay.h"

#include "look/SysColors.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace {

void PaintCell(QPainter& w, const QRect& r, const QVariant& v, COLORREF ink, COLORREF paper,
               const QFont& font)
{
    // Only the cell itself: in a list the rows around it are already painted.
    w.fillRect(r, ToQColor(paper));
    const QString text = v.toString();
    if (text.isEmpty())
        return;
    const QFontMetrics fm(font);
    const int th = fm.height();
    // The text is centred vertically, but y never goes below 0. For example, a cell at top 0 with
    // height 10 and a 16-pixel font gives -3, which becomes 0.
    const int y = std::max(0, r.top() + (r.height() - th) / 2);
    w.save();
    // The clip keeps text that is too long or too tall inside the cell.
    w.setClipRect(r, Qt::IntersectClip);
    w.setFont(font);
    w.setPen(ToQColor(ink));
    w.drawText(QRect(r.left(), y, r.width(), th),
               Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextExpandTabs, text);
    w.restore();
}

}

COLORREF KpDisplay::PaperFor(COLORREF paper, unsigned style) const
{
    // Example: with OwnColors and SysWhenSelected set, a Selected cell gets the list's paper; a
    // plain cell gets Paper.
    const bool sys = SysWhenSelected && (style & (Cursor | Selected | ReadOnly));
    return OwnColors && !sys ? Paper : paper;
}

COLORREF KpDisplay::InkFor(COLORREF ink, unsigned style) const
{
    const bool sys = SysWhenSelected && (style & (Cursor | Selected | ReadOnly));
    return OwnColors && !sys ? Ink : ink;
}

void KpDisplay::Paint(QPainter& w, const QRect& r, const QVariant& v, COLORREF ink, COLORREF paper,
                      unsigned style) const
{
    PaintCell(w, r, v, InkFor(ink, style), PaperFor(paper, style), ToQFont(Font));
}

void KpDisplay::PaintStd(QPainter& w, const QRect& r, const QVariant& v, COLORREF ink, COLORREF paper,
                         const QFont& font)
{
    PaintCell(w, r, v, ink, paper, font);
}
