#include "engine/core/Random.h"

#include <algorithm>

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
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(engine());
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    // Both ends must be reachable, so draw on a closed grid rather than [a, b).
    constexpr std::uint64_t steps = 1u << 24;
    std::uniform_int_distribution<std::uint64_t> d(0, steps);
    const double t = static_cast<double>(d(engine())) / static_cast<double>(steps);
    // In double throughout, and clamped: the float difference of the ends is
    // rounded, and the top step would otherwise land just above the range.
    const double lo = minInclusive, hi = maxInclusive;
    return std::clamp(static_cast<float>(lo + (hi - lo) * t), minInclusive, maxInclusive);
}

float Random::value() { return Range(0.0f, 1.0f); }

} // namespace eng
