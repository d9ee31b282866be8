// The floor of the start screen's running cost: a plain full-screen Qt window that, at each tick
// it is asked for, steps the colour of a title and a subtitle and shows their two rectangles anew
// by the same path as the start screen, painted straight into the window's backing store and handed to
// the window system, with the least work that shows them: each line's ink is drawn once, and a
// tick writes it in the new colour over black, one pass over each rectangle. Where the straight
// path is not open (another window system) it repaints them by Qt's own means instead. It reports
// its first frame, then reads its input: at each "t" it makes a tick; at each "?" it writes a line,
// the number of ticks since it was last asked and the processor time its thread spent in each (the
// step and the paint it makes), in seconds; it ends when its input closes.
// Arguments: the two rectangles, each as x y width height, in window coordinates.
#include "bench/Pairs.h"
#include "platform/widgets/StraightPaint.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>
#include <unistd.h>

namespace {

const char* const TitleText = "Tovak!";
const char* const SubtitleText = "Press New to begin a game";

// A line's ink in the pixels of a store of pixel ratio `Ratio`: its place there and its coverage,
// a byte a pixel.
struct TInk {
    QRect Area;
    qreal Ratio = 0;
    std::vector<std::uint8_t> Coverage;
};

TInk InkOf(const QRect& rect, const QFont& font, const char* text, qreal ratio)
{
    TInk ink;
    ink.Ratio = ratio;
    ink.Area = QRect(qRound(rect.x() * ratio), qRound(rect.y() * ratio), qRound(rect.width() * ratio),
                     qRound(rect.height() * ratio));
    QImage image(ink.Area.size(), QImage::Format_RGB32);
    if (image.isNull())
        return {};
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QRect(QPoint(0, 0), rect.size()), Qt::AlignCenter, text);
    }
    ink.Coverage.reserve(static_cast<std::size_t>(image.width()) * static_cast<std::size_t>(image.height()));
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            ink.Coverage.push_back(static_cast<std::uint8_t>(qGreen(row[x])));
    }
    return ink;
}

// Writes the ink in `color` over black into `store`, where it lies inside it.
void Show(QImage& store, const TInk& ink, const QColor& color)
{
    const QRect area = ink.Area.intersected(store.rect());
    const unsigned r = static_cast<unsigned>(color.red()), g = static_cast<unsigned>(color.green()),
                   b = static_cast<unsigned>(color.blue());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const std::uint8_t* coverage = ink.Coverage.data()
            + static_cast<std::size_t>(y - ink.Area.y()) * static_cast<std::size_t>(ink.Area.width())
            + static_cast<std::size_t>(area.x() - ink.Area.x());
        auto* row = reinterpret_cast<QRgb*>(store.scanLine(y)) + area.x();
        for (int x = 0; x < area.width(); ++x) {
            const unsigned a = coverage[x];
            row[x] = qRgb(static_cast<int>(r * a / 255), static_cast<int>(g * a / 255), static_cast<int>(b * a / 255));
        }
    }
}

class TFloorWindow : public QWidget {
public:
    TFloorWindow(const QRect& title, const QRect& subtitle)
        : Title(title)
        , Subtitle(subtitle)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        TitleFont.setPixelSize(66);
        SubtitleFont.setPixelSize(11);
    }

    void Tick()
    {
        const double start = Pairs::Now(Pairs::TClock::Thread);
        // The start screen's colour step: red + 12, green + 16, blue + 8, each wrapping by 255.
        const auto step = [](int value, int by) { return value + by > 255 ? value + by - 255 : value + by; };
        Color = QColor(step(Color.red(), 12), step(Color.green(), 16), step(Color.blue(), 8));
        const QRegion lines = QRegion(Title).united(Subtitle);
        if (!PaintStraightToWindow(*this, lines, [this](QPainter& painter) { ShowLines(painter); }))
            repaint(lines);
        TickSeconds.push_back(Pairs::Now(Pairs::TClock::Thread) - start);
    }

    // The processor time of each tick since this was last asked.
    std::vector<double> TickSeconds;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        if (!Shown) {
            Shown = true;
            QTimer::singleShot(0, [] {
                std::puts("first frame");
                std::fflush(stdout);
            });
        }
        for (const QRect& r : event->region())
            painter.fillRect(r, Qt::black);
        painter.setPen(Color);
        painter.setFont(TitleFont);
        painter.drawText(Title, Qt::AlignCenter, TitleText);
        painter.setFont(SubtitleFont);
        painter.drawText(Subtitle, Qt::AlignCenter, SubtitleText);
    }

private:
    // Into the backing store that the straight path paints, its ink drawn again only when the
    // store's pixel ratio changes.
    void ShowLines(QPainter& painter)
    {
        QPaintDevice* device = painter.device();
        if (!device || device->devType() != QInternal::Image)
            return;
        auto& store = static_cast<QImage&>(*device);
        if (store.depth() != 32)
            return;
        const qreal ratio = store.devicePixelRatio();
        if (TitleInk.Ratio != ratio) {
            TitleInk = InkOf(Title, TitleFont, TitleText, ratio);
            SubtitleInk = InkOf(Subtitle, SubtitleFont, SubtitleText, ratio);
        }
        Show(store, TitleInk, Color);
        Show(store, SubtitleInk, Color);
    }

    QRect Title, Subtitle;
    QFont TitleFont{"Arial"}, SubtitleFont{"Arial"};
    QColor Color{0, 104, 255};
    TInk TitleInk, SubtitleInk;
    bool Shown = false;
};

}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setStyle("Fusion");
    if (argc != 9)
        return 2;
    int v[8];
    for (int i = 0; i < 8; ++i)
        v[i] = std::atoi(argv[i + 1]);
    TFloorWindow window(QRect(v[0], v[1], v[2], v[3]), QRect(v[4], v[5], v[6], v[7]));
    window.setWindowTitle("Floor");
    window.setGeometry(QGuiApplication::primaryScreen()->geometry());
    window.showFullScreen();

    QSocketNotifier input(0, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[64];
        const ssize_t n = read(0, buffer, sizeof buffer);
        if (n <= 0) {
            input.setEnabled(false);
            QCoreApplication::quit();
            return;
        }
        for (ssize_t i = 0; i < n; ++i) {
            if (buffer[i] == 't') {
                window.Tick();
            } else if (buffer[i] == '?') {
                std::printf("%zu", window.TickSeconds.size());
                for (const double t : window.TickSeconds)
                    std::printf(" %.9f", t);
                std::printf("\n");
                std::fflush(stdout);
                window.TickSeconds.clear();
            }
        }
    });
    return QApplication::exec();
}
