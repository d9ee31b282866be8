// The dialogs run their own modal loop, so every test arms a watcher first: a short repeating
// timer that finds the dialog among the top-level widgets once it is shown, then works it the way
// a user would (type a name, pick files, press Open or Cancel) from inside that loop.
#include "imgutil/dialogs/FileDialogs.h"
#include "support/DialogDriver.h"
#include "support/TestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <memory>

using namespace DialogDriver;
using GrlImgUt::TOpFileDlg;
using GrlImgUt::TOpSvDlg;
using GrlImgUt::TSvFileDlg;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

namespace {

// Types text into the file-name box and presses Open / Save.
void TypeAndAccept(QFileDialog& d, const QString& text)
{
    // The name is put straight into the box rather than typed key by key, so the dialog reads it
    // only when Open or Save is pressed.
    NameBox(d)->setText(text);
    Press(d, true);
}

// The names the dialog's list shows once its folder has been read.
QStringList ListedNames(QFileDialog& d, int atLeast)
{
    // A dialog without a list view by this name gives back an empty list at once, without waiting.
    auto* view = d.findChild<QListView*>("listView");
    if (!view)
        return {};
    QAbstractItemModel* model = view->model();
    QStringList names;
    // The folder's rows arrive after the dialog is shown, so this polls until enough are there.
    // The list is cleared on every poll so that rows seen on an earlier pass are not counted
    // twice. Once the wait ends, `names` holds what the last poll saw.
    WaitFor([&] {
        names.clear();
        const QModelIndex root = view->rootIndex();
        for (int r = 0; r < model->rowCount(root); ++r) {
            names << model->index(r, 0, root).data().toString();
        }
        // `atLeast` is how many entries the caller expects. For example, a.tkg plus the folder sub
        // gives 2, while files that the filter hides are not rows here.
        return names.size() >= atLeast;
    });
    return names;
}

// Selects the given files of the dialog's folder in its list, as clicks with Ctrl held would,
// and presses Open.
void PickAndAccept(QFileDialog& d, const QStringList& names)
{
    auto* view = d.findChild<QListView*>("listView");
    ASSERT_NE(view, nullptr);
    // The cast is needed because only a QFileSystemModel can find a row by its path. If the view's
    // model were anything else, the cast would give null and the assertion would stop here.
    auto* model = qobject_cast<QFileSystemModel*>(view->model());
    ASSERT_NE(model, nullptr);
    // An earlier selection, such as a proposed name, is dropped first so that only `names` end up
    // chosen.
    view->selectionModel()->clearSelection();
    for (const QString& name : names) {
        // The path is resolved against the folder the dialog shows now. The index is only valid
        // once that folder has been listed, which is why callers run ListedNames first.
        const QModelIndex index = model->index(d.directory().absoluteFilePath(name));
        ASSERT_TRUE(index.isValid()) << name.toStdString();
        // Select adds to the selection instead of replacing it, as a Ctrl click does, and Rows
        // takes the whole row.
        view->selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    Press(d, true);
}

// Creates an empty file, truncating one that already exists. A failed assertion here only returns
// from Touch, but the failure still counts against the calling test.
void Touch(const QString& path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
}

// Rejects every open dialog now and then, so that a dialog that nobody handles fails its test
// instead of blocking the whole run.
class FileDialogs : public ::testing::Test {
protected:
    // Each test gets a fresh folder, so files left by one test never appear in another's listing.
    void SetUp() override { Dir = TestSupport::NewTempDir(); }

    // Joined with '/', the form in which the dialogs' results are compared below.
    std::string Path(const QString& name) const { return (Dir + '/' + name).toStdString(); }

    QString Dir;
    TWatchdog Watchdog;
};

// Counts how many file dialogs were shown while it exists.
class ShowCounter : public QObject {
public:
    // Filtering the application object means the Show events of every object pass through here,
    // including dialogs created later.
    ShowCounter() { qApp->installEventFilter(this); }
    int Count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only file dialogs are counted, so a message box shown on top of one is not. Returning
        // false lets every event carry on as usual.
        if (event->type() == QEvent::Show && qobject_cast<QFileDialog*>(watched))
            ++Count;
        return false;
    }
};

}   // namespace

// ---------------------------------------------------------------------------------------------

TEST_F(FileDialogs, OpenListsOnlyMatchingFilesUnderTheCallersLabel)
{
    // Only a.tkg matches *.tkg. The .txt file and the .bak file must stay out of the list, while
    // the folder sub is listed whatever the filter.
    Touch(Dir + "/a.tkg");
    Touch(Dir + "/b.txt");
    Touch(Dir + "/c.tkg.bak");
    QDir(Dir).mkdir("sub");

    QString title, filterText;
    QStringList listed;
    WhenShown<QFileDialog>([&](QFileDialog& d) {
        title = d.windowTitle();
        if (auto* combo = d.findChild<QComboBox*>("fileTypeCombo"))
            filterText = combo->currentText();
        listed = ListedNames(d, 2);
        TypeAndAccept(d, "a.tkg");
    });
    TOpFileDlg dlg(nullptr, nullptr);
    std::string result;
    // The arguments are the result, the title, the starting folder, the filter's label, its
    // pattern, and whether several files may be chosen.
    ASSERT_TRUE(dlg.Execute(result, "Load Tovak Saved Game", Dir.toStdString(), "Tovak Saved Games [.tkg]",
                            "*.tkg", false));

    EXPECT_EQ(result, Path("a.tkg"));
    EXPECT_EQ(title, "Load Tovak Saved Game");
    EXPECT_EQ(filterText, "Tovak Saved Games [.tkg]");
    EXPECT_THAT(listed, UnorderedElementsAre("a.tkg", "sub"));
    // A single-file open leaves Multi false and Files empty.
    EXPECT_EQ(dlg.Kind, TOpSvDlg::KindOpenFile);
    EXPECT_FALSE(dlg.Multi);
    EXPECT_TRUE(dlg.Files.empty());
}

TEST(DialogFilter, JoinsPatternsTheWayTheDialogReadsThem)
{
    // The label is followed by its patterns in parentheses. Semicolons become spaces, blanks and
    // empty parts are dropped, and an empty pattern gives no filter at all.
    EXPECT_EQ(GrlImgUt::DialogFilter("Tovak Saved Games [.tkg]", "*.tkg"),
              "Tovak Saved Games [.tkg] (*.tkg)");
    EXPECT_EQ(GrlImgUt::DialogFilter("Image Files (.jpg,.png)", "*.jpg;*.png"),
              "Image Files (.jpg,.png) (*.jpg *.png)");
    EXPECT_EQ(GrlImgUt::DialogFilter("", "*.a; *.b;"), "(*.a *.b)");
    EXPECT_EQ(GrlImgUt::DialogFilter("Nothing", ""), "");
}

TEST_F(FileDialogs, OpenReturnsNamesOutsideAsciiInUtf8)
{
    // Folder and file names with letters outside ASCII.
    const QString folder = Dir + "/Müller";
    QDir().mkpath(folder);
    Touch(folder + "/Größe ä.tkg");

    WhenShown<QFileDialog>([&](QFileDialog& d) {
        ListedNames(d, 1);
        TypeAndAccept(d, "Größe ä.tkg");
    });
    TOpFileDlg dlg(nullptr, nullptr);
    std::string result;
    ASSERT_TRUE(dlg.Execute(result, "Load", folder.toStdString(), "Games", "*.tkg", false));

    // The expected path is the UTF-8 encoding of the names above. The literal is split so that the
    // "e" after \x9F is not read as another hex digit.
    EXPECT_EQ(result,
              Dir.toStdString()
                  + "/M\xC3\xBCller/Gr\xC3\xB6\xC3\x9F"
                    "e \xC3\xA4.tkg");
    // The returned bytes must name the real file on disk.
    EXPECT_TRUE(std::filesystem::is_regular_file(result));
}

TEST_F(FileDialogs, AProposedPathOpensInItsFolderWithItsName)
{
    QDir(Dir).mkdir("games");
    Touch(Dir + "/games/x.tkg");

    QString shownFolder, shownName;
    WhenShown<QFileDialog>([&](QFileDialog& d) {
        shownFolder = d.directory().absolutePath();
        shownName = NameBox(d)->text();
        Press(d, true);
    });
    TOpFileDlg dlg(nullptr, nullptr);
    // The result passed in is the proposed path in a subfolder. The dialog opens there with the
    // name filled in, even though the starting folder given is Dir.
    std::string result = Path("games/x.tkg");
    ASSERT_TRUE(dlg.Execute(result, "Load", Dir.toStdString(), "Games", "*.tkg", false));

    EXPECT_EQ(shownFolder, Dir + "/games");
    EXPECT_EQ(shownName, "x.tkg");
    EXPECT_EQ(result, Path("games/x.tkg"));
}

TEST_F(FileDialogs, MultiSelectionCollectsFilesAcrossRuns)
{
    Touch(Dir + "/a.png");
    Touch(Dir + "/b.png");
    const std::string folder = Dir.toStdString();
    TOpFileDlg dlg(nullptr, nullptr);

    WhenShown<QFileDialog>([&](QFileDialog& d) {
        EXPECT_EQ(d.fileMode(), QFileDialog::ExistingFiles);
        ListedNames(d, 2);
        PickAndAccept(d, {"a.png", "b.png"});
    });
    std::string result;
    // With multi-selection on, Files holds each picked path in order and the result is the last
    // one.
    ASSERT_TRUE(dlg.Execute(result, "Pick", folder, "Pictures", "*.png", true));
    EXPECT_TRUE(dlg.Multi);
    EXPECT_THAT(dlg.Files, ElementsAre(Path("a.png"), Path("b.png")));
    EXPECT_EQ(result, Path("b.png"));

    // One file alone is the result and leaves the list as it was.
    WhenShown<QFileDialog>([&](QFileDialog& d) {
        ListedNames(d, 2);
        PickAndAccept(d, {"a.png"});
    });
    // A single pick changes only the result, so Files still holds both earlier paths.
    ASSERT_TRUE(dlg.Execute(result, "Pick", folder, "Pictures", "*.png", true));
    EXPECT_EQ(result, Path("a.png"));
    EXPECT_THAT(dlg.Files, ElementsAre(Path("a.png"), Path("b.png")));

    // Without multi-selection several names cannot be chosen.
    WhenShown<QFileDialog>([&](QFileDialog& d) {
        EXPECT_EQ(d.fileMode(), QFileDialog::AnyFile);
        Press(d, false);
    });
    EXPECT_FALSE(dlg.Execute(result, "Pick", folder, "Pictures", "*.png", false));
    EXPECT_FALSE(dlg.Multi);
}

TEST_F(FileDialogs, CancelLeavesTheCallersPathAlone)
{
    Touch(Dir + "/a.tkg");
    const std::string before = Path("a.tkg");
    {
        // A file chosen and then cancelled must neither change the result nor fill Files.
        WhenShown<QFileDialog>([](QFileDialog& d) {
            d.selectFile("a.tkg");
            Press(d, false);
        });
        TOpFileDlg dlg(nullptr, nullptr);
        std::string result = before;
        EXPECT_FALSE(dlg.Execute(result, "Load", Dir.toStdString(), "Games", "*.tkg", true));
        EXPECT_EQ(result, before);
        EXPECT_TRUE(dlg.Files.empty());
    }
    {
        WhenShown<QFileDialog>([](QFileDialog& d) {
            NameBox(d)->setText("other");
            Press(d, false);
        });
        TSvFileDlg dlg(nullptr, nullptr);
        std::string path = before;
        // On a save, cancelling with a name typed leaves the caller's path as it was.
        EXPECT_FALSE(dlg.Execute(path, "Save", Dir.toStdString(), "Games", "*.tkg", "tkg"));
        EXPECT_EQ(path, before);
    }
}

TEST_F(FileDialogs, SaveAppendsTheDefaultExtensionToABareName)
{
    struct Case {
        QString typed;
        QString saved;
    } const cases[] = {
        {"game", "game.tkg"},
        {"game.tkg", "game.tkg"},
        {"Spiel für zwei", "Spiel für zwei.tkg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        QString proposed;
        WhenShown<QFileDialog>([&](QFileDialog& d) {
            proposed = NameBox(d)->text();
            TypeAndAccept(d, c.typed);
        });
        TSvFileDlg dlg(nullptr, nullptr);
        // The proposed path's name must be offered in the name box.
        std::string path = Path("Tov20240203090705.tkg");
        ASSERT_TRUE(dlg.Execute(path, "Save Tovak Game File", Dir.toStdString(), "Tovak Game File [.tkg]",
                                "*.tkg", "tkg"));
        EXPECT_EQ(proposed, "Tov20240203090705.tkg");
        // For example, "game" becomes game.tkg, a name already ending in .tkg is kept as is, and a
        // name with letters outside ASCII is extended the same way.
        EXPECT_EQ(path, Path(c.saved));
        EXPECT_EQ(dlg.Kind, TOpSvDlg::KindSaveFile);
    }
}

TEST_F(FileDialogs, SaveAsksBeforeReplacingAFile)
{
    Touch(Dir + "/old.tkg");
    for (const bool replace : {false, true}) {
        SCOPED_TRACE(replace ? "replace" : "keep");
        bool asked = false;
        WhenShown<QFileDialog>([&](QFileDialog& d) {
            // This watcher is armed inside the file dialog's handler, so it is waiting when
            // TypeAndAccept brings up the replace question.
            WhenShown<QMessageBox>([&](QMessageBox& box) {
                asked = true;
                QAbstractButton* answer = box.button(replace ? QMessageBox::Yes : QMessageBox::No);
                ASSERT_NE(answer, nullptr);
                // The click is queued so that it lands after this handler returns, from within the
                // message box's own loop.
                QMetaObject::invokeMethod(answer, &QAbstractButton::click, Qt::QueuedConnection);
                if (!replace) {
                    // Refused: the dialog stays open for another name; the user then gives up.
                    WhenShown<QFileDialog>([](QFileDialog& again) { Press(again, false); });
                }
            });
            TypeAndAccept(d, "old");
        });
        TSvFileDlg dlg(nullptr, nullptr);
        // A relative proposed path that must come back unchanged when the user refuses and
        // cancels.
        std::string path = "proposed.tkg";
        // Execute succeeds only when the replacement is accepted.
        EXPECT_EQ(dlg.Execute(path, "Save", Dir.toStdString(), "Games", "*.tkg", "tkg"), replace);
        EXPECT_TRUE(asked);
        EXPECT_EQ(path, replace ? Path("old.tkg") : "proposed.tkg");
    }
}

TEST_F(FileDialogs, SaveTakesAVeryLongPathInOneDialog)
{
    // Three folders of 100 characters: the proposed path is well over 300 bytes.
    const QString deep = Dir + '/' + QString(100, 'a') + '/' + QString(100, 'b') + '/' + QString(100, 'c');
    QDir().mkpath(deep);
    const std::string proposed = (deep + "/Tov1.tkg").toStdString();
    ASSERT_GE(proposed.size(), 300u);

    // Armed before the first Execute so that any extra dialog shown during the cancel is counted.
    ShowCounter shown;
    WhenShown<QFileDialog>([](QFileDialog& d) { Press(d, false); });
    TSvFileDlg dlg(nullptr, nullptr);
    std::string path = proposed;
    EXPECT_FALSE(dlg.Execute(path, "Save", deep.toStdString(), "Games", "*.tkg", "tkg"));
    EXPECT_EQ(path, proposed);
    EXPECT_EQ(shown.Count, 1) << "a cancel must not bring up another dialog";

    QString shownFolder;
    WhenShown<QFileDialog>([&](QFileDialog& d) {
        shownFolder = d.directory().absolutePath();
        Press(d, true);
    });
    // Accepting without typing keeps the long proposed path whole, and the dialog opened in its
    // deepest folder.
    ASSERT_TRUE(dlg.Execute(path, "Save", deep.toStdString(), "Games", "*.tkg", "tkg"));
    EXPECT_EQ(shownFolder, deep);
    EXPECT_EQ(path, proposed);
}

TEST_F(FileDialogs, DialogIsCentredOverASmallOwner)
{
    // In the middle of the screen, so that the centred dialog has room all round.
    const QPoint middle = QGuiApplication::primaryScreen()->availableGeometry().center();
    QWidget owner;
    // A 200 by 150 owner, smaller than the dialog.
    owner.setGeometry(middle.x() - 100, middle.y() - 75, 200, 150);
    owner.show();
    const QRect o = owner.frameGeometry();

    QRect d;
    WhenShown<QFileDialog>([&](QFileDialog& dialog) {
        d = dialog.frameGeometry();
        Press(dialog, false);
    });
    TSvFileDlg dlg(&owner, nullptr);
    std::string path;
    EXPECT_FALSE(dlg.Execute(path, "Save", Dir.toStdString(), "Games", "*.tkg", "tkg"));

    // The dialog is wider than its owner, so centring needs a negative offset. For example, with
    // the owner 200 wide and the dialog 600 wide, left = o.left() - 200, the division rounding
    // toward zero.
    ASSERT_GT(d.width(), o.width());
    EXPECT_EQ(d.left(), o.left() + (o.width() - d.width()) / 2);
    EXPECT_EQ(d.top(), o.top() + (o.height() - d.height()) / 2);
}

// ---------------------------------------------------------------------------------------------
// The hook that the image dialogs build on: a class of the family with its own panel.

namespace {

// Records each hook call so that the test can check their order and arguments.
class TRecordingDlg : public TOpSvDlg {
public:
    TRecordingDlg()
        : TOpSvDlg(KindOpenImage, nullptr, nullptr)
    {
    }
    ~TRecordingDlg() = default;
    using TOpSvDlg::DialogFilePath;

    std::vector<std::string> Log;

    // A non-native dialog, so its list and type box exist as widgets that can be found. Two
    // filters are set so that the type box has an index 1 to switch to.
    bool Run(const QString& folder, QWidget* panel)
    {
        QFileDialog dialog;
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setNameFilters({"Pictures (*.png)", "Everything (*)"});
        dialog.setDirectory(folder);
        return RunDialog(dialog, panel);
    }

    void InitDone() override
    {
        // Both the dialog and the hook window must already be set when initialisation is reported.
        Log.push_back(std::string("init ") + (Dialog && HookWindow ? "with windows" : "without"));
    }
    void SelChange(int code) override
    {
        // The code and the path the dialog shows at the time. The test expects 2 after a
        // selection, 4 after a type change, and 3, with an empty path, after entering a folder.
        Log.push_back("change " + std::to_string(code) + " " + DialogFilePath());
    }
    // Only the control named "tinted" is claimed. The test expects that control filled with Brush
    // and drawn in yellow, and "plain" left untouched.
    bool CtlColor(QPalette& palette, QWidget* control) override
    {
        if (control->objectName() != "tinted")
            return false;
        palette.setColor(QPalette::WindowText, Qt::yellow);
        return true;
    }
};

}   // namespace

TEST_F(FileDialogs, HookReportsInitSelectionFolderAndTypeToTheClass)
{
    Touch(Dir + "/p.png");
    QDir(Dir).mkdir("sub");

    TRecordingDlg dlg;
    // The background colour given to controls that CtlColor claims.
    dlg.Brush = QColor(136, 136, 136);
    auto panel = std::make_unique<QWidget>();
    auto* tinted = new QLabel("Show Preview", panel.get());
    tinted->setObjectName("tinted");
    auto* plain = new QLabel("plain", panel.get());
    auto* layout = new QVBoxLayout(panel.get());
    layout->addWidget(tinted);
    layout->addWidget(plain);

    bool panelInDialog = false, hookIsPanel = false, tintedFilled = false, plainFilled = true;
    QColor tintedBack, tintedText;
    std::string pathWhileOpen;
    WhenShown<QFileDialog>([&](QFileDialog& d) {
        panelInDialog = d.isAncestorOf(panel.get());
        tintedFilled = tinted->autoFillBackground();
        tintedBack = tinted->palette().color(tinted->backgroundRole());
        tintedText = tinted->palette().color(QPalette::WindowText);
        plainFilled = plain->autoFillBackground();
        hookIsPanel = dlg.HookWindow == panel.get() && dlg.Dialog == &d;
        ListedNames(d, 2);

        auto* view = d.findChild<QListView*>("listView");
        auto* model = qobject_cast<QFileSystemModel*>(view->model());
        ASSERT_NE(model, nullptr);
        // Making p.png current selects it, so DialogFilePath can be read while the dialog is still
        // open.
        view->setCurrentIndex(model->index(Dir + "/p.png"));
        pathWhileOpen = dlg.DialogFilePath();

        auto* combo = d.findChild<QComboBox*>("fileTypeCombo");
        ASSERT_NE(combo, nullptr);
        combo->setCurrentIndex(1);
        // Setting the index from code does not emit these two signals, which Qt sends only on user
        // interaction, so they are emitted by hand as a user's choice would.
        emit combo->activated(1);
        emit combo->textActivated(combo->itemText(1));

        // A double click on a folder enters it.
        emit view->activated(model->index(Dir + "/sub"));
        Press(d, false);
    });
    // Cancelled, so Run returns false.
    EXPECT_FALSE(dlg.Run(Dir, panel.get()));
    panel.release();   // the dialog owned and deleted it

    EXPECT_TRUE(panelInDialog);
    EXPECT_TRUE(hookIsPanel);
    EXPECT_TRUE(tintedFilled);
    EXPECT_EQ(tintedBack, QColor(136, 136, 136));
    EXPECT_EQ(tintedText, QColor(Qt::yellow));
    EXPECT_FALSE(plainFilled);
    EXPECT_EQ(pathWhileOpen, Path("p.png"));
    ASSERT_FALSE(dlg.Log.empty());
    // Initialisation is logged first and exactly once.
    EXPECT_EQ(dlg.Log.front(), "init with windows");
    const std::string png = Path("p.png");
    EXPECT_THAT(dlg.Log, ::testing::Contains("change 2 " + png));
    EXPECT_THAT(dlg.Log, ::testing::Contains("change 4 " + png));
    // After entering sub nothing is selected, so the path is empty.
    EXPECT_THAT(dlg.Log, ::testing::Contains("change 3 "));
    EXPECT_EQ(std::count(dlg.Log.begin(), dlg.Log.end(), "init with windows"), 1);
    // Gone with the dialog: nothing stale is left behind.
    EXPECT_EQ(dlg.Dialog, nullptr);
    EXPECT_EQ(dlg.DialogFilePath(), "");
}
