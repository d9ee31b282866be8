/*
 * Keeps a seat's hand and captured cards as arrays of indexes into the context's shared card
 * table, each with its own count, and scores the captured ones. Insertions shift later entries up
 * to hold a sort order, removals shift them down, and both ignore out-of-range input. CountPoints
 * reads kinds and months through the context's cards and its scoring rules, writes Points as a
 * side effect and returns the per-category tally.
 */
#include "engine/GamePlayer.h"

#include "engine/GameContext.h"

TGamePlayer::TGamePlayer(TGameContext* context, int seat, int money)
    : Context(context)
    , Seat(seat)
    , Money(money)
{
}

void TGamePlayer::AddCaptured(int card)
{
    if (CapturedCount < 0 || CapturedCount >= CardCount || !IsCardIndex(card))
        return;
    const TCardInfo& info = Context->Cards[card];
    int position = 0;
    // Scans back from the end for the last card not greater in (kind, month) and inserts right
    // after it, or first when none is: pile (10,1),(10,3),(20,2) plus (10,3) stops at the existing
    // (10,3), so the new card lands at position 2.
    for (int i = CapturedCount - 1; i >= 0; --i) {
        if (!IsCardIndex(Captured[i]))
            continue;
        const TCardInfo& other = Context->Cards[Captured[i]];
        if (other.Kind < info.Kind || (other.Kind == info.Kind && other.Month <= info.Month)) {
            position = i + 1;
            break;
        }
    }
    for (int i = CapturedCount; i > position; --i)
        Captured[i] = Captured[i - 1];
    Captured[position] = card;
    ++CapturedCount;
}

bool TGamePlayer::InsertInHand(int card)
{
    if (HandCount < 0 || HandCount >= HandLimit || !IsCardIndex(card))
        return false;
    const int month = Context->Cards[card].Month;
    int position = 0;
    // Same backward scan by month alone: a hand of months 2,5,5 takes a new 5 at position 3 and a
    // new 1 at position 0.
    for (int i = HandCount - 1; i >= 0; --i) {
        if (IsCardIndex(Hand[i]) && Context->Cards[Hand[i]].Month <= month) {
            position = i + 1;
            break;
        }
    }
    for (int i = HandCount; i > position; --i)
        Hand[i] = Hand[i - 1];
    Hand[position] = card;
    ++HandCount;
    return true;
}

void TGamePlayer::RemoveFromHand(int position)
{
    if (position < 0 || position >= HandCount)
        return;
    for (int i = position; i + 1 < HandCount; ++i)
        Hand[i] = Hand[i + 1];
    --HandCount;
}

void TGamePlayer::RemoveCaptured(int position)
{
    if (position < 0 || position >= CapturedCount)
        return;
    for (int i = position; i + 1 < CapturedCount; ++i)
        Captured[i] = Captured[i + 1];
    --CapturedCount;
}

TPointsTally TGamePlayer::CountPoints()
{
    Points = 0;

    struct TGroup {
        int Kind = 0;
        int Count = 0;
    };
    std::array<TGroup, ScoreRuleCount> groups{};
    int groupCount = 0;
    // Groups the captured cards by kind; kinds past the first ScoreRuleCount distinct ones are
    // left out of scoring.
    for (int i = 0; i < CapturedCount && i < CardCount; ++i) {
        if (!IsCardIndex(Captured[i]))
            continue;
        const int kind = Context->Cards[Captured[i]].Kind;
        bool found = false;
        for (int g = 0; g < groupCount && !found; ++g) {
            if (groups[g].Kind == kind) {
                ++groups[g].Count;
                found = true;
            }
        }
        if (!found && groupCount < ScoreRuleCount)
            groups[groupCount++] = {kind, 1};
    }

    TPointsTally tally;
    const auto addTo = [&](int category, int points) {
        if (category >= 1 && category <= 4)
            tally.CategoryPoints[category] += points;
    };

    for (int g = 0; g < groupCount; ++g) {
        const int n = groups[g].Count;
        const int category = CategoryOf(groups[g].Kind);
        for (const TScoreRule& rule : Context->ScoreRules) {
            if (rule.Kind != groups[g].Kind)
                continue;
            // A rule pays AllPoints for exactly Total cards, otherwise MinPoints plus one per card
            // past MinCount: with MinCount 5 and MinPoints 1, seven cards give 3.
            if (rule.AllPoints > 0 && n == rule.Total)
                addTo(category, rule.AllPoints);
            else if (n >= rule.MinCount)
                addTo(category, rule.MinPoints + n - rule.MinCount);
        }
        if (category >= 1 && category <= 4) {
            ++tally.CategoryGroups[category];
            tally.CategoryCards[category] += n;
        }
    }

    // A rule whose kind is a multiple of ten pools the counts of that ten's other kinds, so rule
    // 20 counts kinds 21 to 29 together.
    for (const TScoreRule& rule : Context->ScoreRules) {
        if (rule.Kind % 10 != 0)
            continue;
        int n = 0;
        for (int g = 0; g < groupCount; ++g) {
            const int kind = groups[g].Kind;
            if (kind % 10 != 0 && kind - kind % 10 == rule.Kind)
                n += groups[g].Count;
        }
        if (n >= rule.MinCount)
            addTo(rule.Category, rule.MinPoints + n - rule.MinCount);
    }

    // A category whose total is negative adds nothing.
    for (int category = 1; category <= 4; ++category)
        if (tally.CategoryPoints[category] > 0)
            Points += tally.CategoryPoints[category];
    return tally;
}
