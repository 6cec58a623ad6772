// Tween components: the four repeat styles, completion listeners, pause and
// resume, time bases, and the image fade that falls back to a text.

#include "game/framework/DoTweener.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/engine/EngineTestSupport.h"
#include "tests/support/Fields.h"

#include <cmath>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace CommonWorkFlow;

namespace {

// One frame at sixty a second, the step for each frame these tests run.
constexpr float kDt = 1.0f / 60.0f;

class FrameworkDoTweener : public engtest::WorldTest {
protected:
    // The time scale is static and outlives a test. Putting it back here also covers a test that
    // an ASSERT ends early while the scale is still 0.
    ~FrameworkDoTweener() override { eng::Time::setTimeScale(1.0f); }

    // Rounds to the nearest whole frame: 0.25 s gives 15 frames and 0.55 s gives 33. Without the
    // added half, a quotient just under a whole number would lose a frame in the cast.
    void seconds(float s) { frames(static_cast<int>(s / kDt + 0.5f), kDt); }

    // A component on a fresh object, set up before its first frame.
    template <class T> T& place(const std::string& name = "obj") {
        return world.CreateObject(name).AddComponent<T>();
    }
    // Ten units along x, so half of a run from Form to To reads as about 5. Callers may still
    // change fields and position, because no frame has run yet.
    HCTweenLocalPosition& mover(Style style, float time = 1.0f) {
        auto& t = place<HCTweenLocalPosition>();
        t.style = style;
        t.Form = {0, 0, 0};
        t.To = {10, 0, 0};
        t.MoveTime = time;
        return t;
    }
    static float x(const eng::Component& c) { return c.transform().localPosition().x; }
};

TEST_F(FrameworkDoTweener, OnceTellsDesignListenersOnlyAfterTheFirstRun) {
    auto& t = mover(Style::Once, 0.5f);
    int a = 0, b = 0;
    t.OnCompleted += [&] { ++a; };
    t.OnCompleted += [&] { ++b; };
    seconds(0.25f);
    EXPECT_NEAR(x(t), 5.0f, 0.2f);
    // Makes 0.65 s in all for a run of 0.5 s, so the end is reached whatever the rounding of
    // frames.
    seconds(0.4f);
    EXPECT_FLOAT_EQ(x(t), 10.0f);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);

    t.PlayForward();
    EXPECT_FLOAT_EQ(x(t), 0.0f); // every run starts at the start
    seconds(0.6f);
    // Still the two calls of the first run: the second run ended without telling either listener.
    EXPECT_EQ(a + b, 2);

    // OnComplete is assigned where OnCompleted is added to, and it does fire on this third run.
    // The reverse run goes from To back to Form, so x ends at 0.
    int replaced = 0;
    t.OnComplete = [&] { ++replaced; };
    t.PlayReverse();
    seconds(0.6f);
    EXPECT_FLOAT_EQ(x(t), 0.0f);
    EXPECT_EQ(replaced, 1);
}

TEST_F(FrameworkDoTweener, RepeatedlyFadeEndsBackAtTheStartAfterTwoDurations) {
    // The fade is added before its Image, so it has to look for the target later than in
    // AddComponent.
    auto& fade = place<HCTweenAlpha>();
    auto& image = fade.gameObject().AddComponent<eng::ui::Image>();
    fade.style = Style::Repeatedly;
    fade.StartAlpha = 0.0f;
    fade.EndAlpha = 1.0f;
    int completed = 0;
    fade.OnComplete = [&] { ++completed; };
    // No duration is set, so the readings rest on a default of one second each way: 1 at 1.0 s,
    // 0.5 on the way back at 1.5 s, and 0 by 2.05 s.
    seconds(1.0f);
    EXPECT_NEAR(image.color().a, 1.0f, 0.02f);
    seconds(0.5f);
    EXPECT_NEAR(image.color().a, 0.5f, 0.03f);
    seconds(0.55f);
    EXPECT_FLOAT_EQ(image.color().a, 0.0f);
    seconds(1.0f);
    EXPECT_FLOAT_EQ(image.color().a, 0.0f); // and stays there
    // Coming back to the start does not count as completing for this style.
    EXPECT_EQ(completed, 0);
}

TEST_F(FrameworkDoTweener, LoopJumpsBackWithoutEverCompleting) {
    auto& t = mover(Style::Loop, 0.5f);
    int completed = 0;
    t.OnComplete = [&] { ++completed; };
    // One and a half passes of 0.5 s: x has reached 10, jumped back to 0 and is halfway again.
    seconds(0.75f);
    EXPECT_NEAR(x(t), 5.0f, 0.5f);
    seconds(2.0f);
    EXPECT_EQ(completed, 0);
    // After 2.75 s, or five and a half passes, the run must still be going.
    EXPECT_TRUE(t._currentTweener.isPlaying());
}

TEST_F(FrameworkDoTweener, PingPongFromHalfwayHeadsForTheEndFirst) {
    auto& t = mover(Style::PingPong);
    // The first leg covers only 5 to 10 but takes the full second, hence 7.5 after half of it.
    // Later legs span all ten units: x is back at 5 at 1.5 s, has turned near 0 by 2.1 s and is
    // well on its way out at 2.6 s.
    t.transform().setLocalPosition({5, 0, 0});
    seconds(0.5f);
    EXPECT_NEAR(x(t), 7.5f, 0.1f);
    seconds(0.5f);
    EXPECT_NEAR(x(t), 10.0f, 0.2f);
    seconds(0.5f);
    EXPECT_NEAR(x(t), 5.0f, 0.3f);
    seconds(0.6f);
    EXPECT_LT(x(t), 1.0f);
    seconds(0.5f);
    EXPECT_GT(x(t), 3.0f); // and out again
}

TEST_F(FrameworkDoTweener, PauseRightAfterPlayForwardHoldsTheStartAndPlayResumesTheSameRun) {
    auto& fade = place<HCTweenSpriteAlpha>();
    auto& sprite = fade.gameObject().AddComponent<eng::SpriteRenderer>();
    // Keeps the component from starting by itself in the frame below, so the run under test is the
    // one PlayForward makes.
    fade.IsStartRun = false;
    fade.StartAlpha = 0.2f;
    fade.EndAlpha = 1.0f;
    int completed = 0;
    fade.OnComplete = [&] { ++completed; };
    frames(1, kDt);

    fade.PlayForward();
    fade.HctStatePause();
    // Longer than the whole run, so alpha could not still be 0.2 if the pause had failed to hold.
    seconds(2.0f);
    EXPECT_FLOAT_EQ(sprite.color().a, 0.2f);
    // A copy of the handle, so this run can still be asked about after it has ended.
    const eng::Tween run = fade._currentTweener;
    fade.HctStatePlay();
    seconds(0.5f);
    // Half a second into the resumed run: 0.2 + 0.8 * 0.5 = 0.6. The two paused seconds do not
    // count.
    EXPECT_NEAR(sprite.color().a, 0.6f, 0.03f);
    seconds(0.6f);
    EXPECT_FLOAT_EQ(sprite.color().a, 1.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(run.isActive()); // the same run, now over

    fade.PlayReverse();
    EXPECT_FALSE(fade.Forward);
    seconds(1.1f);
    EXPECT_FLOAT_EQ(sprite.color().a, 0.2f);
}

TEST_F(FrameworkDoTweener, AlphaFadesWithoutTheirTargetDoNothing) {
    auto& sprite = place<HCTweenSpriteAlpha>("bare");
    auto& text = place<HCTweenTextAlpha>("bare text");
    seconds(0.5f);
    // Neither object has anything to fade, so no run is made and the handle tests false.
    EXPECT_FALSE(sprite._currentTweener);
    EXPECT_FALSE(text._currentTweener);
}

TEST_F(FrameworkDoTweener, ImageFadeOnALabelHandsOverToATextFade) {
    auto& fade = place<HCTweenAlpha>("label");
    eng::GameObject& label = fade.gameObject();
    auto& text = label.AddComponent<eng::ui::Text>();
    fade.IsStartRun = false;
    fade.StartAlpha = 0.0f;
    fade.EndAlpha = 1.0f;
    fade.durtion = 0.5f;
    fade.style = Style::Repeatedly;
    frames(1, kDt);

    fade.PlayReverse(); // from EndAlpha to StartAlpha and back
    // Looked up with no frame in between: the text fade must be added inside PlayReverse itself,
    // with the duration and style carried over.
    auto* handed = label.GetComponent<HCTweenTextAlpha>();
    ASSERT_NE(handed, nullptr);
    EXPECT_EQ(handed->durtion, 0.5f);
    EXPECT_EQ(handed->style, Style::Repeatedly);
    EXPECT_FLOAT_EQ(text.color().a, 1.0f);
    seconds(0.5f);
    EXPECT_NEAR(text.color().a, 0.0f, 0.05f);
    // Down in 0.5 s and up again in 0.5 s, so at 1.05 s the text is back at the alpha it began
    // with.
    seconds(0.55f);
    EXPECT_FLOAT_EQ(text.color().a, 1.0f);

    // The image fade leaves a second after handing over; the text fade stays.
    EXPECT_EQ(label.GetComponent<HCTweenAlpha>(), nullptr);
    EXPECT_EQ(label.GetComponent<HCTweenTextAlpha>(), handed);
}

TEST_F(FrameworkDoTweener, RotationTakesTheShortWayAndStartsOnlyOnce) {
    auto& spin = place<HCTweenLocalRotation>();
    spin.Form = {0, 0, 350};
    spin.To = {0, 0, 10};
    seconds(0.5f);
    // The angle may come back as -1, 359 or 361. Adding 360 and taking the remainder folds these
    // into one turn. The short way from 350 to 10 is 20 degrees through 0, so the middle is near
    // 0, while the long way would be near 180.
    const float mid = std::fmod(spin.transform().rotation() + 360.0f, 360.0f);
    EXPECT_TRUE(mid < 2.0f || mid > 358.0f) << mid;
    seconds(0.6f);
    EXPECT_NEAR(std::fmod(spin.transform().rotation() + 360.0f, 360.0f), 10.0f, 0.01f);

    // Moved by hand so that a second run would show. PlayForward has no effect after the first
    // run, and 45 stays.
    spin.transform().setRotation(45.0f);
    spin.PlayForward();
    seconds(1.1f);
    EXPECT_FLOAT_EQ(spin.transform().rotation(), 45.0f);
}

TEST_F(FrameworkDoTweener, TimeBasesFollowTheStyle) {
    struct Case {
        const char* what;
        Style style;
        bool movesWhilePaused;
    };
    for (Case c : {Case{"scale Once", Style::Once, true}, Case{"scale Loop", Style::Loop, false}}) {
        // Stops scaled time while frames still pass with their normal step. It stays at 0 after
        // the loop, which the slide below needs.
        eng::Time::setTimeScale(0.0f);
        auto& pop = place<HCTweenScale>(c.what);
        pop.style = c.style;
        pop.formScale = {0, 0, 0};
        pop.toScale = {2, 2, 2};
        pop.animTime = 0.5f;
        seconds(0.25f);
        // Halfway through the run a moving scale is far above 0.5, and one that waits for game
        // time is still 0.
        EXPECT_EQ(pop.transform().localScale().x > 0.5f, c.movesWhilePaused) << c.what;
    }

    // Slides ignore the pause, except the way back of a Repeatedly run.
    auto& slide = place<HCTweenRectTranPosition>("slide");
    slide.style = Style::Repeatedly;
    slide.To = {100, 0, 0};
    slide.MoveTime = 0.5f;
    // The way out takes 0.5 s and reaches 100 in spite of the pause. The way back then waits for
    // the remaining second, until the time scale is 1 again.
    seconds(1.5f);
    EXPECT_FLOAT_EQ(eng::ui::rectTransformOf(slide.gameObject()).anchoredPosition().x, 100.0f);
    eng::Time::setTimeScale(1.0f);
    seconds(0.6f);
    EXPECT_FLOAT_EQ(eng::ui::rectTransformOf(slide.gameObject()).anchoredPosition().x, 0.0f);
}

TEST_F(FrameworkDoTweener, SceneFieldsAndEase) {
    auto& t = place<HCTweenLocalPosition>();
    // An empty result means that no field was refused. Enums are read by name, and vectors as an
    // array or as an object in which an absent y or z reads as 0.
    EXPECT_TRUE(testsupport::deserialize(t, nlohmann::json::parse(R"({
        "easeStyle": "OutBack", "IsStartRun": false, "style": "PingPong",
        "Form": [1, 2, 3], "To": { "x": 4 }, "MoveTime": 0.25 })")).empty());
    EXPECT_EQ(t.easeStyle, eng::Ease::OutBack);
    EXPECT_FALSE(t.IsStartRun);
    EXPECT_EQ(t.style, Style::PingPong);
    EXPECT_EQ(t.Form, (eng::Vec3{1, 2, 3}));
    EXPECT_EQ(t.To, (eng::Vec3{4, 0, 0}));
    EXPECT_FLOAT_EQ(t.MoveTime, 0.25f);
    seconds(0.5f);
    EXPECT_FALSE(t._currentTweener); // not started by itself

    t.PlayForward();
    EXPECT_EQ(t._currentTweener.easeType(), eng::Ease::OutBack);
}

TEST_F(FrameworkDoTweener, DestroyingTheComponentStopsItsRun) {
    auto& t = mover(Style::Loop);
    seconds(0.3f);
    // The handle and the object are taken out first, because t must not be used once it is
    // destroyed.
    const eng::Tween run = t._currentTweener;
    eng::GameObject& o = t.gameObject();
    world.Destroy(t);
    frames(1, kDt);
    // Read after a frame has passed, so movement during the frame of the destroy itself is not
    // held against it.
    const float at = o.transform().localPosition().x;
    seconds(0.3f);
    EXPECT_FALSE(run.isActive());
    EXPECT_FLOAT_EQ(o.transform().localPosition().x, at);
}

TEST_F(FrameworkDoTweener, AFadeWhoseImageIsDestroyedMidRunLetsGoAndFindsTheNextOne) {
    auto& fade = place<HCTweenAlpha>();
    auto& image = fade.gameObject().AddComponent<eng::ui::Image>();
    fade.style = Style::Loop;
    fade.StartAlpha = 0.0f;
    fade.EndAlpha = 1.0f;
    seconds(0.25f);
    world.Destroy(image);
    seconds(0.5f); // the fade runs on over freed memory unless it let go
    auto& again = fade.gameObject().AddComponent<eng::ui::Image>();
    seconds(0.1f);
    // Relies on a new Image starting with an alpha of 1: a lower value must have been written by
    // the fade, which is still short of the end of its pass.
    EXPECT_LT(again.color().a, 1.0f) << "the fade drives the image that is there now";
}

} // namespace
