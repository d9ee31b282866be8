/*
 * Shows the engine's message and GO/STOP prompt as modal windows over Owner; each is destroyed in
 * its own scope before focus returns to Owner.
 */
#include "ui/WindowPrompts.h"

#include "engine/GameEngine.h"
#include "ui/GoStopPrompt.h"
#include "ui/MessageWindow.h"

TWindowPrompts::TWindowPrompts(QWidget* owner)
    : Owner(owner)
{
}

void TWindowPrompts::ShowMessage(TGameEngine& engine, const std::string& text, int seconds)
{
    // Without a context nothing is shown and focus stays as it was.
    if (!engine.Context)
        return;
    {
        TGameMsg message(*engine.Context, text, seconds, Owner.data());
        // Board positions are the main window's client positions.
        const POINT at = engine.MessagePosition(message.width(), message.height());
        QPoint place(at.x, at.y);
        // Mapped to the screen, where a top-level window is placed; with no owner the position is
        // used as it comes.
        if (Owner)
            place = Owner->mapToGlobal(place);
        message.move(place);
        message.exec();
    }
    FocusOwner();
}

int TWindowPrompts::AskGoStop(TGameContext& context, TGamePlayer& player, bool goAllowed)
{
    int answer = GoStopAnswerStop;
    {
        TGoStop prompt(context, player, goAllowed, Owner.data());
        prompt.setWindowFlags(prompt.windowFlags() | Qt::Tool);
        answer = prompt.exec();
    }
    FocusOwner();
    return answer;
}

void TWindowPrompts::FocusOwner()
{
    if (!Owner)
        return;
    Owner->activateWindow();
    Owner->setFocus();
}
