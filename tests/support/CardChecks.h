#pragma once
// Checks on the cards of a game.
#include "engine/GameEngine.h"

#include <gtest/gtest.h>

// Every card in exactly one place (the pile, a hand, the table or a captured pile), and the pile
// exactly records 0 to PileTop.
::testing::AssertionResult EveryCardOnce(const TGameEngine& engine);
