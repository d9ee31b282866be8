// The picture dialogs and the folder chooser at every interface size, on the test's screen (the
// headless platform's, smaller than any the game is played on): whole on the screen with every
// control inside them and every text of their panels whole, centred over the window that opened
// them, and their list's columns and side bar as wide as the texts they show, the columns filling
// the list; columns wider than the list widen the dialog within the screen before any of them goes
// behind a scroll bar. A list that has not caught up yet is waited for (with the watchdog's bound).
#include "imgutil/dialogs/FolderChooser.h"
#include "imgutil/dialogs/OpenImageDialog.h"
#include "imgutil/dialogs/PanelControls.h"
#include "imgutil/dialogs/SaveImageDialog.h"
#include "support/DialogDriver.h"
#include "support/ImageDialogFixture.h"
#include "support/TestScreens.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QScreen>
#include <QScrollBar>
#include <QTreeView>
#include <functional>
#include <gtest/gtest.h>

using namespace DialogDriver;

namespace {

// The font heights of the eight interface sizes.
constexpr int FontSizes[] = {11, 13, 15, 18, 22, 26, 33, 44};

// What a dialog showed once its folder was listed.
struct TLook {
    QRect Frame;
    QPoint Centre;
    bool Squeezed = false;    // smaller than its layout needs
    QStringList Outside;      // controls not whole inside the dialog
    QStringList CutColumns;   // list columns narrower than what they show
    int Unfilled = 0;         // list width that no column takes
    int Hidden = 0;           // column width beyond the list's, behind its scroll bar
    bool Widest = false;      // as wide as its screen lets it be
    QStringList Clipped;      // texts of the panel that do not show whole
    bool SideBarCut = false;
};

QString NameOf(const QWidget* w)
{
    if (const auto* b = qobject_cast<const QAbstractButton*>(w); b && !b->text().isEmpty())
        return b->text();
    return w->objectName().isEmpty() ? QString(w->metaObject()->className()) : w->objectName();
}

TLook Look(QFileDialog& d, const QWidget* panel)
{
    TLook look;
    look.Frame = d.frameGeometry();
    look.Centre = d.frameGeometry().center();
    look.Squeezed = d.width() < d.minimumSizeHint().width() || d.height() < d.minimumSizeHint().height();

    QList<QWidget*> controls;
    for (const char* name : {"lookInCombo", "sidebar", "treeView", "fileNameEdit", "fileTypeCombo"})
        if (auto* w = d.findChild<QWidget*>(name))
            controls << w;
    if (auto* box = d.findChild<QDialogButtonBox*>("buttonBox"))
        for (QAbstractButton* b : box->buttons())
            controls << b;
    if (panel)
        controls << const_cast<QWidget*>(panel) << panel->findChildren<QWidget*>();
    for (QWidget* w : controls) {
        if (!w->isVisibleTo(&d))
            continue;
        const QRect r(w->mapTo(&d, QPoint(0, 0)), w->size());
        if (!d.rect().contains(r))
            look.Outside << NameOf(w);
    }

    if (auto* tree = d.findChild<QTreeView*>("treeView")) {
        const QAbstractItemView* view = tree;   // where what a column needs is public
        QHeaderView* header = tree->header();
        int total = 0;
        for (int i = 0; i < header->count(); ++i) {
            if (header->isSectionHidden(i))
                continue;
            total += header->sectionSize(i);
            const int needed = std::max(view->sizeHintForColumn(i), header->sectionSizeHint(i));
            if (header->sectionSize(i) < needed)
                look.CutColumns << QString("%1 (%2 < %3)")
                                       .arg(tree->model()->headerData(i, Qt::Horizontal).toString())
                                       .arg(header->sectionSize(i))
                                       .arg(needed);
        }
        look.Unfilled = tree->viewport()->width() - total;
        look.Hidden = -look.Unfilled;
    }
    look.Widest = d.width() >= GrlImgUt::ScreenArea(d).width() - GrlImgUt::FrameAllowance.width();
    if (panel)
        look.Clipped = ClippedTexts(*panel);
    // The side bar shares its room with the list: it takes at most half.
    auto* side = d.findChild<QListView*>("sidebar");
    auto* tree = d.findChild<QTreeView*>("treeView");
    if (side && tree) {
        const int half = (side->width() + tree->width()) / 2;
        // Where it takes its half, a scroll bar of its own may take part of that.
        const QScrollBar* bar = side->verticalScrollBar();
        const int most = half - 2 * side->frameWidth() - (bar->isVisible() ? bar->width() : 0);
        look.SideBarCut = side->viewport()->width() < std::min(side->sizeHintForColumn(0), most);
    }
    return look;
}

class FileDialogFit : public TImageDialogTest {
protected:
    void SetUp() override
    {
        TImageDialogTest::SetUp();
        Original = QApplication::font();
        QDir(Dir).mkpath("2024");
        QFile picture(Dir + "/garden.png");
        ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
        Owner.setGeometry(Area().center().x() - 200, Area().center().y() - 150, 400, 300);
        Owner.show();
    }
    void TearDown() override
    {
        QApplication::setFont(Original);
        TImageDialogTest::TearDown();
    }

    static QRect Area() { return QGuiApplication::primaryScreen()->availableGeometry(); }

    // One dialog kind at every interface size (a test each, so that each stays well within the
    // watchdog's period on a busy machine).
    void ExpectWholeAtEverySize(char kind)
    {
        for (const int pixels : FontSizes) {
            SCOPED_TRACE(std::string("dialog ") + kind + ", font " + std::to_string(pixels));
            const TLook look = Show(kind, pixels);
            EXPECT_TRUE(Area().contains(look.Frame));
            // Over the middle of the window that opened it, which has room all round.
            EXPECT_LE((look.Centre - Owner.frameGeometry().center()).manhattanLength(), 2);
            EXPECT_FALSE(look.Squeezed);
            EXPECT_EQ(look.Outside.join(", ").toStdString(), "");
            EXPECT_EQ(look.CutColumns.join(", ").toStdString(), "");
            EXPECT_LE(look.Unfilled, 0);
            EXPECT_TRUE(look.Hidden <= 0 || look.Widest) << look.Hidden << " pixels of columns hidden";
            EXPECT_FALSE(look.SideBarCut);
            EXPECT_EQ(look.Clipped.join(", ").toStdString(), "");
        }
    }

    // Runs the dialog of `kind` ('o' open-image, 's' save-image, 'f' folder chooser) at the font
    // size, as the program applies an interface size, and looks at it once its folder is listed.
    TLook Show(char kind, int pixels, const QString& item = QString())
    {
        QFont font = Original;
        font.setPixelSize(pixels);
        QApplication::setFont(font);
        const std::string folder = Dir.toStdString();
        std::string path;
        if (kind == 'o') {
            GrlImgUt::TOpImgDlg dlg(&Owner, Settings.get());
            return Look(dlg, item.isEmpty() ? "garden.png" : item,
                        [&] { dlg.Execute(path, "Select Image File", folder, 'i', false); });
        }
        if (kind == 's') {
            GrlImgUt::TSvImgDlg dlg(&Owner, Settings.get(), true);
            return Look(dlg, "garden.png",
                        [&] { dlg.Execute(path, "Save Image", folder, 'i', "jpg", "png"); });
        }
        GrlImgUt::TSelDirDlg dlg(&Owner, Settings.get());
        bool subfolders = false;
        path = folder;
        return Look(dlg, item.isEmpty() ? "2024" : item,
                    [&] { dlg.Execute(path, "Select Directory", true, &subfolders); });
    }

    template <class D> TLook Look(const D& dlg, const QString& item, const std::function<void()>& run)
    {
        TLook look;
        WhenShown<QFileDialog>([&](QFileDialog& d) {
            QWidget* backdrop = dlg.Control(D::IdBackdrop);
            QWidget* panel = backdrop ? backdrop->parentWidget() : nullptr;
            EXPECT_TRUE(Select(d, item));
            // The list's columns follow what it lists.
            WaitFor([&] {
                const TLook now = ::Look(d, panel);
                return now.CutColumns.isEmpty() && now.Unfilled <= 0 && !now.SideBarCut
                    && (now.Hidden <= 0 || now.Widest);
            });
            look = ::Look(d, panel);
            // The chosen folder's own line may be cut.
            look.Clipped.removeIf([this](const QString& text) { return text.startsWith(Dir); });
            Press(d, false);
        });
        run();
        return look;
    }

    QFont Original;
    QWidget Owner;
    TWatchdog Watchdog;
};

}   // namespace

TEST_F(FileDialogFit, OpenImageWholeOnTheScreenWithItsColumnsAtEveryInterfaceSize)
{
    ExpectWholeAtEverySize('o');
}

TEST_F(FileDialogFit, SaveImageWholeOnTheScreenWithItsColumnsAtEveryInterfaceSize)
{
    ExpectWholeAtEverySize('s');
}

TEST_F(FileDialogFit, FolderChooserWholeOnTheScreenWithItsColumnsAtEveryInterfaceSize)
{
    ExpectWholeAtEverySize('f');
}

TEST_F(FileDialogFit, ALongNameWidensTheDialogWithinTheScreenRatherThanHidingAColumn)
{
    // On a laptop's screen, where the dialog starts at less than its width.
    QScreen* laptop = TestScreens::Find({1366, 768});
    if (!laptop)
        GTEST_SKIP() << "no test screens";
    const QRect area = laptop->availableGeometry();
    const QString name = "Pictures of the summer holidays at the lake in July 2024";
    ASSERT_EQ(name.size(), 56);
    ASSERT_TRUE(QDir(Dir).mkpath(name));
    QFile picture(Dir + '/' + name + ".png");
    ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
    Owner.setGeometry(area.center().x() - 200, area.center().y() - 150, 400, 300);
    for (const char kind : {'f', 'o'}) {
        for (const int pixels : {11, 13}) {
            SCOPED_TRACE(std::string("dialog ") + kind + ", font " + std::to_string(pixels));
            const TLook look = Show(kind, pixels, kind == 'f' ? name : name + ".png");
            EXPECT_LE(look.Hidden, 0) << look.Frame.width() << " pixels wide";
            EXPECT_TRUE(area.contains(look.Frame));
            EXPECT_EQ(look.CutColumns.join(", ").toStdString(), "");
        }
    }
}

TEST_F(FileDialogFit, AnOwnerPartlyOffTheScreenKeepsTheDialogOnIt)
{
    // Off its top left, and off its bottom (beside its right edge lies another screen).
    for (const QPoint corner : {QPoint(-300, -200), QPoint(Area().center().x() - 200, Area().bottom() - 100)}) {
        SCOPED_TRACE(corner.x());
        Owner.move(corner);
        for (const char kind : {'o', 'f'}) {
            const TLook look = Show(kind, 11);
            EXPECT_TRUE(Area().contains(look.Frame));
        }
    }
}
