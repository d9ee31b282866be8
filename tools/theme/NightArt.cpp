/*
 * Paints the dark-sky theme: one picture per month cell and one badge per token, both on a slate
 * background. DrawNightMonth clips to the card panel, fills the sky from Looks and hands the
 * painter to Scene, which dispatches to one function per month. After restoring the clip, it
 * strokes the panel and draws the number disc in that month's accent. DrawNightToken picks plate
 * and ink colours by token range and lets Glyph draw the shape at the badge centre. DrawNightTheme
 * passes both painters and the slate colour to ComposeTheme.
 */
#include "NightArt.h"

#include "ArtKit.h"
#include "ThemeLayout.h"
#include "tools/common/ArtColor.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>
#include <cmath>

using namespace ArtKit;

namespace {

// Short double copies of the layout sizes, so expressions like W / 2 keep their fractions.
constexpr double W = ThemeLayout::CellW;
constexpr double H = ThemeLayout::CellH;
constexpr double TW = ThemeLayout::TokenW;
constexpr double TH = ThemeLayout::TokenH;
constexpr double Frame = FrameInset;

// Background of every cell and token image, frame colour passed to ComposeTheme, and fill of the
// number disc.
const QColor Slate = Hex(0x1b2230);

// A month's night sky and the colour of its motif (also the ring of its number disc).
struct TMonthLook {
    // 0xRRGGBB values passed to Hex; Sky fills the clipped panel before the scene is drawn.
    unsigned Sky;
    unsigned Accent;
};

// Indexed by month - 1. May, July and November also read Looks[4], [6] and [10] to reuse their own
// sky, so reordering entries changes those scenes.
constexpr std::array<TMonthLook, 12> Looks = {{
    {0x14233f, 0xe8f1fb},   // January: a snowy pine
    {0x2a1630, 0xff7aa8},   // February: plum blossom
    {0x10302a, 0xffcf3f},   // March: tulips
    {0x2b1d3d, 0xffc1d9},   // April: cherry petals under the moon
    {0x0f2f3f, 0x7ee081},   // May: a rainbow over a hill
    {0x1b2a12, 0xffb400},   // June: a sunflower
    {0x0b2246, 0x4fc3f7},   // July: a sail on the waves
    {0x101522, 0xfff3c4},   // August: the full moon over grass
    {0x2a1238, 0xb388ff},   // September: grapes
    {0x301608, 0xff6a2b},   // October: a maple leaf
    {0x1d2226, 0xef5350},   // November: an umbrella in the rain
    {0x0d1b2a, 0xa8d8ff},   // December: a snowflake
}};

// Scatters count white dots with fixed-seed random positions and sizes. x stays 8 px inside the
// frame on both sides, and y runs from just below the frame top down to bottom. Each caller passes
// a bottom that keeps the stars above its motif. Radius is 1.5 to 3.5 and alpha 110 to 230.
void Stars(QPainter& p, uint32_t seed, int count, double bottom)
{
    Rng rng(seed);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < count; ++i) {
        const QPointF c(rng.Range(Frame + 8, W - Frame - 8), rng.Range(Frame + 8, bottom));
        const double r = rng.Range(1.5, 3.5);
        p.setBrush(QColor(255, 255, 255, int(rng.Range(110, 230))));
        p.drawEllipse(c, r, r);
    }
}

// Draws count circles of radius 0.48 r, each 0.62 r from c at equal angles starting at turn
// degrees, then a heart of radius 0.32 r on top. With r = 30, count 5 and turn -90, petals of
// radius 14.4 sit 18.6 from the centre. The first petal points straight up, because screen y grows
// downward.
void Petals(QPainter& p, QPointF c, double r, int count, const QColor& petal, const QColor& heart,
            double turn)
{
    p.setPen(Qt::NoPen);
    p.setBrush(petal);
    for (int i = 0; i < count; ++i) {
        const double a = (turn + i * 360.0 / count) * M_PI / 180.0;
        p.drawEllipse(c + QPointF(r * 0.62 * std::cos(a), r * 0.62 * std::sin(a)), r * 0.48, r * 0.48);
    }
    p.setBrush(heart);
    p.drawEllipse(c, r * 0.32, r * 0.32);
}

// Draws a snowy pine. The trunk is drawn first so the lowest tier hides its top: tier 3 spans 285
// to 365, and the trunk starts at 330.
void January(QPainter& p, const QColor& accent)
{
    Stars(p, 11, 40, 220);
    Hill(p, 360, 330, 350, accent);
    const double cx = W / 2;
    p.setPen(Qt::NoPen);
    p.setBrush(Hex(0x5b3a1e));
    p.drawRect(QRectF(cx - 10, 330, 20, 40));
    // Tier i starts 45 px lower and is 22 px wider per side than the one above. Each tier is 80
    // tall, so tiers overlap by 35 px; i = 3 gives top 285 and half-width 104. The snow cap covers
    // the upper 28 px at 0.35 of the tier's width.
    for (int i = 0; i < 4; ++i) {
        const double top = 150 + i * 45, bottom = top + 80, half = 38 + i * 22;
        const QPainterPath tier = Polygon({{cx, top}, {cx + half, bottom}, {cx - half, bottom}});
        p.setBrush(Hex(0x2e7d5b));
        p.drawPath(tier);
        const QPainterPath snow =
            Polygon({{cx, top}, {cx + half * 0.35, top + 28}, {cx - half * 0.35, top + 28}});
        p.setBrush(accent);
        p.drawPath(snow);
    }
}

// Draws two thick branch segments and a thin twig with round caps, then five blossoms at joints
// and tips. Turn -90 points one petal upward.
void February(QPainter& p, const QColor& accent)
{
    Stars(p, 22, 30, 260);
    p.setPen(QPen(Hex(0x5a3a2a), 14, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(20, 400), QPointF(150, 260));
    p.drawLine(QPointF(150, 260), QPointF(260, 190));
    p.setPen(QPen(Hex(0x5a3a2a), 8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(110, 305), QPointF(90, 200));
    for (const QPointF& c :
         {QPointF(150, 260), QPointF(225, 205), QPointF(90, 205), QPointF(70, 360), QPointF(190, 300)})
        Petals(p, c, 30, 5, accent, Hex(0xffe08a), -90);
}

// Draws three tulips on a hill. The middle one is raised 30 px and coloured from heads[1]; the
// outer two use the accent.
void March(QPainter& p, const QColor& accent)
{
    Stars(p, 33, 30, 200);
    Hill(p, 380, 370, 380, Hex(0x1f5a36));
    const std::array<double, 3> xs = {70, 144, 218};
    const std::array<unsigned, 3> heads = {0xffcf3f, 0xff8a65, 0xffcf3f};
    for (int i = 0; i < 3; ++i) {
        // The stem starts 40 px below the cup top, inside the 55 px tall cup, so no gap shows. The
        // cup outline zigzags across the top in three points and closes with two quadratic curves
        // meeting at top + 55.
        const double x = xs[size_t(i)], top = 210 + (i == 1 ? -30 : 0);
        p.setPen(QPen(Hex(0x43a047), 8, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(x, top + 40), QPointF(x, 385));
        p.setPen(Qt::NoPen);
        p.setBrush(i == 1 ? Hex(heads[1]) : accent);
        QPainterPath cup;
        cup.moveTo(x - 30, top);
        cup.lineTo(x - 15, top + 18);
        cup.lineTo(x, top);
        cup.lineTo(x + 15, top + 18);
        cup.lineTo(x + 30, top);
        cup.quadTo(x + 32, top + 55, x, top + 55);
        cup.quadTo(x - 32, top + 55, x - 30, top);
        p.drawPath(cup);
    }
}

// Draws the moon and 26 petals without stars.
void April(QPainter& p, const QColor& accent)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Hex(0xfff6e0));
    p.drawEllipse(QPointF(W / 2, 250), 70, 70);
    Rng rng(44);
    for (int i = 0; i < 26; ++i) {
        const QPointF c(rng.Range(30, W - 30), rng.Range(160, 410));
        // Each petal is drawn at the origin after translate and rotate. save/restore keeps the
        // rotations from adding up from one petal to the next.
        p.save();
        p.translate(c);
        p.rotate(rng.Range(0, 180));
        p.setBrush(accent);
        p.drawEllipse(QRectF(-10, -6, 20, 12));
        p.restore();
    }
}

// Draws the rainbow as five upper half discs of radius 130, 114, 98, 82 and 66. Qt pie angles are
// in sixteenths of a degree, so 0 to 180 * 16 is the top half.
void May(QPainter& p, const QColor& accent)
{
    Stars(p, 55, 25, 200);
    const std::array<unsigned, 5> bands = {0xef5350, 0xffb300, 0xfff176, 0x7ee081, 0x4fc3f7};
    const QPointF c(W / 2, 390);
    for (int i = 0; i < 5; ++i) {
        const double r = 130 - i * 16;
        p.setPen(Qt::NoPen);
        p.setBrush(i == 3 ? accent : Hex(bands[size_t(i)]));
        p.drawPie(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), 0, 180 * 16);
    }
    // A half disc of radius 50 in May's own sky hollows the centre, so the innermost band shows as
    // a ring from 50 to 66.
    p.setBrush(Hex(Looks[4].Sky));
    p.drawPie(QRectF(c.x() - 50, c.y() - 50, 100, 100), 0, 180 * 16);
    Hill(p, 380, 350, 385, Hex(0x2e7d32));
}

// Draws the sunflower. The stem starts at 300, under the head centred at 260, and the accent star
// behind it gives the petals. Then a dark disc of radius 45 and a lighter one of radius 26 form
// the seed head.
void June(QPainter& p, const QColor& accent)
{
    Stars(p, 66, 25, 200);
    p.setPen(QPen(Hex(0x558b2f), 10, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(W / 2, 300), QPointF(W / 2, 420));
    const QPointF c(W / 2, 260);
    p.setPen(Qt::NoPen);
    p.setBrush(accent);
    p.drawPath(Star(c, 95, 55, 14));
    p.setBrush(Hex(0x5d3a12));
    p.drawEllipse(c, 45, 45);
    p.setBrush(Hex(0x7b4f1e));
    p.drawEllipse(c, 26, 26);
}

void July(QPainter& p, const QColor& accent)
{
    Stars(p, 77, 30, 230);
    // A sail over three bands of waves.
    p.setPen(Qt::NoPen);
    p.setBrush(Hex(0xf5f5f5));
    const QPainterPath sail = Polygon({{150, 170}, {150, 320}, {70, 320}});
    p.drawPath(sail);
    const QPainterPath jib = Polygon({{160, 190}, {220, 320}, {160, 320}});
    p.setBrush(Hex(0xffcc80));
    p.drawPath(jib);
    p.setBrush(Hex(0x8d5524));
    p.drawRect(QRectF(60, 325, 170, 16));
    // Each wave band is 26 px lower than the last. Arches are 48 px wide with crests 16 px up, and
    // the band closes along the image bottom so it fills. The last arch may end past W, where the
    // panel clip cuts it. The blend factor is 0, 0.3, then 0.6 toward July's sky.
    for (int i = 0; i < 3; ++i) {
        const double y = 338 + i * 26;
        QPainterPath wave;
        wave.moveTo(0, y);
        for (double x = 0; x < W; x += 48)
            wave.quadTo(x + 24, y - 16, x + 48, y);
        wave.lineTo(W, H);
        wave.lineTo(0, H);
        wave.closeSubpath();
        p.setBrush(Mix(accent, Hex(Looks[6].Sky), i * 0.3));
        p.drawPath(wave);
    }
}

// Draws a moon of radius 92 behind a grass strip. The strip's 19 points alternate between y 370
// (even i) and 330 (odd i), and it closes along the bottom edge.
void August(QPainter& p, const QColor& accent)
{
    Stars(p, 88, 35, 300);
    p.setPen(Qt::NoPen);
    p.setBrush(accent);
    p.drawEllipse(QPointF(W / 2, 250), 92, 92);
    p.setBrush(Hex(0x263238));
    QPainterPath grass;
    grass.moveTo(0, H);
    for (int i = 0; i <= 18; ++i) {
        const double x = i * W / 18;
        grass.lineTo(x, i % 2 ? 330 : 370);
    }
    grass.lineTo(W, H);
    grass.closeSubpath();
    p.drawPath(grass);
}

// Draws a leaf and stem, then a bunch of grapes of radius 19.
void September(QPainter& p, const QColor& accent)
{
    Stars(p, 99, 25, 200);
    p.setPen(Qt::NoPen);
    p.setBrush(Hex(0x66bb6a));
    p.drawPath(Star(QPointF(W / 2 + 40, 185), 50, 28, 5));
    p.setPen(QPen(Hex(0x6d4c41), 7, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(W / 2, 165), QPointF(W / 2, 205));
    p.setPen(Qt::NoPen);
    const double r = 19;
    for (int row = 0; row < 6; ++row) {
        // Integer division gives rows of 5, 5, 4, 3, 2 and 1 grapes. Each row is centred on W / 2
        // with circles 2 r apart, so they touch. Rows are 1.7 r apart, so they overlap, and odd
        // rows are darker to separate them.
        const int n = 5 - row * 4 / 5;
        for (int i = 0; i < n; ++i) {
            const double x = W / 2 + (i - (n - 1) / 2.0) * 2 * r;
            const double y = 215 + row * 1.7 * r;
            p.setBrush(row % 2 ? accent.darker(120) : accent);
            p.drawEllipse(QPointF(x, y), r, r);
        }
    }
}

// Draws a slanted stem under a large accent maple leaf and two small orange leaves near the bottom
// corners.
void October(QPainter& p, const QColor& accent)
{
    Stars(p, 110, 25, 200);
    p.setPen(QPen(Hex(0x8d4b1f), 8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(W / 2, 270), QPointF(W / 2 + 20, 400));
    p.setPen(Qt::NoPen);
    p.setBrush(accent);
    p.drawPath(Star(QPointF(W / 2, 265), 105, 48, 7, -90));
    p.setBrush(Hex(0xffa726));
    p.drawPath(Star(QPointF(70, 380), 26, 12, 7, -60));
    p.drawPath(Star(QPointF(230, 370), 22, 10, 7, -110));
}

// Draws 40 rain streaks, each 8 px left and 22 px down, behind the umbrella.
void November(QPainter& p, const QColor& accent)
{
    p.setPen(QPen(QColor(180, 200, 220, 150), 3, Qt::SolidLine, Qt::RoundCap));
    Rng rng(121);
    for (int i = 0; i < 40; ++i) {
        const QPointF a(rng.Range(20, W - 20), rng.Range(30, 400));
        p.drawLine(a, a + QPointF(-8, 22));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(accent);
    // The canopy is the top half of a 200 by 170 ellipse, so its flat edge lies at y 275. Four
    // sky-coloured ellipses 50 apart, centred on that edge, span exactly W/2 - 100 to W/2 + 100
    // and scallop it.
    p.drawPie(QRectF(W / 2 - 100, 190, 200, 170), 0, 180 * 16);
    p.setBrush(Hex(Looks[10].Sky));
    for (int i = 0; i < 4; ++i)
        p.drawEllipse(QPointF(W / 2 - 75 + i * 50, 275), 25, 14);
    p.setPen(QPen(Hex(0xeceff1), 7, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(W / 2, 200), QPointF(W / 2, 370));
    // From 180 degrees through a further 180, the arc sweeps the lower half of its rect. It starts
    // at the left end and finishes at (W/2, 370), the foot of the shaft, which forms the hook.
    p.drawArc(QRectF(W / 2 - 30, 350, 30, 40), 180 * 16, 180 * 16);
}

// Draws a snowflake of three 190 px lines through c, at 90, 150 and 210 degrees.
void December(QPainter& p, const QColor& accent)
{
    Stars(p, 132, 45, 400);
    const QPointF c(W / 2, 270);
    p.setPen(QPen(accent, 12, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 3; ++i) {
        const double a = i * M_PI / 3 + M_PI / 2;
        const QPointF d(95 * std::cos(a), 95 * std::sin(a));
        p.drawLine(c - d, c + d);
        // For each half of a line, mid lies 57 px out, and b is that half's outward direction. Two
        // 28 px barbs branch at ±0.7 rad from it.
        for (int s : {-1, 1}) {
            const QPointF mid = c + d * s * 0.6;
            const double b = std::atan2(d.y() * s, d.x() * s);
            for (double turn : {-0.7, 0.7})
                p.drawLine(mid, mid + QPointF(28 * std::cos(b + turn), 28 * std::sin(b + turn)));
        }
    }
    p.setPen(Qt::NoPen);
    p.setBrush(accent);
    p.drawEllipse(c, 16, 16);
}

// month comes unclamped from DrawNightMonth, so any value other than 1 to 11 draws December.
void Scene(QPainter& p, int month, const QColor& accent)
{
    switch (month) {
    case 1:
        January(p, accent);
        break;
    case 2:
        February(p, accent);
        break;
    case 3:
        March(p, accent);
        break;
    case 4:
        April(p, accent);
        break;
    case 5:
        May(p, accent);
        break;
    case 6:
        June(p, accent);
        break;
    case 7:
        July(p, accent);
        break;
    case 8:
        August(p, accent);
        break;
    case 9:
        September(p, accent);
        break;
    case 10:
        October(p, accent);
        break;
    case 11:
        November(p, accent);
        break;
    default:
        December(p, accent);
        break;
    }
}

// --- Tokens: a flat badge on the card's slate frame ---

// The badge: its top and right edges continue the card frame.
const QRectF Badge(8, Frame, TW - Frame - 8, TH - Frame - 8);
// Centre that every glyph offset in Glyph is measured from.
const QPointF Mid = Badge.center();

// Tokens 1 to 13 each get a glyph. Every other value falls to the shield, and clamp(token - 14, 0,
// 2) picks its style: 14 gives set 0, 15 gives set 1, and 16 or more gives set 2, as do values
// below 14 that reach the default.
void Glyph(QPainter& p, int token, const QColor& ink, const QColor& second)
{
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    const QPointF c = Mid;
    switch (token) {
    case 1:   // a star
        p.drawPath(Star(c + QPointF(0, 4), 52, 21, 5));
        break;
    case 2: {   // a crown
        const QPainterPath crown =
            Polygon(c, {{-50, 32}, {-54, -26}, {-26, 2}, {0, -40}, {26, 2}, {54, -26}, {50, 32}});
        p.drawPath(crown);
        break;
    }
    case 3: {   // a ruby
        p.setBrush(Hex(0xc62828));
        const QPainterPath gem = Polygon(c, {{-46, -18}, {-26, -40}, {26, -40}, {46, -18}, {0, 42}});
        p.drawPath(gem);
        p.setBrush(second);
        p.drawRect(QRectF(c.x() - 46, c.y() - 20, 92, 6));
        break;
    }
    case 4:   // a sun
        p.drawPath(Star(c, 52, 36, 12));
        p.setBrush(second);
        p.drawEllipse(c, 26, 26);
        break;
    case 5: {   // a bird in flight
        QPainterPath bird;
        bird.moveTo(c + QPointF(-60, -14));
        bird.quadTo(c + QPointF(-26, -34), c + QPointF(0, 10));
        bird.quadTo(c + QPointF(26, -34), c + QPointF(60, -14));
        bird.quadTo(c + QPointF(22, -6), c + QPointF(0, 34));
        bird.quadTo(c + QPointF(-22, -6), c + QPointF(-60, -14));
        p.drawPath(bird);
        break;
    }
    case 6: {   // a fish
        p.drawEllipse(c + QPointF(-8, 0), 40, 24);
        const QPainterPath tail = Polygon(c, {{26, 0}, {60, -26}, {60, 26}});
        p.drawPath(tail);
        p.setBrush(second);
        p.drawEllipse(c + QPointF(-28, -6), 6, 6);
        break;
    }
    case 7:   // a butterfly
        p.drawEllipse(c + QPointF(-28, -16), 28, 22);
        p.drawEllipse(c + QPointF(28, -16), 28, 22);
        p.setBrush(second);
        p.drawEllipse(c + QPointF(-22, 20), 20, 16);
        p.drawEllipse(c + QPointF(22, 20), 20, 16);
        p.setBrush(ink);
        p.drawRoundedRect(QRectF(c.x() - 5, c.y() - 36, 10, 72), 5, 5);
        break;
    case 8:   // an owl
        p.drawEllipse(c + QPointF(0, 6), 40, 40);
        p.setBrush(second);
        p.drawEllipse(c + QPointF(-16, -2), 13, 13);
        p.drawEllipse(c + QPointF(16, -2), 13, 13);
        p.setBrush(ink);
        p.drawPath(Star(c + QPointF(-26, -36), 14, 6, 3));
        p.drawPath(Star(c + QPointF(26, -36), 14, 6, 3));
        break;
    case 9:   // a rabbit
        p.drawEllipse(c + QPointF(0, 20), 30, 26);
        p.drawEllipse(QRectF(c.x() - 24, c.y() - 48, 16, 52));
        p.drawEllipse(QRectF(c.x() + 8, c.y() - 48, 16, 52));
        break;
    case 10:   // a turtle
        p.drawEllipse(c + QPointF(0, 4), 46, 30);
        p.drawEllipse(c + QPointF(54, 0), 14, 11);
        p.setBrush(second);
        p.drawPath(Star(c + QPointF(0, 4), 24, 20, 6));
        break;
    case 11:   // a bee
        p.drawEllipse(c + QPointF(0, 6), 46, 30);
        p.setBrush(second);
        p.drawRect(QRectF(c.x() - 18, c.y() - 22, 12, 56));
        p.drawRect(QRectF(c.x() + 8, c.y() - 22, 12, 56));
        p.setBrush(QColor(255, 255, 255, 200));
        p.drawEllipse(c + QPointF(-14, -34), 18, 12);
        p.drawEllipse(c + QPointF(14, -34), 18, 12);
        break;
    case 12: {   // a crescent moon
        QPainterPath moon;
        moon.addEllipse(c, 46, 46);
        QPainterPath bite;
        bite.addEllipse(c + QPointF(22, -12), 40, 40);
        p.drawPath(moon.subtracted(bite));
        break;
    }
    case 13:   // a paw print
        p.drawEllipse(c + QPointF(0, 16), 28, 22);
        for (int i = 0; i < 4; ++i)
            p.drawEllipse(c + QPointF(-36 + i * 24, i == 0 || i == 3 ? -12 : -30), 11, 13);
        break;
    default: {   // a shield with the set's device; each set has a field and a device of its own
        QPainterPath shield;
        shield.moveTo(c + QPointF(-42, -46));
        shield.lineTo(c + QPointF(42, -46));
        shield.lineTo(c + QPointF(42, 4));
        shield.quadTo(c + QPointF(38, 36), c + QPointF(0, 50));
        shield.quadTo(c + QPointF(-38, 36), c + QPointF(-42, 4));
        shield.closeSubpath();
        // The three colours are rotated between fields and devices, so each set's device differs
        // from its field.
        const QColor fields[3] = {ink, second, Hex(0x2b1457)};
        const QColor devices[3] = {second, Hex(0x2b1457), ink};
        const int set = std::clamp(token - 14, 0, 2);
        p.setBrush(fields[set]);
        p.drawPath(shield);
        p.setBrush(devices[set]);
        if (set == 0) {
            p.drawEllipse(c + QPointF(0, -2), 26, 26);
        } else if (set == 1) {
            p.drawRect(QRectF(c.x() - 9, c.y() - 38, 18, 80));
            p.drawRect(QRectF(c.x() - 34, c.y() - 14, 68, 18));
        } else {
            const QPainterPath chevron =
                Polygon(c, {{-44, 12}, {0, -28}, {44, 12}, {44, 34}, {0, -6}, {-44, 34}});
            // The chevron runs to ±44 while the shield is ±42 wide, so it is intersected with the
            // shield to stay inside its outline.
            p.drawPath(shield.intersected(chevron));
        }
        break;
    }
    }
}

}   // namespace

// Only the look lookup clamps month. The scene and the printed number use the value as given.
QImage DrawNightMonth(int month)
{
    const TMonthLook look = Looks[size_t(std::clamp(month, 1, 12) - 1)];
    const QColor accent = Hex(look.Accent);
    QImage image = Blank(ThemeLayout::CellW, ThemeLayout::CellH, Slate);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    const QPainterPath panel = CardPanel(16);
    // Clipping to the panel between save and restore keeps the sky and scene inside it. The
    // outline and number disc drawn afterwards are not clipped.
    p.save();
    p.setClipPath(panel);
    p.fillRect(QRectF(0, 0, W, H), Hex(look.Sky));
    Scene(p, month, accent);
    p.restore();
    p.setPen(QPen(accent, 3));
    p.setBrush(Qt::NoBrush);
    p.drawPath(panel);

    // The number in a disc at the top left, where no token reaches.
    const QPointF centre(Frame + 40, Frame + 44);
    // The disc has radius 34, with its centre 40 px right and 44 px below the frame inset. The
    // text box is the disc's 68 px square, and two-digit months drop to 36 px so they fit.
    p.setPen(QPen(accent, 4));
    p.setBrush(Slate);
    p.drawEllipse(centre, 34, 34);
    QFont font("Liberation Sans");
    font.setBold(true);
    font.setPixelSize(month >= 10 ? 36 : 44);
    p.setFont(font);
    p.setPen(accent);
    p.drawText(QRectF(centre.x() - 34, centre.y() - 34, 68, 68), Qt::AlignCenter, QString::number(month));
    return image;
}

// The plate colour follows the same ranges as Glyph: gold for 4 or less, teal for 5 to 13, violet
// from 14 on. ink and second are the two colours Glyph draws with.
QImage DrawNightToken(int token)
{
    QImage image = Blank(ThemeLayout::TokenW, ThemeLayout::TokenH, Slate);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QColor plate, ink, second;
    if (token <= 4) {
        plate = Hex(0xf2b705);
        ink = Hex(0x3b1f00);
        second = Hex(0xfff1b8);
    } else if (token <= 13) {
        plate = Hex(0x1f9e93);
        ink = Hex(0xf4fffd);
        second = Hex(0x0b3b37);
    } else {
        plate = Hex(0x7e57c2);
        ink = Hex(0xf3ecff);
        second = Hex(0xffc94a);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(plate);
    // The plate sits 2 px inside the badge with 18 px corners, so slate shows around it.
    p.drawRoundedRect(Badge.adjusted(2, 2, -2, -2), 18, 18);
    Glyph(p, token, ink, second);
    return image;
}

// Hands ComposeTheme the slate frame colour and both painters.
QImage DrawNightTheme() { return ComposeTheme(Slate, DrawNightMonth, DrawNightToken); }
