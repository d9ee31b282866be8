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
#include <QStyle>
#include <QStyleOption>

namespace GrlImgUt {

// The panels are laid out in dialog units of the dialog font (8 points): a unit is 3/2 pixels
// across and 13/8 pixels down.
constexpr int Across(int units) { return units * 3 / 2; }
constexpr int Down(int units) { return units * 13 / 8; }
inline QRect Units(int x, int y, int w, int h) { return {Across(x), Down(y), Across(w), Down(h)}; }

// The panels' font: 8 points at 96 dots per inch.
constexpr int PanelFontPixels = 11;

// The units are those of a narrower font than ours: where a text of the panel (a label, a button,
// a group box's title or a list's longest item) would not show whole, the panel and every control
// in it become wider, all in the same proportion.
void FitTextsAcross(QWidget& panel);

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
