// The floor of the start screen's running cost (TitleFloorWindow.h), full screen in a program of
// its own, beside the game's. It reports its first frame, then reads its input: at each "t" it
// makes a tick; at each "?" it writes a line, the number of ticks since it was last asked and the
// processor time its thread spent in each (the step and the paint it makes), in seconds; it ends
// when its input closes.
// Arguments: the two rectangles, each as x y width height, in window coordinates.
#include "bench/startscreen/TitleFloorWindow.h"

#include <QApplication>
#include <QScreen>
#include <QSocketNotifier>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setStyle("Fusion");
    if (argc != 9)
        return 2;
    int v[8];
    for (int i = 0; i < 8; ++i)
        v[i] = std::atoi(argv[i + 1]);
    TTitleFloorWindow window(QRect(v[0], v[1], v[2], v[3]), QRect(v[4], v[5], v[6], v[7]));
    window.WhenFirstPainted = [] {
        std::puts("first frame");
        std::fflush(stdout);
    };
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
