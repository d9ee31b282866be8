#pragma once
// The colour picker's grid of fixed colours: a row of basic colours, a row of greys and twelve
// rows of red and green ramps. A click on a cell picks its colour and tells the owner; a plus mark
// stands on the last cell of the picked colour.
#include "kit/KpPanel.h"

#include <array>

class WCPBox : public KpPanel {
public:
    explicit WCPBox(QWidget* parent = nullptr);

    int CellSize = 12;
    int Rows = 14;
    int Columns = 18;
    COLORREF GridColor = RGB(0, 0, 0);
    COLORREF PickedColor = RGB(0, 0, 0);
    bool Picked = false;   // a cell was clicked and its colour waits for the owner

    // The colour of cell n, numbered row by row from the top left.
    COLORREF CellColor(int n) const;
    // The last cell whose colour is PickedColor, or -1: where the plus mark stands.
    int MarkedCell() const;

    // Row 0: the basic colours by column.
    static const std::array<COLORREF, 18> PickerPalette;

    void Paint(QPainter& painter);
    // Picks the cell under the point and passes the press on to the owner.
    void LeftDown(QPoint point, Qt::KeyboardModifiers keys = Qt::NoModifier);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};
