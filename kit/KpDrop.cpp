/*
 * A combo box that takes no focus and paints both its closed face and its open list rows itself.
 * Each row may point to a KpDisplay the drop does not own; that display must outlive its use.
 * DropDelegate paints open rows through ItemDisplay, and PaintFace paints the closed face through
 * valueDisplay. Both fall back to PaintStd when no display is set. SetColors points the value and
 * every existing row at the drop's two member displays.
 */
#include "kit/KpDrop.h"

#include "kit/KpButtonStyle.h"
#include "look/SysColors.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// Paints the rows of the open list through the items' displays.
class DropDelegate : public QStyledItemDelegate {
public:
    explicit DropDelegate(KpDrop& drop)
        : QStyledItemDelegate(&drop)
        , drop(drop)
    {
    }

    // Selected rows pass Cursor and Selected, so a display with SysWhenSelected switches to the
    // highlight colours given here.
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        const COLORREF ink = selected ? SColorHighlightText() : SColorText();
        const COLORREF paper = selected ? SColorHighlight() : SColorPaper();
        const unsigned style = selected ? KpDisplay::Cursor | KpDisplay::Selected : 0;
        const QVariant value = index.data(Qt::DisplayRole);
        const QRect r = option.rect;
        // The whole row is filled first, because the text is painted 3 pixels in and the gutter
        // would otherwise stay unpainted.
        if (const KpDisplay* d = drop.ItemDisplay(index.row())) {
            p->fillRect(r, ToQColor(d->PaperFor(paper, style)));
            d->Paint(*p, r.adjusted(3, 0, 0, 0), value, ink, paper, style);
        } else {
            p->fillRect(r, ToQColor(paper));
            KpDisplay::PaintStd(*p, r.adjusted(3, 0, 0, 0), value, ink, paper, drop.font());
        }
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        const int h = drop.ListLineHeight();
        // A line height of 0 or less falls back to the font's line spacing.
        s.setHeight(h > 0 ? h : drop.fontMetrics().lineSpacing());
        return s;
    }

private:
    KpDrop& drop;
};

}

KpDrop::KpDrop(QWidget* parent)
    : QComboBox(parent)
    , KpFramed(static_cast<QWidget&>(*this))
{
    setEditable(false);
    setFocusPolicy(Qt::NoFocus);
    SetFrame(KpFrameKind::Inset);
    // The delegate is parented to the drop, so the Qt object tree deletes it with the drop.
    setItemDelegate(new DropDelegate(*this));
}

void KpDrop::AddItem(int key, const QString& text)
{
    addItem(text, key);
    SetDisplay(key, ListDisplay);
}

void KpDrop::SetColors(COLORREF ink, COLORREF paper, const TFont& font)
{
    // Both displays take the same colours. They differ only in SysWhenSelected: the closed face
    // keeps its own colours even with focus, while selected list rows use the system highlight.
    for (KpDisplay* d : {&ValueDisplay, &ListDisplay}) {
        d->Ink = d->DefaultInk = ink;
        d->Paper = d->DefaultPaper = paper;
        d->Font = font;
        d->OwnColors = true;
    }
    ValueDisplay.SysWhenSelected = false;
    ListDisplay.SysWhenSelected = true;
    SetValueDisplay(ValueDisplay);
    SetDisplay(ListDisplay);
}

void KpDrop::SetValueDisplay(const KpDisplay& display)
{
    valueDisplay = &display;
    update();
}

void KpDrop::SetDisplay(int index, const KpDisplay& display)
{
    // An index outside the current items is ignored. The vector grows with null entries, and those
    // rows fall back to PaintStd.
    if (index < 0 || index >= count())
        return;
    if (static_cast<int>(itemDisplays.size()) < count())
        itemDisplays.resize(count(), nullptr);
    itemDisplays[index] = &display;
}

// Covers only the items present now; items added later have no display until one is set.
void KpDrop::SetDisplay(const KpDisplay& display) { itemDisplays.assign(count(), &display); }

const KpDisplay* KpDrop::ItemDisplay(int index) const
{
    if (index < 0 || index >= static_cast<int>(itemDisplays.size()))
        return nullptr;
    return itemDisplays[index];
}

int KpDrop::GetKey(int index) const
{
    const QVariant key = itemData(index);
    // Items without data report -1.
    return key.isValid() ? key.toInt() : -1;
}

void KpDrop::SetListLineHeight(int height)
{
    lineHeight = height;
    // doItemsLayout makes the view query sizeHint again, so the new height also reaches a list
    // that is already built.
    if (view())
        view()->doItemsLayout();
}

unsigned KpDrop::FaceStyle() const
{
    unsigned style = 0;
    // Focus counts as both cursor and selected, the same flags an open-list row gets.
    if (hasFocus())
        style |= KpDisplay::Cursor | KpDisplay::Selected;
    if (!isEnabled())
        style |= KpDisplay::ReadOnly;
    return style;
}

void KpDrop::PaintFace(QPainter& p) const
{
    // The frame is painted first, and the remaining inner rectangle holds the value and the
    // button.
    const QRect inner = Frames().Paint(p, rect());
    if (inner.isEmpty())
        return;
    // The button is four fifths of the inner height, at least 12 pixels, and never wider than the
    // inner area. For example, an inner area of 100 x 20 gives a 16-pixel button and an 84-pixel
    // value face.
    const int buttonWidth = std::min(inner.width(), std::max(12, inner.height() * 4 / 5));
    const QRect button(inner.right() + 1 - buttonWidth, inner.top(), buttonWidth, inner.height());
    const QRect face(inner.left(), inner.top(), inner.width() - buttonWidth, inner.height());

    const unsigned style = FaceStyle();
    const bool highlighted = style & (KpDisplay::Cursor | KpDisplay::Selected);
    const COLORREF ink = !isEnabled() ? SColorDisabled() : highlighted ? SColorHighlightText() : SColorText();
    const COLORREF paper = highlighted ? SColorHighlight() : SColorPaper();
    // With no current item the value is an empty variant, so the face is only filled.
    const QVariant value = currentIndex() >= 0 ? QVariant(currentText()) : QVariant();
    if (valueDisplay) {
        p.fillRect(face, ToQColor(valueDisplay->PaperFor(paper, style)));
        valueDisplay->Paint(p, face.adjusted(3, 0, 0, 0), value, ink, paper, style);
    } else {
        p.fillRect(face, ToQColor(paper));
        KpDisplay::PaintStd(p, face.adjusted(3, 0, 0, 0), value, ink, paper, font());
    }
    // A face in its own colours looks the same with the focus and without: the focus rectangle
    // shows where the keyboard is.
    if (hasFocus())
        KpPaintFocusRect(p, face.adjusted(1, 1, -1, -1), valueDisplay ? valueDisplay->InkFor(ink, style) : ink);

    KpPaintFace(p, button, KpFace::Solid(SColorFace(), KpEdge::Raised));
    // A small downward triangle, centred in the button.
    const int aw = std::max(5, buttonWidth / 2) | 1;
    const int ah = (aw + 1) / 2;
    const int ax = button.left() + (button.width() - aw) / 2;
    const int ay = button.top() + (button.height() - ah) / 2;
    const QColor arrow = ToQColor(isEnabled() ? SColorLabel() : SColorDisabled());
    for (int i = 0; i < ah; ++i)
        p.fillRect(QRect(ax + i, ay + i, aw - 2 * i, 1), arrow);
}

void KpDrop::paintEvent(QPaintEvent*)
{
    // QComboBox's own painting is replaced entirely; the face comes only from PaintFace.
    QPainter p(this);
    PaintFace(p);
}
