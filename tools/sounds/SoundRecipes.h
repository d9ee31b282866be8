#pragma once
#include "Synth.h"

#include <vector>

namespace Sounds {

struct Recipe {
    const char* Name;   // the resource name; the file is NAME.wav
    Track (*Make)();
};

// The nine sounds the game plays.
const std::vector<Recipe>& AllRecipes();

}   // namespace Sounds
