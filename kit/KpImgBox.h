#pragma once
// A picture box: shows a picture of the image library fitted into the box, with an optional
// caption over it. The box never owns the picture or the settings object.
#include "kit/KpPanel.h"
#include "platform/Font.h"

#include <QSize>
#include <QString>

namespace GrlImgUt {
class TDibImage;
class TImgSettings;
}

class KpImgBox : public KpPanel {
public:
    explicit KpImgBox(QWidget* parent = nullptr);

    GrlImgUt::TImgSettings* Settings = nullptr;
    GrlImgUt::TDibImage* Picture = nullptr;
    QSize BoxSize;   // as last cached by Layout or RefreshImages
    bool ShowCaption = false;
    bool Stretch = false;
    QString Caption;
    TFont CaptionFont;   // UiFont at construction
    COLORREF CaptionColor = RGB(171, 171, 171);

    virtual void RefreshImages();
    void Layout();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};
