#pragma once
// What the panels of the library's dialogs are built from: their layout in dialog units and the
// controls whose text sits on a cell of its own colour (the palette's AlternateBase) over the
// control's background, as the panels' texts are coloured.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QRect>
#include <QSize>
#include <QStyle>
#include <QStyleOption>

namespace GrlImgUt {

// The panels are laid out in dialog units of the dialog font. At the panels' own size (8 points,
// 11 pixels) a unit is 3/2 pixels across and 13/8 pixels down; a file dialog whose font is larger
// (a larger interface size) gets its panel larger in the same proportion, its font included.
constexpr int PanelFontPixels = 11;

struct TPanelUnits {
    double Scale = 1.0;

    int Across(int units) const { return int(units * 3 * Scale / 2); }
    int Down(int units) const { return int(units * 13 * Scale / 8); }
    QRect Units(int x, int y, int w, int h) const { return {Across(x), Down(y), Across(w), Down(h)}; }
    int FontPixels() const { return int(PanelFontPixels * Scale + 0.5); }
};

// The units of a panel of width × height units in dialog: the dialog font's size against the
// panels' own, never below it, but no larger than lets the panel take more than its share of the
// screen, so that the dialog's own controls keep room beside it.
TPanelUnits PanelUnitsFor(const QWidget& dialog, int width, int height);

// A panel of width × height units in the font of the units, for the dialog to own.
QWidget* NewPanel(const TPanelUnits& units, int width, int height);

// What a window manager's frame may take around a dialog, where it has not told yet: a title bar
// and borders.
inline constexpr QSize FrameAllowance{32, 64};

// The available area of the screen that dialog shows on (that of the window that opened it);
// empty without a screen.
QRect ScreenArea(const QWidget& dialog);

// Gives dialog its first size: `normal` at the panels' own font size, larger in proportion to a
// larger font, but kept on the screen.
void SizeForFont(QWidget& dialog, QSize normal);

// Keeps dialog, its panel added, whole on its screen with room for its frame: where even its
// smallest layout would not fit, its own font (not its panel's) becomes smaller, down to the
// panels' own size; then its size lies between what its layout needs and what the screen holds.
void FitOnScreen(QWidget& dialog);

// The units are those of a narrower font than ours: where a text of the panel (a label, a button,
// a group box's title or a list's longest item) would not show whole, the panel and every control
// in it become wider, all in the same proportion. A panel that would then be wider than the screen
// of dialog is first made smaller as a whole, font included, but not below the panels' own size.
void FitTextsAcross(QWidget& panel, const QWidget& dialog);

class TCellLabel : public QLabel {
public:
    explicit TCellLabel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A check box or radio button (TButton) whose label, the style's Contents element, has the cell.
template <class TButton, QStyle::SubElement Contents> class TCellButton : public TButton {
public:
    using TButton::TButton;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        if (!this->text().isEmpty()) {
            QStyleOptionButton option;
            this->initStyleOption(&option);
            const QRect label = this->style()->subElementRect(Contents, &option, this);
            QPainter p(this);
            p.fillRect(
                this->fontMetrics().boundingRect(label, Qt::AlignLeft | Qt::AlignVCenter, this->text()),
                this->palette().color(QPalette::AlternateBase));
        }
        TButton::paintEvent(event);
    }
};

using TCellCheck = TCellButton<QCheckBox, QStyle::SE_CheckBoxContents>;
using TCellRadio = TCellButton<QRadioButton, QStyle::SE_RadioButtonContents>;

// A group box whose title has the cell.
class TCellGroup : public QGroupBox {
public:
    explicit TCellGroup(const QString& title, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}   // namespace GrlImgUt
