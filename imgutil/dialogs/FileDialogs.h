#pragma once
// The library's open and save file dialogs. Each class wraps one QFileDialog (never the desktop's
// native one, so that our own panels can be added to it) and reacts to what the dialog reports
// through four virtual operations. Paths go in and come out as UTF-8.
#include <QColor>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QFileDialog;
class QLineEdit;
class QPalette;
class QWidget;

namespace GrlImgUt {

class TImgSettings;

// What a running dialog reports; SelChange receives one of the last three (0 means "no report").
enum TDlgNote : int {
    DlgInitDone = 1,       // shown and ready
    DlgSelChange = 2,      // another item became current
    DlgFolderChange = 3,   // another folder is shown
    DlgTypeChange = 4,     // another file type was chosen
};

// Where a dialog's own panel goes among the file dialog's controls.
enum class TPanelPlace { Below, Above };

// Base of the open and save dialogs. Objects are created for one Execute and then destroyed, each
// through its own class, so the destructor is protected and not virtual.
class TOpSvDlg {
public:
    enum : int16_t { KindOpenImage = 0, KindSaveImage = 1, KindOpenFile = 10, KindSaveFile = 11 };

    int16_t Kind;
    TImgSettings* Settings;         // the application's image settings, not owned
    QWidget* Owner;                 // the dialog is centred over it; may be null
    QPointer<QFileDialog> Dialog;   // the running dialog; null before and after Execute
    QPointer<QWidget> HookWindow;   // the class's own panel, or the dialog when it has none
    std::string CurrentPath;        // the selected path, where a class tracks it
    std::optional<QColor> Brush;    // background of the panel's controls; none: no colouring

    TOpSvDlg(const TOpSvDlg&) = delete;
    TOpSvDlg& operator=(const TOpSvDlg&) = delete;

    // The dialog is shown and ready.
    virtual void InitDone() {}
    // Asked once per control of the panel when Brush is set, with a copy of the control's palette
    // whose background is already the brush; the class may change further colours. True: the
    // control takes that palette and paints its background.
    virtual bool CtlColor(QPalette& palette, QWidget* control);
    // The current item, the folder or the file type changed (a TDlgNote code).
    virtual void SelChange(int /*code*/) {}
    // A control of the class's own panel was used; the class calls this with its own ids.
    virtual void Command(int /*id*/) {}

protected:
    TOpSvDlg(int16_t kind, QWidget* owner, TImgSettings* settings);
    ~TOpSvDlg() = default;

    // Runs dialog modally with the notifications wired to the virtual operations. panel (may be
    // null, then the dialog itself is the hook window) is added below or above the dialog's own
    // controls, centred. Answers whether the user accepted.
    bool RunDialog(QFileDialog& dialog, QWidget* panel = nullptr, TPanelPlace place = TPanelPlace::Below);
    // Settings shared by the open and the save dialogs: no native dialog, the title, the initial
    // folder, the one filter entry and a proposed name (a full path also opens its folder).
    static void Prepare(QFileDialog& dialog, const std::string& title, const std::string& initialFolder,
                        const std::string& filterLabel, const std::string& filterPatterns,
                        const std::string& proposedName);
    // Reads what an accepted open dialog chose into result: one file, or with multi and several
    // files the last of them, all of them appended to files. False when nothing was chosen.
    static bool TakeChosen(const QFileDialog& dialog, bool multi, std::string& result,
                           std::vector<std::string>& files);
    // Moves the dialog, keeping its size, so that its centre lies over the owner's centre.
    void CentreOnOwner();
    // Full path of the item currently selected in the running dialog; empty when there is none.
    std::string DialogFilePath() const;

private:
    friend class TOpSvHook;
    QString SelectedItem;   // what the dialog last reported as current
};

// Open one file, or several in multi-selection mode.
class TOpFileDlg : public TOpSvDlg {
public:
    bool Multi = false;               // the last Execute allowed several files
    std::vector<std::string> Files;   // every file chosen when several were chosen at once

    TOpFileDlg(QWidget* owner, TImgSettings* settings);
    ~TOpFileDlg() = default;

    // result: a proposed name on entry, the chosen path on true (with multi and several files:
    // the last of them, all of them appended to Files); unchanged on false.
    bool Execute(std::string& result, const std::string& title, const std::string& initialFolder,
                 const std::string& filterLabel, const std::string& filterPatterns, bool multi);

    void InitDone() override;
};

// Save a file: asks before replacing an existing one and appends the default extension to a name
// typed without one.
class TSvFileDlg : public TOpSvDlg {
public:
    TSvFileDlg(QWidget* owner, TImgSettings* settings);
    ~TSvFileDlg() = default;

    // path: the proposed name (a full path or a bare name) on entry, the chosen path on true;
    // unchanged on false. defaultExtension has no dot ("tkg").
    bool Execute(std::string& path, const std::string& title, const std::string& initialFolder,
                 const std::string& filterLabel, const std::string& filterPatterns,
                 const std::string& defaultExtension);

    void InitDone() override;
};

// The one filter entry of a dialog in QFileDialog's form: the label, then the ";"-separated
// patterns in brackets, separated by blanks ("Games (*.tkg *.tk2)"). Empty patterns: no filter.
QString DialogFilter(const std::string& label, const std::string& patterns);

// The picture dialogs' filter by its letter: 'b' pictures and videos, 'v' videos, any other letter
// pictures. Empty without settings.
void ImageFilter(const TImgSettings* settings, char filterMode, std::string& label, std::string& patterns);

// What every dialog of the library with a panel of its own shares.
// Adds panel (owned by the dialog from then on) below or above the dialog's own controls, centred.
void AddPanel(QFileDialog& dialog, QWidget* panel, TPanelPlace place);
// Gives each control of panel, the panel included, a copy of its palette whose background is the
// brush; where ctlColor answers true for it (having changed further colours or not), the control
// takes that palette and paints its background.
void ColourPanel(QWidget& panel, const QColor& brush,
                 const std::function<bool(QPalette& palette, QWidget* control)>& ctlColor);
// Moves dialog, keeping its size, so that its centre lies over the owner's centre, then as far as
// it must to lie whole on the screen, with room for its frame.
void CentreOver(QWidget& dialog, const QWidget& owner);
// Keeps dialog, its panel added, whole on the screen at any interface size, with its list and side
// bar as wide as what they show (FitOnScreen, FitListToTexts).
void FitToScreen(QFileDialog& dialog);
// The box where the name is typed; null when the dialog has none.
QLineEdit* FileNameBox(const QFileDialog& dialog);

}   // namespace GrlImgUt
