// A blank full-screen Qt window that reports its first painted frame and quits: it draws nothing
// of what the game must draw, so its ratio is shown for information only.
#include "ReferenceWindow.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setStyle("Fusion");
    TReferenceWindow window;
    window.Show(QGuiApplication::primaryScreen()->geometry());
    return QApplication::exec();
}
