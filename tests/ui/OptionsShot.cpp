// tovak_optionsshot FOLDER [LETTERS]: shows the Options dialog at each interface size of LETTERS
// (default "nh") and the colour picker at the same sizes, and grabs each to a PNG in FOLDER:
// options-n.png, picker-n.png, options-h.png, picker-h.png. For a look under a real X server; not
// a test.
#include "engine/GameContext.h"
#include "kit/KpColorPick.h"
#include "look/UiGlobals.h"
#include "support/ScreenShots.h"
#include "ui/OptionsDialog.h"

#include <QApplication>
#include <QDir>
#include <QThread>

namespace {

void Grab(QWidget& w, const QString& path)
{
    w.show();
    w.raise();
    for (int i = 0; i < 20; ++i) {
        QApplication::processEvents();
        QThread::msleep(10);
    }
    Shots::Save(w.grab().toImage(), path);
    w.hide();
}

}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setStyle("Fusion");
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    const QString letters = argc > 2 ? QString::fromLatin1(argv[2]) : QStringLiteral("nh");

    TGameContext context(nullptr);
    context.BoardWidth = 2560;
    context.BoardHeight = 1600;
    for (QChar letter : letters) {
        const char size = static_cast<char>(letter.toLatin1());
        context.SetUiScale('W', size, false);
        {
            TTovOpts dialog(&context);
            Grab(dialog, QDir(folder).filePath(QString("options-%1.png").arg(letter)));
        }
        KpColorPick picker(RGB(255, 255, 255));
        Grab(picker, QDir(folder).filePath(QString("picker-%1.png").arg(letter)));
    }
    return 0;
}
