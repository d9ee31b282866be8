/*
 * A button that paints itself: a face and a text colour chosen by its visual state, then an image
 * and a label centred as one group. The style letter chooses which of three ways builds that look
 * from the button's colours into Look. SetStyle copies a look into the one painted, so SetColors
 * and ApplyStyle take effect at once.
 */
#include "kit/KpButton.h"

#include "kit/KpCursor.h"
#include "look/GrlPix.h"
#include "look/SysColors.h"
#include "look/UiGlobals.h"

#include <QMouseEvent>
#include <QPainter>
#include <string>

KpButton::KpButton(QWidget* parent)
    : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    // Mouse tracking and hover events let the hot face follow the pointer.
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
    // The default look is built whatever the style letter is; a later ApplyStyle or SetColors
    // chooses the letter's look.
    ApplyStyleDefault();
}

void KpButton::SetBaseRect(int x, int y, int cx, int cy)
{
    BaseRect = {x, y, cx, cy};
    // BaseRect is kept so that Rescale can place the button again from the same rectangle, and
    // reset its font from FontDelta.
    KpPlace(*this, KpUnscaled(BaseRect));
}

void KpButton::Rescale()
{
    KpPlace(*this, KpScaled(BaseRect));
    setFont(ToQFont(KpDeltaFont(FontDelta)));
}

void KpButton::SetColors(COLORREF text, COLORREF second, COLORREF face, COLORREF hot)
{
    TextColor = text;
    SecondColor = second;
    FaceColor = face;
    HotColor = hot;
    ApplyStyle();
}

void KpButton::ApplyStyle()
{
    if (UiStyleLetter == 'C')
        ApplyStyleC();
    else if (UiStyleLetter == 'S')
        ApplyStyleS();
    else
        ApplyStyleDefault();
}

void KpButton::ApplyStyleDefault()
{
    Look = KpButtonStyle::StyleNormal();
    // Normal and disabled share one face: solid in FaceColor when FlatFace is set, transparent
    // otherwise. The label has TextColor in every state.
    const KpFace idle = FlatFace ? KpFace::Solid(FaceColor) : KpTransFace();
    Look.Faces[KpStateNormal] = idle;
    Look.Faces[KpStateDisabled] = idle;
    Look.Faces[KpStateHot] = KpFace::Solid(HotColor);
    Look.Faces[KpStatePressed] = KpFace::Solid(FaceColor);
    Look.TextColors.fill(TextColor);
    SetStyle(Look);
}

void KpButton::ApplyStyleS()
{
    if (UiAltButtonLook) {
        Look = KpButtonStyle::StyleEdge();
        if (FlatFace) {
            // Flat: the idle faces take the pressed face. Otherwise the normal and hot faces trade
            // places. The text colours stay those of StyleEdge.
            Look.Faces[KpStateNormal] = Look.Faces[KpStatePressed];
            Look.Faces[KpStateDisabled] = Look.Faces[KpStatePressed];
        } else {
            const KpFace normal = Look.Faces[KpStateNormal];
            Look.Faces[KpStateNormal] = Look.Faces[KpStateHot];
            Look.Faces[KpStateDisabled] = Look.Faces[KpStateHot];
            Look.Faces[KpStateHot] = normal;
        }
    } else {
        Look = KpButtonStyle::StyleNormal();
        // The text colours here stay those of StyleNormal.
        const KpFace idle = KpFace::Solid(FlatFace ? AltFaceColor : SColorFace());
        Look.Faces[KpStateNormal] = idle;
        Look.Faces[KpStateDisabled] = idle;
        Look.Faces[KpStateHot] = KpFace::Solid(RGB(40, 92, 138));
        Look.Faces[KpStatePressed] = KpFace::Solid(AltFaceColor);
    }
    SetStyle(Look);
}

void KpButton::ApplyStyleC()
{
    if (UiAltButtonLook) {
        Look = KpButtonStyle::StyleEdge();
        if (FlatFace) {
            Look.Faces[KpStateNormal] = Look.Faces[KpStatePressed];
            Look.Faces[KpStateDisabled] = Look.Faces[KpStatePressed];
            // Only the flat edge look uses TextColor; the other edge look draws black text.
            Look.TextColors.fill(TextColor);
        } else {
            Look.TextColors.fill(RGB(0, 0, 0));
        }
    } else {
        Look = KpButtonStyle::StyleNormal();
        Look.Faces[KpStateHot] = KpFace::Solid(RGB(40, 92, 138));
        Look.Faces[KpStatePressed] = KpFace::Solid(AltFaceColor);
        const KpFace idle = FlatFace ? KpFace::Solid(AltFaceColor) : KpTransFace();
        Look.Faces[KpStateNormal] = idle;
        Look.Faces[KpStateDisabled] = idle;
        // The plain C look draws black text unless FlatFace is set.
        Look.TextColors.fill(FlatFace ? TextColor : RGB(0, 0, 0));
    }
    SetStyle(Look);
}

void KpButton::SetStyle(const KpButtonStyle& style)
{
    // Look is left as it is; only the look that is painted changes.
    used = style;
    update();
}

void KpButton::SetImage(const QImage& picture)
{
    image = picture;
    update();
}

KpVisualState KpButton::VisualState() const
{
    // The checks are in order of priority: a disabled button never shows pressed or hot, and a
    // pressed one never shows hot.
    if (!isEnabled())
        return KpStateDisabled;
    if (isDown())
        return KpStatePressed;
    if (underMouse())
        return KpStateHot;
    return KpStateNormal;
}

void KpButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const KpVisualState state = VisualState();
    KpPaintFace(p, rect(), used.Faces[state]);

    const QString label = text();
    const int gap = !image.isNull() && !label.isEmpty() ? 3 : 0;
    const int imageWidth = image.isNull() ? 0 : image.width();
    const int textWidth = label.isEmpty() ? 0 : fontMetrics().horizontalAdvance(label);
    // The image, a 3-pixel gap and the text are centred together: width 100, image 16, text 40
    // gives x = (100 - 16 - 3 - 40) / 2 = 20. The gap is 3 only when there are both an image and
    // text.
    int x = (width() - imageWidth - gap - textWidth) / 2;
    // A pressed face moves its content by one pixel, so that the press is felt.
    const int shift = state == KpStatePressed ? 1 : 0;
    if (!image.isNull()) {
        p.save();
        // A disabled image is drawn at 40 percent opacity; disabled text gets only its colour from
        // the style.
        if (state == KpStateDisabled)
            p.setOpacity(0.4);
        p.drawImage(QPoint(x + shift, (height() - image.height()) / 2 + shift), image);
        p.restore();
        x += imageWidth + gap;
    }
    if (!label.isEmpty()) {
        p.setPen(ToQColor(used.TextColors[state]));
        p.setFont(font());
        p.drawText(QRect(x + shift, shift, textWidth, height()),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, label);
    }
    // Buttons take no focus unless their window gives it to them; then it shows.
    if (hasFocus())
        KpPaintFocusRect(p, rect().adjusted(3, 3, -3, -3), used.TextColors[state]);

    if (PopImage) {
        // The pop picture of the current size; the image list carries none, so this draws nothing.
        std::string name = "Pop";
        // The size letters c, g and s share the G picture; any other letter leaves the plain name.
        switch (UiSizeLetter) {
        case 'l':
            name += 'L';
            break;
        case 'j':
            name += 'J';
            break;
        case 'h':
            name += 'H';
            break;
        case 'e':
            name += 'E';
            break;
        case 'c':
        case 'g':
        case 's':
            name += 'G';
            break;
        default:
            break;
        }
        const int index = GrlPix::Find(name);
        if (index >= 0) {
            const QImage pop = GrlPix::Get(index);
            p.drawImage(QPoint((width() - pop.width()) / 2, (height() - pop.height()) / 2), pop);
        }
    }
}

void KpButton::mouseMoveEvent(QMouseEvent* event)
{
    // The arrow cursor replaces the override each time the mouse moves over the button; the
    // repaint keeps the hot face current.
    KpOverrideCursor(Qt::ArrowCursor);
    QAbstractButton::mouseMoveEvent(event);
    event->accept();
    update();
}

void KpButton::mousePressEvent(QMouseEvent* event)
{
    // A right press runs WhenRightDown and never presses the button, so it gives no click.
    if (event->button() == Qt::RightButton) {
        if (WhenRightDown)
            WhenRightDown();
        event->accept();
        return;
    }
    QAbstractButton::mousePressEvent(event);
}

// Entering and leaving repaint the button, so it changes between the hot and normal faces.
void KpButton::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    update();
}

void KpButton::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    update();
}
