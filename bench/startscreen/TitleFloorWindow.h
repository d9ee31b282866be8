// The floor of the start screen's running cost: a plain Qt window that, at each tick it is asked
// for, steps the colour of a title and a subtitle and shows their two rectangles anew by the same
// path as the start screen, painted straight into the window's backing store and handed to the
// window system, with the least work that shows the same pixels: each line's ink is drawn once at
// the interface's size, and a tick writes it in the new colour over black, one pass over each
// rectangle through a table of the colour's 256 shades; on a screen of a whole pixel ratio above 1,
// each ink pixel as a square of that many device pixels, as the start screen's board is shown
// there. Where the straight path is not open (another window system) it repaints them by Qt's own
// means instead.
#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <vector>

// A line's ink for a store of pixel ratio `Ratio`: its place there, and its coverage, a byte a
// pixel, Width x Height pixels, each shown as a square of Block x Block pixels of the store.
struct TFloorInk {
    QRect Area;
    qreal Ratio = 0;
    int Block = 1;
    int Width = 0, Height = 0;
    std::vector<std::uint8_t> Coverage;
};

class TTitleFloorWindow : public QWidget {
public:
    // The two rectangles in window coordinates.
    TTitleFloorWindow(const QRect& title, const QRect& subtitle);

    // One tick: the colour stepped and the lines shown in it; its processor time is kept.
    void Tick();

    // The processor time of each tick since this was last asked.
    std::vector<double> TickSeconds;
    // Called once, in a later turn of the event loop, after the window's first paint.
    std::function<void()> WhenFirstPainted;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void ShowLines(QPainter& painter);

    QRect Title, Subtitle;
    QFont TitleFont{"Arial"}, SubtitleFont{"Arial"};
    QColor Color{0, 104, 255};
    TFloorInk TitleInk, SubtitleInk;
    bool Shown = false;
};
