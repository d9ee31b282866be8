// Draws the card themes "Themes/Seasons.jpg" (the default) and "Themes/Midnight.jpg", the card
// backs and the table patterns into the data folder, or (with --preview OUT.png [THEME]) shows the
// cards of a theme as the board will draw them.
#include "ArtKit.h"
#include "BackArt.h"
#include "MonthArt.h"
#include "NightArt.h"
#include "Preview.h"
#include "TokenArt.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <cstdio>

namespace {

QImage DrawTheme() { return ArtKit::ComposeTheme(QColor(0x2b, 0x2b, 0x2b), DrawMonth, DrawToken); }

bool Save(const QImage& image, const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    // A high quality keeps the thin outlines of the tokens clean after the board shrinks them.
    if (!image.save(path, "JPG", 94)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("wrote %s (%dx%d)\n", qPrintable(path), image.width(), image.height());
    return true;
}

}

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString data = QStringLiteral(TOVAK_RES_DIR) + "/data";

    if (args.size() >= 3 && args[1] == "--preview") {
        const QString theme = args.size() >= 4 ? args[3] : QStringLiteral("Seasons");
        return WritePreview(data + "/Themes/" + theme + ".jpg", data + "/CardBacks", args[2]) ? 0 : 1;
    }

    bool ok = Save(DrawTheme(), data + "/Themes/Seasons.jpg");
    ok = Save(DrawNightTheme(), data + "/Themes/Midnight.jpg") && ok;
    ok = Save(DrawBackLattice(), data + "/CardBacks/Lattice.jpg") && ok;
    ok = Save(DrawBackSunburst(), data + "/CardBacks/Sunburst.jpg") && ok;
    ok = Save(DrawPatternFelt(), data + "/Patterns/Felt.jpg") && ok;
    ok = Save(DrawPatternWeave(), data + "/Patterns/Weave.jpg") && ok;
    return ok ? 0 : 1;
}
