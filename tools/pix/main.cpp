// Draws every picture of the image list at its listed size into res/pix/<name>.png, plus our own
// arrow cursor (Arrow.png), or (with --sheet OUT.png) a contact sheet of them, enlarged.
#include "Cursors.h"
#include "Faces.h"
#include "look/GrlPix.h"

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <cstdio>
#include <vector>

namespace {

// A prefix match lets every size variant that shares a base name reach the same drawing function.
bool StartsWith(const QString& name, const char* base) { return name.startsWith(QLatin1String(base)); }

// Exact names are tried before prefixes, and square faces use only the width. Any name that
// nothing matches gets a blank picture of the listed size.
QImage Draw(const GrlPix::TPixInfo& info)
{
    const QString name = QString::fromLatin1(info.Name);
    const int w = info.Width, h = info.Height;
    if (name == "TovIcon" || name == "TovIconJ")
        return DrawIcon(w);
    if (name == "TovNota") {
        QImage image = DrawIcon(w);
        QPainter p(&image);
        // The no sign is half the icon's size and fills the bottom-right quarter: for w = 32 it is
        // 16x16 at (16, 16).
        p.drawImage(w / 2, w / 2, DrawNoSign(w / 2));
        return image;
    }
    if (name == "MoveNot" || name == "MoveNotJ")
        return DrawMoveNot(w);
    if (name == "MoveNotx")
        return DrawNoSign(w);
    if (name == "MoveAll")
        return DrawMoveAll();
    if (name == "HndPinch")
        return DrawPinchHand();
    if (name == "HndThere")
        return DrawPointHand();
    if (name == "Trans")
        return DrawTrans();
    if (StartsWith(name, "HiHnds"))
        return DrawHighHands(w, h);
    if (StartsWith(name, "Min"))
        return DrawMinimise(w);
    if (StartsWith(name, "exit"))
        return DrawExit(w);
    if (StartsWith(name, "about"))
        return DrawAbout(w);
    if (StartsWith(name, "onred"))
        return DrawSoundOn(w);
    if (StartsWith(name, "off"))
        return DrawSoundOff(w);
    return DrawBlank(w, h);   // "emptycur"
}

struct Named {
    QString name;
    QImage image;
};

std::vector<Named> DrawAll()
{
    std::vector<Named> all;
    for (int i = 0; i < GrlPix::Count; ++i) {
        const GrlPix::TPixInfo& info = GrlPix::Info(i);
        // Each listed picture is converted to non-premultiplied ARGB32. The Arrow cursor appended
        // after the loop is kept as DrawArrow returns it.
        all.push_back({QString::fromLatin1(info.Name), Draw(info).convertToFormat(QImage::Format_ARGB32)});
    }
    all.push_back({"Arrow", DrawArrow(32)});
    return all;
}

bool WriteSheet(const std::vector<Named>& all, const QString& path)
{
    // Each picture enlarged three times, pixel for pixel, on the button bar's dark grey and,
    // beside it, on white, so both the faces and the cursor outlines can be judged.
    const int zoom = 3, cellW = 2 * 97 * zoom / 2 + 24, cellH = 48 * zoom + 28, cols = 5;
    // This rounds up the division: 23 pictures in 5 columns need (23 + 4) / 5 = 5 rows.
    const int rows = int(all.size() + cols - 1) / cols;
    QImage sheet(cols * cellW, rows * cellH, QImage::Format_RGB32);
    sheet.fill(QColor(90, 90, 90));
    QPainter p(&sheet);
    QFont font("DejaVu Sans");
    font.setPixelSize(11);
    p.setFont(font);
    for (size_t i = 0; i < all.size(); ++i) {
        const int x = int(i % cols) * cellW + 4, y = int(i / cols) * cellH + 4;
        const QImage& img = all[i].image;
        const QImage big = img.scaled(img.size() * zoom, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        // Half a cell is (315 - 12) / 2 = 151 pixels. A 32-wide cursor enlarged to 96 also gets a
        // white copy, but a 97-wide plate enlarged to 291 does not.
        const int half = std::min(big.width(), (cellW - 12) / 2);
        p.fillRect(x, y, big.width(), big.height(), QColor(33, 33, 33));
        p.drawImage(x, y, big);
        if (big.width() <= half) {
            p.fillRect(x + half + 4, y, big.width(), big.height(), Qt::white);
            p.drawImage(x + half + 4, y, big);
        }
        p.setPen(Qt::white);
        // The label sits 16 pixels below a slot 48 pixels high, enlarged three times, whatever the
        // picture's own height.
        p.drawText(x, y + 48 * zoom + 16,
                   QString("%1 %2x%3").arg(all[i].name).arg(img.width()).arg(img.height()));
    }
    p.end();
    // The cursors once more, eight times, for the detail of their outlines.
    QImage cursors(6 * (32 * 8 + 8), 32 * 8 + 8, QImage::Format_RGB32);
    cursors.fill(QColor(160, 170, 180));
    QPainter c(&cursors);
    int x = 4;
    for (const Named& n : all)
        if (n.name == "TovIcon" || n.name == "MoveNot" || n.name == "HndPinch" || n.name == "Arrow"
            || n.name == "HndThere" || n.name == "MoveAll") {
            c.drawImage(x, 4,
                        n.image.scaled(n.image.size() * 8, Qt::IgnoreAspectRatio, Qt::FastTransformation));
            x += 32 * 8 + 8;
        }
    c.end();
    QString zoomed = path;
    // The second file is named after the first: out.png gives out-cursors.png.
    zoomed.replace(".png", "-cursors.png");
    // && stops at the first failure, so the cursor sheet is not saved if the main sheet could not
    // be.
    return sheet.save(path) && cursors.save(zoomed);
}

}

int main(int argc, char** argv)
{
    // A QGuiApplication must exist before fonts are used or text is painted, as WriteSheet does.
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    const std::vector<Named> all = DrawAll();
    // With --sheet only the contact sheet is written; nothing goes to the resource folder.
    if (args.size() >= 3 && args[1] == "--sheet")
        return WriteSheet(all, args[2]) ? 0 : 1;

    const QString dir = QStringLiteral(TOVAK_RES_DIR) + "/pix";
    QDir().mkpath(dir);
    bool ok = true;
    for (const Named& n : all) {
        // A failed save is reported and the loop goes on, so the other files are still written,
        // and the exit code records the failure.
        if (!n.image.save(dir + "/" + n.name + ".png", "PNG")) {
            std::fprintf(stderr, "cannot write %s.png\n", qPrintable(n.name));
            ok = false;
        }
    }
    std::printf("wrote %zu pictures to %s\n", all.size(), qPrintable(dir));
    return ok ? 0 : 1;
}
