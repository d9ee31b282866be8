// A blank full-screen Qt window that reports its first painted frame and quits: it draws nothing
// of what the game must draw, so its ratio is shown for information only.
#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace {

class Window : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), Qt::black);
        if (reported)
            return;
        reported = true;
        QTimer::singleShot(0, [] {
            std::puts("first frame");
            std::fflush(stdout);
            QCoreApplication::quit();
        });
    }

private:
    bool reported = false;
};

}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setStyle("Fusion");
    Window window;
    window.setWindowTitle("Reference");
    // The screen's size given as well, as the game does: without a window manager the full-screen
    // state alone leaves the window at its default size.
    window.setGeometry(QGuiApplication::primaryScreen()->geometry());
    window.showFullScreen();
    return QApplication::exec();
}
