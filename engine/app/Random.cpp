/*
 * Keeps one 64-bit Mersenne Twister for the whole process and draws bounded ints and floats from
 * it. Callers share that engine, so the values that follow a seed depend on the order of all
 * draws.
 */
#include "engine/app/Random.h"

namespace eng {
namespace {
struct State {
    std::uint64_t seed = 0;
    std::mt19937_64 engine{0};
};
State& state() {
    static State s;
    return s;
}
} // namespace

void Random::seed(std::uint64_t value) {
    state().seed = value;
    state().engine.seed(value);
}
std::uint64_t Random::currentSeed() { return state().seed; }
std::mt19937_64& Random::engine() { return state().engine; }

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // The distribution's range is closed, so Range(0, 3) draws 0, 1 or 2. The check above keeps
    // maxExclusive - 1 from overflowing.
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(engine());
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    // Both ends must be reachable, so draw on a closed grid rather than [a, b).
    constexpr std::uint64_t steps = 1u << 24;
    std::uniform_int_distribution<std::uint64_t> d(0, steps);
    const double t = static_cast<double>(d(engine())) / static_cast<double>(steps);
    return static_cast<float>(minInclusive + (maxInclusive - minInclusive) * t);
}

float Random::value() { return Range(0.0f, 1.0f); }

} // namespace eng
