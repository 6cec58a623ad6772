// The ease curves against values worked out by hand from their formulas.

#include "engine/tween/Ease.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using eng::Ease;

struct EaseCase {
    Ease ease;
    float atHalf;
};

// Values at t = 0.5. The in-out curves all pass through the middle; In and
// Out of one family mirror each other (In(0.5) + Out(0.5) = 1).
// clang-format off: one family a line
const EaseCase kCases[] = {
    {Ease::Linear, 0.5f},
    {Ease::InSine, 0.29289322f},
    {Ease::OutSine, 0.70710678f},
    {Ease::InOutSine, 0.5f},
    {Ease::InQuad, 0.25f},
    {Ease::OutQuad, 0.75f},
    {Ease::InOutQuad, 0.5f},
    {Ease::InCubic, 0.125f},
    {Ease::OutCubic, 0.875f},
    {Ease::InOutCubic, 0.5f},
    {Ease::InQuart, 0.0625f},
    {Ease::OutQuart, 0.9375f},
    {Ease::InOutQuart, 0.5f},
    {Ease::InQuint, 0.03125f},
    {Ease::OutQuint, 0.96875f},
    {Ease::InOutQuint, 0.5f},
    {Ease::InExpo, 0.03125f},
    {Ease::OutExpo, 0.96875f},
    {Ease::InOutExpo, 0.5f},
    {Ease::InCirc, 0.13397460f},
    {Ease::OutCirc, 0.86602540f},
    {Ease::InOutCirc, 0.5f},
    // 0.25 x (2.70158 x 0.5 - 1.70158)
    {Ease::InBack, -0.08769750f},
    {Ease::OutBack, 1.08769750f},
    {Ease::InOutBack, 0.5f},
    // 2^-5 x sin(...) with the default period 0.3 lands on sin = 0.5
    {Ease::InElastic, -0.015625f},
    {Ease::OutElastic, 1.015625f},
    {Ease::InOutElastic, 0.5f},
    {Ease::InBounce, 0.234375f},
    {Ease::OutBounce, 0.765625f},
    {Ease::InOutBounce, 0.5f},
};
// clang-format on

TEST(TweenEase, EveryCurveStartsAtZeroEndsAtOneAndHasItsMidpoint) {
    for (const auto& c : kCases) {
        const std::string name(eng::easing::name(c.ease));
        EXPECT_EQ(eng::easing::evaluate(c.ease, 0.0f), 0.0f) << name;
        EXPECT_EQ(eng::easing::evaluate(c.ease, 1.0f), 1.0f) << name;
        EXPECT_NEAR(eng::easing::evaluate(c.ease, 0.5f), c.atHalf, 1e-5f) << name;
    }
}

TEST(TweenEase, TimeOutsideTheRunIsHeldAtTheEnds) {
    for (const auto& c : kCases) {
        EXPECT_EQ(eng::easing::evaluate(c.ease, -0.5f), 0.0f);
        EXPECT_EQ(eng::easing::evaluate(c.ease, 1.5f), 1.0f);
    }
}

TEST(TweenEase, BackOvershootIsAParameter) {
    // Without overshoot, InBack is t^3; a bigger one dips further.
    EXPECT_NEAR(eng::easing::evaluate(Ease::InBack, 0.5f, 0.0f, 0.0f), 0.125f, 1e-6f);
    EXPECT_LT(eng::easing::evaluate(Ease::InBack, 0.5f, 3.0f, 0.0f),
              eng::easing::evaluate(Ease::InBack, 0.5f));
}

TEST(TweenEase, NamesReadBackAndUnknownNamesAreRefused) {
    for (const auto& c : kCases)
        EXPECT_EQ(eng::easing::fromName(eng::easing::name(c.ease)), c.ease);
    EXPECT_EQ(eng::easing::fromName("OutBack"), Ease::OutBack);
    EXPECT_FALSE(eng::easing::fromName("outback").has_value());
    EXPECT_FALSE(eng::easing::fromName("").has_value());
}

} // namespace
