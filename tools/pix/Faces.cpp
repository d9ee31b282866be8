/*
 * Draws the button faces, the window icon and the wide High Hands plate as premultiplied ARGB
 * images at the size asked for. Each function starts from a transparent Blank image, and all but
 * DrawTrans turn on antialiasing with Begin. The square faces then paint the shared Badge tile and
 * a glyph whose coordinates are fractions of the size rounded to whole pixels by Snap, with
 * thickness from Stroke. DrawHighHands and DrawIcon paint their own backgrounds on a grid unit u
 * scaled from the size, and no state is shared between calls.
 */
#include "Faces.h"

#include "tools/common/ArtColor.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>

namespace {

double Snap(double v) { return std::round(v); }

// A new QImage holds uninitialised data, so it is filled first; otherwise the area outside the
// painted shapes would not be transparent.
QImage Blank(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// All square faces share one badge: a rounded tile with a soft vertical gradient, a dark rim
// and a light line along the top, so the set reads as one family on the dark button bar.
void Badge(QPainter& p, int s, const QColor& base)
{
    // The half-pixel inset puts the one-pixel rim pen on the outermost pixel row and column
    // instead of splitting it across two.
    const QRectF r(0.5, 0.5, s - 1, s - 1);
    // The radius is a fifth of the size but at least 2.5: s = 16 gives 3.2, and s = 10 gives 2.0,
    // which is raised to 2.5.
    const double radius = std::max(2.5, s * 0.2);
    QLinearGradient g(0, 0, 0, s);
    g.setColorAt(0, base.lighter(135));
    g.setColorAt(1, base.darker(125));
    p.setPen(QPen(base.darker(220), 1));
    p.setBrush(g);
    p.drawRoundedRect(r, radius, radius);
    p.setPen(QPen(QColor(255, 255, 255, 90), 1));
    // The highlight stops one corner radius in from each side so it stays inside the rounded top;
    // y = 1.5 centres it on pixel row 1, just under the rim.
    p.drawLine(QPointF(radius, 1.5), QPointF(s - radius, 1.5));
}

// Glyph strokes: white, at least two pixels wide so they survive the Normal size.
double Stroke(int s) { return std::max(2.0, Snap(s * 0.13)); }

QPainter& Begin(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing);
    return p;
}

// A closed outline: a box from x0 to x1 between rows y0 and y1, then a cone flaring out to x2
// between t0 and t1, with both pairs mirrored about the middle row. For s = 24: x0 = 4, x1 = 8, x2
// = 12, y0 = 9, y1 = 15, t0 = 5, t1 = 19.
QPainterPath Speaker(int s)
{
    const double x0 = Snap(s * 0.18), x1 = Snap(s * 0.34), x2 = Snap(s * 0.52);
    const double y0 = Snap(s * 0.38), y1 = s - y0;
    const double t0 = Snap(s * 0.2), t1 = s - t0;
    QPainterPath path;
    path.moveTo(x0, y0);
    path.lineTo(x1, y0);
    path.lineTo(x2, t0);
    path.lineTo(x2, t1);
    path.lineTo(x1, y1);
    path.lineTo(x0, y1);
    path.closeSubpath();
    return path;
}

}

QImage DrawMinimise(int s)
{
    QImage image = Blank(s, s);
    QPainter p(&image);
    Begin(p);
    Badge(p, s, Hex(0x3b6ea5));
    const double h = Stroke(s);
    // The bar is h thick and centred on 68% of the height. For s = 16: h = 2, y = round(10.88 - 1)
    // = 10, and the rectangle below starts at x = 4 and is 16 - 8 = 8 wide.
    const double y = Snap(s * 0.68 - h / 2);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(Snap(s * 0.27), y, s - 2 * Snap(s * 0.27), h));
    return image;
}

QImage DrawExit(int s)
{
    QImage image = Blank(s, s);
    QPainter p(&image);
    Begin(p);
    Badge(p, s, Hex(0xb52a22));
    const double a = Snap(s * 0.3), b = s - a;
    // Flat caps end the strokes exactly at a and b; square or round caps would carry them half a
    // pen width further toward the rim.
    p.setPen(QPen(Qt::white, Stroke(s) * 1.1, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(a, a), QPointF(b, b));
    p.drawLine(QPointF(b, a), QPointF(a, b));
    return image;
}

QImage DrawAbout(int s)
{
    QImage image = Blank(s, s);
    QPainter p(&image);
    Begin(p);
    Badge(p, s, Hex(0x1f8a6a));
    const double w = Stroke(s);
    const double x = Snap((s - w) / 2);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // the dot of the "i", then its stem with a small foot
    p.drawEllipse(QRectF(x - 0.25, Snap(s * 0.17), w + 0.5, w + 0.5));
    // The stem starts below the dot with a gap of at least one pixel. For s = 24 (w = 3): top = 5
    // + 3 + 2 = 10 and bottom = 24 - 5 = 19.
    const double top = Snap(s * 0.2) + w + std::max(1.0, Snap(s * 0.07));
    const double bottom = s - Snap(s * 0.2);
    p.drawRect(QRectF(x, top, w, bottom - top));
    // Below 22 pixels there is no room for the foot. At s = 24 it is 3 + 2 * 2 = 7 wide and 2
    // high, and it ends at the bottom of the stem.
    if (s >= 22)
        p.drawRect(QRectF(x - Snap(w * 0.6), bottom - Snap(w * 0.6), w + 2 * Snap(w * 0.6), Snap(w * 0.6)));
    return image;
}

QImage DrawSoundOn(int s)
{
    QImage image = Blank(s, s);
    QPainter p(&image);
    Begin(p);
    Badge(p, s, Hex(0xc8401a));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(Speaker(s));
    const double pen = std::max(1.4, s * 0.075);
    p.setPen(QPen(Qt::white, pen, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    const QPointF c(Snap(s * 0.5), s / 2.0);
    for (double r : {s * 0.17, s * 0.31}) {
        // Qt measures arc angles in sixteenths of a degree from three o'clock, so starting at -50
        // and sweeping 100 gives an arc that faces right, away from the speaker.
        p.drawArc(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), -50 * 16, 100 * 16);
    }
    return image;
}

QImage DrawSoundOff(int s)
{
    QImage image = Blank(s, s);
    QPainter p(&image);
    Begin(p);
    Badge(p, s, Hex(0x5c636d));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(235, 235, 235));
    p.drawPath(Speaker(s));
    const double a = Snap(s * 0.6), b = Snap(s * 0.84);
    const double y0 = Snap(s * 0.38), y1 = s - y0;
    p.setPen(QPen(QColor(255, 190, 180), std::max(1.5, s * 0.085), Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(a, y0), QPointF(b, y1));
    p.drawLine(QPointF(b, y0), QPointF(a, y1));
    return image;
}

QImage DrawHighHands(int w, int h)
{
    QImage image = Blank(w, h);
    QPainter p(&image);
    Begin(p);
    const QRectF r(0.5, 0.5, w - 1, h - 1);
    const double radius = std::max(3.0, h * 0.22);
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, Hex(0x7a3fb0));
    g.setColorAt(1, Hex(0x3f1d66));
    p.setPen(QPen(Hex(0xe0b43a), std::max(1.0, Snap(h * 0.05))));
    p.setBrush(g);
    p.drawRoundedRect(r, radius, radius);

    // a gold cup in the middle, a star on each side of it
    QLinearGradient gold(0, h * 0.15, 0, h * 0.85);
    gold.setColorAt(0, Hex(0xfff0a0));
    gold.setColorAt(0.5, Hex(0xf2c230));
    gold.setColorAt(1, Hex(0xb07a10));
    // u splits the height into 23 units, so at h = 23 each unit in the cup's coordinates is one
    // pixel.
    const double cx = w / 2.0, u = h / 23.0;
    QPainterPath cup;
    cup.moveTo(cx - 6.5 * u, 3.5 * u);
    cup.lineTo(cx + 6.5 * u, 3.5 * u);
    cup.cubicTo(cx + 6.5 * u, 10 * u, cx + 3 * u, 13 * u, cx + 1.2 * u, 13.5 * u);
    cup.lineTo(cx + 1.2 * u, 16 * u);
    cup.lineTo(cx + 4.5 * u, 18 * u);
    cup.lineTo(cx + 4.5 * u, 19.5 * u);
    cup.lineTo(cx - 4.5 * u, 19.5 * u);
    cup.lineTo(cx - 4.5 * u, 18 * u);
    cup.lineTo(cx - 1.2 * u, 16 * u);
    cup.lineTo(cx - 1.2 * u, 13.5 * u);
    cup.cubicTo(cx - 3 * u, 13 * u, cx - 6.5 * u, 10 * u, cx - 6.5 * u, 3.5 * u);
    cup.closeSubpath();
    p.setPen(QPen(Hex(0x5a3a00), std::max(1.0, 0.8 * u), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    // handles
    p.drawEllipse(QPointF(cx - 6.5 * u, 7 * u), 2.6 * u, 2.8 * u);
    p.drawEllipse(QPointF(cx + 6.5 * u, 7 * u), 2.6 * u, 2.8 * u);
    p.setPen(QPen(Hex(0xf2c230), std::max(1.0, 0.9 * u)));
    p.drawEllipse(QPointF(cx - 6.5 * u, 7 * u), 2.6 * u, 2.8 * u);
    p.drawEllipse(QPointF(cx + 6.5 * u, 7 * u), 2.6 * u, 2.8 * u);
    p.setPen(QPen(Hex(0x5a3a00), std::max(1.0, 0.8 * u), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(gold);
    p.drawPath(cup);

    // Ten points 36 degrees apart alternate between the outer radius and 42% of it. They start
    // straight up, at -90 degrees in Qt's downward y, and form a five-pointed star.
    auto star = [&](QPointF c, double outer) {
        QPainterPath path;
        for (int i = 0; i < 10; ++i) {
            const double rr = (i % 2) ? outer * 0.42 : outer;
            const double a = (-90 + i * 36) * M_PI / 180;
            const QPointF pt = c + QPointF(std::cos(a), std::sin(a)) * rr;
            i ? path.lineTo(pt) : path.moveTo(pt);
        }
        path.closeSubpath();
        p.setPen(QPen(Hex(0x5a3a00), std::max(0.8, 0.5 * u)));
        p.setBrush(Hex(0xffd84a));
        p.drawPath(path);
    };
    // This is half the room between 8u from the centre and the plate's edge, so each star is
    // centred in its side. For w = 97, h = 23: u = 1, side = 20.25, and the right star sits at
    // 48.5 + 8 + 20.25 = 76.75.
    const double side = (w - 16 * u) / 4;
    star(QPointF(cx - 8 * u - side, h * 0.52), 5.2 * u);
    star(QPointF(cx + 8 * u + side, h * 0.52), 5.2 * u);
    return image;
}

QImage DrawIcon(int s)
{
    // Two fanned cards: a back behind, a face in front with a gold star on a red plate.
    QImage image = Blank(s, s);
    QPainter p(&image);
    Begin(p);
    const double u = s / 32.0;
    // The card is centred on the origin, so each translate and rotate below turns it about its own
    // centre.
    const QRectF card(-7 * u, -10.5 * u, 14 * u, 21 * u);

    p.save();
    p.translate(12.5 * u, 16.5 * u);
    // A negative angle turns counterclockwise on screen; the front card turns +12 degrees, which
    // fans the pair apart.
    p.rotate(-16);
    p.setPen(QPen(Hex(0x2a0c10), 1.2 * u));
    p.setBrush(Hex(0x8e2430));
    p.drawRoundedRect(card, 2 * u, 2 * u);
    p.setPen(QPen(Hex(0xe0b43a), 0.9 * u));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(card.adjusted(2 * u, 2 * u, -2 * u, -2 * u), 1 * u, 1 * u);
    p.restore();

    p.save();
    p.translate(19 * u, 15.5 * u);
    p.rotate(12);
    p.setPen(QPen(Hex(0x1b2a1b), 1.2 * u));
    // The gradient runs in the card's own coordinates. Its stops at 0.62 and 0.63 make an almost
    // hard horizon between the pale sky and the green ground.
    QLinearGradient sky(0, card.top(), 0, card.bottom());
    sky.setColorAt(0, Hex(0x9fd8f2));
    sky.setColorAt(0.62, Hex(0xd9f0fb));
    sky.setColorAt(0.63, Hex(0x6fb84f));
    sky.setColorAt(1, Hex(0x3f8a36));
    p.setBrush(Hex(0xf6eeda));
    p.drawRoundedRect(card, 2 * u, 2 * u);
    p.setPen(Qt::NoPen);
    p.setBrush(sky);
    p.drawRoundedRect(card.adjusted(1.5 * u, 1.5 * u, -1.5 * u, -1.5 * u), 1 * u, 1 * u);
    // the token plate in the top-right corner
    const QRectF plate(-2 * u, -9 * u, 8 * u, 7 * u);
    p.setPen(QPen(Hex(0xf2c230), 0.8 * u));
    p.setBrush(Hex(0xb0201c));
    p.drawRoundedRect(plate, 1.2 * u, 1.2 * u);
    QPainterPath star;
    for (int i = 0; i < 10; ++i) {
        const double rr = (i % 2) ? 1.3 * u : 3.2 * u;
        const double a = (-90 + i * 36) * M_PI / 180;
        const QPointF pt = plate.center() + QPointF(0, 0.3 * u) + QPointF(std::cos(a), std::sin(a)) * rr;
        i ? star.lineTo(pt) : star.moveTo(pt);
    }
    star.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(Hex(0xffd84a));
    p.drawPath(star);
    // a sun low in the picture
    p.setBrush(Hex(0xffb300));
    p.drawEllipse(QPointF(-2.5 * u, 3 * u), 2.6 * u, 2.6 * u);
    p.restore();
    return image;
}

QImage DrawTrans()
{
    // The kit stretches this face over a button by its one-pixel border: a faint light rim
    // around a clear middle, so the panel colour shows through.
    QImage image = Blank(4, 4);
    // Only the twelve border pixels are set, and the four middle ones stay transparent. setPixel
    // writes raw values, so the colour is premultiplied to match the format: (255, 255, 255, 38)
    // becomes (38, 38, 38, 38).
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            if (x == 0 || y == 0 || x == 3 || y == 3)
                image.setPixel(x, y, qPremultiply(qRgba(255, 255, 255, 38)));
    return image;
}
