#pragma once
// A context and an engine wired to the test doubles (scripted random draws and prompts, a sound
// recorder), with helpers that lay cards out by hand.
#include "engine/GameContext.h"
#include "engine/GameEngine.h"
#include "support/CardChecks.h"
#include "support/ScriptedPrompts.h"
#include "support/ScriptedRandom.h"
#include "support/SoundRecorder.h"

#include <array>
#include <initializer_list>
#include <memory>
#include <vector>

// A context whose sounds, prompts and random draws go to the doubles.
struct TTestTable {
    TTestTable();

    TScriptedRandom Random;
    TScriptedPrompts Prompts;
    TSoundRecorder* Sounds = nullptr;   // owned by the context
    std::unique_ptr<TGameContext> Context;
    std::unique_ptr<TGameEngine> Engine;

    // Every card in month-table order: record 4 * (month - 1) + j is card j of the month.
    void OrderedDeck();
    // Clears the table, the hands and the piles and empties the draw pile.
    void ClearBoard();
    void ToTable(std::initializer_list<int> cards);
    void ToHand(int seat, std::initializer_list<int> cards);
    void ToCaptured(int seat, std::initializer_list<int> cards);
    std::vector<int> TableCards() const;
    std::vector<int> HandCards(int seat) const;
    std::vector<int> CapturedCards(int seat) const;
};

// Card j (0 to 3) of a month in the ordered deck.
constexpr int C(int month, int j) { return 4 * (month - 1) + j; }

// The 48 shuffle draws that put card k of the month table (month-major) into record target[k].
std::vector<int> DrawsFor(const std::array<int, CardCount>& target);
