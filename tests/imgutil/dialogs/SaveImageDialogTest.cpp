// The save-image dialog: its panel shows the stored choices (narrow and wide), the choices that the
// user makes go into the image options when the object goes (even after a cancel, but the default
// format only with a saved file), the quality box takes only numbers from 1 to 100, each compression
// stands for its code, and the format choice changes the extension that is appended and the one of
// a typed name. The dialog runs its own modal loop; a watcher works it from inside, as a user would.
#include "imgutil/dialogs/SaveImageDialog.h"
#include "imgutil/ImgSettings.h"
#include "platform/Prompt.h"
#include "platform/Registry.h"
#include "support/DialogDriver.h"
#include "support/ImageDialogFixture.h"
#include "support/PixelProbe.h"
#include "support/TestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QScreen>
#include <gtest/gtest.h>
#include <memory>

using namespace DialogDriver;
using GrlImgUt::TImgOpts;
using GrlImgUt::TImgSettings;
using GrlImgUt::TSvImgDlg;

namespace {

QStringList Items(const QComboBox* list)
{
    QStringList items;
    for (int i = 0; list && i < list->count(); ++i)
        items << list->itemText(i);
    return items;
}

// What the panel showed when the dialog opened.
struct TShown {
    bool Own = false, Use = false;
    QStringList Formats;
    QString Format, Quality, Compression;
    bool Script = false;
    QString Place;
    bool HasScriptGroup = false;
    QString QualityText;
    QString Filter;
    bool PanelAbove = false;
    QStringList Clipped;
};

TShown Shown(const TSvImgDlg& dlg, QFileDialog& d)
{
    TShown s;
    const auto checked = [&](int id) {
        const auto* b = qobject_cast<QAbstractButton*>(dlg.Control(id));
        return b && b->isChecked();
    };
    const auto list = [&](int id) { return qobject_cast<QComboBox*>(dlg.Control(id)); };
    s.Own = checked(TSvImgDlg::IdOwnFormat);
    s.Use = checked(TSvImgDlg::IdUseFormat);
    s.Formats = Items(list(TSvImgDlg::IdFormats));
    if (list(TSvImgDlg::IdFormats))
        s.Format = list(TSvImgDlg::IdFormats)->currentText();
    if (const auto* q = qobject_cast<QLineEdit*>(dlg.Control(TSvImgDlg::IdQuality)))
        s.Quality = q->text();
    if (list(TSvImgDlg::IdCompression))
        s.Compression = list(TSvImgDlg::IdCompression)->currentText();
    s.Script = checked(TSvImgDlg::IdSaveScript);
    if (list(TSvImgDlg::IdScriptPlace))
        s.Place = list(TSvImgDlg::IdScriptPlace)->currentText();
    s.HasScriptGroup = dlg.Control(TSvImgDlg::IdScriptBox) && dlg.Control(TSvImgDlg::IdScriptText);
    if (const auto* l = qobject_cast<QLabel*>(dlg.Control(TSvImgDlg::IdQualityText)))
        s.QualityText = l->text();
    if (const auto* combo = d.findChild<QComboBox*>("fileTypeCombo"))
        s.Filter = combo->currentText();
    const QWidget* view = d.findChild<QListView*>("listView");
    const QWidget* panel = dlg.Control(TSvImgDlg::IdBackdrop);
    s.PanelAbove = view && panel && panel->mapTo(&d, QPoint(0, 0)).y() < view->mapTo(&d, QPoint(0, 0)).y();
    if (panel)
        s.Clipped = ClippedTexts(*panel->parentWidget());
    return s;
}

class SaveImageDialog : public TImageDialogTest {
protected:
    // Stores options, with a spare byte that the settings in memory do not have, so that any
    // needless write shows; the settings are read afresh from them.
    void Store(const TImgOpts& options)
    {
        std::vector<std::uint8_t> bytes(options.Bytes().begin(), options.Bytes().end());
        bytes[7] = 36;
        ASSERT_TRUE(RegKey::Create(HKey::CurrentUser, Key)->SetBinary("ImgOpts", bytes));
        Settings = std::make_unique<TImgSettings>("Gorlunde\\Tovak");
        bytes[30] = 7;
        ASSERT_TRUE(RegKey::Create(HKey::CurrentUser, Key)->SetBinary("ImgOpts", bytes));
        Stored = bytes;
    }

    // Runs a dialog on the settings: act works it, then it is cancelled unless act closed it (an
    // act that saves calls accept itself, so that no cancel can follow).
    bool Run(TSvImgDlg& dlg, std::function<void(QFileDialog&)> act, std::string& path, char filterMode = 'i',
             const std::string& formatExtension = "png")
    {
        WhenShown<QFileDialog>([act](QFileDialog& d) {
            act(d);
            if (d.isVisible())
                Press(d, false);
        });
        return dlg.Execute(path, "Save Image", Dir.toStdString(), filterMode, "jpg", formatExtension);
    }

    std::vector<std::uint8_t> Stored;
    TWatchdog Watchdog;
};

// Picks an item of one of the panel's lists, by its text or its index; false when there is none.
bool Pick(const TSvImgDlg& dlg, int id, const QString& text)
{
    auto* list = qobject_cast<QComboBox*>(dlg.Control(id));
    return list && Choose(*list, text);
}

bool Pick(const TSvImgDlg& dlg, int id, int index)
{
    auto* list = qobject_cast<QComboBox*>(dlg.Control(id));
    if (!list || index >= list->count())
        return false;
    Choose(*list, index);
    return true;
}

void Click(const TSvImgDlg& dlg, int id)
{
    auto* button = qobject_cast<QAbstractButton*>(dlg.Control(id));
    ASSERT_NE(button, nullptr) << id;
    button->click();
}

}   // namespace

TEST_F(SaveImageDialog, PanelShowsTheStoredChoicesAndCancellingUntouchedWritesNothing)
{
    TImgOpts custom;
    custom.SetDefaults();
    custom.SetUseFormat(1);
    custom.SetSaveFormat("tif");
    custom.SetJpegQuality(85);
    custom.SetTiffCompression(8);   // offered by no item
    custom.SetSaveScript(0);
    custom.SetScriptPlace(7);   // beyond the list
    TImgOpts defaults;
    defaults.SetDefaults();

    struct TCase {
        const char* Name;
        TImgOpts Options;
        bool WithScript;
        TShown Expected;
    };
    const QStringList formats{"jpg", "jpeg", "tif", "tiff", "bmp", "png", "ppm",
                              "tga", "j2k",  "jp2", "jpc",  "ras", "psd", "dng"};
    const TCase cases[] = {
        {"defaults, narrow",
         defaults,
         false,
         {true,
          false,
          formats,
          "jpg",
          "92",
          "Deflate",
          false,
          "",
          false,
          "JPEG Quality (1 - 100)",
          "",
          true,
          {}}},
        {"defaults, wide",
         defaults,
         true,
         {true,
          false,
          formats,
          "jpg",
          "92",
          "Deflate",
          true,
          "Prompt For Name",
          true,
          "JPEG Quality",
          "",
          true,
          {}}},
        {"stored choices, wide",
         custom,
         true,
         {false,
          true,
          formats,
          "tif",
          "85",
          "None",
          false,
          "Save With Image",
          true,
          "JPEG Quality",
          "",
          true,
          {}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Store(c.Options);
        TShown shown;
        {
            TSvImgDlg dlg(nullptr, Settings.get(), c.WithScript);
            std::string path = "unchanged";
            EXPECT_FALSE(Run(
                dlg, [&](QFileDialog& d) { shown = Shown(dlg, d); }, path));
            EXPECT_EQ(path, "unchanged");
            EXPECT_FALSE(dlg.Accepted);
            EXPECT_EQ(dlg.Kind, GrlImgUt::TOpSvDlg::KindSaveImage);
            // A code that no item stands for stays as it was while the list is untouched.
            EXPECT_EQ(dlg.TiffCompression, c.Options.TiffCompression());
            EXPECT_EQ(dlg.ScriptPlace, c.Options.ScriptPlace());
            EXPECT_EQ(dlg.Control(TSvImgDlg::IdBackdrop), nullptr);
        }
        const TShown& e = c.Expected;
        EXPECT_EQ(shown.Own, e.Own);
        EXPECT_EQ(shown.Use, e.Use);
        EXPECT_EQ(shown.Formats, e.Formats);
        EXPECT_EQ(shown.Format, e.Format);
        EXPECT_EQ(shown.Quality, e.Quality);
        EXPECT_EQ(shown.Compression, e.Compression);
        EXPECT_EQ(shown.Script, e.Script);
        EXPECT_EQ(shown.Place, e.Place);
        EXPECT_EQ(shown.HasScriptGroup, e.HasScriptGroup);
        EXPECT_EQ(shown.QualityText, e.QualityText);
        EXPECT_EQ(shown.Filter.toStdString(), Settings->ImageFilterLabel);
        EXPECT_EQ(shown.PanelAbove, e.PanelAbove);
        EXPECT_EQ(shown.Clipped, QStringList());
        EXPECT_EQ(StoredOptions(), Stored);
    }
    EXPECT_TRUE(Prompts.empty());
}

TEST_F(SaveImageDialog, ChoicesAreStoredEvenWhenCancelledTheDefaultFormatOnlyWithASavedFile)
{
    // Cancelled after every choice was changed.
    {
        TSvImgDlg dlg(nullptr, Settings.get(), true);
        std::string path;
        EXPECT_FALSE(Run(
            dlg,
            [&](QFileDialog&) {
                auto* quality = qobject_cast<QLineEdit*>(dlg.Control(TSvImgDlg::IdQuality));
                ASSERT_NE(quality, nullptr);
                Type(*quality, "85");
                ASSERT_TRUE(Pick(dlg, TSvImgDlg::IdCompression, "LZW"));
                Click(dlg, TSvImgDlg::IdUseFormat);
                ASSERT_TRUE(Pick(dlg, TSvImgDlg::IdFormats, "png"));
                Click(dlg, TSvImgDlg::IdSaveScript);
                ASSERT_TRUE(Pick(dlg, TSvImgDlg::IdScriptPlace, 2));
            },
            path));
        // Nothing is stored before the object goes.
        EXPECT_EQ(Settings->ImgOpts.JpegQuality(), 92);
    }
    const auto check = [](const TImgOpts& o, const char* format) {
        EXPECT_EQ(o.UseFormat(), 1);
        EXPECT_EQ(o.JpegQuality(), 85);
        EXPECT_EQ(o.TiffCompression(), 5);
        EXPECT_EQ(o.SaveScript(), 0);
        EXPECT_EQ(o.ScriptPlace(), 2);
        EXPECT_EQ(o.SaveFormat(), format);
        // What the dialog does not offer stays as it was.
        EXPECT_EQ(o.LosslessJp2(), 1);
        EXPECT_EQ(o.WriteExif(), 0);
        EXPECT_EQ(o.ShowPreview(), 1);
    };
    check(Settings->ImgOpts, "jpg");
    EXPECT_EQ(Settings->SaveExtension, "jpg");
    EXPECT_FALSE(Settings->OptionsDirty);
    {
        // Stored, as a fresh start reads them.
        TImgSettings fresh("Gorlunde\\Tovak");
        check(fresh.ImgOpts, "jpg");
    }

    // A file saved in another default format keeps that format too.
    {
        TSvImgDlg dlg(nullptr, Settings.get(), false);
        EXPECT_TRUE(dlg.UseFormat);
        EXPECT_EQ(dlg.JpegQuality, 85);
        std::string path;
        EXPECT_TRUE(Run(
            dlg,
            [&](QFileDialog& d) {
                ASSERT_TRUE(Pick(dlg, TSvImgDlg::IdFormats, "tif"));
                NameBox(d)->setText("holiday");
                ClickAccept(d);
            },
            path));
        EXPECT_EQ(path, Path("holiday.tif"));
        EXPECT_TRUE(dlg.Accepted);
    }
    check(Settings->ImgOpts, "tif");
    EXPECT_EQ(Settings->SaveExtension, "tif");
    TImgSettings fresh("Gorlunde\\Tovak");
    check(fresh.ImgOpts, "tif");
    EXPECT_EQ(fresh.SaveExtension, "tif");
    EXPECT_TRUE(Prompts.empty());
}

// The TIFF compression code in the first directory of a little-endian TIFF file; -1 without one.
static int TiffCompressionOf(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray b = file.readAll();
    const auto u16 = [&](qsizetype at) {
        return at + 2 <= b.size() ? int(std::uint8_t(b[at]) | std::uint8_t(b[at + 1]) << 8) : -1;
    };
    const auto u32 = [&](qsizetype at) { return qsizetype(u16(at)) | qsizetype(u16(at + 2)) << 16; };
    if (!b.startsWith("II"))
        return -1;
    const qsizetype ifd = u32(4);
    for (int i = 0, n = u16(ifd); i < n; ++i)
        if (u16(ifd + 2 + 12 * i) == 259)
            return u16(ifd + 2 + 12 * i + 8);
    return -1;
}

TEST_F(SaveImageDialog, TheStoredChoicesReachTheWriters)
{
    GrlImgUt::TDibImage picture;
    ASSERT_TRUE(picture.Create(96, 64, 96, 96));
    PixelProbe::FillCoded(picture);
    const auto write = [&](const QString& name) {
        EXPECT_TRUE(Settings->WriteImageFile(Path(name), &picture, nullptr, 0, 0, 0, 0, false, 0));
        return QFileInfo(QString::fromStdString(Path(name))).size();
    };
    const qint64 before = write("before.jpg");
    write("before.tif");
    ASSERT_NE(TiffCompressionOf(Path("before.tif")), 5);
    {
        TSvImgDlg dlg(nullptr, Settings.get(), true);
        std::string path;
        Run(
            dlg,
            [&](QFileDialog&) {
                auto* quality = qobject_cast<QLineEdit*>(dlg.Control(TSvImgDlg::IdQuality));
                ASSERT_NE(quality, nullptr);
                Type(*quality, "10");
                ASSERT_TRUE(Pick(dlg, TSvImgDlg::IdCompression, "LZW"));
            },
            path);
    }
    EXPECT_LT(write("after.jpg"), before);
    write("after.tif");
    EXPECT_EQ(TiffCompressionOf(Path("after.tif")), 5);
}

TEST_F(SaveImageDialog, QualityTakesOnlyANumberFromOneToAHundredOfTheFirstThreeCharacters)
{
    struct TStep {
        const char* Typed;
        int Quality;   // after it
    };
    const TStep steps[] = {{"85", 85}, {"0", 85}, {"101", 85}, {"abc", 85}, {"1000", 100},
                           {"", 100},  {"7", 7},  {"8x", 7},   {" 9", 7},   {"100", 100}};
    TSvImgDlg dlg(nullptr, Settings.get(), false);
    std::vector<int> seen;
    std::string path;
    Run(
        dlg,
        [&](QFileDialog&) {
            auto* quality = qobject_cast<QLineEdit*>(dlg.Control(TSvImgDlg::IdQuality));
            ASSERT_NE(quality, nullptr);
            for (const TStep& s : steps) {
                Type(*quality, s.Typed);
                seen.push_back(dlg.JpegQuality);
            }
        },
        path);
    ASSERT_EQ(seen.size(), std::size(steps));
    for (std::size_t i = 0; i < seen.size(); ++i)
        EXPECT_EQ(seen[i], steps[i].Quality) << '"' << steps[i].Typed << '"';
}

TEST_F(SaveImageDialog, EachCompressionStandsForItsCodeAndAnUnofferedCodeStaysUntilTouched)
{
    TImgOpts options;
    options.SetDefaults();
    options.SetTiffCompression(8);
    Store(options);

    std::vector<std::int32_t> codes;
    {
        TSvImgDlg dlg(nullptr, Settings.get(), false);
        std::string path;
        Run(
            dlg,
            [&](QFileDialog&) {
                auto* list = qobject_cast<QComboBox*>(dlg.Control(TSvImgDlg::IdCompression));
                ASSERT_NE(list, nullptr);
                EXPECT_EQ(list->currentText(), "None");
                EXPECT_EQ(dlg.TiffCompression, 8);
                for (int i = 0; i < list->count(); ++i) {
                    Choose(*list, i);
                    codes.push_back(dlg.TiffCompression);
                }
                // Touching "None" stores its own code.
                ASSERT_TRUE(Choose(*list, "None"));
            },
            path);
    }
    EXPECT_EQ(codes, (std::vector<std::int32_t>{1, 32946, 7, 32773, 32909, 5}));
    EXPECT_EQ(Settings->ImgOpts.TiffCompression(), 1);
    const std::vector<std::uint8_t> now = StoredOptions();
    ASSERT_EQ(now.size(), TImgOpts::Size);
    EXPECT_EQ(now[16], 1);
    EXPECT_EQ(now[17] | now[18] | now[19], 0);
}

TEST_F(SaveImageDialog, FormatChoiceChangesTheAppendedExtensionAndATypedName)
{
    struct TStep {
        const char* Typed;    // put into the name box first; null: left as it is
        int Id;               // the control used
        const char* Format;   // the format picked in the list
        const char* Suffix;   // the extension appended afterwards
        const char* Name;     // the name box afterwards
    };
    const TStep steps[] = {
        // The picture's own format is png; the stored default format jpg.
        {"holiday.jpg", TSvImgDlg::IdUseFormat, nullptr, "jpg", "holiday.jpg"},
        {nullptr, TSvImgDlg::IdFormats, "tif", "tif", "holiday.tif"},
        {"my.photo.png", TSvImgDlg::IdFormats, "bmp", "bmp", "my.bmp"},
        {".hidden", TSvImgDlg::IdFormats, "png", "png", ".hidden"},
        {"noext", TSvImgDlg::IdFormats, "tga", "tga", "noext"},
        // Only the name changes, not a folder typed before it.
        {"a.b/holiday.jpg", TSvImgDlg::IdFormats, "psd", "psd", "a.b/holiday.psd"},
        {nullptr, TSvImgDlg::IdOwnFormat, nullptr, "png", "a.b/holiday.png"},
        // With the own format chosen, another default format changes nothing.
        {nullptr, TSvImgDlg::IdFormats, "jpg", "png", "a.b/holiday.png"},
        {nullptr, TSvImgDlg::IdUseFormat, nullptr, "jpg", "a.b/holiday.jpg"},
    };
    std::vector<std::pair<QString, QString>> seen;
    std::string path, appended;
    {
        TSvImgDlg dlg(nullptr, Settings.get(), false);
        EXPECT_TRUE(Run(
            dlg,
            [&](QFileDialog& d) {
                EXPECT_EQ(d.defaultSuffix(), "jpg");
                for (const TStep& s : steps) {
                    if (s.Typed)
                        NameBox(d)->setText(s.Typed);
                    if (s.Format)
                        ASSERT_TRUE(Pick(dlg, TSvImgDlg::IdFormats, s.Format));
                    else
                        Click(dlg, s.Id);
                    seen.emplace_back(d.defaultSuffix(), NameBox(d)->text());
                }
                // Saved under a name without an extension: the one appended now.
                NameBox(d)->setText("noext");
                ClickAccept(d);
            },
            path, 'i', "png"));
        appended = dlg.DefaultExtension;
    }
    ASSERT_EQ(seen.size(), std::size(steps));
    for (std::size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].first, steps[i].Suffix);
        EXPECT_EQ(seen[i].second, steps[i].Name);
    }
    EXPECT_EQ(appended, "jpg");
    EXPECT_EQ(path, Path("noext.jpg"));
    // jpg was picked last, so the default format stays; the choice of it is kept.
    EXPECT_EQ(Settings->SaveExtension, "jpg");
    EXPECT_EQ(Settings->ImgOpts.UseFormat(), 1);
}

TEST_F(SaveImageDialog, FilterAndOwnFormatFollowTheCallersLetters)
{
    struct TCase {
        char Mode;
        std::string Label;
    };
    const TCase cases[] = {{'i', Settings->ImageFilterLabel},
                           {'v', Settings->VideoFilterLabel},
                           {'b', Settings->CombinedFilterLabel}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Mode);
        TSvImgDlg dlg(nullptr, Settings.get(), false);
        QString filter;
        std::string path;
        Run(
            dlg,
            [&](QFileDialog& d) {
                if (const auto* combo = d.findChild<QComboBox*>("fileTypeCombo"))
                    filter = combo->currentText();
            },
            path, c.Mode, "");
        EXPECT_EQ(filter.toStdString(), c.Label);
        EXPECT_EQ(dlg.FilterMode, c.Mode);
        // Without an own format the picture counts as a JPEG.
        EXPECT_EQ(dlg.FormatExtension, "jpg");
    }
}

TEST_F(SaveImageDialog, PanelGrowsWithTheInterfaceFontButStaysOnTheScreenWithEveryTextWhole)
{
    const QFont original = QApplication::font();
    const int room = QGuiApplication::primaryScreen()->availableGeometry().width();
    struct TSeen {
        int Width = 0;
        int FontPixels = 0;
        QStringList Clipped{"unchecked"};
    };
    std::vector<TSeen> seen;
    // The panels' own size, a larger one whose panel the (test) screen holds, and one whose panel
    // it could not hold.
    for (const int pixels : {11, 14, 88}) {
        SCOPED_TRACE(pixels);
        QFont font = original;
        font.setPixelSize(pixels);
        QApplication::setFont(font);
        TSvImgDlg dlg(nullptr, Settings.get(), true);
        std::string path;
        TSeen s;
        Run(
            dlg,
            [&](QFileDialog&) {
                if (QWidget* backdrop = dlg.Control(TSvImgDlg::IdBackdrop)) {
                    const QWidget& panel = *backdrop->parentWidget();
                    s.Width = panel.width();
                    s.FontPixels = QFontInfo(panel.font()).pixelSize();
                    s.Clipped = ClippedTexts(panel);
                }
            },
            path);
        seen.push_back(s);
    }
    QApplication::setFont(original);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].FontPixels, 11);
    EXPECT_EQ(seen[1].FontPixels, 14);
    ASSERT_LT(seen[0].Width * 14 / 11, room) << "the test's screen is too small";
    EXPECT_NEAR(seen[1].Width, seen[0].Width * 14 / 11, seen[0].Width / 10);
    EXPECT_GT(seen[2].FontPixels, 11);
    EXPECT_LT(seen[2].FontPixels, 88);
    EXPECT_LE(seen[2].Width, room);
    for (const TSeen& s : seen)
        EXPECT_EQ(s.Clipped, QStringList());
}
