/*
 * Turns a curve and a time fraction into a progress fraction. The two-argument evaluate() only
 * fills in the usual parameters and forwards to the full one, which pins both ends and then
 * switches on the curve. Bounce and Elastic curves are mirrored, halved or shifted copies of the
 * helpers at the top. The name table is indexed by the enum's numeric value, so both must keep the
 * same order.
 */
#include "engine/tween/Ease.h"

#include <array>
#include <cmath>

namespace eng::easing {
namespace {

constexpr float kPi = 3.14159265358979f;

float power(float t, int n) {
    float r = 1.0f;
    for (int i = 0; i < n; ++i)
        r *= t;
    return r;
}

// Four parabolas of equal steepness. Neighbours meet at height 1, as at t = 1/2.75, where 7.5625 *
// t * t is 1, and the later three dip to 0.75, 0.9375 and 0.984375.
float outBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Elastic's amplitude and phase shift for a given period.
struct Spring {
    float amplitude, shift;
};
Spring spring(float amplitude, float period) {
    // Below 1 the arcsine of 1 / amplitude does not exist. At exactly 1 both branches agree, since
    // asin(1) is a quarter of a full turn.
    if (amplitude < 1.0f) return {1.0f, period / 4.0f};
    return {amplitude, period / (2.0f * kPi) * std::asin(1.0f / amplitude)};
}

// The growing sine of InElastic at u in [0, 1]; the other two curves are
// built from it.
float inElastic(float u, float amplitude, float period) {
    const Spring k = spring(amplitude, period);
    const float v = u - 1.0f;
    // The shift makes the sine equal -1 / amplitude at v = 0, so the curve ends at 1 whatever the
    // amplitude.
    return -(k.amplitude * std::pow(2.0f, 10.0f * v) *
             std::sin((v - k.shift) * 2.0f * kPi / period));
}

float outElastic(float u, float amplitude, float period) {
    const Spring k = spring(amplitude, period);
    return k.amplitude * std::pow(2.0f, -10.0f * u) *
               std::sin((u - k.shift) * 2.0f * kPi / period) +
           1.0f;
}

// clang-format off: in the order of the enum, one family a line
constexpr std::array<std::string_view, 31> kNames = {
    "Linear",      "InSine",    "OutSine",    "InOutSine",    "InQuad",   "OutQuad",
    "InOutQuad",   "InCubic",   "OutCubic",   "InOutCubic",   "InQuart",  "OutQuart",
    "InOutQuart",  "InQuint",   "OutQuint",   "InOutQuint",   "InExpo",   "OutExpo",
    "InOutExpo",   "InCirc",    "OutCirc",    "InOutCirc",    "InBack",   "OutBack",
    "InOutBack",   "InElastic", "OutElastic", "InOutElastic", "InBounce", "OutBounce",
    "InOutBounce",
};
// clang-format on

} // namespace

float evaluate(Ease ease, float t) {
    const bool elastic =
        ease == Ease::InElastic || ease == Ease::OutElastic || ease == Ease::InOutElastic;
    // Elastic reads the third argument as its amplitude, so it must not receive the Back default.
    return evaluate(ease, t, elastic ? 1.0f : kBackOvershoot, 0.0f);
}

float evaluate(Ease ease, float t, float overshoot, float period) {
    // The ends are pinned so that a finished tween lands exactly on its value.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    const float s = overshoot;
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1.0f - std::cos(t * kPi / 2.0f);
    case Ease::OutSine:
        return std::sin(t * kPi / 2.0f);
    case Ease::InOutSine:
        return -(std::cos(kPi * t) - 1.0f) / 2.0f;
    case Ease::InQuad:
    case Ease::InCubic:
    case Ease::InQuart:
    case Ease::InQuint: {
        // Each power family takes three consecutive enum values, so the distance from InQuad
        // divided by 3 gives the exponent: InQuart is 6 further on, hence 2 + 2 = 4. Reordering
        // the enum breaks this.
        const int n = 2 + (static_cast<int>(ease) - static_cast<int>(Ease::InQuad)) / 3;
        return power(t, n);
    }
    case Ease::OutQuad:
    case Ease::OutCubic:
    case Ease::OutQuart:
    case Ease::OutQuint: {
        const int n = 2 + (static_cast<int>(ease) - static_cast<int>(Ease::OutQuad)) / 3;
        return 1.0f - power(1.0f - t, n);
    }
    case Ease::InOutQuad:
    case Ease::InOutCubic:
    case Ease::InOutQuart:
    case Ease::InOutQuint: {
        const int n = 2 + (static_cast<int>(ease) - static_cast<int>(Ease::InOutQuad)) / 3;
        // Both halves meet at 0.5: for n = 3 the first gives 4 * 0.125 and the second 1 - 1/2.
        return t < 0.5f ? power(2.0f, n - 1) * power(t, n)
                        : 1.0f - power(2.0f - 2.0f * t, n) / 2.0f;
    }
    case Ease::InExpo:
        // The formula alone would give 2^-10 at t = 0; the early return above supplies the exact
        // 0.
        return std::pow(2.0f, 10.0f * t - 10.0f);
    case Ease::OutExpo:
        return 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InOutExpo:
        return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f
                        : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
    case Ease::InCirc:
        return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc:
        return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
    case Ease::InOutCirc:
        return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                        : (std::sqrt(1.0f - power(2.0f - 2.0f * t, 2)) + 1.0f) / 2.0f;
    case Ease::InBack:
        return t * t * ((s + 1.0f) * t - s);
    case Ease::OutBack: {
        const float u = t - 1.0f;
        return 1.0f + u * u * ((s + 1.0f) * u + s);
    }
    case Ease::InOutBack: {
        // Each half is drawn at half height, which would also halve the overshoot. With s =
        // 1.70158 the larger s2 of about 2.595 swings by about 20 %, which halves back to about 10
        // %.
        const float s2 = s * 1.525f;
        if (t < 0.5f) {
            const float u = 2.0f * t;
            return u * u * ((s2 + 1.0f) * u - s2) / 2.0f;
        }
        const float u = 2.0f * t - 2.0f;
        return (u * u * ((s2 + 1.0f) * u + s2) + 2.0f) / 2.0f;
    }
    case Ease::InElastic:
        return inElastic(t, s, period > 0.0f ? period : 0.3f);
    case Ease::OutElastic:
        return outElastic(t, s, period > 0.0f ? period : 0.3f);
    case Ease::InOutElastic: {
        const float p = period > 0.0f ? period : 0.45f;
        if (t < 0.5f) return inElastic(2.0f * t, s, p) / 2.0f;
        const Spring k = spring(s, p);
        const float v = 2.0f * t - 1.0f;
        // The same as (outElastic(v) + 1) / 2, so it starts at 0.5, where the first half ends.
        return k.amplitude * std::pow(2.0f, -10.0f * v) * std::sin((v - k.shift) * 2.0f * kPi / p) /
                   2.0f +
               1.0f;
    }
    case Ease::InBounce:
        return 1.0f - outBounce(1.0f - t);
    case Ease::OutBounce:
        return outBounce(t);
    case Ease::InOutBounce:
        return t < 0.5f ? (1.0f - outBounce(1.0f - 2.0f * t)) / 2.0f
                        : (1.0f + outBounce(2.0f * t - 1.0f)) / 2.0f;
    }
    // Reached only by a value outside the enum, which then behaves as Linear.
    return t;
}

std::optional<Ease> fromName(std::string_view name) {
    // The comparison is exact, and the index found is itself the enum value.
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<Ease>(i);
    return std::nullopt;
}

std::string_view name(Ease ease) {
    const auto i = static_cast<std::size_t>(ease);
    // An out-of-range value gives an empty view; the others point at string literals and stay
    // valid for the whole program.
    return i < kNames.size() ? kNames[i] : std::string_view{};
}

} // namespace eng::easing
