#include "ui/AppMain.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setStyle("Fusion");
    return AppMain(QApplication::arguments());
}
