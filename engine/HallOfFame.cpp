#include "engine/HallOfFame.h"

#include <algorithm>

namespace {

using TEntries = std::vector<THighHandEntry>;

std::vector<THighHandEntry> WithAmounts(const TEntries& entries)
{
    TEntries out;
    std::copy_if(entries.begin(), entries.end(), std::back_inserter(out),
                 [](const THighHandEntry& e) { return e.Amount > 0; });
    return out;
}

// a without b, each entry of b taking away one equal entry of a.
TEntries Without(TEntries a, const TEntries& b)
{
    for (const THighHandEntry& e : b) {
        const auto found = std::find(a.begin(), a.end(), e);
        if (found != a.end())
            a.erase(found);
    }
    return a;
}

bool ByAmount(const THighHandEntry& a, const THighHandEntry& b) { return a.Amount < b.Amount; }

void SetPlace(TGameContext& c, int i, const THighHandEntry& e)
{
    c.HeroAmounts[i] = e.Amount;
    c.HeroKinds[i] = e.Kind;
    if (c.HeroNames.size() <= static_cast<std::size_t>(i)) {
        if (e.Name.empty())
            return;
        c.HeroNames.resize(static_cast<std::size_t>(i) + 1);
    }
    c.HeroNames[i] = e.Name;
}

}

std::vector<THighHandEntry> HallOfFameEntries(const TGameContext& context)
{
    TEntries entries;
    for (int i = 0; i < HeroCount; ++i)
        entries.push_back(context.HeroEntry(i));
    return WithAmounts(entries);
}

void MergeHallOfFame(TGameContext& context, const std::vector<THighHandEntry>& stored,
                     const std::vector<THighHandEntry>& onDisk)
{
    const TEntries base = WithAmounts(stored);
    const TEntries disk = WithAmounts(onDisk);
    const TEntries here = HallOfFameEntries(context);

    // Gone here since the file was read: cleared, unless a better entry took its place in a full
    // list. Such an entry was pushed out only of this copy's list, which may be out of date: it
    // stays as long as the stored hall has room for it.
    const std::int32_t least = here.size() == static_cast<std::size_t>(HeroCount)
        ? std::min_element(here.begin(), here.end(), ByAmount)->Amount
        : 0;
    TEntries cleared;
    for (const THighHandEntry& e : Without(base, here))
        if (e.Amount > least)
            cleared.push_back(e);

    // Removed by the other copy: gone here as well, the last place holding it first.
    for (const THighHandEntry& gone : Without(base, disk)) {
        for (int i = HeroCount - 1; i >= 0; --i) {
            if (context.HeroEntry(i) == gone) {
                SetPlace(context, i, THighHandEntry{});
                break;
            }
        }
    }

    // Added by the other copy, or pushed out here, and not made here as well; the best first.
    TEntries added = Without(Without(disk, cleared), HallOfFameEntries(context));
    std::stable_sort(added.begin(), added.end(),
                     [](const THighHandEntry& a, const THighHandEntry& b) { return a.Amount > b.Amount; });
    for (const THighHandEntry& e : added) {
        // The place of the smallest amount, the last of equal ones, as the game enters a hand.
        int smallest = 0;
        for (int i = 0; i < HeroCount; ++i)
            if (context.HeroAmounts[i] <= context.HeroAmounts[smallest])
                smallest = i;
        if (e.Amount > context.HeroAmounts[smallest])
            SetPlace(context, smallest, e);
    }
}
