// tovak_imagedialogshot FOLDER [SIZES]: grabs the save-image dialog (narrow and wide panel), the
// folder chooser (with a subfolder of a long name selected) and the open-image dialog into FOLDER, each whole and the first two's panels
// alone, in the program's look, at each interface size of the letters SIZES (all eight when none
// are given; the letter ends each file name), and the whole screen with each dialog over the window
// that opened it ("screen-" names). The image options go to a registry folder inside FOLDER. For a
// look under a real X server (with a window manager, to see the frames); not a test.
#include "imgutil/ImgSettings.h"
#include "imgutil/dialogs/FolderChooser.h"
#include "imgutil/dialogs/OpenImageDialog.h"
#include "imgutil/dialogs/SaveImageDialog.h"
#include "look/UiSizes.h"
#include "platform/Registry.h"
#include "support/ScreenShots.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

namespace {

using namespace Shots;

// A subfolder whose name is long enough to need more than the list's first width.
const char* const LongFolder = "Pictures of the summer holidays at the lake in July 2024";

// The window that opens the dialogs: in the middle of the screen, smaller than it.
QWidget* Opener = nullptr;

void SaveScreen(const QString& folder, const QString& name)
{
    Save(QGuiApplication::primaryScreen()->grabWindow(0).toImage(), QDir(folder).filePath("screen-" + name));
}

void ShootSave(GrlImgUt::TImgSettings& settings, const QString& pictures, bool withScript,
               const QString& folder, char size)
{
    const QString name = QString(withScript ? "saveimage-wide-%1" : "saveimage-%1").arg(size);
    GrlImgUt::TSvImgDlg dlg(Opener, &settings, withScript);
    WhenShown<QFileDialog>([&](QFileDialog& d) {
        SelectInList(d, "holiday.jpg");
        Settle(300);
        Save(d, folder, name + ".png");
        SaveScreen(folder, name + ".png");
        if (QWidget* backdrop = dlg.Control(GrlImgUt::TSvImgDlg::IdBackdrop))
            Save(*backdrop->parentWidget(), folder, name + "-panel.png");
        d.reject();
    });
    std::string path;
    dlg.Execute(path, "Save Image", pictures.toStdString(), 'i', "jpg", "png");
}

void ShootOpen(GrlImgUt::TImgSettings& settings, const QString& pictures, const QString& folder, char size)
{
    const QString name = QString("openimage-%1").arg(size);
    GrlImgUt::TOpImgDlg dlg(Opener, &settings);
    WhenShown<QFileDialog>([&](QFileDialog& d) {
        SelectInList(d, "garden.png");
        Settle(300);
        Save(d, folder, name + ".png");
        SaveScreen(folder, name + ".png");
        d.reject();
    });
    std::string path;
    dlg.Execute(path, "Select Image File", pictures.toStdString(), 'i', false);
}

void ShootFolders(const QString& pictures, const QString& folder, char size)
{
    const QString name = QString("folderchooser-%1").arg(size);
    GrlImgUt::TSelDirDlg dlg(Opener, nullptr);
    bool subfolders = true;
    WhenShown<QFileDialog>([&](QFileDialog& d) {
        SelectInList(d, LongFolder);
        Settle(300);
        Save(d, folder, name + ".png");
        SaveScreen(folder, name + ".png");
        if (QWidget* backdrop = dlg.Control(GrlImgUt::TSelDirDlg::IdBackdrop))
            Save(*backdrop->parentWidget(), folder, name + "-panel.png");
        d.reject();
    });
    std::string chosen = pictures.toStdString();
    dlg.Execute(chosen, "Select Directory", true, &subfolders);
}

}   // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setStyle("Fusion");
    // The program's own colours, as it sets them at start.
    SetUiStyleColors('W');

    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    const std::string sizes = argc > 2 ? argv[2] : "nljhegcs";
    QDir().mkpath(folder);
    RegKey::SetRootFolder(HKey::CurrentUser, QDir(folder).filePath("registry").toStdString());
    const QString pictures = QDir(folder).filePath("Pictures");
    QDir(pictures).mkpath("2024");
    QDir(pictures).mkpath("Holidays");
    QDir(pictures).mkpath(LongFolder);
    for (const char* file : {"holiday.jpg", "scan.tif"}) {
        QFile f(QDir(pictures).filePath(file));
        f.open(QIODevice::WriteOnly);
    }
    // A picture for the open-image dialog's preview: green above, blue below.
    QImage garden(400, 300, QImage::Format_RGB32);
    garden.fill(QColor(40, 150, 60));
    for (int y = 150; y < 300; ++y)
        for (int x = 0; x < 400; ++x)
            garden.setPixelColor(x, y, QColor(40, 80, 200));
    garden.save(QDir(pictures).filePath("garden.png"));

    QWidget opener;
    opener.setWindowTitle("Opener");
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    opener.setGeometry(area.x() + area.width() / 5, area.y() + area.height() / 5, area.width() * 3 / 5,
                       area.height() * 3 / 5);
    opener.show();
    Opener = &opener;

    GrlImgUt::TImgSettings settings("Gorlunde\\Tovak");
    QTimer::singleShot(300, [&] {
        for (const char size : sizes) {
            // As the program applies a size: the interface values and the application font.
            SetUiGlobals('W', size, false);
            SetUiApplicationFont();
            ShootSave(settings, pictures, false, folder, size);
            ShootSave(settings, pictures, true, folder, size);
            ShootFolders(pictures, folder, size);
            ShootOpen(settings, pictures, folder, size);
        }
        app.quit();
    });
    return app.exec();
}
