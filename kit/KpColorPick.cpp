#include "kit/KpColorPick.h"

#include "kit/KpClose.h"
#include "kit/KpGeometry.h"
#include "kit/KpScreenFit.h"
#include "look/SysColors.h"
#include "look/UiGlobals.h"
#include "platform/Prompt.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr COLORREF FaceColor = RGB(111, 44, 44);
constexpr COLORREF HotColor = RGB(33, 66, 101);

const char* const ChannelNames[] = {"Red", "Green", "Blue"};

int Component(COLORREF color, int channel)
{
    return channel == 0 ? GetRValue(color) : channel == 1 ? GetGValue(color) : GetBValue(color);
}

COLORREF WithComponent(COLORREF color, int channel, int value)
{
    int r = GetRValue(color), g = GetGValue(color), b = GetBValue(color);
    (channel == 0 ? r : channel == 1 ? g : b) = value;
    return RGB(r, g, b);
}

// The edit shows the number; an edit that already shows it is left alone, with its cursor.
void ShowNumber(KpEditNo& edit, int value)
{
    const QString text = QString::number(value);
    if (edit.text() != text)
        edit.setText(text);
}

}

QSize KpColorPick::SizeAt(float scaleX)
{
    // Two columns of 18 x 14 cells with margins.
    const int d = KpScale(12, scaleX);
    const int e = KpScale(8, scaleX);
    return {3 * e + 36 * d, 3 * e + 28 * d};
}

KpColorPick::KpColorPick(COLORREF start, QWidget* owner)
    : QDialog(owner)
{
    const auto S = [](int v) { return KpScale(v, UiScaleX); };

    CurrentColor = start;
    setWindowTitle("Select Color");

    // The window: two columns of 18 x 14 cells with margins, all from the horizontal scale.
    const int d = S(12);
    const int e = S(8);
    setFixedSize(SizeAt(UiScaleX));
    KpKeepOnScreen(*this);
    BackgroundColor = RGB(36, 36, 36);

    Ramp.setParent(this);
    Ramp.setGeometry(e, e, 18 * d, 14 * d);
    Wheel.setParent(this);
    Wheel.setGeometry(e, 2 * e + 14 * d, 18 * d, 14 * d);

    Grid.setParent(this);
    Grid.Owner = this;
    Grid.CellSize = d;
    Grid.SetBaseRect(2 * e + 18 * d, e, 18 * d, 14 * d, true);

    // The edits and the preview, then the buttons, each centred under the grid.
    const int gridLeft = 2 * e + 18 * d;
    EditPanel.setParent(this);
    const int editWidth = S(208);
    EditPanel.SetBaseRect(gridLeft + (18 * d - editWidth) / 2, 14 * d + S(40), editWidth, S(74), true);
    ButtonPanel.setParent(this);
    const int buttonWidth = S(180);
    ButtonPanel.SetBaseRect(gridLeft + (18 * d - buttonWidth) / 2, 28 * d - S(24), buttonWidth, S(22), true);

    const QFont font = ToQFont(UiFont);
    const auto label = [&](KpText& t, const char* text, int x, int w, COLORREF ink) {
        t.setParent(&EditPanel);
        t.SetBaseRect(S(x), S(3), S(w), S(16));
        t.setText(text);
        t.DefaultInk = ink;
        t.SetInk(ink);
        t.setFont(font);
        KpFitFont(t, t.text(), t.contentsRect().width());
    };
    const auto edit = [&](KpEditNo& n, int x) {
        n.setParent(&EditPanel);
        n.BaseRect = {S(x), S(1), S(28), S(20)};
        KpPlace(n, KpUnscaled(n.BaseRect));
        n.SetInk(RGB(0, 0, 0), false);
        n.setFont(font);
        // Number edits start without the keyboard focus; these are typed into.
        n.WantFocus(true);
    };
    // Each label reaches to its edit: the interface face needs a few pixels more than the layout
    // was drawn with.
    label(RedLabel, "Red", 9, 24, RGB(212, 101, 101));
    edit(RedEdit, 34);
    label(GreenLabel, "Green", 72, 34, RGB(88, 181, 141));
    edit(GreenEdit, 107);
    label(BlueLabel, "Blue", 145, 25, RGB(55, 141, 181));
    edit(BlueEdit, 171);
    Preview.setParent(&EditPanel);
    KpPlace(Preview, QRect(S(2), S(24), S(204), S(48)));
    Preview.SetColor(CurrentColor);

    const auto button = [&](KpButton& b, const char* text, int x, COLORREF ink) {
        b.setParent(&ButtonPanel);
        b.SetBaseRect(S(x), S(1), S(66), S(20));
        b.setText(text);
        b.setFont(font);
        b.SetColors(ink, RGB(0, 0, 0), FaceColor, HotColor);
    };
    button(SelectButton, "Select", 1, RGB(102, 136, 221));
    button(CancelButton, "Cancel", 112, RGB(221, 102, 102));

    if (UiStyleLetter == 'S') {
        BackgroundColor = SColorPaper();
        Grid.SetSysStyle(SColorFace());
        EditPanel.SetSysStyle(SColorFace());
        ButtonPanel.SetSysStyle(SColorFace());
    }

    SyncColor();

    // Bound last, so that none of them runs while the window is built.
    QObject::connect(&SelectButton, &QAbstractButton::clicked, this, [this] { CloseOk(*this); });
    QObject::connect(&CancelButton, &QAbstractButton::clicked, this, [this] { CloseCancel(*this); });
    for (int channel = 0; channel < 3; ++channel)
        QObject::connect(&Edit(channel), &QLineEdit::textEdited, this,
                         [this, channel] { OnEditChange(channel); });
    Ramp.WhenAction = [this] { OnRampChange(); };
    Wheel.WhenAction = [this] { OnWheelChange(); };
}

KpEditNo& KpColorPick::Edit(int channel)
{
    return channel == 0 ? RedEdit : channel == 1 ? GreenEdit : BlueEdit;
}

void KpColorPick::SyncColor()
{
    Grid.PickedColor = CurrentColor;
    for (int channel = 0; channel < 3; ++channel)
        ShowNumber(Edit(channel), Component(CurrentColor, channel));
    Ramp.SetValue(CurrentColor);
    Wheel.SetValue(CurrentColor);
    Preview.SetColor(CurrentColor);
    Grid.update();
}

void KpColorPick::OnRampChange()
{
    CurrentColor = Ramp.GetValue();
    SyncColor();
}

void KpColorPick::OnWheelChange()
{
    CurrentColor = Wheel.GetValue();
    SyncColor();
}

void KpColorPick::OnEditChange(int channel)
{
    KpEditNo& edit = Edit(channel);
    int value = 0;
    if (!edit.text().trimmed().isEmpty()) {
        // Text that is no whole number counts as out of range.
        const std::optional<int> number = edit.IsValid() ? edit.GetValue() : std::nullopt;
        if (!number || *number < 0 || *number > 255) {
            PromptOK(std::string("Invalid ") + ChannelNames[channel] + " value! " + PromptRange(0, 255));
            edit.setText(QString::number(Component(CurrentColor, channel)));
            return;
        }
        value = *number;
    }
    CurrentColor = WithComponent(CurrentColor, channel, value);
    SyncColor();
}

void KpColorPick::LeftDown()
{
    if (!Grid.Picked)
        return;
    CurrentColor = Grid.PickedColor;
    Grid.Picked = false;
    SyncColor();
}

void KpColorPick::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), ToQColor(BackgroundColor));
}

void KpColorPick::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        LeftDown();
    event->accept();
}

void KpColorPick::keyPressEvent(QKeyEvent* event)
{
    // The buttons never take the focus, so Enter is the keyboard's "Select". Every typed component
    // was checked as it was typed: the colour is already what the edits show.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        CloseOk(*this);
        return;
    }
    QDialog::keyPressEvent(event);
}

void KpColorPick::reject() { CloseCancel(*this); }
