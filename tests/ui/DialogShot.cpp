// tovak_dialogshot FOLDER: runs the program as it starts and grabs its dialogs into FOLDER: the
// Themes dialog, the About box and the open-image dialog with a picture selected, each at the
// Normal and the Enormous size; then chooses the second theme through the Themes dialog, saves it,
// starts a game and grabs the board. For a look under a real X server; not a test.
#include "engine/GameContext.h"
#include "imgutil/dialogs/OpenImageDialog.h"
#include "look/UiGlobals.h"
#include "support/ScreenShots.h"
#include "ui/AboutBox.h"
#include "ui/AppMain.h"
#include "ui/MainWindow.h"
#include "ui/ThemesDialog.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTimer>

namespace {

using namespace Shots;

void ShootAtSize(TTovScr& window, char size, const QString& folder)
{
    TGameContext& c = *window.Context;
    c.SetUiScale(UiStyleLetter, size, UiAltButtonLook);
    const QString suffix = QString("-%1.png").arg(size);
    {
        TTovTheme themes(&c, &window);
        themes.setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
        themes.show();
        Settle(300);
        Save(themes, folder, "themes" + suffix);
    }
    {
        TTovAbout about(&c, &window);
        about.setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
        about.show();
        Settle(300);
        Save(about, folder, "about" + suffix);
    }
    {
        GrlImgUt::TOpImgDlg open(&window, c.ImgSettings.get());
        WhenShown<QFileDialog>([&](QFileDialog& d) {
            SelectInList(d, "Seasons.jpg");
            Settle(300);
            Save(d, folder, "openimage" + suffix);
            d.reject();
        });
        std::string result;
        open.Execute(result, "Select Theme Image", c.CommonFolder + "Themes/", 'i', false);
    }
}

void Shoot(TTovScr& window, const QString& folder)
{
    TGameContext& c = *window.Context;
    const char startSize = UiSizeLetter;
    ShootAtSize(window, 'n', folder);
    ShootAtSize(window, 'e', folder);
    c.SetUiScale(UiStyleLetter, startSize, UiAltButtonLook);

    // The second theme, chosen and saved as a player would; the options go to the shots' folder,
    // not into the data folder beside the program.
    c.UserOptionsPath = QDir(folder).filePath("TovOpts.tov").toStdString();
    const std::string midnight = c.CommonFolder + "Themes/Midnight.jpg";
    WhenShown<TTovTheme>([&](TTovTheme& d) {
        d.ChooseImage = [&](std::string& path, const std::string&) {
            path = midnight;
            return true;
        };
        d.SelectButton.click();
        Settle(300);
        Save(d, folder, "themes-midnight.png");
        d.SaveButton.click();
    });
    window.Themes();
    Settle(300);
    Save(window, folder, "start-midnight.png");
    window.NewGame();
    Settle(1500);
    Save(window, folder, "board-midnight.png");
}

}   // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setStyle("Fusion");
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    QDir().mkpath(folder);
    return AppMain({QApplication::applicationFilePath()}, [&] {
        TTovScr* window = MainScreen;
        QTimer::singleShot(800, [window, folder] {
            Shoot(*window, folder);
            window->close();
        });
    });
}
