#pragma once
// The kit's container: fills itself with its colour, passes mouse input to an owner, and rescales
// or restyles its direct children by their kind.
#include "kit/KpFrame.h"
#include "kit/KpGeometry.h"
#include "platform/Color.h"

#include <QWidget>

// The child kinds a panel acts on, in the order they are tested; anything else is left alone.
enum class KpKind { None, Button, EditTx, EditNo, Text, Opt, Drop, Array };
KpKind KpKindOf(const QWidget* ctrl);

class KpPanel : public QWidget, public KpFramed {
public:
    explicit KpPanel(QWidget* parent = nullptr);
    ~KpPanel() override = default;

    QWidget* Owner = nullptr;   // not owned; gets the mouse input the panel does not use
    KpRect BaseRect;
    bool Opaque = true;
    COLORREF PanelColor = RGB(0, 0, 0);
    COLORREF DefaultPanelColor = RGB(0, 0, 0);

    void SetBaseRect(int x, int y, int cx, int cy, bool place);

    virtual void ResetStyle();
    virtual void SetSysStyle(COLORREF panel);
    virtual void SetFixedStyle(COLORREF panel);
    virtual void Rescale(bool self);
    virtual void Reserved() {}

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // Sends a copy of the event, at the same point, to the owner; false without an owner.
    bool ForwardToOwner(QEvent* event);
};
