// The open-image dialog: its preview of the selected picture (fitted with black bars, the name and
// the size in the file beside it), quiet failures for what is not a readable picture, the "Show
// Preview" switch that is stored only when it changed, and the no-metadata flag for the object's
// life. The dialog runs its own modal loop; a watcher works it from inside, as a user would.
#include "imgutil/dialogs/OpenImageDialog.h"
#include "imgutil/ImgSettings.h"
#include "platform/Prompt.h"
#include "platform/Registry.h"
#include "support/DialogDriver.h"
#include "support/ImageDialogFixture.h"
#include "support/JpegFixture.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QListView>
#include <QMessageBox>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace DialogDriver;
using GrlImgUt::TImgSettings;
using GrlImgUt::TOpImgDlg;

namespace {

bool IsBlack(QRgb p) { return qRed(p) < 8 && qGreen(p) < 8 && qBlue(p) < 8; }

bool IsNear(QRgb p, int r, int g, int b)
{
    return std::abs(qRed(p) - r) < 24 && std::abs(qGreen(p) - g) < 24 && std::abs(qBlue(p) - b) < 24;
}

bool AllBlack(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (!IsBlack(image.pixel(x, y)))
                return false;
    return true;
}

// What the dialog showed at one moment.
struct TSeen {
    QImage Preview;
    QString Name, Size;
};

TSeen Seen(const TOpImgDlg& dlg) { return {dlg.PreviewPicture(), dlg.NameText(), dlg.SizeText()}; }

class OpenImageDialog : public TImageDialogTest {
protected:
    // A flat picture of one colour.
    void Picture(const QString& name, int width, int height, COLORREF colour) const
    {
        JpegFixture::TPicture p;
        p.Width = width;
        p.Height = height;
        p.Pixel = [colour](int, int, std::uint8_t* rgb) {
            rgb[0] = static_cast<std::uint8_t>(GetRValue(colour));
            rgb[1] = static_cast<std::uint8_t>(GetGValue(colour));
            rgb[2] = static_cast<std::uint8_t>(GetBValue(colour));
        };
        ASSERT_TRUE(JpegFixture::Write(Path(name), p));
    }

    TWatchdog Watchdog;
};

}   // namespace

TEST_F(OpenImageDialog, PreviewFitsThePictureBetweenBlackBarsWithNameAndSizeInTheFile)
{
    // 4 : 1 and larger than the preview: read reduced, shown letterboxed, its own size named.
    Picture("wide.jpg", 1600, 400, RGB(200, 30, 40));
    TOpImgDlg dlg(nullptr, Settings.get());
    EXPECT_TRUE(Settings->NoMetadata);
    TSeen before, seen;
    int width = 0, height = 0;
    bool panelAbove = false, boxChecked = false;
    QString title, filter;
    WhenShown<QFileDialog>([&](QFileDialog& d) {
        title = d.windowTitle();
        if (auto* combo = d.findChild<QComboBox*>("fileTypeCombo"))
            filter = combo->currentText();
        before = Seen(dlg);
        if (auto* box = qobject_cast<QCheckBox*>(dlg.Control(TOpImgDlg::IdShowPreview)))
            boxChecked = box->isChecked();
        ASSERT_TRUE(Select(d, "wide.jpg"));
        seen = Seen(dlg);
        width = dlg.PreviewWidth;
        height = dlg.PreviewHeight;
        const QWidget* list = d.findChild<QListView*>("listView");
        const QWidget* panel = dlg.Control(TOpImgDlg::IdBackdrop);
        panelAbove = list && panel && panel->mapTo(&d, QPoint(0, 0)).y() < list->mapTo(&d, QPoint(0, 0)).y();
        Press(d, false);
    });
    std::string result = "unchanged";
    EXPECT_FALSE(dlg.Execute(result, "Select Theme Image", Dir.toStdString(), 'i', false));
    EXPECT_EQ(result, "unchanged");

    EXPECT_EQ(title, "Select Theme Image");
    EXPECT_EQ(filter.toStdString(), Settings->ImageFilterLabel);
    EXPECT_EQ(dlg.FilterMode, 'i');
    EXPECT_TRUE(panelAbove);
    EXPECT_TRUE(boxChecked);
    // Before anything is selected: a black area and no texts.
    EXPECT_TRUE(AllBlack(before.Preview));
    EXPECT_TRUE(before.Name.isEmpty() && before.Size.isEmpty());

    EXPECT_EQ(seen.Name, "wide.jpg");
    EXPECT_EQ(seen.Size, "1600 x 400");
    ASSERT_EQ(seen.Preview.size(), QSize(width, height));
    ASSERT_GT(width, 100);
    // Fitted across the whole width, a quarter of it high, centred between black bars.
    const int top = (height - width / 4) / 2;
    ASSERT_GT(top, 8);
    EXPECT_TRUE(IsBlack(seen.Preview.pixel(width / 2, top / 2)));
    EXPECT_TRUE(IsBlack(seen.Preview.pixel(width / 2, height - 1 - top / 2)));
    EXPECT_TRUE(IsNear(seen.Preview.pixel(width / 2, height / 2), 200, 30, 40));
    EXPECT_TRUE(IsNear(seen.Preview.pixel(3, height / 2), 200, 30, 40));
    EXPECT_TRUE(IsNear(seen.Preview.pixel(width - 4, height / 2), 200, 30, 40));
    EXPECT_TRUE(Prompts.empty());
}

TEST_F(OpenImageDialog, WhatIsNoReadablePictureLeavesTheAreaBlackWithoutAWord)
{
    Picture("good.jpg", 64, 48, RGB(30, 160, 60));
    {
        QFile broken(Dir + "/broken.jpg");
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        broken.write("\xFF\xD8\xFF\xE0 this is no picture at all");
    }
    QDir(Dir).mkdir("folder.jpg");

    TOpImgDlg dlg(nullptr, Settings.get());
    std::vector<TSeen> seen;
    int boxes = 0;
    WhenShown<QFileDialog>([&](QFileDialog& d) {
        for (const char* name : {"good.jpg", "broken.jpg", "broken.jpg", "folder.jpg", "good.jpg"}) {
            ASSERT_TRUE(Select(d, name));
            QCoreApplication::processEvents();
            seen.push_back(Seen(dlg));
            for (QWidget* w : QApplication::topLevelWidgets())
                if (qobject_cast<QMessageBox*>(w) && w->isVisible())
                    ++boxes;
        }
        Press(d, false);
    });
    std::string result;
    EXPECT_FALSE(dlg.Execute(result, "Select Image File", Dir.toStdString(), 'i', false));

    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[0].Name, "good.jpg");
    EXPECT_EQ(seen[0].Size, "64 x 48");
    EXPECT_FALSE(AllBlack(seen[0].Preview));
    for (int i : {1, 2, 3}) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(AllBlack(seen[i].Preview));
        EXPECT_TRUE(seen[i].Name.isEmpty());
        EXPECT_TRUE(seen[i].Size.isEmpty());
    }
    // A readable picture after them shows again.
    EXPECT_EQ(seen[4].Size, "64 x 48");
    EXPECT_EQ(boxes, 0);
    EXPECT_TRUE(Prompts.empty());
}

TEST_F(OpenImageDialog, ShowPreviewSwitchIsStoredOnlyWhenItChanged)
{
    Picture("a.jpg", 64, 48, RGB(30, 160, 60));
    Picture("b.jpg", 48, 64, RGB(30, 60, 160));
    // A stored block that differs from the one in memory (a spare byte) shows any needless write.
    std::vector<std::uint8_t> stored = StoredOptions();
    ASSERT_EQ(stored.size(), GrlImgUt::TImgOpts::Size);
    ASSERT_EQ(stored[28], 1);
    stored[30] = 7;
    ASSERT_TRUE(RegKey::Create(HKey::CurrentUser, Key)->SetBinary("ImgOpts", stored));

    // Untouched: nothing is written.
    {
        TOpImgDlg dlg(nullptr, Settings.get());
        WhenShown<QFileDialog>([&](QFileDialog& d) {
            ASSERT_TRUE(Select(d, "a.jpg"));
            Press(d, false);
        });
        std::string result;
        dlg.Execute(result, "Select Image File", Dir.toStdString(), 'i', false);
    }
    EXPECT_EQ(StoredOptions(), stored);
    EXPECT_FALSE(Settings->NoMetadata);

    // Switched off: the picture on show stays until the next selection, which shows nothing; the
    // switch is stored when the object goes.
    TSeen afterSwitch, next;
    {
        TOpImgDlg dlg(nullptr, Settings.get());
        EXPECT_TRUE(dlg.ShowPreview);
        WhenShown<QFileDialog>([&](QFileDialog& d) {
            ASSERT_TRUE(Select(d, "a.jpg"));
            auto* box = qobject_cast<QCheckBox*>(dlg.Control(TOpImgDlg::IdShowPreview));
            ASSERT_NE(box, nullptr);
            box->click();
            afterSwitch = Seen(dlg);
            ASSERT_TRUE(Select(d, "b.jpg"));
            next = Seen(dlg);
            Press(d, false);
        });
        std::string result;
        dlg.Execute(result, "Select Image File", Dir.toStdString(), 'i', false);
        EXPECT_FALSE(dlg.ShowPreview);
        EXPECT_EQ(StoredOptions(), stored);
    }
    EXPECT_FALSE(AllBlack(afterSwitch.Preview));
    EXPECT_EQ(afterSwitch.Size, "64 x 48");
    EXPECT_TRUE(AllBlack(next.Preview));
    EXPECT_TRUE(next.Size.isEmpty());
    const std::vector<std::uint8_t> now = StoredOptions();
    ASSERT_EQ(now.size(), GrlImgUt::TImgOpts::Size);
    EXPECT_EQ(now[28], 0);
    EXPECT_EQ(Settings->ImgOpts.ShowPreview(), 0);

    // The next dialog starts unchecked, from settings read afresh.
    TImgSettings fresh("Gorlunde\\Tovak");
    TOpImgDlg again(nullptr, &fresh);
    EXPECT_FALSE(again.ShowPreview);
}

TEST_F(OpenImageDialog, OpenAnswersTheChosenPath)
{
    Picture("Größe.jpg", 32, 32, RGB(90, 90, 200));
    TOpImgDlg dlg(nullptr, Settings.get());
    WhenShown<QFileDialog>([&](QFileDialog& d) {
        ASSERT_TRUE(Select(d, "Größe.jpg"));
        Press(d, true);
    });
    std::string result;
    ASSERT_TRUE(dlg.Execute(result, "Select Image File", Dir.toStdString(), 'i', false));
    EXPECT_EQ(result, Path("Größe.jpg"));
    EXPECT_EQ(dlg.Kind, GrlImgUt::TOpSvDlg::KindOpenImage);
    EXPECT_FALSE(dlg.Multi);
    EXPECT_TRUE(dlg.Files.empty());
    // The preview area is gone with the dialog.
    EXPECT_EQ(dlg.PreviewWindow, nullptr);
}
