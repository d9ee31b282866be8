#pragma once
// The kit's modal colour chooser: a grid of fixed colours, a colour ramp, a colour wheel, three
// component edits and a preview, all showing one current colour. "Select" and Enter end the run
// with 1 and leave the chosen colour in CurrentColor; "Cancel", Escape and the close box end it
// with 2.
// The window is laid out once, from the horizontal interface scale in force when it is built.
#include "kit/HsvControls.h"
#include "kit/KpButton.h"
#include "kit/KpEdit.h"
#include "kit/KpPanel.h"
#include "kit/KpText.h"
#include "kit/StaticRect.h"
#include "kit/WCPBox.h"

#include <QDialog>

class KpColorPick : public QDialog {
public:
    explicit KpColorPick(COLORREF start, QWidget* owner = nullptr);
    ~KpColorPick() override = default;

    // The window's size at a horizontal interface scale.
    static QSize SizeAt(float scaleX);

    // Shows CurrentColor in every part of the window; runs none of their actions.
    void SyncColor();
    void OnRampChange();
    void OnWheelChange();
    // A component edit changed (channel 0 red, 1 green, 2 blue).
    void OnEditChange(int channel);
    // Takes a colour that the grid delivered.
    void LeftDown();

    KpEditNo& Edit(int channel);

    WCPBox Grid;
    KpPanel EditPanel;
    KpPanel ButtonPanel;
    COLORREF BackgroundColor = RGB(36, 36, 36);
    COLORREF CurrentColor = RGB(0, 0, 0);
    KpButton SelectButton;
    KpButton CancelButton;
    KpText RedLabel, GreenLabel, BlueLabel;
    KpEditNo RedEdit, GreenEdit, BlueEdit;
    ColorRampCtrl Ramp;
    ColorWheelCtrl Wheel;
    StaticRect Preview;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    // Enter, from the edits too, selects.
    void keyPressEvent(QKeyEvent* event) override;
    // Escape and the close box cancel.
    void reject() override;
};
