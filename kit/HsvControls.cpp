/*
 * Two hue, saturation and value pickers share one base. THsvControl holds the COLORREF and the
 * THsv it is shown at. The mouse handlers ask the subclass which part a press hit and which THsv a
 * point chooses, then store both. Each subclass's paintEvent rebuilds its two cached pictures only
 * when the part of the colour they show, or their size, changes, and PaintPictures draws them with
 * the marks. HsvOf and ColorOfHsv convert between the two colour forms.
 */
#include "kit/HsvControls.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

constexpr float Pi = 3.14159265358979f;

// Rounds to the nearest of 0 to 255 and clamps, so 0.5 gives 128 (127.5 + 0.5).
int Channel(float unit) { return std::clamp(static_cast<int>(unit * 255.0f + 0.5f), 0, 255); }

// Maps a pixel index onto 0 to 1 so that the first pixel gives 0 and the last gives 1: with extent
// 101, at 50 gives 0.5. An extent of 0 or 1 gives 0, which avoids a division by zero.
float Fraction(int at, int extent)
{
    return extent > 1 ? static_cast<float>(at) / static_cast<float>(extent - 1) : 0;
}

QRgb Rgb(COLORREF c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)); }

// The field and the strip keep a margin, so that a mark at their edge shows whole; a press in the
// margin counts as one at the edge.
constexpr int MarkMargin = 7;

}

// Red 255, green 128, blue 0: max is red, delta 255, S 1, h = 128/255 = 0.502, times 60 gives
// about 30.1 degrees, V 1.
THsv HsvOf(COLORREF color)
{
    const int r = GetRValue(color), g = GetGValue(color), b = GetBValue(color);
    const int max = std::max({r, g, b});
    const int min = std::min({r, g, b});
    THsv hsv;
    hsv.V = static_cast<float>(max) / 255.0f;
    // Black and every grey return with H and S left at 0; SetValue decides what hue they keep.
    if (max == 0 || max == min)
        return hsv;
    const float delta = static_cast<float>(max - min);
    hsv.S = delta / static_cast<float>(max);
    float h = 0;
    if (max == r)
        h = static_cast<float>(g - b) / delta;
    else if (max == g)
        h = 2.0f + static_cast<float>(b - r) / delta;
    else
        h = 4.0f + static_cast<float>(r - g) / delta;
    h *= 60.0f;
    // Only the red sector can go negative, when blue exceeds green: red 255, blue 128 gives about
    // -30.1, wrapped to 329.9.
    if (h < 0)
        h += 360.0f;
    hsv.H = h;
    return hsv;
}

COLORREF ColorOfHsv(const THsv& hsv)
{
    const float s = std::clamp(hsv.S, 0.0f, 1.0f);
    const float v = std::clamp(hsv.V, 0.0f, 1.0f);
    // The hue is wrapped into 0 to 360 first, so that -30 and 330 give the same colour.
    float h = std::fmod(hsv.H, 360.0f);
    if (h < 0)
        h += 360.0f;
    h /= 60.0f;
    // Capping the sector at 5 keeps the table index in range when the wrapped hue rounds to 360 in
    // float, which makes h exactly 6. Hue 30, S 1, V 1: h 0.5, sector 0, f 0.5, p 0, t 0.5, giving
    // RGB(255, 128, 0).
    const int sector = std::min(5, static_cast<int>(h));
    const float f = h - static_cast<float>(sector);
    const float p = v * (1.0f - s);
    const float q = v * (1.0f - s * f);
    const float t = v * (1.0f - s * (1.0f - f));
    // Red, green and blue in each sixth of the hue circle.
    const float channels[6][3] = {{v, t, p}, {q, v, p}, {p, v, t}, {p, q, v}, {t, p, v}, {v, p, q}};
    const float* rgb = channels[std::max(0, sector)];
    return RGB(Channel(rgb[0]), Channel(rgb[1]), Channel(rgb[2]));
}

THsvControl::THsvControl(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::CrossCursor);
}

void THsvControl::SetValue(COLORREF color)
{
    // The same colour again returns before HsvOf, so the hue and saturation the marks show stay as
    // they are.
    if (color == value)
        return;
    THsv next = HsvOf(color);
    // A grey has no hue of its own, black no saturation either: they keep what the marks show.
    if (next.S == 0)
        next.H = hsv.H;
    if (next.V == 0) {
        next.H = hsv.H;
        next.S = hsv.S;
    }
    hsv = next;
    value = color;
    update();
}

QRect THsvControl::StripRect() const
{
    // The strip is a tenth of the width but never under 10 pixels, and keeps the mark margin above
    // and below.
    const int w = std::max(10, width() / 10);
    return QRect(width() - w, MarkMargin, w, std::max(0, height() - 2 * MarkMargin));
}

QRect THsvControl::FieldRect() const
{
    // The gap between field and strip is a fortieth of the width, at least 4. The field keeps the
    // margin on its left and top; on its right only the gap separates it from the strip.
    const int gap = std::max(4, width() / 40);
    return QRect(MarkMargin, MarkMargin, std::max(0, width() - StripRect().width() - gap - MarkMargin),
                 std::max(0, height() - 2 * MarkMargin));
}

QRect THsvControl::StripColumn() const
{
    const QRect s = StripRect();
    // Covers the full height, so that a press in the margin above or below the strip still hits
    // it.
    return QRect(s.left(), 0, s.width(), height());
}

void THsvControl::PaintMark(QPainter& p, QPoint at)
{
    // A black ring inside a white one shows on every colour.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, 1.5));
    p.drawEllipse(QPointF(at), 5.5, 5.5);
    p.setPen(QPen(Qt::black, 1.5));
    p.drawEllipse(QPointF(at), 4.0, 4.0);
    p.restore();
}

void THsvControl::PaintPictures(QPoint fieldAt)
{
    // Recording the HSV here is what lets the next paintEvent skip rebuilding a picture whose part
    // of the colour has not changed.
    PictureHsv = Hsv();
    const QRect s = StripRect();
    QPainter p(this);
    p.drawImage(fieldAt, FieldPicture);
    p.drawImage(s.topLeft(), StripPicture);
    PaintMark(p, FieldPoint());
    const QPoint at = StripPoint();
    p.setPen(Qt::black);
    // The strip mark is a bar across the strip: a black outline 5 pixels high with a white one
    // inside it.
    p.drawRect(s.left(), at.y() - 2, s.width() - 1, 4);
    p.setPen(Qt::white);
    p.drawRect(s.left() + 1, at.y() - 1, s.width() - 3, 2);
}

void THsvControl::MoveTo(QPoint p)
{
    const THsv next = HsvAt(dragPart, p);
    const COLORREF color = ColorOfHsv(next);
    // The THsv is stored even when the COLORREF stays the same, so the mark follows the mouse.
    // WhenAction runs only on a real change: dragging along the bottom row of the ramp changes S
    // while the colour stays black.
    const bool changed = color != value;
    hsv = next;
    value = color;
    update();
    if (changed && WhenAction)
        WhenAction();
}

void THsvControl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The part is fixed at the press and kept for the whole drag, so moving outside it still
    // clamps into that part. A press outside both parts sets 0 and later moves do nothing.
    dragPart = PartAt(event->position().toPoint());
    if (dragPart != 0)
        MoveTo(event->position().toPoint());
    event->accept();
}

void THsvControl::mouseMoveEvent(QMouseEvent* event)
{
    if (dragPart != 0 && (event->buttons() & Qt::LeftButton))
        MoveTo(event->position().toPoint());
    event->accept();
}

void THsvControl::mouseReleaseEvent(QMouseEvent* event)
{
    dragPart = 0;
    event->accept();
}

void THsvControl::resizeEvent(QResizeEvent* event)
{
    // A hue of -1 never matches a real hue, so the next paint rebuilds both pictures whatever
    // their size checks find.
    PictureHsv = THsv{-1, -1, -1};
    QWidget::resizeEvent(event);
}

ColorRampCtrl::ColorRampCtrl(QWidget* parent)
    : THsvControl(parent)
{
}

int ColorRampCtrl::PartAt(QPoint p) const
{
    // The field is tested first, widened by the margin; HsvAt then clamps a margin press onto the
    // field's edge.
    if (FieldRect().marginsAdded(QMargins(MarkMargin, MarkMargin, MarkMargin, MarkMargin)).contains(p))
        return 1;
    return StripColumn().contains(p) ? 2 : 0;
}

THsv ColorRampCtrl::HsvAt(int part, QPoint p) const
{
    THsv next = Hsv();
    if (part == 1) {
        const QRect f = FieldRect();
        // Saturation grows left to right and value falls top to bottom, each mapped by Fraction
        // over the clamped pixel.
        next.S = Fraction(std::clamp(p.x() - f.left(), 0, f.width() - 1), f.width());
        next.V = 1.0f - Fraction(std::clamp(p.y() - f.top(), 0, f.height() - 1), f.height());
    } else if (part == 2) {
        const QRect s = StripRect();
        // The bottom of the strip is red again; it counts as the top.
        next.H =
            std::fmod(360.0f * Fraction(std::clamp(p.y() - s.top(), 0, s.height() - 1), s.height()), 360.0f);
    }
    return next;
}

QPoint ColorRampCtrl::FieldPoint() const
{
    const QRect f = FieldRect();
    // Inverts HsvAt with the same extent minus one and rounding, so a mark lands on the pixel that
    // chose it.
    return QPoint(f.left() + static_cast<int>(Hsv().S * static_cast<float>(f.width() - 1) + 0.5f),
                  f.top() + static_cast<int>((1.0f - Hsv().V) * static_cast<float>(f.height() - 1) + 0.5f));
}

QPoint ColorRampCtrl::StripPoint() const
{
    const QRect s = StripRect();
    return QPoint(s.center().x(),
                  s.top() + static_cast<int>(Hsv().H / 360.0f * static_cast<float>(s.height() - 1) + 0.5f));
}

void ColorRampCtrl::paintEvent(QPaintEvent*)
{
    const QRect f = FieldRect();
    const QRect s = StripRect();
    if (f.isEmpty() || s.isEmpty())
        return;
    // The field depends only on the hue, so a change of saturation or value just moves the mark.
    if (PictureHsv.H != Hsv().H || FieldPicture.size() != f.size()) {
        FieldPicture = QImage(f.size(), QImage::Format_RGB32);
        for (int y = 0; y < f.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(FieldPicture.scanLine(y));
            const float v = 1.0f - Fraction(y, f.height());
            for (int x = 0; x < f.width(); ++x)
                line[x] = Rgb(ColorOfHsv({Hsv().H, Fraction(x, f.width()), v}));
        }
    }
    // The hue strip is the same for every colour and is rebuilt only when its size changes.
    if (StripPicture.size() != s.size()) {
        StripPicture = QImage(s.size(), QImage::Format_RGB32);
        for (int y = 0; y < s.height(); ++y) {
            const QRgb c = Rgb(ColorOfHsv({360.0f * Fraction(y, s.height()), 1, 1}));
            auto* line = reinterpret_cast<QRgb*>(StripPicture.scanLine(y));
            std::fill(line, line + s.width(), c);
        }
    }
    PaintPictures(f.topLeft());
}

ColorWheelCtrl::ColorWheelCtrl(QWidget* parent)
    : THsvControl(parent)
{
}

QPoint ColorWheelCtrl::Centre() const { return FieldRect().center(); }

int ColorWheelCtrl::Radius() const
{
    const QRect f = FieldRect();
    // Half the field's smaller side, less one, at least 1: a field 200 by 150 gives 74.
    return std::max(1, std::min(f.width(), f.height()) / 2 - 1);
}

int ColorWheelCtrl::PartAt(QPoint p) const
{
    const QPoint d = p - Centre();
    const int r = Radius();
    // A disc one pixel wider than the radius counts as the wheel.
    if (d.x() * d.x() + d.y() * d.y() <= (r + 1) * (r + 1))
        return 1;
    return StripColumn().contains(p) ? 2 : 0;
}

THsv ColorWheelCtrl::HsvAt(int part, QPoint p) const
{
    THsv next = Hsv();
    if (part == 1) {
        const float dx = static_cast<float>(p.x() - Centre().x());
        // Screen y grows downwards; inverting it puts hue 0 to the right of the centre and 90
        // above it.
        const float dy = static_cast<float>(Centre().y() - p.y());
        const float distance = std::sqrt(dx * dx + dy * dy);
        // Saturation is the distance over the radius, capped at 1, so points outside the wheel
        // still pick full saturation.
        next.S = std::min(1.0f, distance / static_cast<float>(Radius()));
        // The centre is white at every hue; the hue stays as it was there.
        if (distance > 0) {
            float h = std::atan2(dy, dx) * 180.0f / Pi;
            if (h < 0)
                h += 360.0f;
            // The fmod brings a hue that reaches 360 back to 0.
            next.H = std::fmod(h, 360.0f);
        }
    } else if (part == 2) {
        const QRect s = StripRect();
        next.V = 1.0f - Fraction(std::clamp(p.y() - s.top(), 0, s.height() - 1), s.height());
    }
    return next;
}

QPoint ColorWheelCtrl::FieldPoint() const
{
    const float a = Hsv().H * Pi / 180.0f;
    const float r = Hsv().S * static_cast<float>(Radius());
    // The sine is negated to undo the inversion of y in HsvAt.
    return Centre()
        + QPoint(static_cast<int>(std::lround(std::cos(a) * r)),
                 -static_cast<int>(std::lround(std::sin(a) * r)));
}

QPoint ColorWheelCtrl::StripPoint() const
{
    const QRect s = StripRect();
    return QPoint(s.center().x(),
                  s.top() + static_cast<int>((1.0f - Hsv().V) * static_cast<float>(s.height() - 1) + 0.5f));
}

void ColorWheelCtrl::paintEvent(QPaintEvent*)
{
    const QRect f = FieldRect();
    const QRect s = StripRect();
    if (f.isEmpty() || s.isEmpty())
        return;
    const int r = Radius();
    const QPoint c = Centre();
    // The picture is 2r+1 pixels square with the centre at pixel r. Pixels beyond r + 0.5 stay
    // transparent, so only the disc is drawn.
    if (PictureHsv.V != Hsv().V || FieldPicture.size() != QSize(2 * r + 1, 2 * r + 1)) {
        FieldPicture = QImage(2 * r + 1, 2 * r + 1, QImage::Format_ARGB32_Premultiplied);
        FieldPicture.fill(Qt::transparent);
        for (int y = 0; y <= 2 * r; ++y) {
            auto* line = reinterpret_cast<QRgb*>(FieldPicture.scanLine(y));
            for (int x = 0; x <= 2 * r; ++x) {
                const float dx = static_cast<float>(x - r);
                const float dy = static_cast<float>(r - y);
                const float distance = std::sqrt(dx * dx + dy * dy);
                if (distance > static_cast<float>(r) + 0.5f)
                    continue;
                float h = std::atan2(dy, dx) * 180.0f / Pi;
                if (h < 0)
                    h += 360.0f;
                line[x] = Rgb(ColorOfHsv({h, std::min(1.0f, distance / static_cast<float>(r)), Hsv().V}));
            }
        }
    }
    // The value strip shows the current hue and saturation at every value, so it follows changes
    // to either.
    if (PictureHsv.H != Hsv().H || PictureHsv.S != Hsv().S || StripPicture.size() != s.size()) {
        StripPicture = QImage(s.size(), QImage::Format_RGB32);
        for (int y = 0; y < s.height(); ++y) {
            const QRgb v = Rgb(ColorOfHsv({Hsv().H, Hsv().S, 1.0f - Fraction(y, s.height())}));
            auto* line = reinterpret_cast<QRgb*>(StripPicture.scanLine(y));
            std::fill(line, line + s.width(), v);
        }
    }
    // The picture's centre pixel is at (r, r), so its top left goes r to the left of and r above
    // the wheel's centre.
    PaintPictures(c - QPoint(r, r));
}
