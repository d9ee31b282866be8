/*
 * Runs a widget-based Qt file dialog in folder mode, with a panel above its list, and answers the
 * folder held in Folder rather than the dialog's own file name. Execute builds the dialog and the
 * panel, sets Dialog and HookWindow for the length of the run, and connects the list's selection
 * and the dialog's folder signals to Update, which keeps Folder and the panel's label in step. On
 * its first show the dialog subclass calls InitDone and then Update, and every "Select" press goes
 * through Select, which checks Folder. The clear button goes through Command, which ends the run
 * as accepted with Cleared set, and Execute then hands back an empty folder.
 */
#include "imgutil/dialogs/FolderChooser.h"

#include "imgutil/ImgSettings.h"
#include "imgutil/dialogs/FileDialogs.h"
#include "imgutil/dialogs/PanelControls.h"
#include "platform/Prompt.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <algorithm>

namespace GrlImgUt {

namespace {

// The panel's size in layout units; PanelUnitsFor turns them into pixels for the dialog's font,
// and every geometry in MakePanel uses the same units.
constexpr int PanelWidth = 228;
constexpr int PanelHeight = 50;
constexpr int DialogWidth = 640;
constexpr int DialogHeight = 480;

// Fill for the title and the backdrop, set by CtlColor; the switch gets Brush instead.
const QColor TextBackground(153, 153, 153);

// The file dialog as the chooser runs it: "Select" stays pressable whatever is typed, and pressing
// it asks the chooser instead of looking at the typed name.
class TSelDirWindow : public QFileDialog {
public:
    TSelDirWindow(TSelDirDlg& chooser, QWidget* owner)
        : QFileDialog(owner)
        , Chooser(chooser)
    {
        // The widget dialog is required: the button box, the type widgets and the list view are
        // all found below by object name among its children.
        setOption(QFileDialog::DontUseNativeDialog);
        // The dialog filters its own events, so eventFilter sees its first Show before the dialog
        // handles it.
        installEventFilter(this);
    }

    void accept() override
    {
        // QFileDialog::accept and its check of the typed name are skipped. The dialog closes only
        // when Select approves Folder, so the answer never comes from the dialog's selected files.
        if (Chooser.Select())
            QDialog::accept();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Before the dialog's own show handling, so that the position set by InitDone is kept.
        if (watched == this && event->type() == QEvent::Show && !InitDoneSent) {
            // Set first, so that later shows of the same window neither recentre it nor reset the
            // panel.
            InitDoneSent = true;
            KeepSelectEnabled();
            // Folders only: the type list has nothing to offer.
            for (const char* name : {"fileTypeLabel", "fileTypeCombo"})
                if (auto* w = findChild<QWidget*>(name))
                    w->hide();
            Chooser.InitDone();
            // As the folder on show becomes known.
            Chooser.Update();
        }
        // The dialog disables it for names that are no folder; here such names are ignored.
        if (watched == SelectButton && event->type() == QEvent::EnabledChange && SelectButton
            && !SelectButton->isEnabled())
            SelectButton->setEnabled(true);
        return QFileDialog::eventFilter(watched, event);
    }

private:
    void KeepSelectEnabled()
    {
        // Found by object name; if it is missing, the Select button keeps the dialog's own
        // enabling.
        auto* box = findChild<QDialogButtonBox*>("buttonBox");
        if (!box)
            return;
        for (QAbstractButton* button : box->buttons()) {
            if (box->buttonRole(button) == QDialogButtonBox::AcceptRole) {
                // Held in a QPointer, so the check in eventFilter stops matching once the button
                // is destroyed.
                SelectButton = button;
                button->installEventFilter(this);
                button->setEnabled(true);
            }
        }
    }

    // Execute creates the window on its own stack, so the chooser outlives it.
    TSelDirDlg& Chooser;
    QPointer<QAbstractButton> SelectButton;
    bool InitDoneSent = false;
};

}   // namespace

TSelDirDlg::TSelDirDlg(QWidget* owner, TImgSettings* settings)
    : Settings(settings)
    , Owner(owner)
{
}

QWidget* TSelDirDlg::MakePanel(const QWidget& dialog)
{
    // Emptied first, so that Control never answers a control left over from an earlier run.
    Controls.clear();
    const TPanelUnits u = PanelUnitsFor(dialog, PanelWidth, PanelHeight);
    QWidget* panel = NewPanel(u, PanelWidth, PanelHeight);

    auto* backdrop = new QFrame(panel);
    backdrop->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    backdrop->setGeometry(u.Units(0, 0, PanelWidth, PanelHeight));
    // Each control is registered under its id, so Control, CtlColor, InitDone and Command can find
    // it; an entry turns null if its widget is destroyed.
    Controls[IdBackdrop] = backdrop;

    auto* title = new TCellLabel(panel);
    title->setText("Selected Directory");
    title->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    title->setGeometry(u.Units(72, 4, 84, 10));
    Controls[IdTitle] = title;

    // On the dialog's own background, as it is not coloured.
    auto* folder = new QLabel(panel);
    folder->setTextFormat(Qt::PlainText);
    folder->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    folder->setAlignment(Qt::AlignCenter);
    folder->setAutoFillBackground(true);
    folder->setGeometry(u.Units(4, 15, 220, 10));
    Controls[IdFolder] = folder;

    auto* subfolders = new TCellCheck("Include Sub-Directories", panel);
    subfolders->setGeometry(u.Units(14, 30, 92, 14));
    // Routed through Command, as the clear button is below, with code 0.
    QObject::connect(subfolders, &QAbstractButton::clicked, panel, [this] { Command(IdSubfolders, 0); });
    Controls[IdSubfolders] = subfolders;

    auto* clear = new QPushButton("Clear Selected Directory", panel);
    // Enter belongs to "Select", never to this button.
    clear->setAutoDefault(false);
    clear->setGeometry(u.Units(126, 30, 88, 14));
    QObject::connect(clear, &QAbstractButton::clicked, panel, [this] { Command(IdClear, 0); });
    Controls[IdClear] = clear;
    FitTextsAcross(*panel, dialog);
    return panel;
}

QWidget* TSelDirDlg::Control(int id) const
{
    const auto found = Controls.find(id);
    return found == Controls.end() ? nullptr : found->second.data();
}

bool TSelDirDlg::Execute(std::string& folder, const std::string& title, bool offerSubfolders,
                         bool* includeSubfolders)
{
    // A working copy; the caller's string changes only after an accepted run.
    Folder = folder;
    // Without the caller's flag there is nothing for the switch to show or to change.
    OfferSubfolders = offerSubfolders && includeSubfolders;
    IncludeSubfolders = includeSubfolders;

    // Lives in this stack frame. Dialog and HookWindow point at it and its panel only until exec
    // returns, so outside a run Update, Command and InitDone do nothing.
    TSelDirWindow dialog(*this, Owner);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (!title.empty())
        dialog.setWindowTitle(QString::fromStdString(title));
    // An empty folder leaves the dialog at its own starting directory.
    if (!folder.empty())
        dialog.setDirectory(QString::fromStdString(folder));
    dialog.setLabelText(QFileDialog::Accept, "Select");
    dialog.setLabelText(QFileDialog::FileName, "Folder Name:");

    QWidget* panel = MakePanel(dialog);
    AddPanel(dialog, panel, TPanelPlace::Above);
    // Set before exec, so that the first Show, which calls InitDone and Update, finds them.
    Dialog = &dialog;
    HookWindow = panel;
    ColourPanel(*panel, Brush,
                [this](QPalette& palette, QWidget* control) { return CtlColor(palette, control); });
    // The list reports selection changes through its selection model, which must already exist
    // here; without a list view, Update returns early anyway.
    if (auto* view = dialog.findChild<QListView*>("listView"); view && view->selectionModel())
        QObject::connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, panel,
                         [this] { Update(); });
    QObject::connect(&dialog, &QFileDialog::directoryEntered, panel, [this] { Update(); });
    QObject::connect(&dialog, &QFileDialog::currentChanged, panel, [this] { Update(); });

    SizeForFont(dialog, {DialogWidth, DialogHeight});
    FitToScreen(dialog);
    // Blocks until Select approves a folder, Clear ends the run, or the user cancels.
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // Reset before the dialog goes out of scope, so no later call reaches it.
    Controls.clear();
    Dialog = nullptr;
    HookWindow = nullptr;
    if (!accepted)
        return false;
    // For example, after Clear the caller gets an empty string and true.
    folder = Cleared ? std::string() : Folder;
    return true;
}

void TSelDirDlg::InitDone()
{
    if (!Dialog || !HookWindow)
        return;
    // Without an owner, the dialog keeps the place Qt gives it.
    if (Owner)
        CentreOver(*Dialog, *Owner);
    // The panel's place at the top of the dialog, centred, is kept by the dialog's layout.
    if (auto* folder = qobject_cast<QLabel*>(Control(IdFolder)))
        folder->setText(QString::fromStdString(Folder));
    // Hidden when not offered, so IncludeSubfolders is never read; otherwise the switch starts
    // from the caller's flag.
    if (auto* box = qobject_cast<QAbstractButton*>(Control(IdSubfolders))) {
        if (!OfferSubfolders)
            box->hide();
        else
            box->setChecked(*IncludeSubfolders);
    }
    HookWindow->update();
}

// Answers true when it set the palette: the switch gets Brush, while the title and backdrop get
// TextBackground. The folder label and the clear button keep the dialog's palette.
bool TSelDirDlg::CtlColor(QPalette& palette, QWidget* control)
{
    if (!control)
        return false;
    if (control == Control(IdSubfolders)) {
        palette.setColor(QPalette::AlternateBase, Brush);
        return true;
    }
    if (control == Control(IdTitle) || control == Control(IdBackdrop)) {
        palette.setColor(QPalette::AlternateBase, TextBackground);
        return true;
    }
    return false;
}

void TSelDirDlg::Command(int id, int code)
{
    if (!Dialog || !HookWindow)
        return;
    // OfferSubfolders is true only when the caller gave a flag, so the write below has a target.
    if (id == IdSubfolders && OfferSubfolders) {
        if (const auto* box = qobject_cast<QAbstractButton*>(Control(IdSubfolders)))
            *IncludeSubfolders = box->isChecked();
    } else if (id == IdClear && code == 0) {
        // Cleared stops Update from filling Folder again while the dialog closes, and makes
        // Execute answer an empty folder.
        Folder.clear();
        Cleared = true;
        if (auto* folder = qobject_cast<QLabel*>(Control(IdFolder)))
            folder->clear();
        if (QLineEdit* name = FileNameBox(*Dialog))
            name->clear();
        // Ends at once, with no folder to check.
        static_cast<QDialog*>(Dialog.data())->done(QDialog::Accepted);
    }
}

void TSelDirDlg::Update()
{
    if (!Dialog || !HookWindow || Cleared)
        return;
    const auto* view = Dialog->findChild<QListView*>("listView");
    if (!view || !view->selectionModel())
        return;
    // The folder the dialog is showing, as an absolute path.
    const QString shown = Dialog->directory().absolutePath();
    const std::string f = shown.toStdString();

    // The first selected item of the list, if any.
    QModelIndex first;
    // Only column 0 holds names; of the selected rows the lowest wins, whatever order the model
    // reports them in.
    for (const QModelIndex& index : view->selectionModel()->selectedIndexes())
        if (index.column() == 0 && (!first.isValid() || index.row() < first.row()))
            first = index;

    if (!first.isValid()) {
        // With nothing selected, the folder on show becomes the choice.
        if (TImgSettings::IsDirectory(f))
            Folder = f;
    } else {
        const std::string item = first.data().toString().toStdString();
        if (!item.empty() && TImgSettings::IsDirectory(f)) {
            // Example: shown "/home/a" with item "pics" gives "/home/a/pics"; shown "/" gives
            // "/pics", with no doubled slash.
            const std::string candidate = f + (f.ends_with('/') ? "" : "/") + item;
            // A selected item that is no folder leaves the choice as it was.
            if (TImgSettings::IsDirectory(candidate))
                Folder = candidate;
        }
    }
    if (auto* folder = qobject_cast<QLabel*>(Control(IdFolder)))
        folder->setText(QString::fromStdString(Folder));
}

bool TSelDirDlg::Select()
{
    // Refreshed first, so that a selection made just before the press is what gets checked.
    Update();
    // An empty Folder, where no valid folder was ever taken, is reported as not found.
    if (Folder.empty() || !TImgSettings::IsDirectory(Folder)) {
        PromptOK("Directory not found! - " + DeQtf(Folder));
        return false;
    }
    if (!QFileInfo(QString::fromStdString(Folder)).isWritable()) {
        PromptOK("Directory not writable! - " + DeQtf(Folder));
        return false;
    }
    return true;
}

}   // namespace GrlImgUt
