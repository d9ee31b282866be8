/*
 * Records each message and GO/STOP question in Messages or Questions, together with the input flag
 * at that moment. Any call made while input is enabled clears InputStayedOff.
 */
#include "support/ScriptedPrompts.h"

#include "engine/GameContext.h"
#include "engine/GameEngine.h"
#include "engine/GamePlayer.h"
#include "platform/Random.h"

void TScriptedPrompts::ShowMessage(TGameEngine& engine, const std::string& text, int seconds)
{
    // With no context, input counts as disabled.
    const bool inputEnabled = engine.Context && engine.Context->InputEnabled;
    if (inputEnabled)
        InputStayedOff = false;
    Messages.push_back({text, seconds, inputEnabled});
}

int TScriptedPrompts::AskGoStop(TGameContext& context, TGamePlayer& player, bool goAllowed)
{
    if (context.InputEnabled)
        InputStayedOff = false;
    Questions.push_back({player.Seat, player.Points, goAllowed, context.InputEnabled});
    // Scripted answers are used first, then a coin flip from RandomAnswers when it is set, and
    // otherwise DefaultAnswer.
    if (!Answers.empty()) {
        const int answer = Answers.front();
        Answers.pop_front();
        return answer;
    }
    if (RandomAnswers)
        return RandomAnswers->Next(2) == 0 ? GoStopAnswerGo : GoStopAnswerStop;
    return DefaultAnswer;
}

std::vector<std::string> TScriptedPrompts::Texts() const
{
    std::vector<std::string> texts;
    for (const TMessage& m : Messages)
        texts.push_back(m.Text);
    return texts;
}

std::vector<int> TScriptedPrompts::Seconds() const
{
    std::vector<int> seconds;
    for (const TMessage& m : Messages)
        seconds.push_back(m.Seconds);
    return seconds;
}
