#pragma once
// What both fuzz targets share: a headless application without widgets, registry stores in a
// private folder, and one game context made once for the whole run.
#include <cstdlib>

class TGameContext;

// The context, made on first use after the application exists.
TGameContext& FuzzContext();

// Stops the run with a crash report when an expectation fails.
inline void FuzzCheck(bool holds)
{
    if (!holds)
        std::abort();
}
