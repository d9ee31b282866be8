#pragma once
// The kit's table: no grid, no selection, no focus; rows one font line high; column widths are
// weights that share the table's width; cells are painted by the columns' displays in the odd and
// even row colours.
#include "kit/KpDisplay.h"
#include "kit/KpGeometry.h"

#include <QTableWidget>
#include <functional>
#include <vector>

class KpArray : public QTableWidget {
public:
    explicit KpArray(QWidget* parent = nullptr);

    KpRect BaseRect;
    COLORREF DefaultPaper = RGB(171, 171, 171);
    COLORREF DefaultInk = RGB(0, 0, 0);
    KpDisplay CellDisplay;
    std::function<void()> WhenRightDown;

    // Adds a column whose width is `weight` parts of the whole; answers its index.
    int AddColumn(const QString& title, int weight, Qt::Alignment headerAlign = Qt::AlignLeft);
    // The display that paints the cells of a column (none: the standard display).
    void SetColumnDisplay(int column, const KpDisplay& display);
    const KpDisplay* ColumnDisplay(int column) const;

    void OddRowColor(COLORREF paper, COLORREF ink);
    void EvenRowColor(COLORREF paper, COLORREF ink);
    COLORREF RowPaper(int row) const;
    COLORREF RowInk(int row) const;

    void SetRowHeight(int height);
    int RowHeight() const;
    void SetHeaderFont(const TFont& font);

    // Sets the text of one cell, adding rows as needed.
    void Set(int row, int column, const QString& text);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void updateGeometries() override;

private:
    void SpreadColumns();
    std::vector<int> weights;
    std::vector<const KpDisplay*> displays;
    COLORREF oddPaper = RGB(171, 171, 171), oddInk = RGB(0, 0, 0);
    COLORREF evenPaper = RGB(171, 171, 171), evenInk = RGB(0, 0, 0);
    bool spreading = false;
};
