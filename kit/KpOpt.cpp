/*
 * Draws a check box or round switch from a 13 or 12 px standard image, brought to the interface
 * size by CheckImageSize, sharpened, and drawn beside the label. VisualState picks the image
 * colours from enabled, pressed and hover state; the hover attribute and the enter and leave
 * repaints keep the hot look current. The whole rectangle is the click target, and the control
 * takes no focus unless its policy is changed.
 */
#include "kit/KpOpt.h"

#include "look/SysColors.h"
#include "look/UiGlobals.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

KpOpt::KpOpt(QWidget* parent)
    : QCheckBox(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
}

KpOpt::KpOpt(const QString& text, QWidget* parent)
    : KpOpt(parent)
{
    setText(text);
}

QSize KpOpt::CheckImageSize(int w, int h, bool isSwitch)
{
    // d is the image height, 12 for a switch and 13 for a check box; a non-positive size falls
    // back to 13 x d.
    const int d = isSwitch ? 12 : 13;
    if (w <= 0 || h <= 0) {
        w = 13;
        h = d;
    }
    const float fw = static_cast<float>(w);
    const float fh = static_cast<float>(h);
    // w and h cancel up to float rounding, so both sides are 13 and d times UiScaleX. Example at
    // 1.5: 19.5 + 0.5 gives 20 wide, and a switch is 12 x 1.5 + 0.5 = 18.5, truncated to 18 high.
    const float width = 13.0f / fw * UiScaleX * fw + 0.5f;
    const float height = fh * (static_cast<float>(d) / fh * UiScaleX) + 0.5f;
    return QSize(static_cast<int>(width), static_cast<int>(height));
}

QImage KpOpt::StdImage(Qt::CheckState value, KpVisualState state, bool isSwitch)
{
    const int size = isSwitch ? 12 : 13;
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);

    QColor paper(255, 255, 255), border(84, 84, 84), mark(24, 24, 24);
    // Hot and pressed share a border and differ in paper; only the disabled state changes the mark
    // colour.
    switch (state) {
    case KpStateHot:
        paper = QColor(232, 240, 252);
        border = QColor(52, 98, 170);
        break;
    case KpStatePressed:
        paper = QColor(200, 212, 230);
        border = QColor(52, 98, 170);
        break;
    case KpStateDisabled:
        paper = QColor(222, 222, 222);
        border = QColor(150, 150, 150);
        mark = QColor(140, 140, 140);
        break;
    case KpStateNormal:
        break;
    }

    if (isSwitch) {
        p.setPen(QPen(border, 1));
        p.setBrush(paper);
        p.drawEllipse(QRectF(0.5, 0.5, size - 1, size - 1));
        // Checked fills an inner disc in the mark colour, partly checked in a lighter mark; for 12
        // px the disc is 5 x 5 from 3.5.
        if (value != Qt::Unchecked) {
            p.setPen(Qt::NoPen);
            p.setBrush(value == Qt::Checked ? mark : mark.lighter(250));
            p.drawEllipse(QRectF(3.5, 3.5, size - 7, size - 7));
        }
        return img;
    }

    // The box is filled without antialiasing so its 1 px border stays on whole pixels; only the
    // tick is antialiased.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(QRect(0, 0, size, size), border);
    p.fillRect(QRect(1, 1, size - 2, size - 2), paper);
    if (value == Qt::Checked) {
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath tick;
        tick.moveTo(3.0, 6.5);
        tick.lineTo(5.5, 9.0);
        tick.lineTo(10.0, 3.5);
        p.setPen(QPen(mark, 1.8, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(tick);
    } else if (value == Qt::PartiallyChecked) {
        // Example: a 13 px box gets a 5 x 5 square from (4, 4).
        p.fillRect(QRect(4, 4, size - 8, size - 8), mark);
    }
    return img;
}

QImage KpOpt::Sharpen(const QImage& image, int amount)
{
    if (image.isNull() || amount == 0)
        return image;
    // Works on non-premultiplied pixels so each channel, alpha included, is sharpened on its own;
    // pixels at the edge reuse themselves as the missing neighbour.
    const QImage src = image.convertToFormat(QImage::Format_ARGB32);
    QImage out(src.size(), QImage::Format_ARGB32);
    const int w = src.width();
    const int h = src.height();
    // out = c + k * (4c - the four neighbours), k = amount / 400
    for (int y = 0; y < h; ++y) {
        const QRgb* up = reinterpret_cast<const QRgb*>(src.constScanLine(std::max(0, y - 1)));
        const QRgb* mid = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        const QRgb* down = reinterpret_cast<const QRgb*>(src.constScanLine(std::min(h - 1, y + 1)));
        QRgb* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const QRgb c = mid[x];
            const QRgb l = mid[std::max(0, x - 1)];
            const QRgb r = mid[std::min(w - 1, x + 1)];
            const auto ch = [&](int (*get)(QRgb)) {
                const int v =
                    get(c) * 400 + amount * (4 * get(c) - get(l) - get(r) - get(up[x]) - get(down[x]));
                // Example at amount 100: a value of 200 among neighbours of 100 gives 80000 + 100
                // x 400 = 120000, then 120200 / 400 = 300, clamped to 255; a flat area keeps its
                // value.
                return std::clamp((v + 200) / 400, 0, 255);
            };
            dst[x] = qRgba(ch(qRed), ch(qGreen), ch(qBlue), ch(qAlpha));
        }
    }
    return out;
}

KpVisualState KpOpt::VisualState() const
{
    // Disabled wins over pressed, and pressed over hover.
    if (!isEnabled())
        return KpStateDisabled;
    if (isDown())
        return KpStatePressed;
    if (underMouse())
        return KpStateHot;
    return KpStateNormal;
}

QImage KpOpt::CheckImage() const
{
    const QImage std = StdImage(checkState(), VisualState(), SwitchImage);
    const QSize size = CheckImageSize(std.width(), std.height(), SwitchImage);
    // A scale small enough to round a side to zero gives a null image, which draws nothing.
    if (size.isEmpty())
        return {};
    const QImage scaled =
        std.size() == size ? std : std.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Sharpened even when no rescale took place, as at scale 1.
    return Sharpen(scaled, 100);
}

void KpOpt::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // NoFill is on by default, so normally only the image and label are painted.
    if (!NoFill)
        p.fillRect(rect(), ToQColor(Background));
    const QImage image = CheckImage();
    const int iw = image.width();
    const int ih = image.height();
    if (!ShowLabel) {
        p.drawImage(QPoint((width() - iw) / 2, (height() - ih) / 2), image);
        return;
    }
    p.setFont(font());
    const QString label = text();
    // An empty label is measured as one space so the image still centres on the height of one text
    // line.
    const QSize ts = fontMetrics().size(0, label.isEmpty() ? QStringLiteral(" ") : label);
    const int ty = (height() - ts.height()) / 2;
    p.drawImage(QPoint(0, ty + (ts.height() - ih) / 2), image);
    // A disabled label is drawn in the standard disabled colour, not in TextColor.
    p.setPen(ToQColor(isEnabled() ? TextColor : SColorDisabled()));
    p.drawText(QRect(iw + 4, ty, std::max(0, width() - iw - 4), ts.height()), Qt::AlignLeft | Qt::AlignTop,
               label);
    // The focus rectangle surrounds the label only, and it shows only after the NoFocus policy set
    // at construction is changed.
    if (hasFocus())
        KpPaintFocusRect(p, QRect(iw + 2, ty - 1, ts.width() + 3, ts.height() + 2), SColorText());
}

// The whole control toggles, label included.
bool KpOpt::hitButton(const QPoint& pos) const { return rect().contains(pos); }

void KpOpt::enterEvent(QEnterEvent* event)
{
    QCheckBox::enterEvent(event);
    // Entry and exit repaint so the hot image appears and goes with the pointer.
    update();
}

void KpOpt::leaveEvent(QEvent* event)
{
    QCheckBox::leaveEvent(event);
    update();
}
