/*
 * Shared drawing helpers for the theme pictures. Path builders (star, cloud, polygon, card panel)
 * return outlines that callers fill with their own pen and brush. The painter helpers (snowflake,
 * sparkle, hill) set their own pen and brush, and the first two save and restore the painter. Rng
 * gives the same sequence for the same seed, so every picture is reproducible. ComposeTheme
 * gathers the per-cell month and token images onto one sheet, using the cell positions from
 * ThemeLayout.
 */
#include "ArtKit.h"

#include "ThemeLayout.h"

#include <QPainter>
#include <cmath>

namespace ArtKit {

double Rng::Next()
{
    // xorshift32: small, fast and good enough for scattering snowflakes and petals.
    State ^= State << 13;
    State ^= State >> 17;
    State ^= State << 5;
    // The low 24 bits divided by 2^24 give a value in [0, 1). Because the constructor turns a seed
    // of 0 into 1, the state never becomes zero, and the xorshift steps keep a nonzero state
    // nonzero.
    return (State & 0xffffff) / double(0x1000000);
}

QPainterPath Star(QPointF c, double outer, double inner, int points, double turn)
{
    QPainterPath path;
    // The loop places 2 * points vertices, alternating outer (even i) and inner (odd i) radii,
    // each 180 / points degrees apart. Five points give ten vertices 36° apart. With y pointing
    // down, a turn of -90 puts the first outer point straight up.
    for (int i = 0; i < 2 * points; ++i) {
        const double r = (i % 2) ? inner : outer;
        const double a = (turn + i * 180.0 / points) * M_PI / 180.0;
        const QPointF pt(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
        if (i == 0)
            path.moveTo(pt);
        else
            path.lineTo(pt);
    }
    path.closeSubpath();
    return path;
}

QPainterPath Cloud(QPointF c, double s)
{
    QPainterPath path;
    path.addEllipse(c + QPointF(-0.55 * s, 0.05 * s), 0.38 * s, 0.28 * s);
    path.addEllipse(c + QPointF(-0.1 * s, -0.15 * s), 0.45 * s, 0.38 * s);
    path.addEllipse(c + QPointF(0.45 * s, 0.0), 0.4 * s, 0.3 * s);
    path.addRoundedRect(QRectF(c.x() - 0.8 * s, c.y(), 1.6 * s, 0.3 * s), 0.15 * s, 0.15 * s);
    // simplified() merges the overlapping ellipses and the rectangle into one outline. Under the
    // fill rule, the overlaps are then neither painted twice nor left as holes.
    return path.simplified();
}

void Snowflake(QPainter& p, QPointF c, double r, const QColor& colour)
{
    p.save();
    // The stroke width is r / 4, but never less than 1.5, so small flakes still show.
    p.setPen(QPen(colour, std::max(1.5, r / 4), Qt::SolidLine, Qt::RoundCap));
    // Three lines through the centre, 60° apart, give six arms.
    for (int i = 0; i < 3; ++i) {
        const double a = i * M_PI / 3;
        const QPointF d(r * std::cos(a), r * std::sin(a));
        p.drawLine(c - d, c + d);
    }
    p.restore();
}

void Sparkle(QPainter& p, QPointF c, double r, const QColor& colour)
{
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(Star(c, r, r * 0.25, 4, 0));
    p.restore();
}

QColor Mix(const QColor& a, const QColor& b, double t)
{
    // Each channel is interpolated linearly: t = 0 gives a and t = 1 gives b. Alpha is not mixed,
    // so the result is opaque.
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t);
}

QPainterPath Polygon(std::initializer_list<QPointF> corners)
{
    QPainterPath path;
    bool first = true;
    for (const QPointF& corner : corners) {
        if (first)
            path.moveTo(corner);
        else
            path.lineTo(corner);
        first = false;
    }
    path.closeSubpath();
    return path;
}

// Same as the overload above, with each corner offset by origin.
QPainterPath Polygon(QPointF origin, std::initializer_list<QPointF> corners)
{
    QPainterPath path;
    bool first = true;
    for (const QPointF& corner : corners) {
        if (first)
            path.moveTo(origin + corner);
        else
            path.lineTo(origin + corner);
        first = false;
    }
    path.closeSubpath();
    return path;
}

void Hill(QPainter& p, double yl, double ym, double yr, const QBrush& brush)
{
    constexpr double W = ThemeLayout::CellW;
    constexpr double H = ThemeLayout::CellH;
    QPainterPath path;
    path.moveTo(0, yl);
    // Both control points sit at height ym, so the curve's midpoint lies at 0.125·yl + 0.75·ym +
    // 0.125·yr. For Hill(330, 290, 350) that is 302.5, below the 290 of the control points.
    path.cubicTo(W * 0.33, ym, W * 0.66, ym, W, yr);
    path.lineTo(W, H);
    path.lineTo(0, H);
    path.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(brush);
    p.drawPath(path);
}

QPainterPath CardPanel(double radius)
{
    QPainterPath panel;
    // Insetting by FrameInset on every side leaves a cream border of that width around the panel.
    panel.addRoundedRect(QRectF(FrameInset, FrameInset, ThemeLayout::CellW - 2 * FrameInset,
                                ThemeLayout::CellH - 2 * FrameInset),
                         radius, radius);
    return panel;
}

// Format_RGB32 has no alpha channel, so the fill and everything painted later end up opaque.
QImage Blank(int width, int height, const QColor& fill)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(fill);
    return image;
}

QImage ComposeTheme(const QColor& paper, QImage (*month)(int), QImage (*token)(int))
{
    using namespace ThemeLayout;
    QImage theme = Blank(Width, Height, paper);
    QPainter p(&theme);
    // Months and tokens are numbered from 1. Each callback's image is drawn with its top-left
    // corner at the cell origin that ThemeLayout gives for it.
    for (int m = 1; m <= Months; ++m)
        p.drawImage(MonthX(m), MonthY(m), month(m));
    for (int t = 1; t <= Tokens; ++t)
        p.drawImage(TokenX(t), TokenY(t), token(t));
    return theme;
}

}
