#pragma once
// The kit's push button: paints its own face from its look (KpButtonStyle), takes no keyboard
// focus unless its window gives it (then a focus rectangle shows it) and never becomes a default
// button; a dialog's own key handler decides what Enter does.
#include "kit/KpButtonStyle.h"
#include "kit/KpGeometry.h"

#include <QAbstractButton>
#include <functional>
#include <string>

class KpButton : public QAbstractButton {
public:
    explicit KpButton(QWidget* parent = nullptr);

    KpRect BaseRect;
    int FontDelta = 0;
    bool FlatFace = false;   // looks use plain face colours instead of "Trans"
    bool PopImage = false;
    COLORREF TextColor = RGB(192, 192, 192);
    COLORREF SecondColor = RGB(0, 0, 0);   // stored only
    COLORREF FaceColor = RGB(101, 44, 44);
    COLORREF HotColor = RGB(33, 66, 101);
    COLORREF AltFaceColor = RGB(188, 56, 56);
    KpButtonStyle Look;
    std::function<void()> WhenRightDown;

    void SetBaseRect(int x, int y, int cx, int cy);
    void Rescale();
    void SetColors(COLORREF text, COLORREF second, COLORREF face, COLORREF hot);

    void ApplyStyleDefault();
    void ApplyStyleS();
    void ApplyStyleC();
    // The look of the current UiStyleLetter: 'C', 'S' or the default.
    void ApplyStyle();

    // The style the button paints with (a copy, as the framework button keeps it).
    void SetStyle(const KpButtonStyle& style);
    const KpButtonStyle& Style() const { return used; }
    // A picture drawn centred on the face (left of the label when there is one).
    void SetImage(const QImage& image);
    const QImage& Image() const { return image; }
    // A picture drawn in the button's normal text colour through the picture's alpha.
    void SetMonoImage(const QImage& image);
    // The image-list picture `base` in its variant for the interface size; mode 'W' sets it as
    // the image, any other mode as the monochrome image. Keeps the image when none is found.
    void SetSizedImage(const std::string& base, char mode);

    KpVisualState VisualState() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    KpButtonStyle used;
    QImage image;
};
