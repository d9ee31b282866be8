/*
 * Draws cursor pictures with QPainter into transparent ARGB images: an arrow, a no-entry sign, an
 * arrow over a small no-entry sign, two hands and a four-way move cross. The arrow and the cross
 * are filled without antialiasing and then given a one-pixel white rim by OutlineWhite. The sign
 * and the hands are antialiased and draw their own rim or outline. The sized drawings scale a
 * 32-pixel design by size / 32, while the hands and the cross are fixed at 32 x 32.
 */
#include "Cursors.h"

#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPolygonF>
#include <cmath>

namespace {

QImage Blank(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    // A fully transparent start, so that only drawn pixels reach the alpha threshold that
    // OutlineWhite tests.
    image.fill(Qt::transparent);
    return image;
}

// Every transparent pixel that touches a solid one becomes white: a crisp one-pixel outline.
void OutlineWhite(QImage& image)
{
    // Neighbours are read from a copy. A pixel whitened in this pass has alpha 255 and would
    // otherwise count as solid, making the rim grow across the rest of the scan.
    const QImage src = image.copy();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // Pixels at alpha 128 or above count as solid and are left as they are.
            if (qAlpha(src.pixel(x, y)) >= 128)
                continue;
            bool touches = false;
            for (int dy = -1; dy <= 1 && !touches; ++dy)
                for (int dx = -1; dx <= 1 && !touches; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    // All eight neighbours count, diagonals too. Positions outside the picture
                    // count as not solid.
                    touches = nx >= 0 && ny >= 0 && nx < image.width() && ny < image.height()
                        && qAlpha(src.pixel(nx, ny)) >= 128;
                }
            if (touches)
                image.setPixel(x, y, qRgba(255, 255, 255, 255));
        }
}

// The arrow in units of a 32-pixel cursor; the tip pixel is (0,0), the black starts one pixel in
// so that the white outline still fits inside the picture.
QPolygonF ArrowShape(double k)
{
    const QPointF pts[] = {{1, 1}, {1, 23}, {6.5, 17.5}, {10.5, 26.5}, {14, 25}, {10, 16.2}, {17.5, 16.2}};
    QPolygonF poly;
    for (const QPointF& pt : pts)
        poly << QPointF(1 + (pt.x() - 1) * k, 1 + (pt.y() - 1) * k);
    return poly;
}

QImage ArrowLayer(int w, int h, double k)
{
    QImage image = Blank(w, h);
    QPainter p(&image);
    // No antialiasing, so every pixel is either black or clear and the outline stays exactly one
    // pixel wide.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawPolygon(ArrowShape(k));
    p.end();
    OutlineWhite(image);
    return image;
}

void NoSign(QPainter& p, QPointF c, double r)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The ring is 28% of the radius but never thinner than 2.5. At size 32, r is 11.52 and the
    // ring is about 3.23.
    const double ring = std::max(2.5, r * 0.28);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // A white disc 1.2 larger than the red one lies behind it, which gives the sign its white rim.
    p.drawEllipse(c, r + 1.2, r + 1.2);
    p.setBrush(QColor(0xd3, 0x2f, 0x2f));
    QPainterPath disc, hole, bar;
    disc.addEllipse(c, r, r);
    hole.addEllipse(c, r - ring, r - ring);
    // The bar's ends lie at 45 degrees on the circle through the middle of the ring, radius r -
    // ring/2.
    const double d = (r - ring * 0.5) * std::sqrt(0.5);
    QPainterPathStroker stroker;
    stroker.setWidth(ring);
    stroker.setCapStyle(Qt::FlatCap);
    QPainterPath diag;
    diag.moveTo(c + QPointF(-d, -d));
    diag.lineTo(c + QPointF(d, d));
    bar = stroker.createStroke(diag);
    // The bar is cut to the disc so that its flat ends do not stick out past the ring. It is then
    // joined with the ring into one red shape.
    p.drawPath(disc.subtracted(hole).united(bar.intersected(disc)));
    p.restore();
}

// A hand of white skin with a dark outline, built from strokes around a palm.
QImage Hand(const QPainterPath& fingers, double fingerWidth, const QPainterPath& palm)
{
    QImage image = Blank(32, 32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPathStroker stroker;
    stroker.setWidth(fingerWidth);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    // Merging the finger strokes and the palm into one path means that the outline is drawn only
    // around the outer edge, not where the parts overlap.
    const QPainterPath shape = stroker.createStroke(fingers).united(palm).simplified();
    p.setPen(QPen(Qt::black, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(0xff, 0xf4, 0xe6));
    p.drawPath(shape);
    return image;
}

}

QImage DrawArrow(int size) { return ArrowLayer(size, size, size / 32.0); }

QImage DrawNoSign(int size)
{
    QImage image = Blank(size, size);
    QPainter p(&image);
    // The -0.5 centres the sign on the pixel grid, so it looks the same from every side.
    NoSign(p, QPointF(size / 2.0 - 0.5, size / 2.0 - 0.5), size * 0.36);
    return image;
}

QImage DrawMoveNot(int size)
{
    QImage image = Blank(size, size);
    QPainter p(&image);
    // The sign sits lower right, and the arrow at 78% of its usual scale is painted over it.
    NoSign(p, QPointF(size * 0.68, size * 0.68), size * 0.27);
    p.drawImage(0, 0, ArrowLayer(size, size, size / 32.0 * 0.78));
    return image;
}

QImage DrawPinchHand()
{
    // Seen from the side: thumb and index finger close together with their tips meeting at the
    // hot spot (8,7), the other fingers curled as knuckles along the back of the hand, the wrist
    // leaving towards the bottom-right corner.
    QPainterPathStroker finger;
    finger.setWidth(5);
    finger.setCapStyle(Qt::RoundCap);
    QPainterPath index;
    index.moveTo(19, 14);
    index.quadTo(14, 8, 9.5, 7);
    QPainterPath thumb;
    thumb.moveTo(16, 21);
    thumb.quadTo(9.5, 17, 8.5, 10);
    QPainterPath palm;
    palm.addEllipse(QPointF(21, 19.5), 7.5, 7.5);
    // Three knuckle circles are merged into the palm, so the outline runs around them as one
    // shape.
    for (const QPointF& k : {QPointF(22.5, 11.5), QPointF(26, 13.5), QPointF(28.2, 17.2)}) {
        QPainterPath knuckle;
        knuckle.addEllipse(k, 3.2, 3.2);
        palm = palm.united(knuckle);
    }
    QPainterPathStroker wristStroke;
    wristStroke.setWidth(9);
    QPainterPath wristLine;
    wristLine.moveTo(23, 23);
    // The wrist stroke runs past the corner, so the image edge cuts it off as if the arm went on.
    wristLine.lineTo(33, 33);
    const QPainterPath hand = finger.createStroke(index)
                                  .united(finger.createStroke(thumb))
                                  .united(palm)
                                  .united(wristStroke.createStroke(wristLine))
                                  .simplified();
    QImage image = Blank(32, 32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(0xff, 0xf4, 0xe6));
    p.drawPath(hand);
    // creases: where the thumb lies along the finger, and between the curled fingers
    p.setPen(QPen(QColor(0, 0, 0, 200), 1.1, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(10.5, 9.5), QPointF(15.5, 15));
    p.drawLine(QPointF(21.5, 14.8), QPointF(23.8, 13.8));
    p.drawLine(QPointF(24, 17.5), QPointF(26.8, 16.2));
    return image;
}

QImage DrawPointHand()
{
    QPainterPath fingers;
    fingers.moveTo(15.5, 14);   // pointing finger, tip at (15,13)
    fingers.lineTo(15.5, 21);
    fingers.moveTo(19.5, 20);
    fingers.lineTo(19.5, 22);
    fingers.moveTo(23, 21);
    fingers.lineTo(23, 23);
    fingers.moveTo(12, 26);
    fingers.lineTo(10, 22);
    QPainterPath palm;
    // The palm is 12.5 x 10.5 with corners rounded by 4. The finger strokes are 4 wide.
    palm.addRoundedRect(QRectF(12.5, 20, 12.5, 10.5), 4, 4);
    return Hand(fingers, 4, palm);
}

QImage DrawMoveAll()
{
    QImage image = Blank(32, 32);
    QPainter p(&image);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    // Each shaft is 3 pixels wide and centred on 16.5, the same line the arrow heads point along.
    p.drawRect(15, 5, 3, 23);
    p.drawRect(5, 15, 23, 3);
    const QPolygonF heads[] = {
        QPolygonF({QPointF(16.5, 1), QPointF(22, 7), QPointF(11, 7)}),
        QPolygonF({QPointF(16.5, 32), QPointF(22, 26), QPointF(11, 26)}),
        QPolygonF({QPointF(1, 16.5), QPointF(7, 11), QPointF(7, 22)}),
        QPolygonF({QPointF(32, 16.5), QPointF(26, 11), QPointF(26, 22)}),
    };
    for (const QPolygonF& h : heads)
        p.drawPolygon(h);
    p.end();
    // The heads start one pixel in at the top and left, which leaves room there for the white rim.
    OutlineWhite(image);
    return image;
}

// A transparent image of any size.
QImage DrawBlank(int width, int height) { return Blank(width, height); }
