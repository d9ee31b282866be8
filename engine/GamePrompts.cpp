/*
 * Headless defaults: messages return at once, GO/STOP answers STOP, one shared static instance.
 */
#include "engine/GamePrompts.h"

void TGamePrompts::ShowMessage(TGameEngine&, const std::string&, int) {}

int TGamePrompts::AskGoStop(TGameContext&, TGamePlayer&, bool) { return GoStopAnswerStop; }

TGamePrompts& HeadlessPrompts()
{
    static TGamePrompts prompts;
    return prompts;
}
