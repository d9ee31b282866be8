#pragma once
// The program's random numbers come from one source behind this interface, so that tests can
// replace it and script every draw.
#include <cstdint>
#include <random>

class TRandomSource {
public:
    virtual ~TRandomSource() = default;
    // A uniformly distributed integer from 0 to bound - 1 (0 when bound is below 1).
    virtual int Next(int bound) = 0;
};

// The everyday source: seeded from the system unless a seed is given.
class TSeededRandom final : public TRandomSource {
public:
    TSeededRandom();
    explicit TSeededRandom(std::uint64_t seed);
    void Seed(std::uint64_t seed);
    int Next(int bound) override;

private:
    std::mt19937_64 Generator;
};

// The one source of the running program; nothing seeds it but its own constructor.
TRandomSource& ProgramRandom();
