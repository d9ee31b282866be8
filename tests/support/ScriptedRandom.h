#pragma once
// Random draws for tests: the scripted draws first, then seeded ones; every bound asked for is
// remembered.
#include "platform/Random.h"

#include <cstdint>
#include <deque>
#include <vector>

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
