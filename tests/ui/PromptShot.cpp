// tovak_promptshot FOLDER [LETTERS]: shows the GO/STOP prompt, a game message, the colour picker
// and the About box over a stand-in main window at each interface size of LETTERS (default "ls"),
// as the game opens them, and grabs the whole screen with each: FOLDER/prompt-l.png,
// message-l.png, picker-l.png, about-l.png, ... For a look under a real X server with a window
// manager (its frames and boxes show only there); not a test.
#include "engine/GameContext.h"
#include "engine/GamePlayer.h"
#include "kit/KpColorPick.h"
#include "support/ScreenShots.h"
#include "ui/AboutBox.h"
#include "ui/GoStopPrompt.h"
#include "ui/MessageWindow.h"
#include "ui/WindowPrompts.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>

namespace {

void Grab(const QString& folder, const QString& name)
{
    Shots::Save(QGuiApplication::primaryScreen()->grabWindow(0).toImage(), QDir(folder).filePath(name));
}

}   // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setStyle("Fusion");
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    const QString letters = argc > 2 ? QString::fromLatin1(argv[2]) : QStringLiteral("ls");
    QDir().mkpath(folder);

    QWidget main;
    main.setWindowTitle("Tovak!");
    main.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    main.show();
    Shots::Settle(500);

    TGameContext context(nullptr);
    TGamePlayer player(&context, 1, 30);
    player.Points = 6;
    TWindowPrompts prompts(&main);
    for (const QChar letter : letters) {
        const char size = static_cast<char>(letter.toLatin1());
        context.SetUiScale('W', size, false);
        Shots::WhenShown<TGoStop>([&](TGoStop& prompt) {
            Shots::Settle(500);
            Grab(folder, QString("prompt-%1.png").arg(letter));
            prompt.StopButton.click();
        });
        prompts.AskGoStop(context, player, true);

        TGameMsg message(context, "Me can now call GO! or STOP!~Me calls STOP!", 0, &main);
        message.move(main.geometry().center() - message.rect().center());
        message.show();
        Shots::Settle(500);
        Grab(folder, QString("message-%1.png").arg(letter));
        message.hide();

        // As the Options dialog and the About command open them.
        const auto shoot = [&](QDialog& dialog, const char* name) {
            dialog.setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
            dialog.show();
            Shots::Settle(500);
            Grab(folder, QString("%1-%2.png").arg(name).arg(letter));
        };
        KpColorPick picker(RGB(153, 200, 0), &main);
        shoot(picker, "picker");
        picker.hide();
        TTovAbout about(&context, &main);
        shoot(about, "about");
        about.hide();
    }
    return 0;
}
