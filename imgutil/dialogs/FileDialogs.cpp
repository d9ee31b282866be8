#include "imgutil/dialogs/FileDialogs.h"

#include "imgutil/ImgSettings.h"
#include "imgutil/dialogs/ListFit.h"
#include "imgutil/dialogs/PanelControls.h"

#include <QEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QLineEdit>
#include <QPalette>
#include <QStringList>
#include <algorithm>
#include <vector>

namespace GrlImgUt {

// Turns what a running QFileDialog reports into calls of the object's virtual operations.
// It lives on the stack of RunDialog for exactly one modal run.
class TOpSvHook : public QObject {
public:
    TOpSvHook(TOpSvDlg& dlg, QFileDialog& dialog)
        : Dlg(dlg)
    {
        dialog.installEventFilter(this);
        connect(&dialog, &QFileDialog::currentChanged, this, [this](const QString& path) {
            Dlg.SelectedItem = path;
            Dlg.SelChange(DlgSelChange);
        });
        connect(&dialog, &QFileDialog::directoryEntered, this, [this](const QString&) {
            // A new folder starts with nothing selected.
            Dlg.SelectedItem.clear();
            Dlg.SelChange(DlgFolderChange);
        });
        connect(&dialog, &QFileDialog::filterSelected, this,
                [this](const QString&) { Dlg.SelChange(DlgTypeChange); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The filter runs before the dialog's own show handling, so a position set by InitDone
        // is kept rather than replaced by Qt's default placement.
        if (event->type() == QEvent::Show && !InitDoneSent && watched == Dlg.Dialog) {
            InitDoneSent = true;
            Dlg.InitDone();
        }
        return false;
    }

private:
    TOpSvDlg& Dlg;
    bool InitDoneSent = false;
};

QString DialogFilter(const std::string& label, const std::string& patterns)
{
    QStringList list;
    for (const QString& p : QString::fromStdString(patterns).split(';', Qt::SkipEmptyParts)) {
        const QString t = p.trimmed();
        if (!t.isEmpty())
            list << t;
    }
    if (list.isEmpty())
        return {};
    const QString text = QString::fromStdString(label).trimmed();
    return (text.isEmpty() ? QString() : text + ' ') + '(' + list.join(' ') + ')';
}

void ImageFilter(const TImgSettings* settings, char filterMode, std::string& label, std::string& patterns)
{
    label.clear();
    patterns.clear();
    if (!settings)
        return;
    if (filterMode == 'b') {
        label = settings->CombinedFilterLabel;
        patterns = settings->CombinedFilterPatterns;
    } else if (filterMode == 'v') {
        label = settings->VideoFilterLabel;
        patterns = settings->VideoFilterPatterns;
    } else {
        label = settings->ImageFilterLabel;
        patterns = settings->ImageFilterPatterns;
    }
}

void AddPanel(QFileDialog& dialog, QWidget* panel, TPanelPlace place)
{
    auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
    if (!grid) {
        panel->setParent(&dialog);
        return;
    }
    int row = grid->rowCount();
    if (place == TPanelPlace::Above) {
        // Every item of the dialog moves one row down to make room in the first row.
        struct TPlaced {
            QLayoutItem* Item;
            int Row, Column, Rows, Columns;
        };
        std::vector<TPlaced> items;
        while (grid->count() > 0) {
            int r = 0, c = 0, rs = 0, cs = 0;
            grid->getItemPosition(0, &r, &c, &rs, &cs);
            items.push_back({grid->takeAt(0), r, c, rs, cs});
        }
        for (const TPlaced& p : items)
            grid->addItem(p.Item, p.Row + 1, p.Column, p.Rows, p.Columns);
        row = 0;
    }
    grid->addWidget(panel, row, 0, 1, grid->columnCount(), Qt::AlignHCenter);
}

void ColourPanel(QWidget& panel, const QColor& brush,
                 const std::function<bool(QPalette& palette, QWidget* control)>& ctlColor)
{
    QList<QWidget*> controls = panel.findChildren<QWidget*>();
    controls.prepend(&panel);
    for (QWidget* control : controls) {
        QPalette palette = control->palette();
        palette.setColor(control->backgroundRole(), brush);
        if (ctlColor(palette, control)) {
            control->setPalette(palette);
            control->setAutoFillBackground(true);
        }
    }
}

void CentreOver(QWidget& dialog, const QWidget& owner)
{
    const QRect d = dialog.frameGeometry();
    const QRect o =
        owner.isWindow() ? owner.frameGeometry() : QRect(owner.mapToGlobal(QPoint(0, 0)), owner.size());
    int x = o.left() + (o.width() - d.width()) / 2;
    int y = o.top() + (o.height() - d.height()) / 2;
    // An owner partly off the screen must not take the dialog's title bar or buttons with it.
    // Before the dialog is first shown its frame is not known: room is kept for one.
    const QRect area = ScreenArea(dialog);
    if (area.isValid()) {
        const QSize frame = d.size() == dialog.size() ? d.size() + FrameAllowance / 2 : d.size();
        x = std::clamp(x, area.left(), std::max(area.left(), area.right() + 1 - frame.width()));
        y = std::clamp(y, area.top(), std::max(area.top(), area.bottom() + 1 - frame.height()));
    }
    dialog.move(x, y);
}

void FitToScreen(QFileDialog& dialog)
{
    FitOnScreen(dialog);
    FitListToTexts(dialog);
}

QLineEdit* FileNameBox(const QFileDialog& dialog) { return dialog.findChild<QLineEdit*>("fileNameEdit"); }

// ---------------------------------------------------------------------------------------------

TOpSvDlg::TOpSvDlg(int16_t kind, QWidget* owner, TImgSettings* settings)
    : Kind(kind)
    , Settings(settings)
    , Owner(owner)
{
}

bool TOpSvDlg::CtlColor(QPalette&, QWidget*) { return false; }

void TOpSvDlg::Prepare(QFileDialog& dialog, const std::string& title, const std::string& initialFolder,
                       const std::string& filterLabel, const std::string& filterPatterns,
                       const std::string& proposedName)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The filter box shows the caller's label alone; the patterns stay behind it.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    // Without a title of our own the dialog keeps its own "Open" or "Save As".
    if (!title.empty())
        dialog.setWindowTitle(QString::fromStdString(title));
    if (!initialFolder.empty())
        dialog.setDirectory(QString::fromStdString(initialFolder));
    const QString filter = DialogFilter(filterLabel, filterPatterns);
    if (!filter.isEmpty())
        dialog.setNameFilter(filter);
    // A full path also opens the dialog in that path's folder.
    if (!proposedName.empty())
        dialog.selectFile(QString::fromStdString(proposedName));
}

bool TOpSvDlg::TakeChosen(const QFileDialog& dialog, bool multi, std::string& result,
                          std::vector<std::string>& files)
{
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty())
        return false;
    if (!multi || chosen.size() == 1) {
        result = chosen.first().toStdString();
        return true;
    }
    // files keeps what earlier runs on the same object added; the result is the last file.
    for (const QString& path : chosen) {
        files.push_back(path.toStdString());
        result = files.back();
    }
    return true;
}

bool TOpSvDlg::RunDialog(QFileDialog& dialog, QWidget* panel, TPanelPlace place)
{
    if (panel)
        AddPanel(dialog, panel, place);
    Dialog = &dialog;
    HookWindow = panel ? panel : static_cast<QWidget*>(&dialog);
    SelectedItem.clear();
    if (Brush)
        ColourPanel(*HookWindow, *Brush,
                    [this](QPalette& palette, QWidget* control) { return CtlColor(palette, control); });
    FitToScreen(dialog);

    TOpSvHook hook(*this, dialog);
    return dialog.exec() == QDialog::Accepted;
}

void TOpSvDlg::CentreOnOwner()
{
    if (!Dialog || !HookWindow || !Owner)
        return;
    CentreOver(*Dialog, *Owner);
    HookWindow->update();
}

std::string TOpSvDlg::DialogFilePath() const { return Dialog ? SelectedItem.toStdString() : std::string(); }

// ---------------------------------------------------------------------------------------------

TOpFileDlg::TOpFileDlg(QWidget* owner, TImgSettings* settings)
    : TOpSvDlg(KindOpenFile, owner, settings)
{
}

void TOpFileDlg::InitDone() { CentreOnOwner(); }

bool TOpFileDlg::Execute(std::string& result, const std::string& title, const std::string& initialFolder,
                         const std::string& filterLabel, const std::string& filterPatterns, bool multi)
{
    Multi = multi;
    QFileDialog dialog(Owner);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // A single name need not exist (the caller finds out when it opens it); several names can
    // only be picked from the list.
    dialog.setFileMode(multi ? QFileDialog::ExistingFiles : QFileDialog::AnyFile);
    Prepare(dialog, title, initialFolder, filterLabel, filterPatterns, result);
    if (!RunDialog(dialog))
        return false;
    return TakeChosen(dialog, multi, result, Files);
}

// ---------------------------------------------------------------------------------------------

TSvFileDlg::TSvFileDlg(QWidget* owner, TImgSettings* settings)
    : TOpSvDlg(KindSaveFile, owner, settings)
{
}

void TSvFileDlg::InitDone() { CentreOnOwner(); }

bool TSvFileDlg::Execute(std::string& path, const std::string& title, const std::string& initialFolder,
                         const std::string& filterLabel, const std::string& filterPatterns,
                         const std::string& defaultExtension)
{
    QFileDialog dialog(Owner);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Appended to a name typed without any extension; the dialog asks before replacing a file.
    dialog.setDefaultSuffix(QString::fromStdString(defaultExtension));
    Prepare(dialog, title, initialFolder, filterLabel, filterPatterns, path);
    if (!RunDialog(dialog))
        return false;

    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty())
        return false;
    path = chosen.first().toStdString();
    return true;
}

}   // namespace GrlImgUt
