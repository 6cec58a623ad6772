// Animation helpers: state playback that survives hiding, the "snSpeed"
// direction control, self-hiding effects and the camera shake.

#include "game/framework/AnimationHelpers.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "tests/engine/EngineTestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace CommonWorkFlow;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// "idle" loops by default; "work" runs once and reports its end through an
// event, as the machines' clips do; "open" is driven by "snSpeed" and calls
// the helper's actions; "boom" is a one-shot effect.
std::shared_ptr<const eng::AnimatorController> machine() {
    std::string error;
    auto c = eng::AnimatorController::fromJson(nlohmann::json::parse(R"({
      "parameters": { "snSpeed": 0 },
      "states": [
        { "name": "idle", "clip": { "length": 1, "loop": true } },
        { "name": "work", "clip": { "length": 1,
            "events": [ { "t": 1, "name": "anifinishEvent" } ] } },
        { "name": "open", "speedParameter": "snSpeed", "clip": { "length": 1,
            "events": [ { "t": 0.5, "name": "AnimationFunc1" },
                        { "t": 1, "name": "OnAnimationClipFinish" } ] } },
        { "name": "boom", "clip": { "length": 0.5 } }
      ]
    })"),
                                               error);
    EXPECT_TRUE(c) << error;
    return c;
}

// Each test gets one object with an animator running the controller above. The clips "idle",
// "work" and "open" last one second, so for them normalized time at normal speed reads directly as
// seconds.
class FrameworkAnimationHelpers : public engtest::WorldTest {
protected:
    eng::GameObject& obj = world.CreateObject("machine");
    // Declared after obj because members are initialised in that order and this one adds a
    // component to it.
    eng::Animator& anim = addAnimator(obj);

    static eng::Animator& addAnimator(eng::GameObject& o) {
        auto& a = o.AddComponent<eng::Animator>();
        a.setController(machine());
        return a;
    }
    // Converts seconds to whole frames. Adding 0.5 before the cast rounds to the nearest frame, so
    // 0.5 s gives 30 frames even if the division lands just below 30.
    void seconds(float s) { frames(static_cast<int>(s / kDt + 0.5f), kDt); }
};

TEST_F(FrameworkAnimationHelpers, ControlAnimationResumesWhereItWasHidden) {
    auto& ctl = obj.AddComponent<ControlAnimation>();
    int finished = 0, code = -1;
    ctl.init([&](int c) {
        ++finished;
        code = c;
    });
    ctl.play("work");
    seconds(0.5f);
    EXPECT_TRUE(ctl.isPlaying("work"));
    // The helper's own record of the position, which has to carry the playback over the time the
    // object is hidden.
    const float at = ctl.playTime;
    EXPECT_GT(at, 0.4f);

    obj.SetActive(false);
    seconds(1.0f);
    obj.SetActive(true);
    frames(1, kDt);
    EXPECT_EQ(anim.currentStateName(), "work"); // not the default state
    // The hidden second must not count: after one visible frame the clip stands one frame past the
    // saved position, not a second further.
    EXPECT_NEAR(anim.normalizedTime(), at + kDt, 0.02f);

    // About 0.52 s have been played, so 0.6 s more passes the event at t = 1. That event must
    // reach the callback once, with code 0, and clear the playing flag.
    seconds(0.6f);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(ctl.isplayIng);
}

TEST_F(FrameworkAnimationHelpers, ControlAnimationAskedWhileHiddenWaitsForTheNextPlay) {
    auto& ctl = obj.AddComponent<ControlAnimation>();
    obj.SetActive(false);
    ctl.play("work");
    // The request is only noted while the object is hidden: name and flag are set, but showing the
    // object does not start the clip. The animator comes up in its default state until play is
    // called again.
    EXPECT_TRUE(ctl.isplayIng);
    EXPECT_EQ(ctl.aniName, "work");
    obj.SetActive(true);
    seconds(0.5f);
    EXPECT_EQ(anim.currentStateName(), "idle");

    ctl.play("work");
    frames(1, kDt);
    EXPECT_EQ(anim.currentStateName(), "work");
}

TEST_F(FrameworkAnimationHelpers, StopFirstFrameHoldsTheStart) {
    auto& ctl = obj.AddComponent<ControlAnimation>();
    ctl.play("work");
    seconds(0.3f);
    ctl.stopFirstFrame("work");
    seconds(0.5f);
    EXPECT_EQ(anim.currentStateName(), "work");
    // Half a second of frames leaves the clip at 0, so the state is frozen and not merely rewound.
    EXPECT_FLOAT_EQ(anim.normalizedTime(), 0.0f);
    EXPECT_FALSE(ctl.isplayIng);
    ctl.resume();
    // Resuming continues from the held first frame, hence 0.25 s of play gives 0.25 and not the
    // 0.3 s reached before the stop.
    seconds(0.25f);
    EXPECT_NEAR(anim.normalizedTime(), 0.25f, 0.02f);
}

TEST_F(FrameworkAnimationHelpers, AnimatorHelperDrivesDirectionThroughSnSpeed) {
    auto& helper = obj.AddComponent<AnimatorHelper>();
    helper.manimationName = "open";
    int finished = 0, halfway = 0;
    helper.OnAnimationFinish = [&] { ++finished; };
    helper.AnimationFunc_1 = [&] { ++halfway; };
    EXPECT_EQ(helper.PlayingMode(), mAnimationStatue::Stop);
    EXPECT_EQ(helper.CurentAnimator(), &anim);

    helper.AnimationPlay();
    EXPECT_EQ(helper.PlayingMode(), mAnimationStatue::PlayForward);
    // Running 0.2 s past the end keeps the clip at exactly 1 and raises each of its two events
    // just once.
    seconds(1.2f);
    EXPECT_EQ(anim.normalizedTime(), 1.0f);
    EXPECT_EQ(halfway, 1);
    EXPECT_EQ(finished, 1);

    // Closing runs the same clip back from where it rests.
    helper.AnimationPlayBack();
    EXPECT_EQ(helper.PlayingMode(), mAnimationStatue::PlayBack);
    // Playing back starts from 1, so half a second brings it to 0.5. The stop that follows must
    // hold whatever position was reached.
    seconds(0.5f);
    EXPECT_NEAR(anim.normalizedTime(), 0.5f, 0.05f);
    helper.AnimatorStopALL();
    const float held = anim.normalizedTime();
    seconds(0.3f);
    EXPECT_FLOAT_EQ(anim.normalizedTime(), held);
    EXPECT_EQ(helper.PlayingMode(), mAnimationStatue::Stop);

    helper.AnimationPlay();
    seconds(0.1f);
    helper.AnimsToBeginStart(); // shows the first frame at once
    EXPECT_EQ(anim.normalizedTime(), 0.0f);
    // Jumping to the start leaves the helper in its backward mode, not in Stop.
    EXPECT_EQ(helper.PlayingMode(), mAnimationStatue::PlayBack);

    helper.AnimatorHiddle();
    EXPECT_FALSE(anim.enabled());
}

TEST_F(FrameworkAnimationHelpers, EffectHidesWhenItsClipEndsAndPlaysAgainWhenShown) {
    auto& fx = world.CreateObject("fx");
    auto& fxAnim = addAnimator(fx);
    fx.AddComponent<Animator_Effect_hide>();
    fxAnim.Play("boom");
    seconds(0.4f);
    EXPECT_TRUE(fx.activeSelf());
    seconds(0.2f);
    EXPECT_FALSE(fx.activeSelf());

    // Nothing calls Play here. The effect has to run "boom" again itself, since the default "idle"
    // loops and would keep the object shown past the 0.6 s checked below.
    fx.SetActive(true);
    seconds(0.3f);
    EXPECT_TRUE(fx.activeSelf());
    seconds(0.3f);
    EXPECT_FALSE(fx.activeSelf());

    // A looping clip keeps the effect up.
    fx.SetActive(true);
    fxAnim.Play("idle");
    seconds(2.5f);
    EXPECT_TRUE(fx.activeSelf());
}

TEST_F(FrameworkAnimationHelpers, AutoHideCountsFromEachShowing) {
    auto& tip = world.CreateObject("tip");
    // Hidden before the component is added, so that the countdown begins at the first real
    // showing, with hideTime already set.
    tip.SetActive(false);
    tip.AddComponent<AutoHide>().hideTime = 1.0f;
    tip.SetActive(true);
    seconds(0.9f);
    EXPECT_TRUE(tip.activeSelf());
    seconds(0.2f);
    EXPECT_FALSE(tip.activeSelf());

    // Hidden early and shown again: the full time counts again.
    tip.SetActive(true);
    seconds(0.6f);
    tip.SetActive(false);
    tip.SetActive(true);
    // By now the tip has been visible for 1.2 s in total but only 0.6 s since the last showing,
    // and only the latter counts. Another 0.5 s makes 1.1 s and hides it.
    seconds(0.6f);
    EXPECT_TRUE(tip.activeSelf());
    seconds(0.5f);
    EXPECT_FALSE(tip.activeSelf());
}

TEST_F(FrameworkAnimationHelpers, ShakeJittersTheLowerLeftCornerForAFifthOfASecond) {
    // A fixed seed makes the jitter the same in every run.
    eng::Random::seed(7);
    auto& camObj = world.CreateObject("Main Camera");
    auto& cam = camObj.AddComponent<eng::Camera>();
    auto& shake = camObj.AddComponent<ShakeCamera>();
    EXPECT_EQ(ShakeCamera::ins, &shake);
    frames(1, kDt);

    // The second round shows that a finished shake can be started again and that nothing is left
    // over from the first.
    for (int round = 0; round < 2; ++round) {
        shake.shake(1);
        bool moved = false;
        int shakingFrames = 0;
        // The limit of 30 frames, half a second, turns a shake that does not end into a failed
        // check instead of an endless loop.
        for (int i = 0; i < 30 && shake.isshakeCamera; ++i) {
            world.frame(kDt);
            const eng::Rect v = cam.viewport();
            moved = moved || v.x != 0.0f || v.y != 0.0f;
            EXPECT_GE(v.x, -0.005f);
            EXPECT_LE(v.x, 0.01f);
            EXPECT_GE(v.y, -0.005f);
            EXPECT_LE(v.y, 0.01f);
            // Only the lower left corner moves, so the size has to make up for the offset: x =
            // 0.01 needs a width of 0.99 to keep the right edge at 1.
            EXPECT_FLOAT_EQ(v.xMax(), 1.0f);
            EXPECT_FLOAT_EQ(v.yMax(), 1.0f);
            ++shakingFrames;
        }
        EXPECT_TRUE(moved) << "round " << round;
        // A fifth of a second is 12 frames at this step, with about two frames of slack either
        // way.
        EXPECT_NEAR(shakingFrames * kDt, 0.2f, 2 * kDt) << "round " << round;
        EXPECT_EQ(cam.viewport(), (eng::Rect{0, 0, 1, 1}));
    }
}

} // namespace
