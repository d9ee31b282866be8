#pragma once
#include <gtest/gtest.h>
// Seams and small helpers for the engine tests: scripted random draws, a sound recorder, scripted
// prompts, and a context and engine wired to them.
#include "engine/GameContext.h"
#include "engine/GameEngine.h"
#include "engine/GamePrompts.h"
#include "platform/Random.h"
#include "platform/Sound.h"

#include <array>
#include <deque>
#include <memory>
#include <string>
#include <vector>

// Answers the scripted draws first, then seeded ones; remembers every bound asked for.
class TScriptedRandom final : public TRandomSource {
public:
    explicit TScriptedRandom(std::uint64_t seed = 1)
        : Fallback(seed)
    {
    }
    int Next(int bound) override;

    std::deque<int> Draws;
    std::vector<int> Bounds;

private:
    TSeededRandom Fallback;
};

class TSoundRecorder final : public TSoundPlayer {
public:
    bool Play(const std::string& name) override
    {
        Played.push_back(name);
        return true;
    }
    std::vector<std::string> Played;
};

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

    std::vector<TMessage> Messages;
    std::vector<TQuestion> Questions;
    std::deque<int> Answers;                  // GO/STOP answers; STOP when none is left
    TSeededRandom* RandomAnswers = nullptr;   // when set, answers at random
};

// A context whose sounds, prompts and random draws go to the recorders above.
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

// Where each of the 48 cards is: checks that every card is in exactly one place (the pile, a hand,
// the table or a captured pile) and that the pile is exactly records 0 to PileTop.
::testing::AssertionResult EveryCardOnce(const TGameEngine& engine);
