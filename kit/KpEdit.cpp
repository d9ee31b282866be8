/*
 * Implements the two kit edits over QLineEdit. KpEditBase keeps the style it paints with and two
 * flags, and ApplyPalette turns them into the widget palette whenever SetStyle or SetNoBackground
 * changes them. The public Style, Ink and NoBackground fields are read only when a caller passes
 * them back in, as SetInk and the panel walks do. KpEditNo adds a key filter, shared by the
 * shortcut override and the key press, and a parser that GetValue and IsValid each run afresh on
 * the current text.
 */
#include "kit/KpEdit.h"

#include "look/SysColors.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPalette>

// Reads the standard colours at the moment of the call, so a style taken before a colour change
// keeps the old colours.
KpEditStyle KpEditStyle::StyleDefault()
{
    KpEditStyle s;
    s.Paper = SColorPaper();
    s.DisabledPaper = SColorFace();
    s.Text = SColorText();
    s.DisabledText = SColorDisabled();
    s.Selected = SColorHighlight();
    s.SelectedText = SColorHighlightText();
    return s;
}

KpEditBase::KpEditBase(QWidget* parent)
    : QLineEdit(parent)
{
    // The text starts in Ink's initial light grey, and the edit starts with no background, so its
    // paper is transparent.
    Style = KpEditStyle::StyleDefault();
    Style.Text = Ink;
    SetStyle(Style);
    SetNoBackground(true);
}

void KpEditBase::SetStyle(const KpEditStyle& style)
{
    used = style;
    ApplyPalette();
}

void KpEditBase::SetNoBackground(bool on)
{
    noBackground = on;
    // Turning the background off or on also sets the transparent flag to match; SetTransparent
    // alone changes only that flag.
    transparent = on;
    ApplyPalette();
}

void KpEditBase::SetTransparent(bool on)
{
    // Only the flag changes and the edit repaints; the palette stays as ApplyPalette left it.
    transparent = on;
    update();
}

void KpEditBase::ApplyPalette()
{
    QPalette p = palette();
    // Without a background both paper colours become fully transparent; the style's paper values
    // are kept but not shown.
    const QColor paper = noBackground ? QColor(Qt::transparent) : ToQColor(used.Paper);
    const QColor disabledPaper = noBackground ? QColor(Qt::transparent) : ToQColor(used.DisabledPaper);
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(g, QPalette::Base, paper);
        p.setColor(g, QPalette::Text, ToQColor(used.Text));
        p.setColor(g, QPalette::Highlight, ToQColor(used.Selected));
        p.setColor(g, QPalette::HighlightedText, ToQColor(used.SelectedText));
    }
    // The Disabled group gets only paper and text; its highlight colours stay as the palette
    // already had them.
    p.setColor(QPalette::Disabled, QPalette::Base, disabledPaper);
    p.setColor(QPalette::Disabled, QPalette::Text, ToQColor(used.DisabledText));
    setPalette(p);
    update();
}

KpEditTx::KpEditTx(QWidget* parent)
    : KpEditBase(parent)
{
}

KpEditNo::KpEditNo(QWidget* parent)
    : KpEditBase(parent)
{
    // Starts without keyboard focus; WantFocus switches it on.
    setFocusPolicy(Qt::NoFocus);
    setAcceptDrops(false);
    setContextMenuPolicy(Qt::NoContextMenu);
    setAttribute(Qt::WA_InputMethodEnabled, false);
}

void KpEditNo::SetInk(COLORREF ink, bool noBackground)
{
    // The ink goes into both Ink and Style.Text, so a later reapply of Style and NoBackground by
    // the panel keeps it; the edit ends transparent even when noBackground is false.
    Ink = ink;
    Style.Text = ink;
    NoBackground = noBackground;
    SetStyle(Style);
    SetNoBackground(noBackground);
    SetTransparent(true);
}

void KpEditNo::WantFocus(bool on) { setFocusPolicy(on ? Qt::StrongFocus : Qt::NoFocus); }

namespace {

// Spaces around the number are allowed; inside it only an optional leading minus and digits.
std::optional<qint64> Parse(const QString& text, bool& valid)
{
    // Example: "  -42 " trims to "-42", i starts at 1, the digits give 42, then -42. An empty or
    // all-space text gives null while valid stays true.
    const QString t = text.trimmed();
    valid = true;
    if (t.isEmpty())
        return std::nullopt;
    int i = t.startsWith('-') ? 1 : 0;
    // A lone minus fails, and so does a run of more than ten digits; at most ten digits keep the
    // qint64 sum far from overflow before the range check.
    if (i == t.size() || t.size() - i > 10) {
        valid = false;
        return std::nullopt;
    }
    qint64 value = 0;
    for (; i < t.size(); ++i) {
        const char16_t ch = t[i].unicode();
        if (ch < '0' || ch > '9') {
            valid = false;
            return std::nullopt;
        }
        value = value * 10 + (ch - '0');
    }
    if (t.startsWith('-'))
        value = -value;
    // Min is one above the lowest int, so "-2147483648" parses but is refused, as is "2147483648".
    if (value < KpEditNo::Min || value > KpEditNo::Max) {
        valid = false;
        return std::nullopt;
    }
    return value;
}

}

std::optional<int> KpEditNo::GetValue() const
{
    // The validity flag is not used here: an empty field and an invalid one both give null.
    bool valid = false;
    const auto v = Parse(text(), valid);
    if (!v)
        return std::nullopt;
    return static_cast<int>(*v);
}

bool KpEditNo::IsValid() const
{
    bool valid = false;
    Parse(text(), valid);
    return valid;
}

void KpEditNo::SetValue(std::optional<int> value) { setText(value ? QString::number(*value) : QString()); }

bool KpEditNo::IsAcceptedKey(const QKeyEvent& e)
{
    // The keypad flag is dropped so keypad digits and arrows count like the main keys.
    const Qt::KeyboardModifiers mods = e.modifiers() & ~Qt::KeypadModifier;
    switch (e.key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backspace:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Delete:
        // The editing keys pass only with no modifier, so Ctrl+Left or Shift+Delete are refused.
        return mods == Qt::NoModifier;
    default:
        break;
    }
    // Shift is still allowed since it only changes the character; a space or minus may go
    // anywhere, and Parse later decides whether the text is a number.
    if (mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString t = e.text();
    // Keys with no text, such as function keys, and keys producing more than one character are
    // refused.
    if (t.size() != 1)
        return false;
    const char16_t c = t[0].unicode();
    return c == ' ' || c == '-' || (c >= '0' && c <= '9');
}

bool KpEditNo::event(QEvent* e)
{
    // Only the accepted keys may override shortcuts; every other key stays with the dialog.
    if (e->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(e);
        if (IsAcceptedKey(*key))
            key->accept();
        else
            key->ignore();
        // Returning true ends dispatch here; an accepted override makes the key arrive as a key
        // press, an ignored one lets the shortcut fire.
        return true;
    }
    return KpEditBase::event(e);
}

void KpEditNo::keyPressEvent(QKeyEvent* e)
{
    if (!IsAcceptedKey(*e)) {
        // An ignored key goes on to the parent widget, so dialog keys such as Enter or Escape
        // still reach it.
        e->ignore();
        return;
    }
    KpEditBase::keyPressEvent(e);
}

// Composed input inserts text without a key press, so it would bypass the key filter; it is
// refused, and the constructor also turns input methods off.
void KpEditNo::inputMethodEvent(QInputMethodEvent* e) { e->ignore(); }

// The middle button pastes the selection on X11; the others keep their editing meaning.
void KpEditNo::mousePressEvent(QMouseEvent* e)
{
    // Accepting without calling the base keeps both the middle press and its release away from
    // QLineEdit.
    if (e->button() == Qt::MiddleButton) {
        e->accept();
        return;
    }
    KpEditBase::mousePressEvent(e);
}

void KpEditNo::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::MiddleButton) {
        e->accept();
        return;
    }
    KpEditBase::mouseReleaseEvent(e);
}

// Drags, drops and the context menu with its paste item are all refused, so text enters only
// through filtered keys and SetValue.
void KpEditNo::dragEnterEvent(QDragEnterEvent* e) { e->ignore(); }
void KpEditNo::dragMoveEvent(QDragMoveEvent* e) { e->ignore(); }
void KpEditNo::dropEvent(QDropEvent* e) { e->ignore(); }
void KpEditNo::contextMenuEvent(QContextMenuEvent* e) { e->ignore(); }
