/*
 * A table widget whose cells are all painted by the columns' displays, in the odd or even row
 * colours from KpArray. The column weights are turned into pixel widths by SpreadColumns whenever
 * a column is added, the table resizes or its geometry is updated. Right presses go to
 * WhenRightDown instead of the table.
 */
#include "kit/KpArray.h"

#include "look/SysColors.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <numeric>

namespace {

// Installed as the table's only item delegate. It paints every cell with its column's display, or
// with the standard one when the column has none, in the colours of the cell's row.
class ArrayDelegate : public QStyledItemDelegate {
public:
    // The table is the delegate's Qt parent, so the table deletes it.
    explicit ArrayDelegate(KpArray& array)
        : QStyledItemDelegate(&array)
        , array(array)
    {
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const int row = index.row();
        const QVariant value = index.data(Qt::DisplayRole);
        if (const KpDisplay* d = array.ColumnDisplay(index.column()))
            d->Paint(*p, option.rect, value, array.RowInk(row), array.RowPaper(row), 0);
        else
            KpDisplay::PaintStd(*p, option.rect, value, array.RowInk(row), array.RowPaper(row), array.font());
    }

private:
    KpArray& array;
};

}

KpArray::KpArray(QWidget* parent)
    : QTableWidget(parent)
{
    CellDisplay.Ink = CellDisplay.DefaultInk = RGB(0, 0, 0);
    CellDisplay.Paper = CellDisplay.DefaultPaper = RGB(171, 171, 171);
    setShowGrid(false);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::NoFocus);
    setWordWrap(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    verticalHeader()->hide();
    // A minimum of 1 lets SetRowHeight and SpreadColumns use sizes down to one pixel; Fixed keeps
    // the user from dragging the sizes.
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setMinimumSectionSize(1);
    setItemDelegate(new ArrayDelegate(*this));
    SetRowHeight(fontMetrics().lineSpacing());
}

int KpArray::AddColumn(const QString& title, int weight, Qt::Alignment headerAlign)
{
    const int column = columnCount();
    setColumnCount(column + 1);
    auto* header = new QTableWidgetItem(title);
    header->setTextAlignment(headerAlign | Qt::AlignVCenter);
    setHorizontalHeaderItem(column, header);
    // A negative weight counts as 0.
    weights.push_back(std::max(0, weight));
    displays.push_back(nullptr);
    SpreadColumns();
    return column;
}

void KpArray::SetColumnDisplay(int column, const KpDisplay& display)
{
    if (column >= 0 && column < static_cast<int>(displays.size())) {
        // Only the address is kept, so the display must live as long as the table uses it. An
        // index out of range is ignored.
        displays[column] = &display;
        viewport()->update();
    }
}

const KpDisplay* KpArray::ColumnDisplay(int column) const
{
    if (column < 0 || column >= static_cast<int>(displays.size()))
        return nullptr;
    return displays[column];
}

void KpArray::OddRowColor(COLORREF paper, COLORREF ink)
{
    oddPaper = paper;
    oddInk = ink;
    viewport()->update();
}

void KpArray::EvenRowColor(COLORREF paper, COLORREF ink)
{
    evenPaper = paper;
    evenInk = ink;
    viewport()->update();
}

// Rows count from one here: the first row is an odd row.
COLORREF KpArray::RowPaper(int row) const { return row % 2 == 0 ? oddPaper : evenPaper; }
COLORREF KpArray::RowInk(int row) const { return row % 2 == 0 ? oddInk : evenInk; }

void KpArray::SetRowHeight(int height) { verticalHeader()->setDefaultSectionSize(std::max(1, height)); }

int KpArray::RowHeight() const { return verticalHeader()->defaultSectionSize(); }

void KpArray::SetHeaderFont(const TFont& font) { horizontalHeader()->setFont(ToQFont(font)); }

void KpArray::Set(int row, int column, const QString& text)
{
    // A negative row or column, or a column not yet added, is ignored; a row beyond the last adds
    // rows up to it.
    if (row < 0 || column < 0 || column >= columnCount())
        return;
    if (row >= rowCount())
        setRowCount(row + 1);
    if (QTableWidgetItem* it = item(row, column))
        it->setText(text);
    else
        setItem(row, column, new QTableWidgetItem(text));
}

void KpArray::mousePressEvent(QMouseEvent* event)
{
    // A right press never reaches QTableWidget.
    if (event->button() == Qt::RightButton) {
        if (WhenRightDown)
            WhenRightDown();
        event->accept();
        return;
    }
    QTableWidget::mousePressEvent(event);
}

void KpArray::resizeEvent(QResizeEvent* event)
{
    QTableWidget::resizeEvent(event);
    SpreadColumns();
}

void KpArray::updateGeometries()
{
    // Showing or hiding the vertical scroll bar changes the viewport width, so the columns are
    // spread again.
    QTableWidget::updateGeometries();
    SpreadColumns();
}

void KpArray::SpreadColumns()
{
    // The flag stops re-entry through the header resizes made below.
    if (spreading || weights.empty())
        return;
    spreading = true;
    const int total = std::accumulate(weights.begin(), weights.end(), 0);
    const int avail = viewport()->width();
    int used = 0;
    for (size_t i = 0; i < weights.size(); ++i) {
        // Each width is rounded down, multiplied in 64 bits so that a large weight times the width
        // cannot overflow. The last column takes what is left: weights 1, 1, 1 over 100 pixels
        // give 33, 33 and 34. When all weights are 0, the last column takes the whole width.
        int w = total > 0 ? static_cast<int>(static_cast<long long>(weights[i]) * avail / total) : 0;
        if (i + 1 == weights.size())
            w = std::max(0, avail - used);
        used += w;
        horizontalHeader()->resizeSection(static_cast<int>(i), w);
    }
    spreading = false;
}
