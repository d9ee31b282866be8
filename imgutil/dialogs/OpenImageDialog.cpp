/*
 * Implements the picture open dialog: a Qt file dialog run through the TOpSvDlg base, with a panel
 * above the list. The panel holds a preview area, the file name, the pixel size and a "Show
 * Preview" switch. Execute builds the panel and runs the dialog. InitDone records the preview
 * area's inner size, which SelChange needs before it draws anything. SelChange reads the current
 * file, draws it into a black canvas and fills the texts. The constructor and destructor bracket
 * the settings' NoMetadata flag, and the destructor also stores the switch's state.
 */
#include "imgutil/dialogs/OpenImageDialog.h"

#include "imgutil/ImgSettings.h"
#include "imgutil/dialogs/PanelControls.h"
#include "platform/Dc.h"
#include "platform/Paths.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace GrlImgUt {

namespace {

// The panel's size in layout units; the geometries in MakePanel use the same units.
constexpr int PanelWidth = 222;
constexpr int PanelHeight = 92;
constexpr int DialogWidth = 720;
constexpr int DialogHeight = 560;

const QColor TextBackground(153, 153, 153);
const QColor PanelBrush(136, 136, 136);

}   // namespace

TPreviewArea::TPreviewArea(QWidget* parent)
    : QFrame(parent)
{
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
}

void TPreviewArea::paintEvent(QPaintEvent* event)
{
    // The border is drawn first, then the picture at the inside's top left, so the picture never
    // covers the frame line.
    QFrame::paintEvent(event);
    if (Canvas.isNull())
        return;
    QPainter p(this);
    p.drawImage(contentsRect().topLeft(), Canvas);
}

// ---------------------------------------------------------------------------------------------

TOpImgDlg::TOpImgDlg(QWidget* owner, TImgSettings* settings)
    : TOpSvDlg(KindOpenImage, owner, settings)
{
    // Without settings, previews start switched on.
    ShowPreview = !settings || settings->ImgOpts.ShowPreview() != 0;
    Brush = PanelBrush;
    // Previews and the chosen picture are read without their metadata blocks.
    if (Settings)
        Settings->NoMetadata = true;
}

TOpImgDlg::~TOpImgDlg()
{
    PreviewImage.reset();
    Files.clear();
    Brush.reset();
    if (!Settings)
        return;
    Settings->NoMetadata = false;
    // Written back only when the box changed it, so an unchanged state causes no options write.
    const auto shown = static_cast<std::uint8_t>(ShowPreview ? 1 : 0);
    if (Settings->ImgOpts.ShowPreview() != shown) {
        Settings->ImgOpts.SetShowPreview(shown);
        Settings->OptionsDirty = true;
        Settings->WriteOptions();
    }
}

QWidget* TOpImgDlg::MakePanel(const QWidget& dialog)
{
    const TPanelUnits u = PanelUnitsFor(dialog, PanelWidth, PanelHeight);
    QWidget* panel = NewPanel(u, PanelWidth, PanelHeight);

    // Made in this order, so that the backdrop lies beneath the others.
    Backdrop = new QFrame(panel);
    Backdrop->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Backdrop->setGeometry(u.Units(0, 0, PanelWidth, PanelHeight));

    Preview = new TPreviewArea(panel);
    // The inside of this box, within its 1-pixel border, is what InitDone takes as PreviewWidth
    // and PreviewHeight.
    Preview->setGeometry(u.Units(3, 3, 122, 86));

    Name = new TCellLabel(panel);
    Name->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Name->setGeometry(u.Units(126, 8, 94, 8));

    Size = new TCellLabel(panel);
    Size->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Size->setGeometry(u.Units(126, 22, 94, 8));

    ShowPreviewBox = new TCellCheck("Show Preview", panel);
    ShowPreviewBox->setGeometry(u.Units(143, 76, 62, 10));
    QObject::connect(ShowPreviewBox, &QCheckBox::clicked, panel, [this] { Command(IdShowPreview); });
    // The units are those of a narrower font than the box's: it is widened to what its text needs.
    FitTextsAcross(*panel, dialog);

    // Held in a QPointer, which turns null once the dialog deletes the panel.
    Panel = panel;
    return panel;
}

QWidget* TOpImgDlg::Control(int id) const
{
    switch (id) {
    case IdSize:
        return Size;
    case IdName:
        return Name;
    case IdPreview:
        return Preview;
    case IdBackdrop:
        return Backdrop;
    case IdShowPreview:
        return ShowPreviewBox;
    default:
        return nullptr;
    }
}

QString TOpImgDlg::NameText() const { return Name ? Name->text() : QString(); }

QString TOpImgDlg::SizeText() const { return Size ? Size->text() : QString(); }

QImage TOpImgDlg::PreviewPicture() const { return Preview ? Preview->Canvas : QImage(); }

bool TOpImgDlg::Execute(std::string& result, const std::string& title, const std::string& initialFolder,
                        char filterMode, bool multi)
{
    Multi = multi;
    FilterMode = filterMode;
    std::string label, patterns;
    // Fills label and patterns from the settings for filterMode.
    ImageFilter(Settings, filterMode, label, patterns);

    QFileDialog dialog(Owner);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Several files must all exist, while a single name may be any name, existing or not.
    dialog.setFileMode(multi ? QFileDialog::ExistingFiles : QFileDialog::AnyFile);
    Prepare(dialog, title, initialFolder, label, patterns, result);
    // Room for the panel above a list whose columns can be read at the interface's font size.
    SizeForFont(dialog, {DialogWidth, DialogHeight});
    // Adds the panel above the list and blocks until the dialog closes.
    const bool accepted = RunDialog(dialog, MakePanel(dialog), TPanelPlace::Above);
    // The preview area dies with the dialog at the end of this function.
    PreviewWindow = nullptr;
    if (!accepted)
        return false;
    // Fills result, and Files when several were chosen.
    return TakeChosen(dialog, multi, result, Files);
}

void TOpImgDlg::InitDone()
{
    if (!Dialog || !HookWindow)
        return;
    CentreOnOwner();
    // The panel's place at the top of the dialog, centred, is kept by the dialog's layout.
    if (ShowPreviewBox)
        ShowPreviewBox->setChecked(ShowPreview);
    PreviewWindow = Preview.data();
    if (Preview) {
        // The canvas is later made exactly this size, so it fills the inside of the border.
        PreviewWidth = Preview->contentsRect().width();
        PreviewHeight = Preview->contentsRect().height();
    }
    HookWindow->update();
    // Code 0 reads no path, so the area starts black and both texts empty.
    SelChange(0);
}

bool TOpImgDlg::CtlColor(QPalette& palette, QWidget* control)
{
    if (!control || (control != Size && control != Name && control != Backdrop && control != ShowPreviewBox))
        return false;
    palette.setColor(QPalette::AlternateBase, TextBackground);
    return true;
}

void TOpImgDlg::Command(int id)
{
    if (HookWindow && id == IdShowPreview && ShowPreviewBox)
        ShowPreview = ShowPreviewBox->isChecked();
}

void TOpImgDlg::SelChange(int code)
{
    if (!Dialog || !HookWindow)
        return;
    bool havePath = false;
    // Only a nonzero code reads the dialog's current path; with 0 no picture is drawn.
    if (code != 0) {
        const std::string path = DialogFilePath();
        havePath = !path.empty();
        CurrentPath = path;
    }

    QString name, size;
    if (Preview && PreviewWidth > 0 && PreviewHeight > 0) {
        // A fresh canvas each time, so a failed read also clears the previous picture.
        QImage canvas(PreviewWidth, PreviewHeight, QImage::Format_RGB32);
        canvas.fill(Qt::black);
        // Folders, missing files and pictures that cannot be read leave the area black, quietly.
        if (ShowPreview && havePath && Settings && TImgSettings::FileExists(CurrentPath)
            && Settings->ReadImageFile(CurrentPath, PreviewImage, PreviewWidth, PreviewHeight, false)) {
            {
                QPainter p(&canvas);
                // The settings draw through a Dc that wraps the painter, over the whole canvas;
                // the painter ends at the closing brace, before the canvas is used.
                Dc dc(p, PreviewWidth, PreviewHeight);
                RECT r{0, 0, PreviewWidth, PreviewHeight};
                Settings->DrawImage(dc, PreviewImage.get(), r, true, 1, false, false, 0);
            }
            name = QString::fromStdString(FileNameOfPath(CurrentPath));
            // The size in the file, before any reduction for the preview.
            size = QString::number(PreviewImage->SourceWidth) + " x "
                + QString::number(PreviewImage->SourceHeight);
            // Freed at once; only the canvas and the texts keep what was shown.
            PreviewImage.reset();
        }
        Preview->Canvas = canvas;
        Preview->update();
    }
    if (Name)
        Name->setText(name);
    if (Size)
        Size->setText(size);
    // Repainted at once rather than queued, so the new texts appear together with the preview.
    HookWindow->repaint();
}

}   // namespace GrlImgUt
