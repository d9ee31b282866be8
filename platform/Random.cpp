/*
 * Backs the program's random source with a 64-bit Mersenne Twister; ProgramRandom makes its single
 * instance on first use, seeded from the system device.
 */
#include "platform/Random.h"

TSeededRandom::TSeededRandom()
{
    std::random_device device;
    Seed((static_cast<std::uint64_t>(device()) << 32) ^ device());
}

TSeededRandom::TSeededRandom(std::uint64_t seed) { Seed(seed); }

void TSeededRandom::Seed(std::uint64_t seed) { Generator.seed(seed); }

int TSeededRandom::Next(int bound)
{
    if (bound < 1)
        return 0;
    std::uniform_int_distribution<int> pick(0, bound - 1);
    return pick(Generator);
}

TRandomSource& ProgramRandom()
{
    static TSeededRandom source;
    return source;
}
