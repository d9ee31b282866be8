#pragma once
// The cell painter of the kit's lists and drop lists: one value in one rectangle, in the
// display's own colours or in the colours the list hands it.
#include "look/UiGlobals.h"
#include "platform/Color.h"
#include "platform/Font.h"

#include <QRect>
#include <QVariant>

class QPainter;
class QFont;

class KpDisplay {
public:
    // Style flags a list passes with a cell.
    enum : unsigned { Cursor = 1, Selected = 2, ReadOnly = 4 };

    COLORREF Ink = RGB(192, 192, 192);
    COLORREF Paper = RGB(0, 0, 0);
    COLORREF DefaultInk = RGB(192, 192, 192);
    COLORREF DefaultPaper = RGB(0, 0, 0);
    TFont Font = UiFont;
    bool OwnColors = false;
    bool SysWhenSelected = true;

    virtual ~KpDisplay() = default;
    // Fills r and draws the value's text in it.
    virtual void Paint(QPainter& w, const QRect& r, const QVariant& v, COLORREF ink, COLORREF paper,
                       unsigned style) const;
    // The paper and ink that Paint uses for these list colours and style.
    COLORREF PaperFor(COLORREF paper, unsigned style) const;
    COLORREF InkFor(COLORREF ink, unsigned style) const;

    // The framework's standard display: the list's colours, the given font.
    static void PaintStd(QPainter& w, const QRect& r, const QVariant& v, COLORREF ink, COLORREF paper,
                         const QFont& font);
};
