#include "engine/PictureLoad.h"
#include "ui/AppMain.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setStyle("Fusion");
    const int code = AppMain(QApplication::arguments());
    // The window is gone and everything it saves is written. A picture still being read would
    // hold the process's end until its reader looks at the stop: the process ends without it.
    if (TPictureLoad::ReadsGoing() > 0) {
        std::fflush(nullptr);
        std::_Exit(code);
    }
    return code;
}
