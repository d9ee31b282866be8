/*
 * Implements the kit's label. SetBaseRect places the label at its unscaled rectangle, and Rescale
 * places it at the scaled one and sets the font with FontDelta. The ink goes into the palette so
 * that QLabel draws the text in it. The paint step fills the paper unless the label is transparent
 * and draws the frames before QLabel paints the text on top.
 */
#include "kit/KpText.h"

#include "look/SysColors.h"

#include <QPainter>

KpText::KpText(QWidget* parent)
    : QLabel(parent)
    , KpFramed(static_cast<QWidget&>(*this))
{
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    SetInk(DefaultInk);
}

KpText::KpText(const QString& text, QWidget* parent)
    : KpText(parent)
{
    setText(text);
}

void KpText::SetBaseRect(int x, int y, int cx, int cy)
{
    BaseRect = {x, y, cx, cy};
    KpPlace(*this, KpUnscaled(BaseRect));
}

void KpText::Rescale()
{
    KpPlace(*this, KpScaled(BaseRect));
    setFont(ToQFont(KpDeltaFont(FontDelta)));
}

void KpText::SetPaper(COLORREF paper, bool asDefault)
{
    // Setting paper also turns transparency off, so the paper is filled on the next paint; this
    // method does not call update itself.
    transparent = false;
    HasPaper = true;
    Paper = paper;
    if (asDefault)
        DefaultPaper = paper;
}

void KpText::SetInk(COLORREF value)
{
    ink = value;
    QPalette p = palette();
    p.setColor(QPalette::Active, QPalette::WindowText, ToQColor(ink));
    p.setColor(QPalette::Inactive, QPalette::WindowText, ToQColor(ink));
    // Disabled text takes the system's disabled colour, whatever the ink.
    p.setColor(QPalette::Disabled, QPalette::WindowText, ToQColor(SColorDisabled()));
    setPalette(p);
    update();
}

void KpText::SetTransparent(bool on)
{
    transparent = on;
    update();
}

void KpText::paintEvent(QPaintEvent* event)
{
    {
        QPainter p(this);
        if (!transparent)
            p.fillRect(contentsRect(), ToQColor(Paper));
        PaintFrames(p);
    }
    QLabel::paintEvent(event);
}
