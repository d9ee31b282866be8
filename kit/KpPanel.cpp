/*
 * A framed panel that places, restyles and repaints its direct kit children, one pass per
 * operation. KpKindOf sorts a child into a kind by its class, and Rescale, ResetStyle, SetSysStyle
 * and SetFixedStyle switch on that kind, leaving any other widget, nested panels included,
 * untouched. With an Owner set, mouse and wheel input is copied to it synchronously and accepted;
 * without one the panel handles it itself.
 */
#include "kit/KpPanel.h"

#include "kit/KpArray.h"
#include "kit/KpButton.h"
#include "kit/KpCursor.h"
#include "kit/KpDrop.h"
#include "kit/KpEdit.h"
#include "kit/KpOpt.h"
#include "kit/KpText.h"
#include "look/SysColors.h"
#include "look/UiGlobals.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <memory>

KpKind KpKindOf(const QWidget* c)
{
    // The first match in this order decides; a widget of no listed class, a KpPanel among them, is
    // None.
    if (dynamic_cast<const KpButton*>(c))
        return KpKind::Button;
    if (dynamic_cast<const KpEditTx*>(c))
        return KpKind::EditTx;
    if (dynamic_cast<const KpEditNo*>(c))
        return KpKind::EditNo;
    if (dynamic_cast<const KpText*>(c))
        return KpKind::Text;
    if (dynamic_cast<const KpOpt*>(c))
        return KpKind::Opt;
    if (dynamic_cast<const KpDrop*>(c))
        return KpKind::Drop;
    if (dynamic_cast<const KpArray*>(c))
        return KpKind::Array;
    return KpKind::None;
}

namespace {

QList<QWidget*> DirectChildren(QWidget& panel)
{
    // Only direct children, so widgets inside a nested widget are not reached by these walks.
    return panel.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
}

void GiveEditItsStyle(KpEditBase& e)
{
    // Reapplies the edit's stored Style and NoBackground fields, which SetInk keeps up to date,
    // rather than the style it paints with now.
    e.SetStyle(e.Style);
    e.SetNoBackground(e.NoBackground);
}

void GiveEditSysStyle(KpEditBase& e)
{
    // Both the system and the fixed look give edits the standard style with their paper shown and
    // not transparent.
    e.SetStyle(KpEditStyle::StyleDefault());
    e.SetNoBackground(false);
    e.SetTransparent(false);
}

}

KpPanel::KpPanel(QWidget* parent)
    : QWidget(parent)
    , KpFramed(static_cast<QWidget&>(*this))
{
    // The panel paints every pixel itself; no background is filled for it.
    setAutoFillBackground(false);
    setFocusPolicy(Qt::NoFocus);
    // Mouse tracking delivers moves with no button held, so the owner or the cursor handling sees
    // every move.
    setMouseTracking(true);
}

void KpPanel::SetBaseRect(int x, int y, int cx, int cy, bool place)
{
    BaseRect = {x, y, cx, cy};
    // Placing here uses the Normal-size rectangle as is; Rescale later places the panel at its
    // scaled size.
    if (place)
        KpPlace(*this, KpUnscaled(BaseRect));
}

void KpPanel::Rescale(bool self)
{
    if (self)
        KpPlace(*this, KpScaled(BaseRect));
    // One QFont built from UiFont is given to every edit, option, drop and array.
    const QFont ui = ToQFont(UiFont);
    for (QWidget* child : DirectChildren(*this)) {
        // Buttons and texts rescale themselves; the other kinds are placed at their scaled
        // BaseRect through KpPlace, inside this panel's frames, and given UiFont.
        switch (KpKindOf(child)) {
        case KpKind::Button:
            static_cast<KpButton*>(child)->Rescale();
            break;
        case KpKind::EditTx:
        case KpKind::EditNo: {
            auto* e = static_cast<KpEditBase*>(child);
            KpPlace(*e, KpScaled(e->BaseRect));
            e->setFont(ui);
            break;
        }
        case KpKind::Text:
            static_cast<KpText*>(child)->Rescale();
            break;
        case KpKind::Opt: {
            auto* o = static_cast<KpOpt*>(child);
            KpPlace(*o, KpScaled(o->BaseRect));
            o->setFont(ui);
            break;
        }
        case KpKind::Drop: {
            auto* d = static_cast<KpDrop*>(child);
            KpPlace(*d, KpScaled(d->BaseRect));
            // The drop's displays and the rows of its open list follow the new font, so a row is
            // the font's line height.
            d->ValueDisplay.Font = UiFont;
            d->ListDisplay.Font = UiFont;
            d->setFont(ui);
            d->SetListLineHeight(KpLineHeight(UiFont));
            break;
        }
        case KpKind::Array: {
            auto* a = static_cast<KpArray*>(child);
            KpPlace(*a, KpScaled(a->BaseRect));
            a->CellDisplay.Font = UiFont;
            a->setFont(ui);
            a->SetRowHeight(KpLineHeight(UiFont));
            a->SetHeaderFont(UiFont);
            break;
        }
        case KpKind::None:
            break;
        }
        // Every child is repainted, None included.
        child->update();
    }
    update();
}

void KpPanel::ResetStyle()
{
    // The colour that paintEvent fills with when Opaque is on.
    PanelColor = DefaultPanelColor;
    for (QWidget* child : DirectChildren(*this)) {
        switch (KpKindOf(child)) {
        case KpKind::Button: {
            auto* b = static_cast<KpButton*>(child);
            // Buttons get fixed colours before ApplyStyle, whatever the standard colours are.
            b->SecondColor = RGB(0, 0, 0);
            b->FaceColor = RGB(111, 44, 44);
            b->HotColor = RGB(33, 66, 101);
            b->ApplyStyle();
            break;
        }
        case KpKind::EditTx:
        case KpKind::EditNo:
            GiveEditItsStyle(*static_cast<KpEditBase*>(child));
            break;
        case KpKind::Text: {
            auto* t = static_cast<KpText*>(child);
            // A text without paper keeps its transparency as it was, unlike in GiveChildrenLook.
            t->SetInk(t->DefaultInk);
            if (t->HasPaper) {
                t->Paper = t->DefaultPaper;
                t->SetTransparent(false);
            }
            break;
        }
        case KpKind::Opt: {
            auto* o = static_cast<KpOpt*>(child);
            o->TextColor = o->DefaultTextColor;
            o->update();
            break;
        }
        case KpKind::Drop: {
            auto* d = static_cast<KpDrop*>(child);
            // Setting the Inset frame also resets the drop's contents margins and repaints it; its
            // displays regain their defaults and use their own colours.
            d->SetFrame(KpFrameKind::Inset);
            for (KpDisplay* disp : {&d->ValueDisplay, &d->ListDisplay}) {
                disp->Ink = disp->DefaultInk;
                disp->Paper = disp->DefaultPaper;
                disp->OwnColors = true;
            }
            break;
        }
        case KpKind::Array: {
            auto* a = static_cast<KpArray*>(child);
            // Both row kinds get the same colours, so the rows show no stripes.
            a->OddRowColor(a->DefaultPaper, a->DefaultInk);
            a->EvenRowColor(a->DefaultPaper, a->DefaultInk);
            break;
        }
        case KpKind::None:
            break;
        }
    }
    update();
}

namespace {

// The system and the fixed look walk the children alike; they differ in their colours, in the
// buttons' style, and in whether the lists keep colours of their own.
struct ChildLook {
    bool System;      // buttons in style S and lists on the standard colours; else style C
    COLORREF Label;   // ink of texts and options
    COLORREF Paper;
    COLORREF Text;   // ink of the lists
};

void GiveChildrenLook(KpPanel& panel, COLORREF panelColor, const ChildLook& look)
{
    // PanelColor is set first and the single panel repaint comes after all children are changed.
    panel.PanelColor = panelColor;
    for (QWidget* child : DirectChildren(panel)) {
        switch (KpKindOf(child)) {
        case KpKind::Button:
            // The system look uses button style S, the fixed look style C.
            if (look.System)
                static_cast<KpButton*>(child)->ApplyStyleS();
            else
                static_cast<KpButton*>(child)->ApplyStyleC();
            break;
        case KpKind::EditTx:
        case KpKind::EditNo:
            GiveEditSysStyle(*static_cast<KpEditBase*>(child));
            break;
        case KpKind::Text: {
            auto* t = static_cast<KpText*>(child);
            t->SetInk(look.Label);
            if (t->HasPaper) {
                t->Paper = look.Paper;
                t->SetTransparent(false);
            } else {
                // A text without paper is made transparent under either look.
                t->SetTransparent(true);
            }
            break;
        }
        case KpKind::Opt: {
            auto* o = static_cast<KpOpt*>(child);
            o->TextColor = look.Label;
            o->update();
            break;
        }
        case KpKind::Drop: {
            auto* d = static_cast<KpDrop*>(child);
            d->SetFrame(KpFrameKind::Inset);
            if (look.System) {
                // Under the system look the displays' Ink and Paper are left as they are and only
                // switched off.
                d->ValueDisplay.OwnColors = false;
                d->ListDisplay.OwnColors = false;
            } else {
                for (KpDisplay* disp : {&d->ValueDisplay, &d->ListDisplay}) {
                    disp->Ink = look.Text;
                    disp->Paper = look.Paper;
                    disp->OwnColors = true;
                }
            }
            break;
        }
        case KpKind::Array: {
            auto* a = static_cast<KpArray*>(child);
            a->OddRowColor(look.Paper, look.Text);
            a->EvenRowColor(look.Paper, look.Text);
            break;
        }
        case KpKind::None:
            break;
        }
    }
    panel.update();
}

}

void KpPanel::SetSysStyle(COLORREF panel)
{
    // The standard colours are read at call time, so a later change of them needs another call.
    GiveChildrenLook(*this, panel, {true, SColorLabel(), SColorPaper(), SColorText()});
}

void KpPanel::SetFixedStyle(COLORREF panel)
{
    const COLORREF black = RGB(0, 0, 0);
    const COLORREF grey = RGB(171, 171, 171);
    // Black labels and list ink on grey paper, independent of the standard colours.
    GiveChildrenLook(*this, panel, {false, black, grey, black});
}

void KpPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Only the area inside the frames is filled; the frames are then painted over the border.
    if (Opaque)
        p.fillRect(contentsRect(), ToQColor(PanelColor));
    PaintFrames(p);
}

bool KpPanel::ForwardToOwner(QEvent* event)
{
    if (!Owner)
        return false;
    // The owner sees the point in the panel's own coordinates, as it always has.
    std::unique_ptr<QEvent> copy(event->clone());
    // sendEvent is synchronous, so the copy lives until the owner has handled it and is then
    // destroyed.
    QCoreApplication::sendEvent(Owner, copy.get());
    // The original is accepted so it does not travel on to the parent.
    event->accept();
    return true;
}

void KpPanel::mouseMoveEvent(QMouseEvent* event)
{
    if (!ForwardToOwner(event)) {
        // Without an owner a move asks KpOverrideCursor for the arrow cursor.
        KpOverrideCursor(Qt::ArrowCursor);
        event->accept();
    }
}

void KpPanel::wheelEvent(QWheelEvent* event)
{
    // Without an owner the event goes to QWidget's default handler, which ignores it so it passes
    // up to the parent.
    if (!ForwardToOwner(event))
        QWidget::wheelEvent(event);
}

void KpPanel::mousePressEvent(QMouseEvent* event)
{
    if (!ForwardToOwner(event))
        QWidget::mousePressEvent(event);
}

void KpPanel::mouseReleaseEvent(QMouseEvent* event)
{
    if (!ForwardToOwner(event))
        QWidget::mouseReleaseEvent(event);
}

void KpPanel::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!ForwardToOwner(event))
        QWidget::mouseDoubleClickEvent(event);
}
