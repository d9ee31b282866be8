// The folder chooser: "Select" answers the folder on show or the subfolder selected in the list
// (a typed name is ignored), "Clear Selected Directory" ends it at once with no folder, a cancel
// leaves the caller's folder alone, the "Include Sub-Directories" switch writes the caller's flag
// at once when it is offered, and a folder that is gone or cannot be written is refused with a word
// while the dialog stays. The dialog runs its own modal loop; a watcher works it from inside.
#include "imgutil/dialogs/FolderChooser.h"
#include "platform/Prompt.h"
#include "support/DialogDriver.h"
#include "support/TestSupport.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

using namespace DialogDriver;
using GrlImgUt::TSelDirDlg;

namespace {

class FolderChooser : public ::testing::Test {
protected:
    void SetUp() override
    {
        Dir = TestSupport::NewTempDir();
        ASSERT_TRUE(QDir(Dir).mkdir("2024"));
        QFile file(Dir + "/picture.jpg");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        OldHook = SetPromptHook([this](const std::string& text) { Prompts.push_back(text); });
    }
    void TearDown() override { SetPromptHook(OldHook); }

    // Runs a chooser: act works the dialog, which is then cancelled unless act closed it.
    bool Run(TSelDirDlg& dlg, std::string& folder, std::function<void(QFileDialog&)> act,
             bool offerSubfolders = false, bool* includeSubfolders = nullptr)
    {
        WhenShown<QFileDialog>([act](QFileDialog& d) {
            act(d);
            if (d.isVisible())
                Press(d, false);
        });
        return dlg.Execute(folder, "Choose a Folder", offerSubfolders, includeSubfolders);
    }

    QString Dir;
    std::vector<std::string> Prompts;
    TPromptHook OldHook;
    TWatchdog Watchdog;
};

QString Shown(const TSelDirDlg& dlg)
{
    const auto* label = qobject_cast<QLabel*>(dlg.Control(TSelDirDlg::IdFolder));
    return label ? label->text() : QString("(no label)");
}

// The names the list shows once the folder has been read.
QStringList Listed(QFileDialog& d)
{
    auto* view = d.findChild<QListView*>("listView");
    QStringList names;
    if (!view)
        return names;
    WaitFor([&] {
        names.clear();
        const QModelIndex root = view->rootIndex();
        for (int r = 0; r < view->model()->rowCount(root); ++r)
            names << view->model()->index(r, 0, root).data().toString();
        return !names.isEmpty();
    });
    return names;
}

// A folder that cannot be written: one without write permission, or, where permissions do not
// bind (a privileged user), one of the system's own.
QString UnwritableFolder(const QString& parent)
{
    const QString dir = parent + "/locked";
    QDir().mkpath(dir);
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner);
    if (::access(dir.toLocal8Bit().constData(), W_OK) != 0)
        return dir;
    return "/proc/self";
}

}   // namespace

TEST_F(FolderChooser, SelectAnswersTheFolderOnShowAndATypedNameIsIgnored)
{
    TSelDirDlg dlg(nullptr, nullptr);
    QString shown, accept, nameLabel;
    QStringList listed, clipped{"unchecked"};
    bool typeListShown = true, selectEnabled = false;
    std::string folder = Dir.toStdString();
    EXPECT_TRUE(Run(dlg, folder, [&](QFileDialog& d) {
        shown = Shown(dlg);
        listed = Listed(d);
        if (QWidget* backdrop = dlg.Control(TSelDirDlg::IdBackdrop))
            clipped = ClippedTexts(*backdrop->parentWidget());
        if (QAbstractButton* button = AcceptButton(d))
            accept = button->text();
        if (auto* label = d.findChild<QLabel*>("fileNameLabel"))
            nameLabel = label->text();
        if (auto* types = d.findChild<QWidget*>("fileTypeCombo"))
            typeListShown = types->isVisible();
        // A name that is no folder at all neither disables "Select" nor is answered.
        NameBox(d)->setText("no such thing");
        QCoreApplication::processEvents();
        if (QAbstractButton* button = AcceptButton(d))
            selectEnabled = button->isEnabled();
        ClickAccept(d);
    }));
    EXPECT_EQ(folder, Dir.toStdString());
    EXPECT_EQ(shown, Dir);
    EXPECT_EQ(listed, QStringList{"2024"});
    // The folder's own line may be cut; no other text is.
    clipped.removeAll(Dir);
    EXPECT_EQ(clipped, QStringList());
    EXPECT_EQ(accept, "Select");
    EXPECT_EQ(nameLabel, "Folder Name:");
    EXPECT_FALSE(typeListShown);
    EXPECT_TRUE(selectEnabled);
    EXPECT_FALSE(dlg.Cleared);
    EXPECT_EQ(dlg.Control(TSelDirDlg::IdFolder), nullptr);
    EXPECT_TRUE(Prompts.empty());
}

TEST_F(FolderChooser, ASelectedSubfolderIsChosenWithOneSeparator)
{
    struct TCase {
        QString Start;
        QString Item;
    };
    // In the root folder too, whatever folder it holds first.
    const QString rootItem = QDir("/").entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name).value(0);
    ASSERT_FALSE(rootItem.isEmpty());
    const TCase cases[] = {{Dir, "2024"}, {"/", rootItem}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Start.toStdString());
        const QString expected = c.Start == "/" ? "/" + c.Item : c.Start + "/" + c.Item;
        // A folder of the system's that cannot be written is shown but refused.
        const bool writable = QFileInfo(expected).isWritable();
        Prompts.clear();
        TSelDirDlg dlg(nullptr, nullptr);
        QString before, after;
        std::string folder = c.Start.toStdString();
        EXPECT_EQ(Run(dlg, folder,
                      [&](QFileDialog& d) {
                          before = Shown(dlg);
                          ASSERT_TRUE(Select(d, c.Item));
                          WaitFor([&] { return Shown(dlg) != before; });
                          after = Shown(dlg);
                          ClickAccept(d);
                      }),
                  writable);
        EXPECT_EQ(before, c.Start);
        EXPECT_EQ(after, expected);
        EXPECT_EQ(folder, (writable ? expected : c.Start).toStdString());
        EXPECT_EQ(Prompts.size(), writable ? 0u : 1u);
    }
}

TEST_F(FolderChooser, ClearEndsAtOnceWithNoFolderAndCancelLeavesTheFolderAlone)
{
    {
        TSelDirDlg dlg(nullptr, nullptr);
        QString shownAfter = "unset";
        std::string folder = Dir.toStdString();
        EXPECT_TRUE(Run(dlg, folder, [&](QFileDialog& d) {
            ASSERT_TRUE(Select(d, "2024"));
            NameBox(d)->setText("typed");
            auto* clear = qobject_cast<QAbstractButton*>(dlg.Control(TSelDirDlg::IdClear));
            ASSERT_NE(clear, nullptr);
            EXPECT_FALSE(qobject_cast<QPushButton*>(clear)->autoDefault());
            clear->click();
            EXPECT_FALSE(d.isVisible());
            shownAfter = Shown(dlg);
        }));
        EXPECT_EQ(folder, "");
        EXPECT_TRUE(dlg.Cleared);
        EXPECT_EQ(shownAfter, "");
    }
    {
        TSelDirDlg dlg(nullptr, nullptr);
        std::string folder = Dir.toStdString();
        EXPECT_FALSE(Run(dlg, folder, [&](QFileDialog& d) { ASSERT_TRUE(Select(d, "2024")); }));
        EXPECT_EQ(folder, Dir.toStdString());
        // What it had chosen when cancelled.
        EXPECT_EQ(dlg.Folder, (Dir + "/2024").toStdString());
    }
    EXPECT_TRUE(Prompts.empty());
}

TEST_F(FolderChooser, SubfolderSwitchWritesTheCallersFlagAtOnceWhenOffered)
{
    struct TCase {
        const char* Name;
        bool Offer;
        bool HasFlag;
        bool FlagBefore;
        bool Visible;     // the switch is shown
        bool FlagAfter;   // after a click, when shown, and a cancel
    };
    const TCase cases[] = {
        {"not offered", false, true, true, false, true},
        {"offered, off", true, true, false, true, true},
        {"offered, on", true, true, true, true, false},
        {"offered without a flag", true, false, false, false, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        bool flag = c.FlagBefore;
        bool visible = !c.Visible, checkedAtStart = false;
        TSelDirDlg dlg(nullptr, nullptr);
        std::string folder = Dir.toStdString();
        EXPECT_FALSE(Run(
            dlg, folder,
            [&](QFileDialog&) {
                auto* box = qobject_cast<QAbstractButton*>(dlg.Control(TSelDirDlg::IdSubfolders));
                ASSERT_NE(box, nullptr);
                visible = box->isVisible();
                checkedAtStart = box->isChecked();
                if (visible) {
                    box->click();
                    // Written at once, not when the dialog ends.
                    EXPECT_EQ(flag, !c.FlagBefore);
                }
            },
            c.Offer, c.HasFlag ? &flag : nullptr));
        EXPECT_EQ(visible, c.Visible);
        if (c.Visible) {
            EXPECT_EQ(checkedAtStart, c.FlagBefore);
        }
        EXPECT_EQ(flag, c.FlagAfter);
        EXPECT_EQ(dlg.OfferSubfolders, c.Visible);
    }
}

TEST_F(FolderChooser, AFolderThatIsGoneOrCannotBeWrittenIsRefusedAndTheDialogStays)
{
    struct TCase {
        const char* Name;
        QString Start;
        bool RemoveWhenShown;
        std::string Prompt;   // what the user is told, the folder behind it
    };
    const QString gone = Dir + "/gone";
    ASSERT_TRUE(QDir().mkpath(gone));
    const TCase cases[] = {
        {"gone", gone, true, "Directory not found! - "},
        {"cannot be written", UnwritableFolder(Dir), false, "Directory not writable! - "},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Prompts.clear();
        TSelDirDlg dlg(nullptr, nullptr);
        bool stillShown = false;
        std::string chosen;
        std::string folder = c.Start.toStdString();
        EXPECT_FALSE(Run(dlg, folder, [&](QFileDialog& d) {
            if (c.RemoveWhenShown) {
                ASSERT_TRUE(QDir(c.Start).removeRecursively());
            }
            chosen = dlg.Folder;
            ClickAccept(d);
            stillShown = d.isVisible();
        }));
        EXPECT_TRUE(stillShown);
        EXPECT_EQ(Prompts, std::vector<std::string>{c.Prompt + chosen});
        EXPECT_EQ(folder, c.Start.toStdString());
    }
}
