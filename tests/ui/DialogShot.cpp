// tovak_dialogshot FOLDER: runs the program as it starts and grabs its dialogs into FOLDER: the
// Themes dialog, the About box and the open-image dialog with a picture selected, each at the
// Normal and the Enormous size; then chooses the second theme through the Themes dialog, saves it,
// starts a game and grabs the board. For a look under a real X server; not a test.
#include "engine/GameContext.h"
#include "imgutil/dialogs/OpenImageDialog.h"
#include "look/UiGlobals.h"
#include "ui/AboutBox.h"
#include "ui/AppMain.h"
#include "ui/MainWindow.h"
#include "ui/ThemesDialog.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QListView>
#include <QTimer>
#include <cstdio>

namespace {

void Settle(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

void Save(QWidget& w, const QString& folder, const QString& name)
{
    const QString path = QDir(folder).filePath(name);
    const QImage shot = w.grab().toImage();
    std::printf("%s %s %dx%d\n", shot.save(path) ? "wrote" : "could not write", qPrintable(path),
                shot.width(), shot.height());
}

// Runs `dialog` (which enters a modal loop) and calls `act` with the first visible W inside it.
template <class W> void WhenShown(const std::function<void(W&)>& act)
{
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* t = dynamic_cast<W*>(w); t && t->isVisible()) {
                timer->stop();
                timer->deleteLater();
                act(*t);
                return;
            }
    });
    timer->start();
}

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
            auto* view = d.findChild<QListView*>("listView");
            auto* model = view ? qobject_cast<QFileSystemModel*>(view->model()) : nullptr;
            const QString picture = d.directory().absoluteFilePath("Seasons.jpg");
            for (int i = 0; model && i < 100 && !model->index(picture).isValid(); ++i)
                Settle(20);
            if (model)
                view->setCurrentIndex(model->index(picture));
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
