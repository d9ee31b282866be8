/*
 * Returns queued Draws in order, then seeded draws, and records every bound.
 */
#include "support/ScriptedRandom.h"

int TScriptedRandom::Next(int bound)
{
    Bounds.push_back(bound);
    if (!Draws.empty()) {
        const int n = Draws.front();
        Draws.pop_front();
        return n;
    }
    return Fallback.Next(bound);
}
