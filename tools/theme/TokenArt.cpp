/*
 * Paints the sixteen token images, each one TokenW x TokenH cell (192 x 144) on a cream
 * background. DrawToken picks the category from the token's number range, paints that category's
 * plate, then hands off to a symbol painter. Every symbol is placed relative to Centre, the middle
 * of the shared Plate rectangle, which is computed once from file-level constants. The Totem
 * creatures are built as paths around the origin, and Medallion moves them onto Centre. Totem and
 * Emblem tokens take their colour and pose from static tables indexed from the first token number
 * of their range.
 */
#include "TokenArt.h"

#include "ArtKit.h"
#include "ThemeLayout.h"
#include "tools/common/ArtColor.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <cmath>

using namespace ArtKit;

namespace {

// Doubles rather than ints, so that the Plate arithmetic and the centre point below stay
// fractional.
constexpr double W = ThemeLayout::TokenW;
constexpr double H = ThemeLayout::TokenH;
// The plate: the frame's width on the top and right, a narrower margin towards the picture.
const QRectF Plate(8, FrameInset, W - FrameInset - 8, H - FrameInset - 8);
// The anchor for every symbol; it sits below and left of the cell's middle because the top and
// right margins are the wider ones.
const QPointF Centre = Plate.center();

// Both colours come from DrawToken, one pair per category: the gradient runs lighter at the top
// and darker at the bottom, and the rim is a 4-pixel stroke.
void DrawPlate(QPainter& p, const QColor& base, const QColor& rim)
{
    QLinearGradient g(0, Plate.top(), 0, Plate.bottom());
    g.setColorAt(0, base.lighter(135));
    g.setColorAt(1, base.darker(115));
    p.setPen(QPen(rim, 4));
    p.setBrush(g);
    // The stroke is centred on the path, so shrinking the rectangle by half the pen width (2)
    // keeps the whole rim inside Plate.
    p.drawRoundedRect(Plate.adjusted(2, 2, -2, -2), 16, 16);
}

// Callers pass the vertical extent of the shape they fill, so the full pale-to-dark ramp spans
// that shape and no more.
QLinearGradient Gold(double top, double bottom)
{
    QLinearGradient g(0, top, 0, bottom);
    g.setColorAt(0, Hex(0xfff3b0));
    g.setColorAt(0.45, Hex(0xf5c518));
    g.setColorAt(1, Hex(0xb8860b));
    return g;
}

const QColor GoldLine = Hex(0x4a2c00);

// --- Special: gold symbols on crimson ---
void BonusStar(QPainter& p)
{
    // A halo of radius 64 that fades to full transparency at its edge, drawn first so the star
    // covers its middle.
    QRadialGradient glow(Centre, 64);
    glow.setColorAt(0, QColor(255, 220, 120, 160));
    glow.setColorAt(1, QColor(255, 220, 120, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(Centre, 64, 64);
    p.setPen(QPen(GoldLine, 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The ramp runs from 56 above to 50 below Centre, about the extent of a star of outer radius
    // 58 shifted 4 pixels down.
    p.setBrush(Gold(Centre.y() - 56, Centre.y() + 50));
    p.drawPath(Star(Centre + QPointF(0, 4), 58, 24, 5));
    Sparkle(p, Centre + QPointF(-62, -30), 12, Hex(0xfff3b0));
    Sparkle(p, Centre + QPointF(60, 32), 10, Hex(0xfff3b0));
}

void Crown(QPainter& p)
{
    const QPointF c = Centre + QPointF(0, 6);
    // Points are offsets from c: three peaks at -30, -44 and -30 rise above a base at y = 34.
    const QPainterPath crown =
        Polygon(c, {{-52, 34}, {-58, -30}, {-28, 0}, {0, -44}, {28, 0}, {58, -30}, {52, 34}});
    p.setPen(QPen(GoldLine, 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Gold(c.y() - 44, c.y() + 34));
    p.drawPath(crown);
    // The band from y + 22 to y + 38 overlaps the polygon's base at 34, so no gap shows between
    // them.
    p.drawRect(QRectF(c.x() - 54, c.y() + 22, 108, 16));
    p.setBrush(Hex(0xfff3b0));
    // The pen is still GoldLine, so the balls on the peak tips and the jewels below get the same
    // dark outline.
    for (const QPointF& tip : {QPointF(-58, -30), QPointF(0, -44), QPointF(58, -30)})
        p.drawEllipse(c + tip, 7, 7);
    p.setBrush(Hex(0x1e88e5));
    p.drawEllipse(c + QPointF(0, 30), 6, 6);
    p.setBrush(Hex(0x43a047));
    p.drawEllipse(c + QPointF(-32, 30), 5, 5);
    p.drawEllipse(c + QPointF(32, 30), 5, 5);
}

void Gem(QPainter& p)
{
    const QPointF c = Centre + QPointF(0, 2);
    const QPointF tl = c + QPointF(-34, -40), tr = c + QPointF(34, -40);
    const QPointF ml = c + QPointF(-58, -14), mr = c + QPointF(58, -14);
    const QPointF bottom = c + QPointF(0, 52);
    // A pentagon: a flat top between tl and tr, widest at the girdle (ml to mr, y - 14), and a
    // point at bottom.
    const QPainterPath gem = Polygon({tl, tr, mr, bottom, ml});
    QLinearGradient g(ml, mr);
    g.setColorAt(0, Hex(0xe0f7ff));
    g.setColorAt(0.5, Hex(0x7fd8f5));
    g.setColorAt(1, Hex(0x2aa7d6));
    p.setPen(QPen(Hex(0xf5c518), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(g);
    p.drawPath(gem);
    p.setPen(QPen(Hex(0x0f6d8f), 2));
    p.drawLine(ml, mr);
    // Facet lines meet the girdle at x = ±18 and join the top edge's midpoint (0, -40) and the
    // bottom tip.
    p.drawLine(tl, c + QPointF(-18, -14));
    p.drawLine(tr, c + QPointF(18, -14));
    p.drawLine(c + QPointF(0, -40), c + QPointF(-18, -14));
    p.drawLine(c + QPointF(0, -40), c + QPointF(18, -14));
    p.drawLine(c + QPointF(-18, -14), bottom);
    p.drawLine(c + QPointF(18, -14), bottom);
    Sparkle(p, c + QPointF(-30, -28), 10, Qt::white);
}

void Crescent(QPainter& p)
{
    const QPointF c = Centre + QPointF(-8, 2);
    QPainterPath outer;
    outer.addEllipse(c, 54, 54);
    QPainterPath bite;
    // The bite circle (radius 46, centre offset 26 right and 14 up) overlaps the 54-radius disc on
    // its upper right, and subtracting it leaves the crescent.
    bite.addEllipse(c + QPointF(26, -14), 46, 46);
    p.setPen(QPen(GoldLine, 3.5));
    p.setBrush(Gold(c.y() - 54, c.y() + 54));
    p.drawPath(outer.subtracted(bite));
    p.setBrush(Hex(0xfff3b0));
    p.setPen(QPen(GoldLine, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // (40, -4) lies about 17 pixels from the bite's centre, so the small star sits in the hollow
    // of the crescent.
    p.drawPath(Star(c + QPointF(40, -4), 22, 9, 5));
}

// --- Totem: a creature in a coloured medallion ---
QPainterPath Fish()
{
    // Local coordinates around the origin; Medallion translates them onto Centre.
    QPainterPath body;
    body.moveTo(-34, 0);
    body.cubicTo(-18, -30, 22, -30, 40, 0);
    body.cubicTo(22, 30, -18, 30, -34, 0);
    QPainterPath tail;
    tail.moveTo(-28, 0);
    tail.lineTo(-52, -22);
    tail.quadTo(-44, 0, -52, 22);
    tail.closeSubpath();
    QPainterPath fin;
    fin.moveTo(-6, -22);
    fin.quadTo(4, -36, 16, -22);
    fin.closeSubpath();
    // Uniting the parts gives a single outline, so the heavy stroke does not draw the seams where
    // body, tail and fin overlap.
    return body.united(tail).united(fin);
}

QPainterPath Bird()
{
    QPainterPath body;
    body.addEllipse(QPointF(-2, 8), 30, 14);
    body.addEllipse(QPointF(26, -2), 12, 11);
    const QPainterPath beak = Polygon({{34, -6}, {52, 0}, {35, 4}});
    QPainterPath wing;
    wing.moveTo(-12, 2);
    wing.cubicTo(-30, -30, -10, -46, 14, -48);
    wing.cubicTo(4, -30, 10, -12, 12, 4);
    wing.closeSubpath();
    const QPainterPath tail = Polygon({{-26, 6}, {-52, -6}, {-46, 12}, {-52, 24}});
    return body.united(beak).united(wing).united(tail);
}

QPainterPath Butterfly()
{
    QPainterPath wings;
    // side = -1 mirrors the x coordinates, so one pair of curves yields both the left and right
    // wings.
    for (int side : {-1, 1}) {
        QPainterPath upper;
        upper.moveTo(0, -4);
        upper.cubicTo(side * 22, -52, side * 60, -40, side * 50, -10);
        upper.cubicTo(side * 44, 4, side * 16, 4, 0, 0);
        QPainterPath lower;
        lower.moveTo(0, 2);
        lower.cubicTo(side * 20, 4, side * 46, 14, side * 36, 36);
        lower.cubicTo(side * 26, 50, side * 6, 34, 0, 6);
        wings = wings.united(upper).united(lower);
    }
    QPainterPath body;
    body.addEllipse(QPointF(0, 2), 6, 26);
    return wings.united(body);
}

// turn is in degrees, and mirror flips the creature left to right before it is turned.
void Medallion(QPainter& p, const QColor& colour, const QPainterPath& creature, QPointF eye, bool mirror,
               double turn)
{
    const double r = 56;
    // The gradient centre is offset up and left of the disc, so the highlight falls on the upper
    // left.
    QRadialGradient g(Centre + QPointF(-16, -18), r * 1.3);
    g.setColorAt(0, colour.lighter(145));
    g.setColorAt(1, colour.darker(110));
    p.setPen(QPen(Hex(0xdde3ec), 5));
    p.setBrush(g);
    p.drawEllipse(Centre, r, r);
    p.save();
    // Qt applies the last call first: a point is scaled (mirrored), then rotated, then moved onto
    // Centre. The eye goes through the same transform, so it follows the flip.
    p.translate(Centre);
    p.rotate(turn);
    p.scale(mirror ? -1.0 : 1.0, 1.0);
    // a heavy outline keeps the shape readable when the board shrinks the token
    p.setPen(QPen(Hex(0x1a1a2e), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Hex(0xfffaf0));
    p.drawPath(creature);
    // A null eye (0, 0) means "no eye", which is how the butterflies are drawn.
    if (!eye.isNull()) {
        p.setPen(Qt::NoPen);
        p.setBrush(Hex(0x1a1a2e));
        p.drawEllipse(eye, 5, 5);
    }
    p.restore();
}

// The three creatures of a set share their shape and a colour family; each token of the set
// has its own shade and pose, so that no two tokens are alike.
void TotemToken(QPainter& p, int token)
{
    struct Look {
        QPainterPath (*shape)();
        QPointF eye;
        unsigned colour;
        bool mirror;
        double turn;
    };
    // A default-constructed QPointF is (0, 0), which Medallion treats as no eye.
    static const QPointF fishEye(22, -6), birdEye(28, -4), none;
    static const Look looks[] = {
        {Fish, fishEye, 0x1aa394, false, 0},       // 5
        {Fish, fishEye, 0x4a9fe0, true, -12},      // 6
        {Fish, fishEye, 0x3949ab, false, 14},      // 7
        {Bird, birdEye, 0xf08a24, false, 0},       // 8
        {Bird, birdEye, 0xf2c230, true, 10},       // 9
        {Bird, birdEye, 0xb5522b, false, -14},     // 10
        {Butterfly, none, 0xd63384, false, 0},     // 11
        {Butterfly, none, 0x8e44ad, false, -16},   // 12
        {Butterfly, none, 0xf48fb1, false, 16},    // 13
    };
    // Valid only for tokens 5..13; for example, token 9 gives looks[4], a mirrored bird turned 10
    // degrees.
    const Look& look = looks[token - 5];
    Medallion(p, Hex(look.colour), look.shape(), look.eye, look.mirror, look.turn);
}

// --- Emblem: a heraldic shield ---
QPainterPath Shield()
{
    // Built around Centre: a top edge that dips in the middle, straight sides down to Centre's
    // height, then curves meeting at a point 58 below.
    QPainterPath s;
    const QPointF c = Centre;
    s.moveTo(c + QPointF(-44, -52));
    s.quadTo(c + QPointF(0, -44), c + QPointF(44, -52));
    s.lineTo(c + QPointF(44, 0));
    s.cubicTo(c + QPointF(44, 30), c + QPointF(22, 48), c + QPointF(0, 58));
    s.cubicTo(c + QPointF(-22, 48), c + QPointF(-44, 30), c + QPointF(-44, 0));
    s.closeSubpath();
    return s;
}

void EmblemToken(QPainter& p, int token)
{
    const QPainterPath shield = Shield();
    const QPointF c = Centre;
    // Indexed by token - 14, so this covers tokens 14..16 only.
    static const unsigned fields[] = {0xd62828, 0x1d4ed8, 0x7b2cbf};
    const QColor field = Hex(fields[token - 14]);
    QLinearGradient g(c.x() - 44, 0, c.x() + 44, 0);
    g.setColorAt(0, field.lighter(125));
    g.setColorAt(1, field.darker(120));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(shield);
    p.save();
    // The charges reach past the shield (the chevron to ±50 against a ±44 edge, the cross from -60
    // to +64), and the clip trims them to its outline.
    p.setClipPath(shield);
    p.setBrush(token == 15 ? Hex(0xf5c518) : Hex(0xfff8e8));
    if (token == 14) {
        // a chevron
        const QPainterPath chevron = Polygon(c, {{-50, 30}, {0, -14}, {50, 30}, {50, 52}, {0, 8}, {-50, 52}});
        p.drawPath(chevron);
    } else if (token == 15) {
        // a band across with a star above it
        p.drawRect(QRectF(c.x() - 50, c.y() + 2, 100, 22));
        p.setPen(QPen(GoldLine, 1.5));
        p.drawPath(Star(c + QPointF(0, -22), 18, 7.5, 5));
    } else {
        // a cross
        p.drawRect(QRectF(c.x() - 10, c.y() - 60, 20, 124));
        p.drawRect(QRectF(c.x() - 50, c.y() - 18, 100, 20));
    }
    p.restore();
    // The rim is drawn after the clip is restored, covering the trimmed charge edges: a 5-pixel
    // gold stroke, then a thin dark line along its middle.
    p.setPen(QPen(Hex(0xf5c518), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shield);
    p.setPen(QPen(Hex(0x1a1a1a), 1.5));
    p.drawPath(shield);
}

}

QImage DrawToken(int token)
{
    QImage image = Blank(ThemeLayout::TokenW, ThemeLayout::TokenH, Cream);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Anything up to 4 counts as Special; the range boundaries here must match the table offsets
    // in TotemToken (5) and EmblemToken (14).
    if (token <= 4) {
        DrawPlate(p, Hex(0x9b1c1c), Hex(0xf5c518));
        switch (token) {
        case 1:
            BonusStar(p);
            break;
        case 2:
            Crown(p);
            break;
        case 3:
            Gem(p);
            break;
        // Token 4, and any number below 1, gets the crescent.
        default:
            Crescent(p);
            break;
        }
    } else if (token <= 13) {
        DrawPlate(p, Hex(0x1c2b5a), Hex(0xc9d1dd));
        TotemToken(p, token);
    } else {
        DrawPlate(p, Hex(0x2a8a50), Hex(0xe9c46a));
        EmblemToken(p, token);
    }
    return image;
}
