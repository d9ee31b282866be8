#pragma once
// Small drawing helpers shared by the theme's pictures.
#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <cstdint>
#include <initializer_list>

class QBrush;
class QPainter;

namespace ArtKit {

// The cream of the card frame; token cells use it too, so that a token continues the frame.
inline const QColor Cream{0xf6, 0xee, 0xda};
constexpr double FrameInset = 12;   // frame width of a card in theme pixels

// A fixed-seed generator: the pictures come out the same on every run.
class Rng {
public:
    explicit Rng(uint32_t seed)
        : State(seed ? seed : 1)
    {
    }
    double Next();   // 0 <= x < 1
    double Range(double lo, double hi) { return lo + (hi - lo) * Next(); }

private:
    uint32_t State;
};

QPainterPath Star(QPointF centre, double outer, double inner, int points, double turn = -90);
QPainterPath Cloud(QPointF centre, double size);
void Snowflake(QPainter& p, QPointF centre, double radius, const QColor& colour);
void Sparkle(QPainter& p, QPointF centre, double radius, const QColor& colour);
QColor Mix(const QColor& a, const QColor& b, double t);
// A closed outline through the corners in order, given as they are or from an origin.
QPainterPath Polygon(std::initializer_list<QPointF> corners);
QPainterPath Polygon(QPointF origin, std::initializer_list<QPointF> corners);
// A band of ground across a month cell from the left edge at yl over a crest at ym to the right
// edge at yr, filled to the bottom.
void Hill(QPainter& p, double yl, double ym, double yr, const QBrush& brush);
// The picture area of a month cell: inside the frame, with rounded corners.
QPainterPath CardPanel(double radius);
// A picture of one colour.
QImage Blank(int width, int height, const QColor& fill);
// One theme picture: the twelve months and the tokens, each in its cell, on paper.
QImage ComposeTheme(const QColor& paper, QImage (*month)(int), QImage (*token)(int));

}
