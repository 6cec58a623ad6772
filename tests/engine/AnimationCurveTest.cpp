// Keyframed curves as fades and loading bars use them.

#include <gtest/gtest.h>

#include "engine/anim/AnimationCurve.h"

namespace {

TEST(EngineCurveTest, EndsHoldAndKeysAreHitExactly) {
    // Given out of order on purpose: the curve sorts its keys.
    const eng::AnimationCurve curve({{2.0f, 5.0f, 1.0f, -3.0f},
                                     {0.5f, -1.0f, 4.0f, 4.0f},
                                     {1.25f, 8.0f, 0.0f, 2.0f}});
    EXPECT_EQ(curve.Evaluate(-100.0f), -1.0f);
    EXPECT_EQ(curve.Evaluate(0.0f), -1.0f);
    EXPECT_EQ(curve.Evaluate(2.5f), 5.0f);
    EXPECT_EQ(curve.Evaluate(1e9f), 5.0f);
    for (const auto& k : curve.keys()) {
        SCOPED_TRACE(k.time);
        EXPECT_EQ(curve.Evaluate(k.time), k.value);
    }
    EXPECT_EQ(eng::AnimationCurve().Evaluate(1.0f), 0.0f);
    EXPECT_EQ(eng::AnimationCurve({{3.0f, 4.0f}}).Evaluate(-1.0f), 4.0f);
    EXPECT_EQ(eng::AnimationCurve({{3.0f, 4.0f}}).Evaluate(9.0f), 4.0f);
}

TEST(EngineCurveTest, EaseInOutRisesMonotonicallyAndIsFlatAtBothEnds) {
    for (auto [v0, v1] : {std::pair{0.0f, 1.0f}, std::pair{10.0f, -2.0f}}) {
        SCOPED_TRACE(v1);
        const auto curve = eng::AnimationCurve::EaseInOut(1.0f, v0, 3.0f, v1);
        const float dir = v1 > v0 ? 1.0f : -1.0f;
        float last = curve.Evaluate(1.0f);
        EXPECT_EQ(last, v0);
        for (int i = 1; i <= 200; ++i) {
            const float v = curve.Evaluate(1.0f + 2.0f * static_cast<float>(i) / 200.0f);
            EXPECT_GE(dir * (v - last), 0.0f) << "at step " << i;
            last = v;
        }
        EXPECT_EQ(last, v1);
        EXPECT_NEAR(curve.Evaluate(2.0f), (v0 + v1) / 2, 1e-5f);
        // Flat ends: a small step from either end moves far less than linearly.
        const float h = 0.01f, span = v1 - v0;
        EXPECT_LT(std::abs(curve.Evaluate(1.0f + h) - v0), std::abs(span) * h / 2 * 0.1f);
        EXPECT_LT(std::abs(curve.Evaluate(3.0f - h) - v1), std::abs(span) * h / 2 * 0.1f);
    }
}

TEST(EngineCurveTest, LinearIsAStraightLine) {
    const auto curve = eng::AnimationCurve::Linear(0.0f, 2.0f, 4.0f, 10.0f);
    for (float t : {0.0f, 0.5f, 1.0f, 2.5f, 4.0f}) EXPECT_NEAR(curve.Evaluate(t), 2.0f + 2.0f * t, 1e-5f);
    // Two keys at the same moment: the value jumps, and nothing divides by zero.
    const eng::AnimationCurve step({{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 5.0f}, {2.0f, 5.0f}});
    EXPECT_EQ(step.Evaluate(0.5f), 0.0f);
    EXPECT_EQ(step.Evaluate(1.5f), 5.0f);
}

} // namespace
