// The game's own start-up, reporting its first painted frame on standard output (FirstFrame.h) and
// quitting.
#include "FirstFrame.h"
#include "ui/AppMain.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setStyle("Fusion");
    return AppMain(QApplication::arguments(), [] {
        ReportFirstFrame();
        QCoreApplication::quit();
    });
}
