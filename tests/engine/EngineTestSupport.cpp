/*
 * Implements the test seams declared in EngineTestSupport.h. TScriptedRandom replays scripted
 * draws and then falls back to a seeded generator. TScriptedPrompts records messages and go/stop
 * questions and answers from a queue. TTestTable builds a context wired to these and an engine on
 * top of it; its board helpers write the engine's arrays directly, so tests can set up positions
 * without dealing. DrawsFor computes the draws for a chosen deal, and EveryCardOnce checks that
 * each card sits in exactly one place.
 */
#include <gtest/gtest.h>

#include "EngineTestSupport.h"

int TScriptedRandom::Next(int bound)
{
    // Every bound is recorded, including those of scripted draws; a scripted value is returned as
    // it stands, without checking it against the bound.
    Bounds.push_back(bound);
    if (!Draws.empty()) {
        const int n = Draws.front();
        Draws.pop_front();
        return n;
    }
    return Fallback.Next(bound);
}

void TScriptedPrompts::ShowMessage(TGameEngine& engine, const std::string& text, int seconds)
{
    // Also records whether input was enabled while the message was shown.
    Messages.push_back({text, seconds, engine.Context->InputEnabled});
}

int TScriptedPrompts::AskGoStop(TGameContext& context, TGamePlayer& player, bool goAllowed)
{
    Questions.push_back({player.Seat, player.Points, goAllowed, context.InputEnabled});
    // When RandomAnswers is set it is used instead of the queue, whose answers are then left
    // untouched.
    if (RandomAnswers)
        return RandomAnswers->Next(2) == 0 ? GoStopAnswerGo : GoStopAnswerStop;
    if (Answers.empty())
        return GoStopAnswerStop;
    const int answer = Answers.front();
    Answers.pop_front();
    return answer;
}

TTestTable::TTestTable()
{
    Context = std::make_unique<TGameContext>(nullptr);
    // The context takes ownership of the recorder; Sounds is a raw pointer that stays valid only
    // while the context still holds it.
    auto sounds = std::make_unique<TSoundRecorder>();
    Sounds = sounds.get();
    Context->Sounds = std::move(sounds);
    Context->Prompts = &Prompts;
    // The context points at members of this table, so assigning a new TScriptedRandom to Random
    // later keeps the context on the same object.
    Context->Rng = &Random;
    Context->InputEnabled = true;
    Context->Theme->CardWidth = 66;
    Context->Theme->CardHeight = 99;
    // The engine is built last because it reads the finished context, for example InitialMoney for
    // each seat's money.
    Engine = std::make_unique<TGameEngine>(Context.get());
}

void TTestTable::OrderedDeck()
{
    int i = 0;
    for (const TMonthDef& row : Context->MonthTable)
        for (const TMonthCard& pair : row.Cards)
            Context->Cards[i++] = TCardInfo{row.Month, row.Season, pair.Image, pair.Kind, ' ', 0, 0, false};
}

void TTestTable::ClearBoard()
{
    Engine->TableCount = 0;
    // -1 means the draw pile is empty.
    Engine->PileTop = -1;
    for (TGamePlayer& p : Engine->Players) {
        p.HandCount = 0;
        p.CapturedCount = 0;
        p.Points = 0;
        p.Gos = 0;
    }
}

void TTestTable::ToTable(std::initializer_list<int> cards)
{
    // AppendToTable's result is ignored, so cards past the table's limit are dropped.
    for (int c : cards)
        Engine->AppendToTable(c);
}

void TTestTable::ToHand(int seat, std::initializer_list<int> cards)
{
    for (int c : cards)
        Engine->Players[seat].Hand[Engine->Players[seat].HandCount++] = c;
}

void TTestTable::ToCaptured(int seat, std::initializer_list<int> cards)
{
    for (int c : cards)
        Engine->Players[seat].AddCaptured(c);
}

std::vector<int> TTestTable::TableCards() const
{
    return {Engine->Table.begin(), Engine->Table.begin() + Engine->TableCount};
}

std::vector<int> TTestTable::HandCards(int seat) const
{
    const TGamePlayer& p = Engine->Players[seat];
    return {p.Hand.begin(), p.Hand.begin() + p.HandCount};
}

std::vector<int> TTestTable::CapturedCards(int seat) const
{
    const TGamePlayer& p = Engine->Players[seat];
    return {p.Captured.begin(), p.Captured.begin() + p.CapturedCount};
}

// Each draw is the number of still-free records below the target record. For a target starting 2,
// 0, 1 the draws are 2, then 0 (record 0), then 0 again, because record 0 is already taken when
// record 1 is placed.
std::vector<int> DrawsFor(const std::array<int, CardCount>& target)
{
    std::array<bool, CardCount> used{};
    std::vector<int> draws;
    for (int k = 0; k < CardCount; ++k) {
        int empties = 0;
        for (int r = 0; r < target[k]; ++r)
            if (!used[r])
                ++empties;
        used[target[k]] = true;
        draws.push_back(empties);
    }
    return draws;
}

::testing::AssertionResult EveryCardOnce(const TGameEngine& engine)
{
    std::array<int, CardCount> seen{};
    const auto note = [&](int card, const char* where) -> std::string {
        if (!IsCardIndex(card))
            return std::string("bad card index ") + std::to_string(card) + " in " + where;
        ++seen[card];
        return {};
    };
    // PileTop is -1 for an empty pile and at most 47.
    if (engine.PileTop < -1 || engine.PileTop >= CardCount)
        return ::testing::AssertionFailure() << "pile top " << engine.PileTop;
    // The pile is records 0 to PileTop by position, so each index counts as the card at that
    // record.
    for (int i = 0; i <= engine.PileTop; ++i)
        if (auto e = note(i, "pile"); !e.empty())
            return ::testing::AssertionFailure() << e;
    for (int i = 0; i < engine.TableCount; ++i)
        if (auto e = note(engine.Table[i], "table"); !e.empty())
            return ::testing::AssertionFailure() << e;
    for (const TGamePlayer& p : engine.Players) {
        // The counts are checked first so the loops below never read past a hand's seven slots or
        // a pile's 48.
        if (p.HandCount < 0 || p.HandCount > HandLimit || p.CapturedCount < 0 || p.CapturedCount > CardCount)
            return ::testing::AssertionFailure() << "seat " << p.Seat << " counts out of range";
        for (int i = 0; i < p.HandCount; ++i)
            if (auto e = note(p.Hand[i], "hand"); !e.empty())
                return ::testing::AssertionFailure() << e;
        for (int i = 0; i < p.CapturedCount; ++i)
            if (auto e = note(p.Captured[i], "captured pile"); !e.empty())
                return ::testing::AssertionFailure() << e;
    }
    // A count of 0 means the card was lost and 2 or more means it was doubled; each must be
    // exactly 1.
    for (int c = 0; c < CardCount; ++c)
        if (seen[c] != 1)
            return ::testing::AssertionFailure() << "card " << c << " is in " << seen[c] << " places";
    return ::testing::AssertionSuccess();
}
