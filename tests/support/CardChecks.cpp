/*
 * Counts how often each card turns up, one slot per card: the pile as the indices 0 to PileTop,
 * then the table, then each player's hand and captured pile. It fails at the first bad index or
 * count. Only once every place has been read does it require each card to have been counted
 * exactly once, so a card in two places, or in none, fails.
 */
#include "support/CardChecks.h"

#include <array>
#include <string>

::testing::AssertionResult EveryCardOnce(const TGameEngine& engine)
{
    std::array<int, CardCount> seen{};
    // Answers an empty string once the card is counted, or else the failure's text, so each loop
    // can stop at the first bad index before it writes outside seen.
    const auto note = [&](int card, const char* where) -> std::string {
        if (!IsCardIndex(card))
            return std::string("bad card index ") + std::to_string(card) + " in " + where;
        ++seen[card];
        return {};
    };
    // A PileTop of -1 is an empty pile, and the loop below then reads nothing.
    if (engine.PileTop < -1 || engine.PileTop >= CardCount)
        return ::testing::AssertionFailure() << "pile top " << engine.PileTop;
    for (int i = 0; i <= engine.PileTop; ++i)
        if (auto e = note(i, "pile"); !e.empty())
            return ::testing::AssertionFailure() << e;
    for (int i = 0; i < engine.TableCount; ++i)
        if (auto e = note(engine.Table[i], "table"); !e.empty())
            return ::testing::AssertionFailure() << e;
    for (const TGamePlayer& p : engine.Players) {
        if (p.HandCount < 0 || p.HandCount > HandLimit || p.CapturedCount < 0 || p.CapturedCount > CardCount)
            return ::testing::AssertionFailure() << "seat " << p.Seat << " counts out of range";
        for (int i = 0; i < p.HandCount; ++i)
            if (auto e = note(p.Hand[i], "hand"); !e.empty())
                return ::testing::AssertionFailure() << e;
        for (int i = 0; i < p.CapturedCount; ++i)
            if (auto e = note(p.Captured[i], "captured pile"); !e.empty())
                return ::testing::AssertionFailure() << e;
    }
    for (int c = 0; c < CardCount; ++c)
        if (seen[c] != 1)
            return ::testing::AssertionFailure() << "card " << c << " is in " << seen[c] << " places";
    return ::testing::AssertionSuccess();
}
