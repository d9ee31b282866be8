#pragma once
// The open dialog for pictures: the file dialog with a panel above its list that shows the
// selected picture fitted into a preview area, its file name and its size in pixels, and a
// "Show Preview" switch that is kept in the image options.
#include "imgutil/DibImage.h"
#include "imgutil/dialogs/FileDialogs.h"

#include <QFrame>
#include <QImage>
#include <QPointer>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;

namespace GrlImgUt {

// The preview area: a bordered box that shows what was last drawn into it until the next
// selection draws again.
class TPreviewArea : public QFrame {
public:
    explicit TPreviewArea(QWidget* parent = nullptr);
    QImage Canvas;   // the inside of the border; black until a picture is drawn

protected:
    void paintEvent(QPaintEvent* event) override;
};

class TOpImgDlg : public TOpSvDlg {
public:
    // The panel's controls, by the ids of the panel's layout.
    enum : int { IdSize = 1, IdName = 2, IdPreview = 3, IdBackdrop = 88, IdShowPreview = 101 };

    bool ShowPreview = true;           // draw previews; mirrors the "Show Preview" box
    bool Multi = false;                // the last Execute allowed several files
    char FilterMode = 0;               // the filter letter of the last Execute
    QPointer<QWidget> PreviewWindow;   // the preview area while the dialog runs
    int PreviewWidth = 160;            // the preview area's inside, once the dialog is shown
    int PreviewHeight = 120;
    std::unique_ptr<TDibImage> PreviewImage;   // the picture being previewed; freed after each
    std::vector<std::string> Files;            // every file chosen when several were chosen

    // Sets the settings' no-metadata flag for the object's whole life.
    TOpImgDlg(QWidget* owner, TImgSettings* settings);
    // Clears the no-metadata flag and stores the "Show Preview" state when it changed.
    ~TOpImgDlg();

    // As TOpFileDlg::Execute, with the filter taken from the settings by filterMode: 'b' pictures
    // and videos, 'v' videos, any other letter pictures.
    bool Execute(std::string& result, const std::string& title, const std::string& initialFolder,
                 char filterMode, bool multi);

    void InitDone() override;
    bool CtlColor(QPalette& palette, QWidget* control) override;
    void SelChange(int code) override;
    void Command(int id) override;

    // The panel's control of an id while the dialog runs; null otherwise.
    QWidget* Control(int id) const;
    // The texts beside the preview.
    QString NameText() const;
    QString SizeText() const;
    // What the preview area shows inside its border.
    QImage PreviewPicture() const;

private:
    // Builds the panel for dialog, which owns it once it is added.
    QWidget* MakePanel(const QWidget& dialog);

    QPointer<QWidget> Panel;
    QPointer<QFrame> Backdrop;
    QPointer<TPreviewArea> Preview;
    QPointer<QLabel> Name;
    QPointer<QLabel> Size;
    QPointer<QCheckBox> ShowPreviewBox;
};

}   // namespace GrlImgUt
