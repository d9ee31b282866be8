/*
 * Shows a game message as a frameless modal panel whose text is split at "~" into centred lines,
 * sized from the interface font height. The constructor registers the window in CurrentGameMsg and
 * lays out one KpText per line. If the context does not wait for a key and seconds is at least 1,
 * the first visible paint starts a close timer. A key, a left click or that timer ends the modal
 * run through Close. The destructor stops the timer and clears CurrentGameMsg if it still points
 * here.
 */
#include "ui/MessageWindow.h"

#include "engine/GameContext.h"
#include "kit/KpGeometry.h"
#include "kit/KpScreenFit.h"
#include "look/UiGlobals.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimerEvent>

namespace {

const COLORREF MessagePanelColor = RGB(0, 0, 44);
const COLORREF MessageInk = RGB(242, 232, 141);

}

// Each constructor sets it, so a later message replaces an earlier one; only the destructor of the
// window it names clears it.
TGameMsg* CurrentGameMsg = nullptr;

std::vector<std::string> SplitMessageLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string rest = text;
    std::size_t tilde = rest.find('~');
    // Splitting stops after seven cuts, so the eighth line keeps the rest of the text. "a~b~c"
    // gives "a", "b" and "c", and text without "~", even empty text, gives one line.
    while (tilde != std::string::npos && lines.size() < GameMsgMaxLines - 1) {
        lines.push_back(rest.substr(0, tilde));
        rest = rest.substr(tilde + 1);
        tilde = rest.find('~');
    }
    lines.push_back(rest);
    return lines;
}

namespace {

// The message's measures, laid out by the font height rather than by the kit's scale factors.
struct TMessageMeasures {
    int LineWidth, LineHeight, Top, Bottom;
};

TMessageMeasures MeasuresAt(int fontHeight)
{
    // Font height 11 gives f = 1.0; the base measures 296, 20, 6 and 14 are each scaled by f.
    const float f = static_cast<float>(fontHeight + 1) / 12.0f;
    return {KpScale(296, f), KpScale(20, f), KpScale(6, f), KpScale(14, f)};
}

}

QSize TGameMsg::SizeAt(int fontHeight, int lines)
{
    // With the base measures, three lines give a height of 6 + 3 × 20 + 14 = 80.
    const TMessageMeasures m = MeasuresAt(fontHeight);
    // The panel's two frames take the extra 8 pixels of width.
    return {m.LineWidth + 8, m.Top + lines * m.LineHeight + m.Bottom};
}

TGameMsg::TGameMsg(TGameContext& context, const std::string& text, int seconds, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint)
{
    Context = &context;
    // Three seconds give 3000 ms. Waiting for a key, or fewer than one second, gives 0, so only a
    // key or a click closes the window.
    CloseAfter = !context.WaitForKey && seconds >= 1 ? seconds * 1000 : 0;
    TimerId = 0;
    CurrentGameMsg = this;

    const TMessageMeasures m = MeasuresAt(UiFontHeight);
    const int lineWidth = m.LineWidth;
    const int lineHeight = m.LineHeight;
    const int top = m.Top;

    const QFont font = ToQFont(UiFont.WithBold().WithHeight(UiFontHeight + 1));

    Panel.setParent(this);
    Panel.SetFrame(KpFrameKind::Outset);
    Panel.AddFrame(KpFrameKind::Inset);
    Panel.PanelColor = MessagePanelColor;
    Panel.DefaultPanelColor = MessagePanelColor;
    Panel.Owner = this;

    const std::vector<std::string> parts = SplitMessageLines(text);
    LineCount = static_cast<int>(parts.size());
    for (int k = 0; k < LineCount; ++k) {
        KpText& line = Lines[k];
        line.setParent(&Panel);
        // Each line sits one line height below the one before, starting at the top margin; slots
        // past LineCount stay unused and unparented.
        line.SetBaseRect(0, top + k * lineHeight, lineWidth, lineHeight);
        line.setText(QString::fromStdString(parts[k]));
        line.setFont(font);
        line.setAlignment(Qt::AlignCenter);
        line.SetInk(MessageInk);
    }

    // The window size follows the line count, and the panel fills the window before it is kept on
    // screen.
    resize(SizeAt(UiFontHeight, LineCount));
    Panel.setGeometry(rect());
    KpKeepOnScreen(*this);
}

TGameMsg::~TGameMsg()
{
    if (TimerId != 0) {
        killTimer(TimerId);
        TimerId = 0;
    }
    // The close timer reaches its window through this pointer; it must not outlive the window.
    if (CurrentGameMsg == this)
        CurrentGameMsg = nullptr;
}

bool TGameMsg::Key(int)
{
    // Any key closes the window; returning true lets keyPressEvent accept the event.
    Close();
    return true;
}

void TGameMsg::LeftUp(QPoint, Qt::KeyboardModifiers) { Close(); }

void TGameMsg::Close() { done(0); }

void TGameMsg::Paint()
{
    // The delay counts from the first paint, so a slow start does not eat the reading time.
    if (CloseAfter != 0 && TimerId == 0 && isVisible())
        TimerId = startTimer(CloseAfter);
}

void TGameMsg::paintEvent(QPaintEvent* event)
{
    Paint();
    QDialog::paintEvent(event);
}

void TGameMsg::keyPressEvent(QKeyEvent* event)
{
    if (Key(event->key()))
        event->accept();
}

void TGameMsg::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        LeftUp(event->position().toPoint(), event->modifiers());
        event->accept();
        return;
    }
    QDialog::mouseReleaseEvent(event);
}

void TGameMsg::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    Panel.setGeometry(rect());
}

void TGameMsg::timerEvent(QTimerEvent* event)
{
    // Only the close timer is handled here; any other timer goes to QDialog.
    if (event->timerId() == TimerId && TimerId != 0) {
        GameMsgTimerProc();
        return;
    }
    QDialog::timerEvent(event);
}

void GameMsgTimerProc()
{
    if (CurrentGameMsg)
        CurrentGameMsg->Close();
}
