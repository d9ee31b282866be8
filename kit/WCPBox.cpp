/*
 * Draws the colour picker grid and answers clicks on it. CellColor derives every cell's colour
 * from its index alone. Paint fills the cells, draws the grid lines and puts a plus on the cell
 * that MarkedCell finds. A left press inside the grid stores that cell's colour in PickedColor,
 * sets Picked, and sends the owner a press event at the same point.
 */
#include "kit/WCPBox.h"

#include "platform/Dc.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <memory>

const std::array<COLORREF, 18> WCPBox::PickerPalette{
    RGB(0, 0, 0),       RGB(128, 0, 0),     RGB(255, 0, 0),    RGB(255, 0, 255),   RGB(128, 0, 255),
    RGB(0, 0, 128),     RGB(0, 0, 255),     RGB(0, 255, 255),  RGB(0, 128, 128),   RGB(0, 128, 0),
    RGB(0, 255, 0),     RGB(128, 128, 0),   RGB(255, 255, 0),  RGB(255, 255, 192), RGB(128, 128, 128),
    RGB(192, 192, 192), RGB(224, 224, 224), RGB(255, 255, 255)};

WCPBox::WCPBox(QWidget* parent)
    : KpPanel(parent)
{
}

COLORREF WCPBox::CellColor(int n) const
{
    const int m = Columns;
    if (n < m)
        return n >= 0 && n < static_cast<int>(PickerPalette.size()) ? PickerPalette[n] : RGB(0, 0, 0);
    if (n < 2 * m) {
        // Greys rise in steps of 255/20: cell m gives v = 12 and, with 18 columns, cell 2m-1 gives
        // v = 18*255/20 = 229.
        const int v = (n - m + 1) * 255 / 20;
        return RGB(v, v, v);
    }
    // b is the ramp row and i the column. Red rises over columns 0..8 and falls over 9..17, green
    // rises over ramp rows 0..5 and falls over 6..11, and blue is set by which half each lies in.
    // Example: cell 2m+20 gives b=1 and i=2, so red 85, green 85, blue 0.
    const int b = (n - 2 * m) / m;
    const int i = (n - 2 * m) % m;
    const int red = i < 9 ? 255 * (i + 1) / 9 : 255 * (18 - i) / 9;
    const int green = b < 6 ? 255 * (b + 1) / 6 : 255 * (12 - b) / 6;
    const int blue = b < 6 ? (i < 9 ? 0 : 150) : (i < 9 ? 200 : 255);
    // Pure white and pure yellow belong to the first row only.
    if ((red == 255 && green == 255 && blue == 255) || (red == 255 && green == 255 && blue == 0))
        return RGB(red, 254, blue);
    return RGB(red, green, blue);
}

int WCPBox::MarkedCell() const
{
    int marked = -1;
    // The loop runs to the end, so with duplicate colours the later cell wins; -1 when none
    // matches.
    for (int n = 0; n < Rows * Columns; ++n)
        if (CellColor(n) == PickedColor)
            marked = n;
    return marked;
}

void WCPBox::Paint(QPainter& painter)
{
    Dc dc(painter, width(), height());
    for (int r = 0; r < Rows; ++r)
        for (int c = 0; c < Columns; ++c) {
            // Cells are squares of CellSize pixels laid from the top left with no gap; the grid
            // lines drawn next fall on their edges.
            const RECT cell{c * CellSize, r * CellSize, (c + 1) * CellSize, (r + 1) * CellSize};
            dc.FillRect(cell, CreateSolidBrush(CellColor(r * Columns + c)));
        }

    // The previous pen is kept so that it can be selected again after the grid and the mark.
    const Pen previous = dc.SelectPen(CreatePen(GridColor, 1));
    for (int k = 0; k <= Columns; ++k) {
        dc.MoveToEx(k * CellSize, 0);
        dc.LineTo(k * CellSize, Rows * CellSize);
    }
    for (int k = 0; k <= Rows; ++k) {
        dc.MoveToEx(0, k * CellSize);
        dc.LineTo(Columns * CellSize, k * CellSize);
    }

    const int marked = MarkedCell();
    if (marked >= 0) {
        const int x = (marked % Columns) * CellSize;
        const int y = (marked / Columns) * CellSize;
        // The plus is two 2-pixel lines through the cell's middle, one pixel past h and inset 2
        // pixels from the edges. With CellSize 12 they cross at (x + 7, y + 7).
        const int h = CellSize / 2;
        dc.SelectPen(CreatePen(GridColor, 2));
        dc.MoveToEx(x + 2, y + h + 1);
        dc.LineTo(x + CellSize - 2, y + h + 1);
        dc.MoveToEx(x + h + 1, y + 2);
        dc.LineTo(x + h + 1, y + CellSize - 2);
    }
    dc.SelectPen(previous);
}

void WCPBox::LeftDown(QPoint point, Qt::KeyboardModifiers keys)
{
    // Without an owner the click picks nothing; PickedColor and Picked stay as they were.
    if (!Owner || CellSize <= 0)
        return;
    // Integer division maps the point to a cell: with CellSize 12, point (30, 15) is column 2, row
    // 1.
    const int column = point.x() / CellSize;
    const int row = point.y() / CellSize;
    if (column < 0 || column >= Columns || row < 0 || row >= Rows)
        return;
    PickedColor = CellColor(row * Columns + column);
    Picked = true;
    // sendEvent delivers the press at once, so the owner already sees Picked true and the new
    // PickedColor while it handles it.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(point), QPointF(mapToGlobal(point)), Qt::LeftButton,
                      Qt::LeftButton, keys);
    QCoreApplication::sendEvent(Owner, &press);
    update();
}

void WCPBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    Paint(p);
}

void WCPBox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        LeftDown(event->position().toPoint(), event->modifiers());
    // Every press is accepted whatever its button, and KpPanel's forwarding to the owner is not
    // used for presses here.
    event->accept();
}
