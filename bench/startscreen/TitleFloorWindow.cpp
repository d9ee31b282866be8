// The floor of the start screen's running cost: a plain full-screen Qt window that, ten times a
// second, steps the colour of a title and a subtitle and repaints their two rectangles, by Qt's own
// means (a repaint of the two, the text drawn by QPainter), as the start screen must. It reports its
// first frame; then, for each line on its input, the number of ticks so far and the processor time
// its thread spent in them (the step and the repaint it makes), in seconds; it ends when its input
// closes.
// Arguments: the two rectangles, each as x y width height, in window coordinates.
#include "bench/Pairs.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

class TFloorWindow : public QWidget {
public:
    TFloorWindow(const QRect& title, const QRect& subtitle)
        : Title(title)
        , Subtitle(subtitle)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        TitleFont.setPixelSize(66);
        SubtitleFont.setPixelSize(11);
        Timer.setTimerType(Qt::PreciseTimer);
        connect(&Timer, &QTimer::timeout, this, [this] {
            const double start = Pairs::Now(Pairs::TClock::Thread);
            // The start screen's colour step: red + 12, green + 16, blue + 8, each wrapping by 255.
            const auto step = [](int value, int by) {
                return value + by > 255 ? value + by - 255 : value + by;
            };
            Color = QColor(step(Color.red(), 12), step(Color.green(), 16), step(Color.blue(), 8));
            repaint(QRegion(Title).united(Subtitle));
            ++Ticks;
            TickSeconds += Pairs::Now(Pairs::TClock::Thread) - start;
        });
        Timer.start(100);
    }

    long long Ticks = 0;
    double TickSeconds = 0;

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
        painter.drawText(Title, Qt::AlignCenter, "Tovak!");
        painter.setFont(SubtitleFont);
        painter.drawText(Subtitle, Qt::AlignCenter, "Press New to begin a game");
    }

private:
    QRect Title, Subtitle;
    QFont TitleFont{"Arial"}, SubtitleFont{"Arial"};
    QColor Color{0, 104, 255};
    QTimer Timer;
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
        for (ssize_t i = 0; i < n; ++i)
            if (buffer[i] == '\n')
                std::printf("%lld %.9f\n", window.Ticks, window.TickSeconds);
        std::fflush(stdout);
    });
    return QApplication::exec();
}
