#pragma once
// The one random source of the game. Headless runs seed it from the command
// line so that two runs with the same inputs end in the same state.

#include <cstdint>
#include <random>

namespace eng {

class Random {
public:
    static void seed(std::uint64_t value);
    static std::uint64_t currentSeed();

    // Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    // Float in [0, 1].
    static float value();

    static std::mt19937_64& engine();
};

} // namespace eng
