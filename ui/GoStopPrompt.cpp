#include "ui/GoStopPrompt.h"

#include "engine/GameContext.h"
#include "engine/GamePlayer.h"
#include "kit/KpClose.h"
#include "kit/KpGeometry.h"
#include "kit/KpScreenFit.h"
#include "look/UiGlobals.h"
#include "ui/WindowHelp.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <string>

namespace {

const COLORREF PromptPanelColor = RGB(36, 36, 36);
const COLORREF FaceColor = RGB(111, 44, 44);
const COLORREF HotFaceColor = RGB(33, 66, 101);

void SetUpLabel(KpText& label, KpPanel& panel, KpRect rect, COLORREF ink)
{
    label.setParent(&panel);
    label.SetBaseRect(rect.X, rect.Y, rect.Cx, rect.Cy);
    label.setAlignment(Qt::AlignCenter);
    label.SetFrame(KpFrameKind::ThinInset);
    label.SetInk(ink);
    label.SetPaper(RGB(0, 0, 0), true);
}

void SetUpButton(KpButton& button, KpPanel& panel, KpRect rect, const char* text, COLORREF ink)
{
    button.setParent(&panel);
    button.SetBaseRect(rect.X, rect.Y, rect.Cx, rect.Cy);
    button.setText(QString::fromUtf8(text));
    // SetColors also applies the look of the current style letter.
    button.SetColors(ink, RGB(0, 0, 0), FaceColor, HotFaceColor);
}

}

QSize TGoStop::SizeAt(float scaleX, float scaleY) { return {KpScale(376, scaleX), KpScale(115, scaleY)}; }

TGoStop::TGoStop(TGameContext& context, TGamePlayer& player, bool goAllowed, QWidget* owner)
    // No title bar: some window managers put minimise, maximise and close boxes on every title bar,
    // whatever the window asks for, and minimising the prompt would take the game with it. Like the
    // message window, the prompt is a box drawn by its panel's frames.
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint)
{
    Context = &context;
    Player = &player;
    GoAllowed = goAllowed;

    resize(SizeAt(1, 1));
    KpKeepOnScreen(*this);

    Panel.setParent(this);
    Panel.SetFrame(KpFrameKind::Outset);
    Panel.AddFrame(KpFrameKind::Inset);
    Panel.PanelColor = PromptPanelColor;
    Panel.DefaultPanelColor = PromptPanelColor;
    Panel.setGeometry(rect());

    SetUpLabel(PointsLabel, Panel, {131, 10, 102, 22}, RGB(242, 222, 101));
    PointsLabel.setText(QString::fromStdString("Points:  " + std::to_string(player.Points)));
    SetUpLabel(PromptLabel, Panel, {8, 44, 352, 22}, RGB(101, 151, 242));

    SetUpButton(HelpButton, Panel, {0, 0, 22, 22}, "?", RGB(232, 212, 181));
    QObject::connect(&HelpButton, &QAbstractButton::clicked, this, [this] { Help(); });

    const bool seatKnown = player.Seat >= 0 && player.Seat < static_cast<int>(context.PlayerNames.size());
    const std::string name = seatKnown ? context.PlayerNames[player.Seat] : std::string();
    if (GoAllowed) {
        PromptLabel.setText(QString::fromStdString(name + " can now call GO! or STOP!"));
        SetUpButton(GoButton, Panel, {80, 78, 72, 22}, "GO!", RGB(101, 242, 141));
        QObject::connect(&GoButton, &QAbstractButton::clicked, this, [this] { CloseOk(*this); });
        SetUpButton(StopButton, Panel, {212, 78, 72, 22}, "STOP!", RGB(242, 101, 101));
    } else {
        PromptLabel.setText(QString::fromStdString(name + " should now call STOP!"));
        SetUpButton(StopButton, Panel, {146, 78, 72, 22}, "STOP!", RGB(242, 101, 101));
    }

    if (UiSizeLetter != 'n') {
        resize(SizeAt(UiScaleX, UiScaleY));
        Panel.setGeometry(rect());
        PointsLabel.Rescale();
        PromptLabel.Rescale();
        HelpButton.Rescale();
        if (GoAllowed)
            GoButton.Rescale();
        StopButton.Rescale();
    }

    const TFont font = UiFont.WithBold().WithHeight(UiFontHeight + 1);
    PointsLabel.setFont(ToQFont(font));
    PromptLabel.setFont(ToQFont(font));
    HelpButton.setFont(ToQFont(font));
    if (GoAllowed)
        GoButton.setFont(ToQFont(font));
    // Underlined, "STOP!" shows that Enter answers it.
    StopButton.setFont(ToQFont(GoAllowed ? font : font.WithUnderline()));

    PlaceChildren();
    QObject::connect(&StopButton, &QAbstractButton::clicked, this, [this] { CloseCancel(*this); });

    setFixedSize(size());
}

bool TGoStop::Key(int key)
{
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !GoAllowed) {
        done(2);
        return true;
    }
    return false;
}

void TGoStop::Help()
{
    // The prompt runs modally, so the help page belongs to it.
    ShowHelpFromModal(*Context, this, "TovGoS.htm");
}

void TGoStop::keyPressEvent(QKeyEvent* event)
{
    if (Key(event->key())) {
        event->accept();
        return;
    }
    // Not QDialog's handler: Escape must not answer, and no button is a default button.
    QWidget::keyPressEvent(event);
}

void TGoStop::closeEvent(QCloseEvent* event)
{
    // The prompt has no close box; only "GO!", "STOP!" or Enter end it.
    event->ignore();
}

void TGoStop::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    PlaceChildren();
}

void TGoStop::PlaceChildren()
{
    Panel.setGeometry(rect());
    // "?" sits in the panel's bottom-right corner at whatever size it has.
    const QRect inside = Panel.contentsRect();
    HelpButton.move(inside.right() + 1 - HelpButton.width(), inside.bottom() + 1 - HelpButton.height());
}
