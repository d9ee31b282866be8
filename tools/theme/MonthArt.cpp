/*
 * Paints the twelve month pictures for the theme. DrawMonth creates a cream cell, clips to
 * ArtKit's card panel and lets Scene pick the month's painter. Each painter layers sky, hills and
 * motifs from back to front, so anything drawn later covers what came before. Random scatter comes
 * from Rng with a fixed seed per month, so the pictures repeat exactly. After the clip is lifted,
 * the panel outline and the number tab are drawn in the season's ink.
 */
#include "MonthArt.h"

#include "ArtKit.h"
#include "ThemeLayout.h"
#include "tools/common/ArtColor.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <cmath>

using namespace ArtKit;

namespace {

// Cell size in theme pixels; scene coordinates are absolute within this cell.
constexpr double W = ThemeLayout::CellW;
constexpr double H = ThemeLayout::CellH;

// Ink of the month number and the frame line: one colour per season.
QColor SeasonInk(int month)
{
    // December joins January and February; the default covers 9 to 11 and any other value.
    switch (month) {
    case 12:
    case 1:
    case 2:
        return Hex(0x1d4e89);
    case 3:
    case 4:
    case 5:
        return Hex(0x2f7d32);
    case 6:
    case 7:
    case 8:
        return Hex(0xc2410c);
    default:
        return Hex(0x8b3a0f);
    }
}

void Sky(QPainter& p, const QColor& top, const QColor& bottom)
{
    // A vertical gradient from top at y = 0 to bottom at the cell's height.
    QLinearGradient g(0, 0, 0, H);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(QRectF(0, 0, W, H), g);
}

void FallingSnow(QPainter& p, uint32_t seed, int count, double yMin, const QColor& colour)
{
    // Each call seeds its own generator, so a given seed always gives the same flakes. Flakes keep
    // 20 px from the sides and 30 px from the bottom; yMin sets the top of the band.
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        const QPointF c(rng.Range(20, W - 20), rng.Range(yMin, H - 30));
        Snowflake(p, c, rng.Range(4, 8), colour);
    }
}

// --- January: a snow-laden pine on a white slope ---
void Pine(QPainter& p, double cx, double top, double bottom, double halfWidth)
{
    const int tiers = 4;
    // Tiers start 0.85 step apart but are 1.35 step tall, so each overlaps the one above. For top
    // 150 and bottom 392, step = 242 / 4.4 = 55: tier 0 spans 150 to 224.25, and tier 3 spans
    // 290.25 to 364.5.
    const double step = (bottom - top) / (tiers + 0.4);
    p.setPen(Qt::NoPen);
    p.setBrush(Hex(0x5b3a1e));
    // The trunk is drawn first so the lowest tier covers its top. It reaches 0.2 step below
    // bottom.
    p.drawRect(QRectF(cx - halfWidth * 0.12, bottom - step * 0.6, halfWidth * 0.24, step * 0.8));
    for (int i = 0; i < tiers; ++i) {
        const double y0 = top + i * step * 0.85;
        const double y1 = y0 + step * 1.35;
        // Half-width grows per tier, from 0.5875 of halfWidth at i = 0 (0.45 + 0.55 / 4) to the
        // full halfWidth at the last tier.
        const double hw = halfWidth * (0.45 + 0.55 * (i + 1) / tiers);
        const QPainterPath tier = Polygon({{cx, y0}, {cx + hw, y1}, {cx - hw, y1}});
        p.setBrush(Hex(0x1f5e3b));
        p.drawPath(tier);
        // Painting the right half again in a darker green shades that side of the tier.
        const QPainterPath shade = Polygon({{cx, y0}, {cx + hw, y1}, {cx, y1}});
        p.setBrush(Hex(0x17482d));
        p.drawPath(shade);
        // snow lying along the lower edge of the tier
        QPainterPath snow;
        snow.moveTo(cx - hw, y1);
        const int bumps = 4;
        // Four quadratic bumps hang 0.22 step below the tier's base. The path then climbs back
        // along a curved upper edge, closing a band of snow.
        for (int b = 0; b < bumps; ++b) {
            const double x0 = cx - hw + 2 * hw * b / bumps;
            const double x1 = cx - hw + 2 * hw * (b + 1) / bumps;
            snow.quadTo((x0 + x1) / 2, y1 + step * 0.22, x1, y1);
        }
        snow.lineTo(cx + hw * 0.55, y1 - step * 0.28);
        snow.quadTo(cx, y1 - step * 0.12, cx - hw * 0.55, y1 - step * 0.28);
        snow.closeSubpath();
        p.setBrush(Hex(0xfbfdff));
        p.drawPath(snow);
    }
    p.setBrush(Hex(0xfbfdff));
    // A small snow cap sits just below the tip.
    p.drawEllipse(QPointF(cx, top + 6), halfWidth * 0.12, halfWidth * 0.09);
}

void January(QPainter& p)
{
    Sky(p, Hex(0xa9cbe8), Hex(0xeef5fb));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 170));
    p.drawPath(Cloud({200, 70}, 60));
    // Far hill, small pine, near hill, then big pine: each layer covers the foot of the one
    // before.
    Hill(p, 330, 290, 350, Hex(0xdbe7f2));
    Pine(p, 62, 236, 360, 40);
    Hill(p, 380, 350, 370, Hex(0xf7fbff));
    Pine(p, 168, 150, 392, 96);
    FallingSnow(p, 101, 28, 110, Hex(0xffffff));
    // A second layer in a blue tint shows flakes against the white slope.
    FallingSnow(p, 7, 10, 120, Hex(0x9dbbd8));
}

// --- February: red blossoms on a dark evergreen branch in the snow ---
void Blossom(QPainter& p, QPointF c, double r, const QColor& petal, const QColor& centre, int petals)
{
    // The outline width scales with r but never drops below 1.5.
    p.setPen(QPen(petal.darker(150), std::max(1.5, r / 16)));
    for (int i = 0; i < petals; ++i) {
        // Petals start at the top (-π/2) and are spaced evenly. Each is a circle of radius 0.5r
        // centred 0.52r out, so neighbours overlap and fill the middle.
        const double a = i * 2 * M_PI / petals - M_PI / 2;
        const QPointF pc = c + QPointF(std::cos(a), std::sin(a)) * r * 0.52;
        QRadialGradient g(pc, r * 0.55);
        g.setColorAt(0, petal.lighter(125));
        g.setColorAt(1, petal);
        p.setBrush(g);
        p.drawEllipse(pc, r * 0.5, r * 0.5);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(centre);
    p.drawEllipse(c, r * 0.3, r * 0.3);
    p.setBrush(centre.darker(140));
    // Seven small darker dots ring the centre at 0.18r.
    for (int i = 0; i < 7; ++i) {
        const double a = i * 2 * M_PI / 7;
        p.drawEllipse(c + QPointF(std::cos(a), std::sin(a)) * r * 0.18, r * 0.05, r * 0.05);
    }
}

void Leaf(QPainter& p, QPointF base, double length, double angleDeg, const QColor& colour)
{
    p.save();
    // The leaf is drawn in a local frame with its base at the origin and its tip on +x. Rotation
    // is in degrees, clockwise on screen because y points down. Save and restore undo the
    // transform.
    p.translate(base);
    p.rotate(angleDeg);
    QPainterPath leaf;
    leaf.moveTo(0, 0);
    // Two cubics mirrored about the x axis make a pointed lens, about 0.3 of its length wide at
    // the broadest.
    leaf.cubicTo(length * 0.3, -length * 0.32, length * 0.75, -length * 0.28, length, 0);
    leaf.cubicTo(length * 0.75, length * 0.28, length * 0.3, length * 0.32, 0, 0);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(leaf);
    p.setPen(QPen(colour.lighter(150), 1.5));
    p.drawLine(QPointF(2, 0), QPointF(length * 0.85, 0));
    p.restore();
}

void February(QPainter& p)
{
    Sky(p, Hex(0xbfb6dc), Hex(0xf1ecf7));
    Hill(p, 372, 352, 360, Hex(0xfbfbff));
    p.setPen(QPen(Hex(0x3b2616), 12, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath branch;
    // The branch starts outside the panel so it appears to come from beyond the edge; the clip
    // hides the rest.
    branch.moveTo(-10, 400);
    branch.cubicTo(80, 330, 120, 250, 260, 190);
    p.drawPath(branch);
    p.setPen(QPen(Hex(0x3b2616), 7, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(120, 280), QPointF(70, 210));
    const QColor leaf = Hex(0x1e4d2b);
    // Leaves go down before the blossoms so the flowers sit on top.
    Leaf(p, {70, 335}, 52, 150, leaf);
    Leaf(p, {110, 290}, 56, 40, leaf);
    Leaf(p, {165, 240}, 54, -120, leaf);
    Leaf(p, {200, 220}, 50, 60, leaf);
    Leaf(p, {85, 225}, 44, -60, leaf);
    Leaf(p, {240, 200}, 42, 10, leaf);
    Blossom(p, {150, 262}, 46, Hex(0xc62828), Hex(0xf7d046), 6);
    Blossom(p, {70, 205}, 30, Hex(0xd84343), Hex(0xf7d046), 6);
    Blossom(p, {55, 345}, 34, Hex(0xb71c1c), Hex(0xf7d046), 6);
    Blossom(p, {230, 300}, 28, Hex(0xd84343), Hex(0xf7d046), 6);
    // snow settled on top of the branch
    p.setPen(QPen(Hex(0xffffff), 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(180, 226), QPointF(250, 192));
    FallingSnow(p, 202, 22, 110, Hex(0xffffff));
}

// --- March: a row of tulips ---
void Tulip(QPainter& p, QPointF head, double size, double stemBottom, const QColor& colour)
{
    p.setPen(QPen(Hex(0x3f8a36), size * 0.16, Qt::SolidLine, Qt::RoundCap));
    // The stem starts 0.4 size below the head centre, inside the cup, which reaches 0.5 size down.
    p.drawLine(head + QPointF(0, size * 0.4), QPointF(head.x(), stemBottom));
    Leaf(p, {head.x(), stemBottom - size * 0.2}, size * 1.5, -70, Hex(0x4f9a45));
    QPainterPath cup;
    const double s = size;
    // The top edge zigzags through left tip, notch, centre peak, notch and right tip. Two cubics
    // then round the bowl down to 0.5s below the head and back up.
    cup.moveTo(head + QPointF(-0.5 * s, -0.45 * s));
    cup.lineTo(head + QPointF(-0.25 * s, -0.15 * s));
    cup.lineTo(head + QPointF(0, -0.55 * s));
    cup.lineTo(head + QPointF(0.25 * s, -0.15 * s));
    cup.lineTo(head + QPointF(0.5 * s, -0.45 * s));
    cup.cubicTo(head + QPointF(0.6 * s, 0.1 * s), head + QPointF(0.4 * s, 0.5 * s),
                head + QPointF(0, 0.5 * s));
    cup.cubicTo(head + QPointF(-0.4 * s, 0.5 * s), head + QPointF(-0.6 * s, 0.1 * s),
                head + QPointF(-0.5 * s, -0.45 * s));
    // A horizontal gradient across the cup, lighter on the left and darker on the right.
    QLinearGradient g(head.x() - s * 0.5, 0, head.x() + s * 0.5, 0);
    g.setColorAt(0, colour.lighter(120));
    g.setColorAt(1, colour.darker(125));
    p.setPen(QPen(colour.darker(160), 2));
    p.setBrush(g);
    p.drawPath(cup);
}

void March(QPainter& p)
{
    Sky(p, Hex(0x9fd8f2), Hex(0xfdf6d6));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 220));
    p.drawPath(Cloud({60, 170}, 38));
    Hill(p, 330, 300, 320, Hex(0x8fcf6f));
    Tulip(p, {60, 272}, 44, 420, Hex(0xe53935));
    Tulip(p, {132, 236}, 52, 420, Hex(0xfdd835));
    Tulip(p, {205, 268}, 46, 420, Hex(0xec407a));
    Tulip(p, {100, 330}, 40, 420, Hex(0xfb8c00));
    Tulip(p, {245, 338}, 38, 420, Hex(0x8e24aa));
    // The front hill, drawn last, covers the lower ends of the stems.
    Hill(p, 398, 384, 396, Hex(0x5a9e48));
}

// --- April: a tree in pink blossom ---
void April(QPainter& p)
{
    Sky(p, Hex(0xc4ebfb), Hex(0xfff0f5));
    Hill(p, 372, 350, 362, Hex(0x9ed57a));
    p.setPen(QPen(Hex(0x5d4030), 20, Qt::SolidLine, Qt::RoundCap));
    // A trunk 20 px wide, then two 10-px branches forking from it.
    p.drawLine(QPointF(144, 392), QPointF(144, 270));
    p.setPen(QPen(Hex(0x5d4030), 10, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(144, 300), QPointF(90, 240));
    p.drawLine(QPointF(144, 290), QPointF(205, 230));
    Rng rng(404);
    const QColor pinks[] = {Hex(0xf8bbd0), Hex(0xf48fb1), Hex(0xfce4ec), Hex(0xf06292)};
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 70; ++i) {
        const double a = rng.Range(0, 2 * M_PI);
        // Taking the square root of a uniform value spreads the blossoms evenly over the 110 × 70
        // ellipse around (144, 222), instead of bunching them at the centre.
        const double d = std::sqrt(rng.Next());
        const QPointF c(144 + std::cos(a) * d * 110, 222 + std::sin(a) * d * 70);
        // The crown cycles through all four pinks; the fallen petals below use only the first
        // three (i % 3).
        p.setBrush(pinks[i % 4]);
        const double r = rng.Range(14, 26);
        p.drawEllipse(c, r, r);
    }
    // The same generator continues from the crown, so changing the crown's draw count moves these
    // petals too.
    for (int i = 0; i < 16; ++i) {
        const QPointF c(rng.Range(25, 265), rng.Range(300, 410));
        p.setBrush(pinks[i % 3]);
        p.drawEllipse(c, 5, 3.5);
    }
}

// --- May: a rainbow over green hills after the shower ---
void May(QPainter& p)
{
    Sky(p, Hex(0x8fcff0), Hex(0xe8f7ff));
    const QColor bands[] = {Hex(0xe53935), Hex(0xfb8c00), Hex(0xfdd835),
                            Hex(0x43a047), Hex(0x1e88e5), Hex(0x5e35b1)};
    // The centre lies low in the cell, so only the tops of the arcs show. drawArc counts in
    // sixteenths of a degree: 0 to 180 × 16 is the upper half circle.
    const QPointF c(150, 430);
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 6; ++i) {
        // Radii fall from 210 to 135 in 15-px steps. The 15.5-px pen is slightly wider than that
        // spacing, so neighbouring bands overlap without gaps.
        const double r = 210 - i * 15;
        p.setPen(QPen(bands[i], 15.5, Qt::SolidLine, Qt::FlatCap));
        p.drawArc(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), 0, 180 * 16);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 235));
    p.drawPath(Cloud({52, 208}, 40));
    p.drawPath(Cloud({250, 246}, 34));
    // The hills come after the rainbow and clouds and cover the rainbow's feet.
    Hill(p, 340, 290, 360, Hex(0x7cc35a));
    Hill(p, 400, 350, 370, Hex(0x4e9c3a));
    // fresh drops still falling on the left
    p.setPen(QPen(Hex(0x4f8fc7), 3, Qt::SolidLine, Qt::RoundCap));
    Rng rng(505);
    for (int i = 0; i < 10; ++i) {
        const QPointF a(rng.Range(24, 90), rng.Range(240, 300));
        // Each drop is a short stroke slanting down to the left.
        p.drawLine(a, a + QPointF(-4, 12));
    }
}

// --- June: sunflowers against a deep summer sky ---
void Sunflower(QPainter& p, QPointF c, double r, double stemBottom)
{
    p.setPen(QPen(Hex(0x3d7a2a), r * 0.16, Qt::SolidLine, Qt::RoundCap));
    // The stem runs from the flower centre downward; the head, drawn later, covers its top.
    p.drawLine(c, QPointF(c.x(), stemBottom));
    Leaf(p, {c.x(), c.y() + r * 1.6}, r * 1.1, 20, Hex(0x4c8f30));
    Leaf(p, {c.x(), c.y() + r * 2.3}, r * 1.1, 160, Hex(0x4c8f30));
    p.setPen(QPen(Hex(0xc98a00), 1.5));
    const int petals = 16;
    for (int i = 0; i < petals; ++i) {
        p.save();
        p.translate(c);
        // Sixteen petals, 22.5° apart, each reaching from 0.45r to r. Alternating shades tell
        // neighbours apart.
        p.rotate(i * 360.0 / petals);
        QPainterPath petal;
        petal.moveTo(0, -r * 0.45);
        petal.quadTo(r * 0.2, -r * 0.75, 0, -r);
        petal.quadTo(-r * 0.2, -r * 0.75, 0, -r * 0.45);
        p.setBrush(i % 2 ? Hex(0xffc400) : Hex(0xffd740));
        p.drawPath(petal);
        p.restore();
    }
    QRadialGradient g(c, r * 0.5);
    g.setColorAt(0, Hex(0x4e2a10));
    g.setColorAt(1, Hex(0x7a4a1e));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(c, r * 0.5, r * 0.5);
    p.setBrush(Hex(0x3a1e08));
    for (int i = 0; i < 14; ++i) {
        // The angle step is 2.4 rad, close to the golden angle, and the radius grows with the
        // square root of (i + 0.5) / 14. Seeds spread evenly over the disc up to about 0.344r.
        const double a = i * 2.4;
        const double d = r * 0.35 * std::sqrt((i + 0.5) / 14);
        p.drawEllipse(c + QPointF(std::cos(a), std::sin(a)) * d, r * 0.04, r * 0.04);
    }
}

void June(QPainter& p)
{
    Sky(p, Hex(0x2f80d1), Hex(0xb3e0f7));
    Hill(p, 360, 340, 350, Hex(0x6aa84f));
    // Drawn from back to front: the smallest, lowest flower comes last and sits in front.
    Sunflower(p, {92, 246}, 58, 440);
    Sunflower(p, {206, 300}, 50, 440);
    Sunflower(p, {150, 372}, 34, 440);
}

// --- July: the sun over the sea and a sail ---
void July(QPainter& p)
{
    Sky(p, Hex(0x4fc3f7), Hex(0xfff3c4));
    const QPointF sun(60, 210);
    QRadialGradient glow(sun, 80);
    glow.setColorAt(0, QColor(255, 230, 120, 200));
    // The halo fades to zero alpha at its 80-px radius, giving it a soft edge.
    glow.setColorAt(1, QColor(255, 230, 120, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(sun, 80, 80);
    p.setBrush(Hex(0xffb300));
    p.drawEllipse(sun, 36, 36);
    p.setBrush(Hex(0xffd54f));
    p.drawEllipse(sun, 28, 28);
    const QColor seas[] = {Hex(0x1c8fb3), Hex(0x1578a0), Hex(0x0f5f86)};
    // Rows lie 40 px apart. Each shifts 18 px further left than the one above, so the crests
    // stagger.
    for (int row = 0; row < 3; ++row) {
        const double y = 300 + row * 40;
        QPainterPath wave;
        wave.moveTo(0, y);
        for (int i = 0; i < 6; ++i) {
            const double x = i * 52 - row * 18;
            wave.cubicTo(x + 16, y - 18, x + 36, y - 18, x + 52, y);
        }
        // Closing down to the bottom corners fills everything below each crest line. Each later
        // row paints over the lower part of the row before.
        wave.lineTo(W, H);
        wave.lineTo(0, H);
        wave.closeSubpath();
        p.setBrush(seas[row]);
        // The light outline draws a foam line along each crest.
        p.setPen(QPen(Hex(0xe8f8ff), 4));
        p.drawPath(wave);
    }
    // a small sailing boat riding the first wave
    p.setPen(QPen(Hex(0x3e2723), 2));
    p.setBrush(Hex(0x8d4e2a));
    // The hull's top edge at y = 286 sits just under the first row's crests, which rise to 282.
    const QPainterPath hull = Polygon({{160, 286}, {250, 286}, {236, 304}, {172, 304}});
    p.drawPath(hull);
    p.setPen(QPen(Hex(0x3e2723), 3));
    p.drawLine(QPointF(205, 286), QPointF(205, 196));
    p.setPen(QPen(Hex(0x9e9e9e), 1.5));
    p.setBrush(Hex(0xfffdf5));
    QPainterPath sail;
    sail.moveTo(208, 200);
    sail.quadTo(250, 240, 246, 280);
    sail.lineTo(208, 280);
    sail.closeSubpath();
    p.drawPath(sail);
    const QPainterPath jib = Polygon({{202, 212}, {202, 280}, {168, 280}});
    p.drawPath(jib);
    p.setPen(Qt::NoPen);
    p.setBrush(Hex(0xe53935));
    QPainterPath flag;
    flag.moveTo(205, 196);
    flag.lineTo(222, 201);
    flag.lineTo(205, 206);
    p.drawPath(flag);
}

// --- August: the full moon over a summer night field ---
void August(QPainter& p)
{
    Sky(p, Hex(0x0b1a3d), Hex(0x2c4a86));
    // The stars draw from this generator first, and the grass reuses it. Changing the star count
    // would move every stalk.
    Rng rng(808);
    for (int i = 0; i < 30; ++i)
        Sparkle(p, {rng.Range(20, 270), rng.Range(20, 300)}, rng.Range(2, 5), QColor(255, 255, 230, 220));
    const QPointF moon(156, 236);
    QRadialGradient glow(moon, 120);
    glow.setColorAt(0, QColor(255, 244, 200, 150));
    glow.setColorAt(1, QColor(255, 244, 200, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(moon, 120, 120);
    // The gradient centre is offset up and to the left, so the face looks lit from that side.
    QRadialGradient face(moon + QPointF(-20, -20), 90);
    face.setColorAt(0, Hex(0xfffbe6));
    face.setColorAt(1, Hex(0xf3dc8a));
    p.setBrush(face);
    p.drawEllipse(moon, 72, 72);
    // Translucent patches let the face show through as craters.
    p.setBrush(QColor(210, 180, 100, 90));
    p.drawEllipse(moon + QPointF(-24, -12), 16, 13);
    p.drawEllipse(moon + QPointF(22, 18), 12, 10);
    p.drawEllipse(moon + QPointF(4, -32), 8, 7);
    Hill(p, 330, 310, 345, Hex(0x101e3d));
    Hill(p, 372, 350, 362, Hex(0x0a1428));
    // ripe grass heads catching the moonlight
    p.setPen(QPen(Hex(0xd4ac3a), 3, Qt::SolidLine, Qt::RoundCap));
    // Twenty-two stalks about 12 px apart, with jitter. Each curves up from y + 40 to a grain head
    // at (x + 0.25h, y - h).
    for (int i = 0; i < 22; ++i) {
        const double x = 16 + i * 12 + rng.Range(-4, 4);
        const double y = 372 + rng.Range(0, 30);
        const double h = rng.Range(30, 60);
        QPainterPath stalk;
        stalk.moveTo(x, y + 40);
        stalk.quadTo(x, y - h * 0.4, x + h * 0.25, y - h);
        p.setBrush(Qt::NoBrush);
        p.drawPath(stalk);
        p.save();
        p.setBrush(Hex(0xe6c35c));
        p.drawEllipse(QPointF(x + h * 0.25, y - h), 3.5, 8);
        p.restore();
    }
}

// --- September: grapes ripening on the vine ---
void Grapes(QPainter& p, QPointF top, double r, const QColor& colour, int rows)
{
    p.setPen(QPen(colour.darker(170), 1.5));
    for (int row = 0; row < rows; ++row) {
        // Rows narrow by one: five rows give 5, 4, 3, 2 and 1 grapes, an inverted triangle.
        const int n = std::max(1, rows - row);
        for (int i = 0; i < n; ++i) {
            // Grapes sit 1.75r apart, with rows 1.55r apart. (n - 1) / 2 centres each row on
            // top.x.
            const QPointF c = top + QPointF((i - (n - 1) / 2.0) * r * 1.75, row * r * 1.55);
            // The highlight centre is offset up and to the left, matching the other lit shapes.
            QRadialGradient g(c + QPointF(-r * 0.35, -r * 0.35), r * 1.2);
            g.setColorAt(0, colour.lighter(160));
            g.setColorAt(1, colour);
            p.setBrush(g);
            p.drawEllipse(c, r, r);
        }
    }
}

void VineLeaf(QPainter& p, QPointF c, double r, double angle, const QColor& colour)
{
    // five broad rounded lobes around a short stalk
    p.save();
    p.translate(c);
    p.rotate(angle);
    // The first pass strokes a thick round-joined outline. The second pass fills the same star
    // without a pen, covering the inner half of that stroke, so only a rounded outer rim shows and
    // the points turn into lobes.
    p.setPen(QPen(colour.darker(140), r * 0.18, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(colour);
    p.drawPath(Star({0, 0}, r * 0.85, r * 0.5, 5));
    p.setPen(Qt::NoPen);
    p.drawPath(Star({0, 0}, r * 0.85, r * 0.5, 5));
    p.setPen(QPen(colour.lighter(150), 2));
    for (int i = 0; i < 5; ++i) {
        // Veins run from the centre toward each lobe tip: -90° (Star's default turn) plus steps of
        // 72°.
        const double a = (-90 + i * 72) * M_PI / 180;
        p.drawLine(QPointF(0, 0), QPointF(std::cos(a), std::sin(a)) * r * 0.75);
    }
    p.restore();
}

void September(QPainter& p)
{
    Sky(p, Hex(0xfbe0a6), Hex(0xf2a86f));
    Hill(p, 380, 360, 372, Hex(0xa1662f));
    p.setPen(QPen(Hex(0x5d3a1a), 10, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath vine;
    vine.moveTo(-10, 190);
    vine.cubicTo(80, 160, 180, 230, 300, 180);
    p.drawPath(vine);
    p.setPen(QPen(Hex(0x5d3a1a), 4, Qt::SolidLine, Qt::RoundCap));
    // Short stalks hang from the vine down to the tops of the two bunches.
    p.drawLine(QPointF(146, 200), QPointF(150, 236));
    p.drawLine(QPointF(62, 182), QPointF(60, 214));
    VineLeaf(p, {230, 230}, 48, 15, Hex(0x7a9a2e));
    VineLeaf(p, {40, 240}, 36, -20, Hex(0x8aa83a));
    // Grapes come after the leaves so they hang in front.
    Grapes(p, {150, 244}, 17, Hex(0x5b2a86), 5);
    Grapes(p, {60, 226}, 12, Hex(0x9bb33a), 4);
    p.setPen(QPen(Hex(0x6b8e23), 2.5));
    p.setBrush(Qt::NoBrush);
    QPainterPath tendril;
    tendril.moveTo(200, 205);
    tendril.cubicTo(215, 180, 245, 190, 230, 205);
    p.drawPath(tendril);
}

// --- October: a tree in full autumn colour, leaves on the wind ---
void MapleLeaf(QPainter& p, QPointF c, double r, double angle, const QColor& colour)
{
    p.save();
    p.translate(c);
    p.rotate(angle);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    // A five-point star makes the leaf. Its stem runs along +y in the rotated frame.
    p.drawPath(Star({0, 0}, r, r * 0.45, 5));
    p.setPen(QPen(colour.darker(150), std::max(1.0, r / 8)));
    p.drawLine(QPointF(0, 0), QPointF(0, r * 1.1));
    p.restore();
}

void October(QPainter& p)
{
    Sky(p, Hex(0xf6c28b), Hex(0xfbe9cf));
    Hill(p, 372, 350, 366, Hex(0xb86b25));
    p.setPen(QPen(Hex(0x4e3423), 18, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(150, 392), QPointF(150, 280));
    p.setPen(QPen(Hex(0x4e3423), 9, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(150, 310), QPointF(96, 250));
    p.drawLine(QPointF(150, 296), QPointF(208, 246));
    Rng rng(1010);
    const QColor fire[] = {Hex(0xe65100), Hex(0xd84315), Hex(0xf9a825), Hex(0xc62828), Hex(0xef6c00)};
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 60; ++i) {
        const double a = rng.Range(0, 2 * M_PI);
        const double d = std::sqrt(rng.Next());
        // The same square-root spread over a 105 × 68 ellipse as the April crown.
        const QPointF c(150 + std::cos(a) * d * 105, 226 + std::sin(a) * d * 68);
        p.setBrush(fire[i % 5]);
        const double r = rng.Range(15, 27);
        p.drawEllipse(c, r, r);
    }
    // Fallen leaves cycle the five colours and take their draws after the crown's, from the same
    // generator.
    for (int i = 0; i < 9; ++i)
        MapleLeaf(p, {rng.Range(24, 270), rng.Range(310, 410)}, rng.Range(8, 13), rng.Range(0, 360),
                  fire[i % 5]);
}

// --- November: cold rain, toadstools in the wet grass ---
void Toadstool(QPainter& p, QPointF base, double s)
{
    p.setPen(QPen(Hex(0xbdb5a6), 1.5));
    p.setBrush(Hex(0xf4eee0));
    p.drawRoundedRect(QRectF(base.x() - s * 0.18, base.y() - s * 0.75, s * 0.36, s * 0.75), s * 0.1, s * 0.1);
    QPainterPath cap;
    // A cubic dome from -0.6s to 0.6s at height 0.65s above base; closeSubpath adds the straight
    // underside.
    cap.moveTo(base + QPointF(-s * 0.6, -s * 0.65));
    cap.cubicTo(base + QPointF(-s * 0.55, -s * 1.35), base + QPointF(s * 0.55, -s * 1.35),
                base + QPointF(s * 0.6, -s * 0.65));
    cap.closeSubpath();
    p.setPen(QPen(Hex(0x7f1d1d), 2));
    p.setBrush(Hex(0xd32f2f));
    p.drawPath(cap);
    p.setPen(Qt::NoPen);
    p.setBrush(Hex(0xfff8e7));
    p.drawEllipse(base + QPointF(-s * 0.25, -s * 0.95), s * 0.09, s * 0.08);
    p.drawEllipse(base + QPointF(s * 0.2, -s * 1.02), s * 0.11, s * 0.09);
    p.drawEllipse(base + QPointF(s * 0.0, -s * 0.8), s * 0.07, s * 0.06);
    p.drawEllipse(base + QPointF(s * 0.42, -s * 0.78), s * 0.06, s * 0.05);
}

void November(QPainter& p)
{
    Sky(p, Hex(0x4f5d6e), Hex(0xa7b3bd));
    p.setPen(Qt::NoPen);
    p.setBrush(Hex(0x3c4654));
    p.drawPath(Cloud({90, 70}, 80));
    p.setBrush(Hex(0x56606e));
    p.drawPath(Cloud({220, 120}, 70));
    Hill(p, 350, 330, 346, Hex(0x6b5a3a));
    p.setBrush(QColor(140, 170, 200, 170));
    // A translucent puddle; the two outlined ellipses after it are ripples.
    p.drawEllipse(QPointF(190, 392), 70, 14);
    p.setPen(QPen(QColor(230, 240, 250, 200), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(175, 392), 22, 5);
    p.drawEllipse(QPointF(215, 388), 14, 3.5);
    // The larger toadstool comes first, and the smaller one overlaps it.
    Toadstool(p, {82, 382}, 70);
    Toadstool(p, {142, 378}, 40);
    // wet grass
    p.setPen(QPen(Hex(0x4d5f2a), 3, Qt::SolidLine, Qt::RoundCap));
    Rng rng(1111);
    for (int i = 0; i < 26; ++i) {
        const double x = rng.Range(16, 272);
        const double y = rng.Range(350, 420);
        p.drawLine(QPointF(x, y), QPointF(x + rng.Range(-6, 6), y - rng.Range(10, 20)));
    }
    p.setPen(QPen(QColor(220, 235, 250, 210), 2.5, Qt::SolidLine, Qt::RoundCap));
    // Rain is drawn last, over everything. Every streak has the same slant (-9, 24).
    for (int i = 0; i < 46; ++i) {
        const QPointF a(rng.Range(10, 300), rng.Range(120, 400));
        p.drawLine(a, a + QPointF(-9, 24));
    }
}

// --- December: holly and berries under a starry winter night ---
QPainterPath HollyLeaf(double length)
{
    // Built along +x from 0 to length: four quadratic arcs along the upper edge end at spike
    // points, then four return along the lower edge. Spike depth follows a sine profile, with
    // phases i - 0.3 above and i - 0.8 below, so the two edges differ. (i < spikes) counts as 1
    // for all but the last spike. For length 110, the first upper spike ends near (27.5, -17.6).
    QPainterPath leaf;
    const int spikes = 4;
    leaf.moveTo(0, 0);
    for (int i = 1; i <= spikes; ++i) {
        const double x0 = length * (i - 0.5) / spikes;
        const double x1 = length * i / spikes;
        const double w = length * 0.26 * std::sin(M_PI * (i - 0.3) / (spikes + 0.6));
        leaf.quadTo(x0, -w * 0.55, x1, -w - length * 0.04 * (i < spikes));
    }
    for (int i = spikes; i >= 1; --i) {
        const double x0 = length * (i - 0.5) / spikes;
        const double x1 = length * (i - 1) / spikes;
        const double w = length * 0.26 * std::sin(M_PI * (i - 0.8) / (spikes + 0.6));
        leaf.quadTo(x0, w * 0.55, x1, w + (i > 1) * length * 0.04);
    }
    leaf.closeSubpath();
    return leaf;
}

void December(QPainter& p)
{
    Sky(p, Hex(0x12203f), Hex(0x2b4c7e));
    Rng rng(1212);
    for (int i = 0; i < 26; ++i)
        Sparkle(p, {rng.Range(20, 270), rng.Range(20, 260)}, rng.Range(2, 5), QColor(255, 255, 240, 230));
    Hill(p, 372, 346, 362, Hex(0xeef4fb));
    const QColor green = Hex(0x1b6b3a);
    const struct {
        double x, y, a, len;
    } leaves[] = {{144, 290, -150, 110}, {144, 290, -30, 110}, {144, 290, 95, 96}, {144, 290, -92, 84}};
    for (const auto& l : leaves) {
        p.save();
        p.translate(l.x, l.y);
        p.rotate(l.a);
        p.setPen(QPen(Hex(0x0d3d1f), 2.5));
        p.setBrush(green);
        p.drawPath(HollyLeaf(l.len));
        p.setPen(QPen(Hex(0x5fae6e), 2));
        // The midrib starts 6 px out so it stays clear of the root.
        p.drawLine(QPointF(6, 0), QPointF(l.len * 0.85, 0));
        p.restore();
    }
    // The berries come after the leaves and cluster over the shared root, hiding where the leaves
    // meet.
    const QPointF berries[] = {{132, 284}, {156, 280}, {144, 302}, {124, 304}, {162, 302}};
    for (const QPointF& b : berries) {
        QRadialGradient g(b + QPointF(-4, -4), 14);
        g.setColorAt(0, Hex(0xff6b6b));
        g.setColorAt(1, Hex(0xb71c1c));
        p.setPen(QPen(Hex(0x6d0f0f), 1.5));
        p.setBrush(g);
        p.drawEllipse(b, 11, 11);
    }
    FallingSnow(p, 1213, 24, 120, Hex(0xffffff));
}

void Scene(QPainter& p, int month)
{
    // Months 1 to 11 have their own case; any other value, including 12, draws December.
    switch (month) {
    case 1:
        January(p);
        break;
    case 2:
        February(p);
        break;
    case 3:
        March(p);
        break;
    case 4:
        April(p);
        break;
    case 5:
        May(p);
        break;
    case 6:
        June(p);
        break;
    case 7:
        July(p);
        break;
    case 8:
        August(p);
        break;
    case 9:
        September(p);
        break;
    case 10:
        October(p);
        break;
    case 11:
        November(p);
        break;
    default:
        December(p);
        break;
    }
}

}

QImage DrawMonth(int month)
{
    QImage image = Blank(ThemeLayout::CellW, ThemeLayout::CellH, Cream);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    const double in = FrameInset;
    const QPainterPath panel = CardPanel(18);
    p.save();
    // The clip sits between save and restore, so scene painters can draw past the panel freely,
    // while the frame and tab drawn later are not clipped.
    p.setClipPath(panel);
    Scene(p, month);
    p.restore();

    const QColor ink = SeasonInk(month);
    p.setPen(QPen(ink, 3));
    p.setBrush(Qt::NoBrush);
    // The outline is stroked after the scene so it covers the picture's edges.
    p.drawPath(panel);

    // The month number sits on a cream tab in the top-left corner, where no token reaches, so
    // that pairs can be matched by number as well as by picture.
    QPainterPath tab;
    // The tab runs down the left inset to y = 92 and across to x = 70, rounds to (90, 72), and
    // climbs to the top inset. The corner back at (in, in) uses radius 18, matching CardPanel(18).
    tab.moveTo(in, in + 18);
    tab.lineTo(in, 92);
    tab.lineTo(70, 92);
    tab.quadTo(90, 92, 90, 72);
    tab.lineTo(90, in);
    tab.lineTo(in + 18, in);
    tab.quadTo(in, in, in, in + 18);
    p.setPen(QPen(ink, 3));
    p.setBrush(Cream);
    p.drawPath(tab);
    QFont font("Liberation Sans");
    font.setBold(true);
    // Two-digit months get a smaller size and tighter spacing to fit the 78 × 80 box (90 - 12 by
    // 92 - 12).
    font.setPixelSize(month >= 10 ? 50 : 58);
    font.setLetterSpacing(QFont::AbsoluteSpacing, month >= 10 ? -3 : 0);
    p.setFont(font);
    p.setPen(ink);
    // The number is centred in the tab's box.
    p.drawText(QRectF(in, in, 90 - in, 92 - in), Qt::AlignCenter, QString::number(month));
    return image;
}
