/*
 * Paints two card backs and two square table tiles. Each back starts as a cream image, clips to a
 * rounded panel inset by FrameInset, paints its pattern and medallion inside, then turns clipping
 * off and strokes a gold line through BackFrame. The felt tile is built pixel by pixel from seeded
 * noise and a blur that wraps around the edges. The weave tile paints a checkerboard of strand
 * cells. Fixed seeds and fixed geometry make every run produce the same images.
 */
#include "BackArt.h"

#include "ArtKit.h"
#include "ThemeLayout.h"
#include "tools/common/ArtColor.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <cmath>

using namespace ArtKit;

namespace {

// Card-back size in theme pixels, taken from ThemeLayout.
constexpr double BW = ThemeLayout::BackW;
constexpr double BH = ThemeLayout::BackH;

// Cream frame and a thin gold line inside it, shared by both backs.
void BackFrame(QPainter& p, const QRectF& inner)
{
    p.setPen(QPen(Hex(0xd9b44a), 4));
    p.setBrush(Qt::NoBrush);
    // Shrinking inner by 8 on each side keeps the 4-pixel line within the panel, clear of the
    // cream frame.
    p.drawRoundedRect(inner.adjusted(8, 8, -8, -8), 10, 10);
}

QImage NewBack(const QColor& frame)
{
    // Converted to int because QImage takes whole pixel sizes.
    QImage image(int(BW), int(BH), QImage::Format_RGB32);
    image.fill(frame);
    return image;
}

}

QImage DrawBackLattice()
{
    QImage image = NewBack(Cream);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF inner(FrameInset, FrameInset, BW - 2 * FrameInset, BH - 2 * FrameInset);
    QPainterPath panel;
    panel.addRoundedRect(inner, 18, 18);
    // Lattice lines and sunburst rays run well past the panel; the clip trims them to its rounded
    // corners.
    p.setClipPath(panel);
    QRadialGradient g(inner.center(), BH * 0.6);
    g.setColorAt(0, Hex(0x16708a));
    g.setColorAt(1, Hex(0x0b3b4d));
    p.fillRect(inner, g);
    // diamond lattice with a small knot at every crossing
    p.setPen(QPen(QColor(217, 180, 74, 200), 3));
    const double step = 36;
    // Lines fall at 45° from x = k on the top edge. Starting k at -BH lets the first right-falling
    // line, from (-BH, 0) to (0, BH), reach the bottom-left corner, and running k up to BW + BH
    // does the same for the left-falling lines at the right side.
    for (double k = -BH; k < BW + BH; k += step) {
        p.drawLine(QPointF(k, 0), QPointF(k + BH, BH));
        p.drawLine(QPointF(k, 0), QPointF(k - BH, BH));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(Hex(0xf2d27a));
    // Knot rows are half a step (18 px) apart. Each row starts at y mod step, so successive rows
    // alternate between x = 0 and x = 18: y = 18 starts at 18, y = 36 starts at 0.
    for (double y = 0; y <= BH; y += step / 2)
        for (double x = std::fmod(y, step); x <= BW; x += step)
            p.drawEllipse(QPointF(x, y), 3.5, 3.5);
    // centre medallion: a sun-star in a ring
    const QPointF c = inner.center();
    p.setBrush(Hex(0x0b3b4d));
    p.setPen(QPen(Hex(0xd9b44a), 5));
    // The dark disc with a gold rim forms the ring behind the star.
    p.drawEllipse(c, 70, 70);
    p.setPen(QPen(Hex(0x4a2c00), 2.5));
    QLinearGradient gold(0, c.y() - 60, 0, c.y() + 60);
    gold.setColorAt(0, Hex(0xfff3b0));
    gold.setColorAt(1, Hex(0xc8960f));
    p.setBrush(gold);
    // An eight-point star filled with a top-to-bottom gold gradient. The small dark disc drawn
    // next covers its centre.
    p.drawPath(Star(c, 58, 24, 8, -90));
    p.setBrush(Hex(0x0b3b4d));
    p.drawEllipse(c, 14, 14);
    // Clipping is turned off before BackFrame so its line is drawn in full.
    p.setClipping(false);
    BackFrame(p, inner);
    return image;
}

QImage DrawBackSunburst()
{
    QImage image = NewBack(Cream);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF inner(FrameInset, FrameInset, BW - 2 * FrameInset, BH - 2 * FrameInset);
    QPainterPath panel;
    panel.addRoundedRect(inner, 18, 18);
    p.setClipPath(panel);
    p.fillRect(inner, Hex(0x6a1b24));
    const QPointF c = inner.center();
    // alternating rays from the centre
    const int rays = 32;
    // Each ray fills only the first half of its 2π/32 slot (a0 to a1), so coloured and background
    // wedges alternate. A length of BH carries every ray past the panel, where the clip cuts it
    // off.
    for (int i = 0; i < rays; ++i) {
        QPainterPath ray;
        const double a0 = i * 2 * M_PI / rays, a1 = (i + 0.5) * 2 * M_PI / rays;
        ray.moveTo(c);
        ray.lineTo(c + QPointF(std::cos(a0), std::sin(a0)) * BH);
        ray.lineTo(c + QPointF(std::cos(a1), std::sin(a1)) * BH);
        ray.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(Hex(0x8e2430));
        p.drawPath(ray);
    }
    // concentric frames
    p.setBrush(Qt::NoBrush);
    // Three rounded rectangles step 14 px inward from a 26-px margin; the middle one uses the
    // lighter gold.
    for (int i = 0; i < 3; ++i) {
        p.setPen(QPen(i == 1 ? Hex(0xf2d27a) : Hex(0xd9b44a), 3));
        p.drawRoundedRect(inner.adjusted(26 + i * 14, 26 + i * 14, -26 - i * 14, -26 - i * 14), 12, 12);
    }
    QRadialGradient glow(c, 90);
    glow.setColorAt(0, Hex(0xfff1c1));
    glow.setColorAt(1, Hex(0xd9a32a));
    p.setPen(QPen(Hex(0x4a2c00), 3));
    p.setBrush(glow);
    p.drawEllipse(c, 54, 54);
    p.setBrush(Hex(0x6a1b24));
    p.setPen(QPen(Hex(0xf2d27a), 3));
    // Six points, using Star's default turn of -90, so one point faces straight up.
    p.drawPath(Star(c, 40, 16, 6));
    p.setClipping(false);
    BackFrame(p, inner);
    return image;
}

QImage DrawPatternFelt()
{
    // Independent noise per pixel, then a wrap-around blur: the tile joins itself seamlessly.
    const int n = ThemeLayout::PatternSize;
    // One uniform value in [0, 1) per pixel, from a fixed seed.
    std::vector<double> noise(n * n);
    Rng rng(4242);
    for (double& v : noise)
        v = rng.Next();
    std::vector<double> blurred(n * n);
    // A 5×3 box blur (dx from -2 to 2, dy from -1 to 1, 15 samples). Adding n before % keeps the
    // index non-negative, so x = 0 with dx = -2 reads column n - 2. Edge pixels therefore average
    // across the opposite edge, and the tile joins itself without a seam.
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            double sum = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -2; dx <= 2; ++dx)
                    sum += noise[((y + dy + n) % n) * n + (x + dx + n) % n];
            blurred[y * n + x] = sum / 15;
        }
    QImage image(n, n, QImage::Format_RGB32);
    const QColor base = Hex(0x1f6b3a);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // v amplifies the blurred deviation by 2.2 and adds a little raw grain, and k scales
            // the base colour by 22 % of v. Blurred 0.6 with noise 0.5 gives v = 0.22 and k ≈
            // 1.048.
            const double v = (blurred[y * n + x] - 0.5) * 2.2 + (noise[y * n + x] - 0.5) * 0.35;
            const double k = 1.0 + v * 0.22;
            // Clamping keeps each scaled channel within 0..255.
            image.setPixel(x, y,
                           qRgb(std::clamp(int(base.red() * k), 0, 255),
                                std::clamp(int(base.green() * k), 0, 255),
                                std::clamp(int(base.blue() * k), 0, 255)));
        }
    return image;
}

QImage DrawPatternWeave()
{
    // Basket weave: strands of 32 pixels, crossing every 64, so 256 holds whole repeats.
    const int n = ThemeLayout::PatternSize;
    QImage image(n, n, QImage::Format_RGB32);
    image.fill(Hex(0x1c2434));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double cell = 32;
    // The tile holds n / cell cells on each side. The across/down parity (row + col) % 2 continues
    // over the tile edge only when that count is even.
    for (int row = 0; row < n / cell; ++row)
        for (int col = 0; col < n / cell; ++col) {
            const QRectF r(col * cell, row * cell, cell, cell);
            const bool across = (row + col) % 2 == 0;
            for (int s = 0; s < 3; ++s) {
                // Three 9-px strands at offsets 1, 11 and 21 leave thin lines of the dark
                // background between them and at the cell edges.
                QRectF strand = across ? QRectF(r.left(), r.top() + 1 + s * 10, cell, 9)
                                       : QRectF(r.left() + 1 + s * 10, r.top(), 9, cell);
                // The gradient runs across the strand's width, from dark through light to dark, so
                // each strand looks rounded.
                QLinearGradient g = across ? QLinearGradient(0, strand.top(), 0, strand.bottom())
                                           : QLinearGradient(strand.left(), 0, strand.right(), 0);
                g.setColorAt(0, Hex(0x3a4d6b));
                g.setColorAt(0.5, Hex(0x4f6a92));
                g.setColorAt(1, Hex(0x2c3a52));
                p.setPen(Qt::NoPen);
                p.setBrush(g);
                p.drawRect(strand);
            }
            // shade where the strand dives under its neighbour
            QLinearGradient shade = across ? QLinearGradient(r.left(), 0, r.right(), 0)
                                           : QLinearGradient(0, r.top(), 0, r.bottom());
            shade.setColorAt(0, QColor(0, 0, 0, 70));
            shade.setColorAt(0.25, QColor(0, 0, 0, 0));
            shade.setColorAt(0.75, QColor(0, 0, 0, 0));
            shade.setColorAt(1, QColor(0, 0, 0, 70));
            p.fillRect(r, shade);
        }
    return image;
}
