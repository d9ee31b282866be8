/*
 * Tests three kit widgets: KpDisplay, which paints one cell and picks between its own ink and
 * paper and the colours a list passes in; KpDrop, a combo box of keyed items whose face and open
 * list take their displays from SetColors; and KpArray, a table that shares its width among
 * columns by weight, paints alternating row colours and runs a callback on a right press. Paint
 * checks draw into a QImage filled with a marker colour and read single pixels to see which colour
 * landed where.
 */
#include "KitFixture.h"
#include "kit/KpArray.h"
#include "kit/KpDrop.h"
#include "look/SysColors.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>

namespace {

class Display : public KitTest {};

TEST_F(Display, FillsOnlyItsOwnCell)
{
    QImage image(60, 40, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QPainter p(&image);
    p.setClipRect(QRect(0, 0, 60, 40));   // a paint area larger than the cell, as in a list
    KpDisplay d;
    d.OwnColors = true;
    d.Paper = RGB(1, 2, 3);
    // The cell covers rows 10 to 19 only, so pixels at y 5 and 25 must keep the red fill: Paint
    // has to clip to the cell, not to the painter's wider clip.
    d.Paint(p, QRect(0, 10, 60, 10), QString("x"), RGB(255, 255, 255), RGB(200, 200, 200), 0);
    p.end();
    EXPECT_EQ(image.pixelColor(50, 5), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(50, 25), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(50, 15), QColor(1, 2, 3));
}

TEST_F(Display, ChoosesBetweenOwnAndListColours)
{
    struct Case {
        bool own, sysWhenSelected;
        unsigned style;
        bool usesOwn;
    };
    // Each row gives OwnColors, SysWhenSelected, the style flags and whether the own colours win.
    // With SysWhenSelected set, Cursor, Selected or ReadOnly each hands over to the passed
    // colours; with it clear, even Cursor|Selected keeps the own ones; with OwnColors off these
    // rows always take the passed colours.
    const Case cases[] = {
        {false, true, 0, false},
        {true, true, 0, true},
        {true, true, KpDisplay::Cursor, false},
        {true, true, KpDisplay::Selected, false},
        {true, true, KpDisplay::ReadOnly, false},
        {true, false, KpDisplay::Cursor | KpDisplay::Selected, true},
        {false, false, KpDisplay::Selected, false},
    };
    for (const Case& c : cases) {
        KpDisplay d;
        d.OwnColors = c.own;
        d.SysWhenSelected = c.sysWhenSelected;
        d.Ink = RGB(1, 1, 1);
        d.Paper = RGB(2, 2, 2);
        // The passed colours 9,9,9 and 8,8,8 differ from the own paper 2,2,2 and ink 1,1,1, so
        // each expectation shows which side was chosen.
        EXPECT_EQ(d.PaperFor(RGB(9, 9, 9), c.style), c.usesOwn ? RGB(2, 2, 2) : RGB(9, 9, 9));
        EXPECT_EQ(d.InkFor(RGB(8, 8, 8), c.style), c.usesOwn ? RGB(1, 1, 1) : RGB(8, 8, 8));
    }
}

class Drop : public KitTest {};

TEST_F(Drop, ItemsKeepTheirKeysAndGetTheListDisplay)
{
    KpDrop drop;
    EXPECT_EQ(drop.focusPolicy(), Qt::NoFocus);
    EXPECT_FALSE(drop.isEditable());
    drop.AddItem(0, "Normal");
    drop.AddItem(1, "Large");
    EXPECT_EQ(drop.count(), 2);
    EXPECT_EQ(drop.GetKey(0), 0);
    EXPECT_EQ(drop.GetKey(1), 1);
    // Each item points at the drop's shared ListDisplay rather than holding its own, so SetColors
    // later reaches items that were already added.
    EXPECT_EQ(drop.ItemDisplay(0), &drop.ListDisplay);
    EXPECT_EQ(drop.ItemDisplay(1), &drop.ListDisplay);
    EXPECT_EQ(drop.UsedValueDisplay(), nullptr);   // not before SetColors
}

TEST_F(Drop, SetColorsHandsOverBothDisplays)
{
    KpDrop drop;
    drop.addItem("plain");   // added before: gets the list display from SetColors
    TFont font;
    font.Height = 14;
    // SetColors writes the same ink, paper and font into both displays, as current and default
    // values, and turns OwnColors on; the two differ only in SysWhenSelected.
    drop.SetColors(RGB(0, 0, 0), RGB(171, 171, 171), font);
    for (const KpDisplay* d : {&drop.ValueDisplay, &drop.ListDisplay}) {
        EXPECT_EQ(d->Ink, RGB(0, 0, 0));
        EXPECT_EQ(d->DefaultInk, RGB(0, 0, 0));
        EXPECT_EQ(d->Paper, RGB(171, 171, 171));
        EXPECT_EQ(d->DefaultPaper, RGB(171, 171, 171));
        EXPECT_EQ(d->Font.Height, 14);
        EXPECT_TRUE(d->OwnColors);
    }
    EXPECT_FALSE(drop.ValueDisplay.SysWhenSelected);
    EXPECT_TRUE(drop.ListDisplay.SysWhenSelected);
    EXPECT_EQ(drop.UsedValueDisplay(), &drop.ValueDisplay);
    EXPECT_EQ(drop.ItemDisplay(0), &drop.ListDisplay);
}

TEST_F(Drop, FaceIgnoresSelectionColoursWhileTheOpenListKeepsTheHighlight)
{
    KpDrop drop;
    drop.resize(90, 21);
    drop.AddItem(0, "Stupid");
    drop.AddItem(1, "Average");
    drop.SetColors(RGB(0, 0, 0), RGB(171, 171, 171), UiFont);
    drop.setCurrentIndex(1);

    // The face: own paper even in the cursor style.
    QImage face(drop.size(), QImage::Format_ARGB32);
    // Magenta marks pixels PaintFace never touched.
    face.fill(Qt::magenta);
    {
        QPainter p(&face);
        drop.PaintFace(p);
    }
    // (6,4) lies inside the frame on the face's paper; the current item is painted with the cursor
    // style, yet the paper stays 171 grey because ValueDisplay has SysWhenSelected off.
    EXPECT_EQ(face.pixelColor(6, 4), QColor(171, 171, 171));
    EXPECT_EQ(drop.ValueDisplay.PaperFor(SColorHighlight(), KpDisplay::Cursor | KpDisplay::Selected),
              RGB(171, 171, 171));
    // Column 0 is the outer edge, where the frame is drawn in the system shadow colour.
    EXPECT_EQ(face.pixelColor(0, 10), ToQColor(SColorShadow()));   // the inset frame

    // A highlighted row of the open list: the framework's highlight; others: own colours.
    QImage rows(100, 40, QImage::Format_ARGB32);
    rows.fill(Qt::magenta);
    QPainter p(&rows);
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 100, 20);
    option.state = QStyle::State_Selected | QStyle::State_Enabled;
    // The view's delegate is called directly with a hand-built option, so no popup needs to open;
    // row 0 is marked selected and row 1 is not.
    drop.view()->itemDelegate()->paint(&p, option, drop.model()->index(0, 0));
    option.rect = QRect(0, 20, 100, 20);
    option.state = QStyle::State_Enabled;
    drop.view()->itemDelegate()->paint(&p, option, drop.model()->index(1, 0));
    p.end();
    // x 90 lies near the right end of each 100-wide row, away from the short text, so it reads
    // background only.
    EXPECT_EQ(rows.pixelColor(90, 10), ToQColor(SColorHighlight()));
    EXPECT_EQ(rows.pixelColor(90, 30), QColor(171, 171, 171));
}

TEST_F(Drop, StandardDisplayBeforeColoursAreSet)
{
    KpDrop drop;
    drop.resize(90, 21);
    drop.addItem("x");
    QImage face(drop.size(), QImage::Format_ARGB32);
    QPainter p(&face);
    drop.PaintFace(p);
    p.end();
    // Before SetColors there is no value display, and the face falls back to the system paper
    // colour.
    EXPECT_EQ(face.pixelColor(6, 4), ToQColor(SColorPaper()));
}

TEST_F(Drop, ActsOnTheUsersChoiceOnly)
{
    KpDrop drop;
    drop.AddItem(0, "a");
    drop.AddItem(1, "b");
    int activated = 0;
    QObject::connect(&drop, &QComboBox::activated, [&activated] { ++activated; });
    // Setting the index from code must not emit activated, which QComboBox sends only for a choice
    // made by the user.
    drop.setCurrentIndex(1);
    EXPECT_EQ(activated, 0);
}

class Array : public KitTest {};

TEST_F(Array, ColumnWidthsShareTheWidthByWeight)
{
    KpArray array;
    array.AddColumn("Rank", 44, Qt::AlignHCenter);
    array.AddColumn("Tovak Masters", 150, Qt::AlignHCenter);
    array.AddColumn("Species", 59, Qt::AlignHCenter);
    array.AddColumn("Hand $$$", 60, Qt::AlignRight);
    array.resize(315, 164);
    // Showing the table lays it out, so the viewport width read next is final.
    array.show();
    const int avail = array.viewport()->width();
    const QHeaderView* h = array.horizontalHeader();
    // The weights sum to 44 + 150 + 59 + 60 = 313, so each column gets weight × viewport width /
    // 313 in integer division; the sum check shows the rounding remainder is handed out so the
    // columns fill the viewport exactly.
    EXPECT_EQ(h->sectionSize(0), 44 * avail / 313);
    EXPECT_EQ(h->sectionSize(1), 150 * avail / 313);
    EXPECT_EQ(h->sectionSize(0) + h->sectionSize(1) + h->sectionSize(2) + h->sectionSize(3), avail);
    EXPECT_TRUE(array.horizontalHeaderItem(3)->textAlignment() & Qt::AlignRight);
}

TEST_F(Array, NoGridSelectionOrFocusAndRowsInTheirColours)
{
    KpArray array;
    EXPECT_FALSE(array.showGrid());
    EXPECT_EQ(array.selectionMode(), QAbstractItemView::NoSelection);
    EXPECT_EQ(array.focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(array.CellDisplay.Ink, RGB(0, 0, 0));
    EXPECT_EQ(array.CellDisplay.Paper, RGB(171, 171, 171));

    array.AddColumn("A", 1);
    array.SetColumnDisplay(0, array.CellDisplay);
    array.OddRowColor(RGB(10, 10, 10), RGB(255, 255, 255));
    array.EvenRowColor(RGB(20, 20, 20), RGB(255, 255, 255));
    array.Set(0, 0, "one");
    array.Set(1, 0, "two");
    array.resize(100, 80);
    array.SetRowHeight(15);
    array.show();
    QImage image(array.viewport()->size(), QImage::Format_ARGB32);
    array.viewport()->render(&image);
    // With height 15, row 0 covers y 0 to 14 and row 1 covers y 15 to 29, so y 7 samples the
    // odd-row paper and y 22 the even-row paper: the first row counts as odd.
    EXPECT_EQ(image.pixelColor(90, 7), QColor(10, 10, 10));
    EXPECT_EQ(image.pixelColor(90, 22), QColor(20, 20, 20));
    EXPECT_EQ(array.rowHeight(1), 15);
}

TEST_F(Array, RightPressRunsTheCallback)
{
    KpArray array;
    int calls = 0;
    array.WhenRightDown = [&calls] { ++calls; };
    array.resize(50, 50);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    // The press goes straight to the viewport, where a table view receives its mouse events,
    // without the widget being shown.
    QCoreApplication::sendEvent(array.viewport(), &press);
    EXPECT_EQ(calls, 1);
}

}
