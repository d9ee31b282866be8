#pragma once
// The engine's message window and GO/STOP prompt for tests: every message and question is
// recorded, with whether input was enabled meanwhile, and GO/STOP is answered from a script.
#include "engine/GamePrompts.h"

#include <deque>
#include <string>
#include <vector>

class TSeededRandom;

class TScriptedPrompts final : public TGamePrompts {
public:
    struct TMessage {
        std::string Text;
        int Seconds = 0;
        bool InputEnabledDuring = true;
    };
    struct TQuestion {
        int Seat = -1;
        int Points = 0;
        bool GoAllowed = false;
        bool InputEnabledDuring = true;
    };

    void ShowMessage(TGameEngine& engine, const std::string& text, int seconds) override;
    int AskGoStop(TGameContext& context, TGamePlayer& player, bool goAllowed) override;

    // The texts and the seconds of the messages shown, in order.
    std::vector<std::string> Texts() const;
    std::vector<int> Seconds() const;

    std::vector<TMessage> Messages;
    std::vector<TQuestion> Questions;
    std::deque<int> Answers;                  // GO/STOP answers, taken first
    TSeededRandom* RandomAnswers = nullptr;   // then random answers, when set
    int DefaultAnswer = GoStopAnswerStop;     // then this one
    bool InputStayedOff = true;               // input was off during every message and question
};
