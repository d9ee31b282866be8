/*
 * Paints a borrowed picture into the cached BoxSize, copied directly when the sizes match and
 * drawn through the settings object otherwise, then a centred caption. Layout and RefreshImages
 * refresh BoxSize and resizeEvent calls Layout, so painting follows the last cached size. Mouse
 * input goes to Owner as synchronous copies and is always accepted, so it never reaches the
 * parent.
 */
#include "kit/KpImgBox.h"

#include "imgutil/DibImage.h"
#include "imgutil/ImgSettings.h"
#include "look/SysColors.h"
#include "look/UiGlobals.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <memory>

KpImgBox::KpImgBox(QWidget* parent)
    : KpPanel(parent)
    , CaptionFont(UiFont)
{
}

void KpImgBox::Layout() { BoxSize = size(); }

void KpImgBox::RefreshImages()
{
    // Places the box at its scaled BaseRect and rescales its children before the size is cached.
    KpPanel::Rescale(true);
    BoxSize = size();
}

void KpImgBox::resizeEvent(QResizeEvent* event)
{
    KpPanel::resizeEvent(event);
    Layout();
}

void KpImgBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int bw = BoxSize.width();
    const int bh = BoxSize.height();
    if (Picture && Settings) {
        Dc dc(p, bw, bh);
        // A picture exactly the box size is copied pixel for pixel; any other size goes through
        // DrawImage.
        if (Picture->Width == bw && Picture->Height == bh) {
            dc.BitBlt(0, 0, bw, bh, *Picture->DC(), 0, 0);
        } else {
            // The border fill of DrawImage paints with the selected brush.
            const Brush previous = dc.SelectBrush(CreateSolidBrush(RGB(0, 0, 0)));
            RECT r{0, 0, bw, bh};
            Settings->DrawImage(dc, Picture, r, true, 1, Stretch, true, 0);
            dc.SelectBrush(previous);
        }
    } else {
        // Both Picture and Settings are needed; without either the box shows the default panel
        // colour.
        p.fillRect(QRect(0, 0, bw, bh), ToQColor(DefaultPanelColor));
    }
    if (ShowCaption) {
        const QFont font = ToQFont(CaptionFont);
        const QFontMetrics fm(font);
        const int tw = fm.horizontalAdvance(Caption);
        const int th = fm.height();
        // A caption wider or taller than the box starts at its left or top edge rather than at a
        // negative position.
        const int x = std::max(0, (bw - tw) / 2);
        const int y = std::max(0, (bh - th) / 2);
        p.setFont(font);
        p.setPen(ToQColor(CaptionColor));
        p.drawText(QRect(x, y, tw, th), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, Caption);
    }
}

namespace {

void SendCopy(QWidget* owner, QEvent* event)
{
    std::unique_ptr<QEvent> copy(event->clone());
    QCoreApplication::sendEvent(owner, copy.get());
}

}

// Without an owner the box does nothing with the mouse.
void KpImgBox::mouseMoveEvent(QMouseEvent* event)
{
    if (Owner)
        SendCopy(Owner, event);
    event->accept();
}

void KpImgBox::mousePressEvent(QMouseEvent* event)
{
    // The sent press keeps position and modifiers and adds Left to the held buttons; middle and
    // other presses are not forwarded.
    if (Owner && (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)) {
        // A right press counts as a left press.
        QMouseEvent left(QEvent::MouseButtonPress, event->position(), event->globalPosition(), Qt::LeftButton,
                         event->buttons() | Qt::LeftButton, event->modifiers());
        QCoreApplication::sendEvent(Owner, &left);
    }
    event->accept();
}

void KpImgBox::mouseReleaseEvent(QMouseEvent* event)
{
    // Only the left release is forwarded, so a right click reaches the owner as a press with no
    // release.
    if (Owner && event->button() == Qt::LeftButton)
        SendCopy(Owner, event);
    event->accept();
}

// Double clicks are swallowed and go to no owner.
void KpImgBox::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }
