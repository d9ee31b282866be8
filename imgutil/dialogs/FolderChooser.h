#pragma once
// The folder chooser: the open dialog listing folders only, whose "Select" answers the folder on
// show or the one selected in the list. A panel above the list shows the folder that "Select"
// would answer, an optional "Include Sub-Directories" switch and "Clear Selected Directory".
#include <QColor>
#include <QPointer>
#include <map>
#include <string>

class QFileDialog;
class QPalette;
class QWidget;

namespace GrlImgUt {

class TImgSettings;

class TSelDirDlg {
public:
    // The panel's controls, by the ids of the panel's layout.
    enum : int { IdSubfolders = 55, IdTitle = 60, IdFolder = 66, IdClear = 77, IdBackdrop = 88 };

    TImgSettings* Settings;              // not owned
    QWidget* Owner;                      // the dialog is centred over it; may be null
    QPointer<QFileDialog> Dialog;        // the running dialog; null before and after Execute
    QPointer<QWidget> HookWindow;        // the panel while the dialog runs
    std::string Folder;                  // the chosen folder (UTF-8)
    QColor Brush{136, 136, 136};         // background of the panel's controls
    bool OfferSubfolders = false;        // the "Include Sub-Directories" switch is shown
    bool Cleared = false;                // "Clear Selected Directory" ended the dialog
    bool* IncludeSubfolders = nullptr;   // the caller's flag, which the switch reads and writes

    TSelDirDlg(QWidget* owner, TImgSettings* settings);
    TSelDirDlg(const TSelDirDlg&) = delete;
    TSelDirDlg& operator=(const TSelDirDlg&) = delete;
    ~TSelDirDlg() = default;

    // Shows the folders of `folder`. True: folder holds the chosen folder, or is empty when the
    // user cleared the choice; false (cancelled): unchanged. With offerSubfolders and a flag, the
    // switch writes *includeSubfolders at once while the dialog runs; without a flag it is not shown.
    bool Execute(std::string& folder, const std::string& title, bool offerSubfolders,
                 bool* includeSubfolders);

    // The dialog is shown and ready.
    void InitDone();
    // Asked once per control of the panel, as in the other dialogs of the library.
    bool CtlColor(QPalette& palette, QWidget* control);
    // A control of the panel was used; code 0 is a click.
    void Command(int id, int code);
    // The folder on show or the selection changed: the chosen folder follows.
    void Update();
    // The "Select" press: true when the chosen folder exists and can be written; otherwise the
    // user is told and the dialog stays.
    bool Select();

    // The panel's control of an id while the dialog runs; null otherwise.
    QWidget* Control(int id) const;

private:
    // Builds the panel for dialog, which owns it once it is added.
    QWidget* MakePanel(const QWidget& dialog);

    std::map<int, QPointer<QWidget>> Controls;
};

}   // namespace GrlImgUt
