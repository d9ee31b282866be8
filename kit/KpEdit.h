#pragma once
// The kit's text edit and integer edit. Both keep their own edit style (paper, text and
// selection colours) and a no-background flag: without a background the edit paints no paper
// and the panel behind it shows through.
#include "kit/KpGeometry.h"
#include "platform/Color.h"

#include <QLineEdit>
#include <optional>

struct KpEditStyle {
    COLORREF Paper = 0;
    COLORREF DisabledPaper = 0;
    COLORREF Text = 0;
    COLORREF DisabledText = 0;
    COLORREF Selected = 0;
    COLORREF SelectedText = 0;

    // The framework's default edit style, from the standard colours as they are now.
    static KpEditStyle StyleDefault();
    bool operator==(const KpEditStyle&) const = default;
};

// What the two edits share: the framework edit's style and no-background switches.
class KpEditBase : public QLineEdit {
public:
    KpRect BaseRect;
    COLORREF Ink = RGB(192, 192, 192);
    bool NoBackground = true;
    KpEditStyle Style;

    // The style the edit paints with (a copy).
    void SetStyle(const KpEditStyle& style);
    const KpEditStyle& UsedStyle() const { return used; }
    // The framework's no-background switch; it also makes the edit transparent.
    void SetNoBackground(bool on);
    bool IsNoBackground() const { return noBackground; }
    void SetTransparent(bool on);
    bool IsTransparent() const { return transparent; }

protected:
    explicit KpEditBase(QWidget* parent);

private:
    void ApplyPalette();
    KpEditStyle used;
    bool noBackground = false;
    bool transparent = false;
};

class KpEditTx : public KpEditBase {
public:
    explicit KpEditTx(QWidget* parent = nullptr);
};

// Integer edit: only digits, minus, space and the editing keys get in; no paste, drop or input
// method. Reads as null when empty.
class KpEditNo : public KpEditBase {
public:
    static constexpr int Min = -2147483647;
    static constexpr int Max = 2147483647;

    explicit KpEditNo(QWidget* parent = nullptr);

    void SetInk(COLORREF ink, bool noBackground);
    // Switches keyboard focus on or off (off after construction).
    void WantFocus(bool on = true);

    // The number in the field; null when it is empty or holds no number in range.
    std::optional<int> GetValue() const;
    // False when the field holds text that is not a number in range (an empty field is valid).
    bool IsValid() const;
    void SetValue(std::optional<int> value);

    // The key filter: true when the key was passed to the edit and handled.
    static bool IsAcceptedKey(const QKeyEvent& event);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
};
