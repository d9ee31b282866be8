// Writes the About box's picture as a JPEG (by default res/about/TovAbout.jpg of the source tree).
#include "AboutPicture.h"

#include <QGuiApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(TOVAK_ABOUT_FILE);
    const QImage picture = AboutArt::DrawAboutPicture();
    if (!picture.save(path, "JPEG", 92)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return 1;
    }
    std::printf("%dx%d %s\n", picture.width(), picture.height(), qPrintable(path));
    return 0;
}
