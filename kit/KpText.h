#pragma once
// The kit's label: plain text in its own ink, optionally on its own paper, inside its frames.
#include "kit/KpFrame.h"
#include "kit/KpGeometry.h"
#include "platform/Color.h"

#include <QLabel>

class KpText : public QLabel, public KpFramed {
public:
    explicit KpText(QWidget* parent = nullptr);
    explicit KpText(const QString& text, QWidget* parent = nullptr);

    KpRect BaseRect;
    int FontDelta = 0;
    bool HasPaper = false;
    COLORREF DefaultInk = RGB(192, 192, 192);
    COLORREF Paper = RGB(0, 0, 0);
    COLORREF DefaultPaper = RGB(0, 0, 0);

    void SetBaseRect(int x, int y, int cx, int cy);
    void Rescale();
    void SetPaper(COLORREF paper, bool asDefault);

    void SetInk(COLORREF ink);
    COLORREF Ink() const { return ink; }
    // A transparent label fills nothing; what is behind it shows through.
    void SetTransparent(bool on);
    bool IsTransparent() const { return transparent; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    COLORREF ink = RGB(192, 192, 192);
    bool transparent = true;
};
