#pragma once
// The kit's drop list: a closed face painted by its value display and a drop-down list whose
// items are painted by their item displays. Owners act on `activated` (a user's choice), never on
// programmatic changes.
#include "kit/KpDisplay.h"
#include "kit/KpFrame.h"
#include "kit/KpGeometry.h"

#include <QComboBox>
#include <vector>

class KpDrop : public QComboBox, public KpFramed {
public:
    explicit KpDrop(QWidget* parent = nullptr);

    KpRect BaseRect;
    KpDisplay ValueDisplay;
    KpDisplay ListDisplay;

    // Appends (key, text) and gives the item at position `key` the list display.
    void AddItem(int key, const QString& text);
    void SetColors(COLORREF ink, COLORREF paper, const TFont& font);

    // The display that paints the closed face; none: the standard display.
    void SetValueDisplay(const KpDisplay& display);
    const KpDisplay* UsedValueDisplay() const { return valueDisplay; }
    // The display of one item, and of every item there is.
    void SetDisplay(int index, const KpDisplay& display);
    void SetDisplay(const KpDisplay& display);
    const KpDisplay* ItemDisplay(int index) const;

    int GetKey(int index) const;
    // Row height of the open list (0: the font's line height).
    void SetListLineHeight(int height);
    int ListLineHeight() const { return lineHeight; }

    // Paints the face into p, as paintEvent does (also used to render the control off screen).
    void PaintFace(QPainter& p) const;
    // The style flags the face is painted with.
    unsigned FaceStyle() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const KpDisplay* valueDisplay = nullptr;
    std::vector<const KpDisplay*> itemDisplays;
    int lineHeight = 0;
};
