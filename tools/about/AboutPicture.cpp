/*
 * Paints the About box's picture into an image twice as large each way, scales the painter so that
 * every step works in Width x Height units, and smooths the result down to Width x Height at the
 * end. DrawAboutPicture calls the painting steps in layer order, each covering the ones before it:
 * the felt, then the fanned cards (each card draws its own face on top of its blank), then the
 * gold name, then the frame. The weave starts from a fixed seed, so every run gives the same
 * picture.
 */
#include "AboutPicture.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <array>
#include <cmath>
#include <cstdint>

namespace AboutArt {
namespace {

// Drawn at twice the size and scaled down at the end, which smooths every edge.
constexpr int Super = 2;
// W and H are doubles, so that halves and fractions such as H * 0.45 stay exact in picture units.
constexpr double W = Width;
constexpr double H = Height;

void DrawFelt(QPainter& p)
{
    QRadialGradient felt(QPointF(W / 2, H * 0.45), H * 0.75);
    felt.setColorAt(0.0, QColor(38, 120, 70));
    felt.setColorAt(0.6, QColor(22, 88, 50));
    felt.setColorAt(1.0, QColor(8, 40, 22));
    p.fillRect(QRectF(0, 0, W, H), felt);

    // A faint weave, so that the cloth does not look like plastic.
    uint32_t seed = 1234567;
    // A linear congruential step from a fixed seed, so the weave is the same on every run. The low
    // 8 bits are dropped because in this kind of generator they repeat soonest.
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 2600; ++i) {
        // x falls in 0..319 and y in 0..479. Each dot is 2 x 2 picture units, which is 4 x 4
        // pixels in the big image.
        const double x = next() % uint32_t(W);
        const double y = next() % uint32_t(H);
        // One random bit picks the dot's colour: a light one at alpha 10 or a dark one at alpha
        // 16.
        const int shade = int(next() % 2);
        p.setBrush(shade ? QColor(255, 255, 255, 10) : QColor(0, 0, 0, 16));
        p.drawRect(QRectF(x, y, 2, 2));
    }
}

// One month picture per card: a simple emblem on a coloured field.
void DrawCardFace(QPainter& p, const QRectF& card, int motif)
{
    // The picture sits 5 units inside the card's border.
    const QRectF field = card.adjusted(5, 5, -5, -5);
    static const std::array<QColor, 5> fields = {QColor(214, 90, 60), QColor(238, 196, 206),
                                                 QColor(40, 52, 110), QColor(92, 140, 200),
                                                 QColor(230, 170, 60)};
    QLinearGradient sky(field.topLeft(), field.bottomLeft());
    // motif indexes the five colours directly, so it must be 0..4. DrawFan passes exactly that
    // range.
    sky.setColorAt(0, fields[size_t(motif)].lighter(125));
    sky.setColorAt(1, fields[size_t(motif)]);
    p.setPen(Qt::NoPen);
    p.setBrush(sky);
    p.drawRoundedRect(field, 4, 4);
    // Saved before clipping, so that the restore after the switch drops the clip again before the
    // token is drawn.
    p.save();
    QPainterPath inside;
    inside.addRoundedRect(field, 4, 4);
    p.setClipPath(inside, Qt::IntersectClip);

    const QPointF c = field.center();
    // With the fan's card width of 128, the field is 118 wide and r is about 30.7.
    const double r = field.width() * 0.26;
    switch (motif) {
    case 0:   // a red sun over a dark hill
        p.setBrush(QColor(250, 230, 160));
        p.drawEllipse(c + QPointF(0, -r * 0.6), r, r);
        p.setBrush(QColor(70, 40, 30));
        // The hill runs r past each side of the field. The clip trims it to the field's rounded
        // shape.
        p.drawEllipse(QRectF(field.left() - r, c.y() + r * 0.4, field.width() + 2 * r, field.height()));
        break;
    case 1:   // a blossom
        p.setBrush(QColor(200, 60, 100));
        for (int k = 0; k < 5; ++k) {
            p.save();
            p.translate(c);
            // Five petals 72 degrees apart make one full turn around the centre.
            p.rotate(72.0 * k);
            p.drawEllipse(QRectF(-r * 0.45, -r * 1.25, r * 0.9, r * 1.1));
            p.restore();
        }
        p.setBrush(QColor(250, 220, 90));
        p.drawEllipse(c, r * 0.35, r * 0.35);
        break;
    case 2:   // a full moon over grass
        p.setBrush(QColor(245, 240, 215));
        p.drawEllipse(c + QPointF(0, -r * 0.5), r * 1.1, r * 1.1);
        p.setBrush(QColor(30, 80, 40));
        p.drawRect(QRectF(field.left(), c.y() + r, field.width(), field.bottom() - c.y() - r));
        break;
    case 3:   // an iris: three petals on a stem
        p.setBrush(QColor(50, 110, 60));
        p.drawRect(QRectF(c.x() - 2, c.y(), 4, field.bottom() - c.y()));
        p.setBrush(QColor(90, 40, 150));
        for (int k = -1; k <= 1; ++k) {
            p.save();
            p.translate(c);
            // The petals are turned -40, 0 and 40 degrees, so the middle one stands upright.
            p.rotate(40.0 * k);
            p.drawEllipse(QRectF(-r * 0.35, -r * 1.4, r * 0.7, r * 1.4));
            p.restore();
        }
        break;
    default:   // a maple leaf, drawn as a star
        QPainterPath leaf;
        for (int k = 0; k < 10; ++k) {
            // Even points lie on the outer radius 1.3r and odd points on the inner radius 0.5r.
            // Starting at -90 degrees puts the first tip straight up, and steps of 36 degrees
            // close the ten points into a five-pointed star.
            const double radius = k % 2 ? r * 0.5 : r * 1.3;
            const double a = (k * 36.0 - 90.0) * 3.14159265358979 / 180.0;
            const QPointF pt = c + QPointF(radius * std::cos(a), radius * std::sin(a));
            k ? leaf.lineTo(pt) : leaf.moveTo(pt);
        }
        leaf.closeSubpath();
        p.setBrush(QColor(180, 40, 20));
        p.drawPath(leaf);
        break;
    }
    p.restore();

    // The token in the top-right corner, as the game draws it.
    const QRectF token(field.right() - field.width() * 0.36, field.top(), field.width() * 0.36,
                       field.width() * 0.27);
    p.setBrush(QColor(255, 250, 235, 220));
    p.setPen(QPen(QColor(120, 90, 40), 1.5));
    p.drawRoundedRect(token, 3, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 150, 40));
    p.drawEllipse(token.center(), token.height() * 0.28, token.height() * 0.28);
}

void DrawFan(QPainter& p)
{
    // The cards are 128 x 192 picture units.
    const double cardW = W * 0.40;
    const double cardH = cardW * 1.5;
    // The cards turn about a point well below them, so that their tops spread apart.
    const QPointF pivot(W / 2, H * 0.80);
    const int count = 5;
    for (int i = 0; i < count; ++i) {
        // The angles are -22, -11, 0, 11 and 22 degrees, so the middle card stands upright.
        const double angle = -22.0 + 11.0 * i;
        p.save();
        p.translate(pivot);
        p.rotate(angle);
        // The card's bottom edge sits 81.6 units above the pivot at y 384. The upright card
        // therefore spans y 110.4 to 302.4.
        const QRectF card(-cardW / 2, -cardH - H * 0.17, cardW, cardH);
        // A soft shadow on the cloth.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 70));
        // The shadow is the same shape, offset by (5, 6) and drawn first, so the card covers all
        // of it except the offset edge.
        p.drawRoundedRect(card.translated(5, 6), 10, 10);
        p.setBrush(QColor(250, 244, 228));
        p.setPen(QPen(QColor(60, 45, 30), 2.5));
        p.drawRoundedRect(card, 10, 10);
        // The face is drawn in the rotated coordinates, so it turns with its card. The loop index
        // doubles as the motif.
        DrawCardFace(p, card, i);
        p.restore();
    }
}

void DrawName(QPainter& p)
{
    QFont font("DejaVu Serif");
    font.setBold(true);
    // 72 pixels high in picture units.
    font.setPixelSize(int(H * 0.15));
    p.setFont(font);
    const QRectF band(0, H * 0.74, W, H * 0.22);
    QPainterPath text;
    const QFontMetricsF metrics(font);
    const QString name = QStringLiteral("Tovak");
    const double x = (W - metrics.horizontalAdvance(name)) / 2;
    // The baseline is placed so that the middle of the text's ascent-to-descent span falls on the
    // band's centre, y 408.
    const double y = band.center().y() + (metrics.ascent() - metrics.descent()) / 2;
    text.addText(QPointF(x, y), font, name);

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 120));
    p.drawPath(text.translated(4, 4));
    // The gradient runs from the top of the ascent down to the baseline, so the letters go from
    // pale at the top to deep gold.
    QLinearGradient gold(0, y - metrics.ascent(), 0, y);
    gold.setColorAt(0, QColor(255, 236, 160));
    gold.setColorAt(1, QColor(200, 140, 40));
    p.setBrush(gold);
    p.setPen(QPen(QColor(90, 55, 10), 2));
    p.drawPath(text);
}

}   // namespace

QImage DrawAboutPicture()
{
    // 640 x 960 pixels. No alpha channel is needed because the felt covers every pixel.
    QImage big(Width * Super, Height * Super, QImage::Format_RGB32);
    {
        // The painter lives in this inner block so that it has finished with big before big is
        // scaled.
        QPainter p(&big);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(Super, Super);
        DrawFelt(p);
        DrawFan(p);
        DrawName(p);
        // A thin dark frame holds the picture together against the box's dark background.
        p.setPen(QPen(QColor(10, 25, 15), 6));
        p.setBrush(Qt::NoBrush);
        // The 6-wide pen is centred 3 units in, so the frame reaches from the outer edge to 6
        // units inside.
        p.drawRect(QRectF(3, 3, W - 6, H - 6));
    }
    // Smooth scaling averages each 2 x 2 block, and this softens the edges drawn at double size.
    return big.scaled(Width, Height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}   // namespace AboutArt
