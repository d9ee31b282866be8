// The game's own start-up, reporting its first painted frame on standard output and quitting.
#include "ui/AppMain.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setStyle("Fusion");
    return AppMain(QApplication::arguments(), [] {
        std::puts("first frame");
        std::fflush(stdout);
        QCoreApplication::quit();
    });
}
