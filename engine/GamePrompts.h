#pragma once
// The engine's way to the two modal windows it opens: the game message and the human's GO/STOP
// prompt. The main window supplies the real windows; without them the engine runs headless on
// the defaults below (messages are skipped, the human stops).
#include <string>

class TGameContext;
class TGameEngine;
class TGamePlayer;

constexpr int GoStopAnswerGo = 1;
constexpr int GoStopAnswerStop = 2;

class TGamePrompts {
public:
    virtual ~TGamePrompts() = default;

    // Shows a game message ("~" separates its lines) and returns when it has closed: after a key,
    // a click, or `seconds` unless the context's WaitForKey is set. TGameEngine::MessagePosition
    // places a window of a given size. Gives the keyboard focus back to the main window.
    virtual void ShowMessage(TGameEngine& engine, const std::string& text, int seconds);

    // Asks the human to call GO or STOP; GoStopAnswerGo is GO, anything else STOP. GO is offered
    // only when `goAllowed`. Gives the keyboard focus back to the main window.
    virtual int AskGoStop(TGameContext& context, TGamePlayer& player, bool goAllowed);
};

// The prompts used until the main window installs its own.
TGamePrompts& HeadlessPrompts();
