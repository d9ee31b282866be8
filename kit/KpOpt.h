#pragma once
// The kit's check box: the standard check image brought to the interface scale, and the label in
// its own colour.
#include "kit/KpButtonStyle.h"
#include "kit/KpGeometry.h"
#include "platform/Color.h"

#include <QCheckBox>
#include <QImage>

class KpOpt : public QCheckBox {
public:
    explicit KpOpt(QWidget* parent = nullptr);
    explicit KpOpt(const QString& text, QWidget* parent = nullptr);

    KpRect BaseRect;
    COLORREF TextColor = RGB(192, 192, 192);
    COLORREF DefaultTextColor = RGB(192, 192, 192);
    COLORREF Background = RGB(0, 0, 0);
    bool NoFill = true;
    bool SwitchImage = false;   // the framework's switch look instead of a check box
    bool ShowLabel = true;

    // Size of the check image on screen for an image of w x h (13 x d when empty).
    static QSize CheckImageSize(int w, int h, bool isSwitch);
    // The framework's standard image for a value and visual state (13 x 13, a switch 12 x 12).
    static QImage StdImage(Qt::CheckState value, KpVisualState state, bool isSwitch);
    // Sharpens an image; amount 100 is the usual strength.
    static QImage Sharpen(const QImage& image, int amount);

    KpVisualState VisualState() const;
    // The image as it is drawn now: standard image, rescaled and sharpened.
    QImage CheckImage() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
};
