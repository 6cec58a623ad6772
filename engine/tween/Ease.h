#pragma once
// The standard ease curves. Each maps the fraction of a tween's time, 0..1,
// to the fraction of its way; every curve gives exactly 0 at 0 and 1 at 1, and
// Back and Elastic leave [0, 1] in between on purpose.

#include <cstdint>
#include <optional>
#include <string_view>

namespace eng {

// clang-format off: one family a line
enum class Ease : std::uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};
// clang-format on

namespace easing {

// How far Back curves overshoot: about 10 % with the classic 1.70158.
inline constexpr float kBackOvershoot = 1.70158f;

// With each curve's usual shape: Back overshoots by kBackOvershoot, Elastic
// swings with amplitude 1.
float evaluate(Ease ease, float t);
// overshoot is Back's overshoot or Elastic's amplitude (values below 1 act
// as 1); period is Elastic's period in units of the whole tween, 0 for the
// curve's usual one.
float evaluate(Ease ease, float t, float overshoot, float period);

// "OutBack", "InOutSine", ... as designers write them; case matters.
std::optional<Ease> fromName(std::string_view name);
std::string_view name(Ease ease);

} // namespace easing
} // namespace eng
