/*
 * Builds and runs the save dialog for pictures: a file dialog with a panel of format, JPEG
 * quality, TIFF compression and, in the wider panel, remake-script controls. The constructor
 * copies the choices from the image options into fields. Execute builds the file dialog, sizes it
 * and adds the panel from MakePanel, keeping each control in Controls by id until the run ends.
 * InitDone sets the controls from the fields, and Command copies the user's changes back, with
 * UpdateExtension keeping the appended suffix and any typed name in step with the format choice.
 * The destructor writes the fields back to the options.
 */
#include "imgutil/dialogs/SaveImageDialog.h"

#include "imgutil/ImgSettings.h"
#include "imgutil/dialogs/PanelControls.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFrame>
#include <QLineEdit>
#include <QStringList>
#include <algorithm>

namespace GrlImgUt {

namespace {

// Panel sizes are in dialog units, scaled by TPanelUnits; the narrow width is used without the
// script choices and the wide width with them.
constexpr int PanelHeight = 61;
constexpr int NarrowWidth = 228;
constexpr int WideWidth = 300;
// The dialog's first size in pixels at the panels' own font size; SizeForFont enlarges it for a
// larger font and bounds it by the screen.
constexpr int DialogWidth = 720;
constexpr int DialogHeight = 560;
// The closed height of the panel's lists.
constexpr int ListHeight = 13;
// Of a longer extension only this much is used.
constexpr std::size_t ExtensionLetters = 15;

// CtlColor gives this as AlternateBase, the colour of the cell behind each coloured text;
// PanelBrush goes to Brush.
const QColor TextBackground(153, 153, 153);
const QColor PanelBrush(136, 136, 136);

// The number typed into the quality box: its first three characters, all digits; -1 otherwise.
int TypedQuality(const QString& text)
{
    const QString head = text.left(3);
    if (head.isEmpty())
        return -1;
    // Example: "75" gives 75 and "1000" gives 100, since only "100" is read; "7a" gives -1. "0"
    // gives 0, which Command's 1 to 100 check refuses.
    int value = 0;
    for (const QChar c : head) {
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

// A string_view need not end in a null, so its length is passed explicitly.
QString Text(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

}   // namespace

TSvImgDlg::TSvImgDlg(QWidget* owner, TImgSettings* settings, bool withScript)
    : TOpSvDlg(KindSaveImage, owner, settings)
    , WithScript(withScript)
{
    // The defaults matter only without settings; with settings the copy below replaces them.
    TImgOpts options;
    options.SetDefaults();
    if (settings) {
        options = settings->ImgOpts;
        SaveExtension = settings->SaveExtension;
    } else {
        SaveExtension = options.SaveFormat();
    }
    UseFormat = options.UseFormat() != 0;
    SaveScript = options.SaveScript();
    ScriptPlace = options.ScriptPlace();
    JpegQuality = options.JpegQuality();
    TiffCompression = options.TiffCompression();
    Brush = PanelBrush;
}

// Each field is compared with the stored option, so an unchanged dialog writes nothing, whether it
// was accepted or cancelled.
TSvImgDlg::~TSvImgDlg()
{
    Brush.reset();
    if (!Settings)
        return;
    TImgOpts& options = Settings->ImgOpts;
    bool changed = false;
    // The default format changes only with a picture saved in it.
    if (Accepted && SaveExtension != Settings->SaveExtension) {
        Settings->SaveExtension = SaveExtension;
        options.SetSaveFormat(SaveExtension);
        changed = true;
    }
    // Once the format has changed, the comparisons are skipped and every option is written below.
    changed = changed || UseFormat != (options.UseFormat() != 0) || JpegQuality != options.JpegQuality()
        || TiffCompression != options.TiffCompression() || SaveScript != options.SaveScript()
        || ScriptPlace != options.ScriptPlace();
    if (!changed)
        return;
    options.SetUseFormat(UseFormat ? 1 : 0);
    options.SetJpegQuality(JpegQuality);
    options.SetTiffCompression(TiffCompression);
    options.SetSaveScript(SaveScript);
    options.SetScriptPlace(ScriptPlace);
    Settings->OptionsDirty = true;
    Settings->WriteOptions();
}

QWidget* TSvImgDlg::MakePanel(const QWidget& dialog)
{
    // Clearing first keeps every id pointing into this panel only, not into one from an earlier
    // run.
    Controls.clear();
    const int width = WithScript ? WideWidth : NarrowWidth;
    // The units scale with the dialog's font but stop where the panel would take more than its
    // share of the screen.
    const TPanelUnits u = PanelUnitsFor(dialog, width, PanelHeight);
    QWidget* panel = NewPanel(u, width, PanelHeight);

    // A second control under the same id would replace the first in Controls.
    const auto place = [&](int id, QWidget* control, QRect where) {
        control->setGeometry(where);
        Controls[id] = control;
    };
    const auto label = [&](int id, const char* text, Qt::Alignment align, QRect where) {
        auto* l = new TCellLabel(panel);
        l->setText(text);
        l->setAlignment(align | Qt::AlignTop);
        place(id, l, where);
    };
    // The lists hold the same items every time; InitDone selects among them.
    const auto list = [&](int id, int x, int y, int w, const QStringList& items) {
        auto* combo = new QComboBox(panel);
        combo->setEditable(false);
        combo->addItems(items);
        place(id, combo, u.Units(x, y, w, ListHeight));
        // Only what the user picks counts, not what the dialog itself selects.
        QObject::connect(combo, &QComboBox::activated, panel, [this, id] { Command(id); });
    };

    // Made in the panel's order, so that the backdrop and the group boxes lie beneath the others.
    auto* backdrop = new QFrame(panel);
    // The sunken frame covers the whole panel, so every other control lies on it.
    backdrop->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    place(IdBackdrop, backdrop, u.Units(0, 0, width, PanelHeight));
    place(IdFormatBox, new TCellGroup("Default Image Format", panel), u.Units(8, 4, 107, 51));

    auto* own = new TCellRadio("Use Orig Image Format", panel);
    place(IdOwnFormat, own, u.Units(18, 21, 87, 10));
    // clicked comes only from the user, not from setChecked, so InitDone's setting of the buttons
    // calls no Command.
    QObject::connect(own, &QAbstractButton::clicked, panel, [this] { Command(IdOwnFormat); });
    auto* use = new TCellRadio("Use Format", panel);
    place(IdUseFormat, use, u.Units(18, 37, 50, 10));
    QObject::connect(use, &QAbstractButton::clicked, panel, [this] { Command(IdUseFormat); });

    // Extensions lose a leading dot, so ".png" is listed as "png", matching the dot-less
    // SaveExtension; without settings the list is empty.
    QStringList formats;
    if (Settings)
        for (const std::string& extension : Settings->Extensions)
            formats << QString::fromStdString(extension.starts_with('.') ? extension.substr(1) : extension);
    list(IdFormats, 69, 35, 33, formats);
    // Kept in Compressions order, so a list index is also an index into Compressions.
    QStringList compressions;
    for (const TCompression& c : Compressions)
        compressions << Text(c.Name);

    // Made before the branch because both layouts place the quality box, and its textEdited
    // connection below serves both.
    auto* quality = new QLineEdit(panel);
    if (WithScript) {
        label(IdQualityText, "JPEG Quality", Qt::AlignLeft, u.Units(124, 9, 42, 9));
        label(IdQualityRange, "(1 - 100)", Qt::AlignHCenter, u.Units(131, 17, 28, 9));
        place(IdQuality, quality, u.Units(168, 12, 22, 12));
        label(IdCompressionText, "TIFF Compression", Qt::AlignHCenter, u.Units(126, 30, 60, 9));
        list(IdCompression, 124, 39, 66, compressions);

        place(IdScriptBox, new TCellGroup("Tovak Script", panel), u.Units(199, 4, 93, 51));
        auto* script = new TCellCheck("Save Remake Script", panel);
        place(IdSaveScript, script, u.Units(207, 16, 78, 10));
        QObject::connect(script, &QAbstractButton::clicked, panel, [this] { Command(IdSaveScript); });
        label(IdScriptText, "Script Name/Location", Qt::AlignHCenter, u.Units(204, 29, 84, 9));
        QStringList places;
        // In ScriptPlaces order, so the selected index is ScriptPlace itself.
        for (const std::string_view name : ScriptPlaces)
            places << Text(name);
        list(IdScriptPlace, 204, 38, 84, places);
    } else {
        label(IdQualityText, "JPEG Quality (1 - 100)", Qt::AlignLeft, u.Units(124, 12, 71, 10));
        place(IdQuality, quality, u.Units(198, 10, 22, 12));
        label(IdCompressionText, "TIFF Compression Type", Qt::AlignLeft, u.Units(133, 29, 77, 10));
        list(IdCompression, 124, 38, 96, compressions);
    }
    // What the user types counts; the dialog's own filling in does not.
    QObject::connect(quality, &QLineEdit::textEdited, panel, [this] { Command(IdQuality); });

    // Run after every control is placed, since it measures their texts against their widths.
    FitTextsAcross(*panel, dialog);
    return panel;
}

QWidget* TSvImgDlg::Control(int id) const
{
    const auto found = Controls.find(id);
    // A missing id and a control already destroyed (QPointer then holds null) both give null.
    return found == Controls.end() ? nullptr : found->second.data();
}

bool TSvImgDlg::Execute(std::string& path, const std::string& title, const std::string& initialFolder,
                        char filterMode, const std::string& defaultExtension,
                        const std::string& formatExtension)
{
    FilterMode = filterMode;
    DefaultExtension = defaultExtension;
    // Example: an empty formatExtension gives "jpg", the suffix used while the picture's own
    // format is chosen.
    FormatExtension = formatExtension.empty() ? "jpg" : formatExtension;
    std::string label, patterns;
    ImageFilter(Settings, filterMode, label, patterns);

    QFileDialog dialog(Owner);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Appended to a name typed without any extension; the dialog asks before replacing a file.
    dialog.setDefaultSuffix(QString::fromStdString(DefaultExtension));
    Prepare(dialog, title, initialFolder, label, patterns, path);
    // Room for the panel above a list whose columns can be read at the interface's font size.
    SizeForFont(dialog, {DialogWidth, DialogHeight});
    const bool accepted = RunDialog(dialog, MakePanel(dialog), TPanelPlace::Above);
    // From here Control returns null, so calls after the run find no controls.
    Controls.clear();
    if (!accepted)
        return false;
    const QStringList chosen = dialog.selectedFiles();
    // An accepted dialog with no file selected counts as a cancel and leaves path unchanged.
    if (chosen.isEmpty())
        return false;
    path = chosen.first().toStdString();
    // Read by the destructor: only then is the default format stored.
    Accepted = true;
    return true;
}

void TSvImgDlg::InitDone()
{
    if (!Dialog || !HookWindow)
        return;
    CentreOnOwner();
    // The panel's place at the top of the dialog, centred, is kept by the dialog's layout.
    if (auto* own = qobject_cast<QAbstractButton*>(Control(IdOwnFormat)))
        own->setChecked(!UseFormat);
    if (auto* use = qobject_cast<QAbstractButton*>(Control(IdUseFormat)))
        use->setChecked(UseFormat);

    if (auto* formats = qobject_cast<QComboBox*>(Control(IdFormats))) {
        // The last item of the default format; none when it is not among them.
        int chosen = formats->count() - 1;
        // Example: items png, jpg, png with SaveExtension "png" select index 2; with no match
        // chosen reaches -1, which leaves no item selected. setCurrentIndex does not emit
        // activated, so Command is not called.
        while (chosen >= 0 && formats->itemText(chosen).toStdString() != SaveExtension)
            --chosen;
        formats->setCurrentIndex(chosen);
    }
    if (auto* quality = qobject_cast<QLineEdit*>(Control(IdQuality)))
        quality->setText(QString::number(JpegQuality));
    if (auto* compression = qobject_cast<QComboBox*>(Control(IdCompression))) {
        // "None" for a code that no item stands for.
        const auto offered =
            std::find_if(Compressions.begin(), Compressions.end(),
                         [this](const TCompression& c) { return c.Code == TiffCompression; });
        // Example: TiffCompression 5 selects LZW at index 5; an unlisted code such as 99 selects
        // index 0.
        compression->setCurrentIndex(offered == Compressions.end() ? 0 : int(offered - Compressions.begin()));
    }
    if (WithScript) {
        if (auto* script = qobject_cast<QAbstractButton*>(Control(IdSaveScript)))
            script->setChecked(SaveScript != 0);
        if (auto* places = qobject_cast<QComboBox*>(Control(IdScriptPlace)))
            places->setCurrentIndex(ScriptPlace < ScriptPlaces.size() ? ScriptPlace : 0);
    }
    HookWindow->update();
}

bool TSvImgDlg::CtlColor(QPalette& palette, QWidget* control)
{
    static constexpr int Coloured[] = {IdCompressionText, IdQualityText, IdQualityRange, IdOwnFormat,
                                       IdUseFormat,       IdFormatBox,   IdBackdrop,     IdSaveScript,
                                       IdScriptText,      IdScriptBox};
    // Needed because Control returns null for ids absent from the narrow panel, and null would
    // otherwise match a null control.
    if (!control)
        return false;
    for (const int id : Coloured) {
        if (Control(id) == control) {
            palette.setColor(QPalette::AlternateBase, TextBackground);
            return true;
        }
    }
    return false;
}

void TSvImgDlg::Command(int id)
{
    if (!Dialog || !HookWindow)
        return;
    const auto checked = [this](int box) {
        const auto* button = qobject_cast<QAbstractButton*>(Control(box));
        return button && button->isChecked();
    };
    const auto check = [this](int box, bool on) {
        if (auto* button = qobject_cast<QAbstractButton*>(Control(box)))
            button->setChecked(on);
    };
    const auto selected = [this](int list) {
        const auto* combo = qobject_cast<QComboBox*>(Control(list));
        return combo ? combo->currentIndex() : -1;
    };

    switch (id) {
    case IdCompression:
        // An index of -1 (no selection) or one past the list leaves TiffCompression as it was.
        if (const int i = selected(IdCompression); i >= 0 && i < int(Compressions.size()))
            TiffCompression = Compressions[std::size_t(i)].Code;
        break;
    case IdQuality:
        if (const auto* edit = qobject_cast<QLineEdit*>(Control(IdQuality))) {
            const int value = TypedQuality(edit->text());
            // Text outside 1 to 100, such as "0" or "abc", keeps the last valid quality.
            if (value >= 1 && value <= 100)
                JpegQuality = value;
        }
        break;
    case IdOwnFormat:
        // Each button stands alone; the dialog keeps the two exclusive.
        UseFormat = !checked(IdOwnFormat);
        check(IdUseFormat, !checked(IdOwnFormat));
        UpdateExtension();
        break;
    case IdUseFormat:
        UseFormat = checked(IdUseFormat);
        check(IdOwnFormat, !checked(IdUseFormat));
        UpdateExtension();
        break;
    case IdFormats:
        if (const auto* formats = qobject_cast<QComboBox*>(Control(IdFormats));
            formats && formats->currentIndex() >= 0)
            SaveExtension = formats->currentText().toStdString();
        UpdateExtension();
        break;
    case IdSaveScript:
        SaveScript = checked(IdSaveScript) ? 1 : 0;
        break;
    case IdScriptPlace:
        if (const int i = selected(IdScriptPlace); i >= 0)
            ScriptPlace = static_cast<std::uint8_t>(i);
        break;
    default:
        break;
    }
}

void TSvImgDlg::UpdateExtension()
{
    // Example: UseFormat with SaveExtension "png" gives "png"; otherwise the picture's own format,
    // e.g. "jpg". A longer extension is cut to 15 letters.
    const std::string extension = (UseFormat ? SaveExtension : FormatExtension).substr(0, ExtensionLetters);
    if (extension != DefaultExtension) {
        DefaultExtension = extension;
        // Only called from Command after its Dialog check, so Dialog is set here.
        Dialog->setDefaultSuffix(QString::fromStdString(DefaultExtension));
    }
    QLineEdit* box = FileNameBox(*Dialog);
    if (!box || box->text().isEmpty())
        return;
    // Only the name is renamed; a folder typed before it keeps its dots.
    const QString typed = box->text();
    const qsizetype slash = typed.lastIndexOf('/');
    const QString folder = typed.left(slash + 1);
    // Example: "a.b/c.png" splits at index 3 into folder "a.b/" and name "c.png"; without a slash,
    // slash is -1, the folder is empty and the name is all of the text.
    const QString name = typed.mid(slash + 1);
    const qsizetype lastDot = name.lastIndexOf('.');
    // A name without a dot has nothing to cut: the dialog appends the extension on saving.
    if (lastDot < 0 || name.mid(lastDot + 1).toStdString() == DefaultExtension)
        return;
    // Cut at the first dot: my.photo.png becomes my.jpg. A name that begins with its dot stays.
    const qsizetype firstDot = name.indexOf('.');
    // Example: "pics/my.photo.png" with DefaultExtension "jpg" becomes "pics/my.jpg";
    // ".hidden.png" has its first dot at 0 and is left as typed.
    if (firstDot > 0)
        box->setText(folder + name.left(firstDot) + '.' + QString::fromStdString(DefaultExtension));
}

}   // namespace GrlImgUt
