// Tweens in a running World: timing, loops, clocks, callbacks, control by id
// and target, and targets that go away while they move.

#include "engine/tween/Tween.h"

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Time.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenManager.h"
#include "tests/engine/EngineTestSupport.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using eng::Ease;
using eng::LoopType;
using eng::Tween;
using eng::Vec3;
using engtest::Events;

// Each test here builds tweens against the fixture's world, steps that world with frames(n) at a
// quarter second a frame, and compares what the tweens wrote with figures worked out by hand. The
// float value is the state most of them share: tenInASecond reads and writes it through this, so a
// test that runs several tweens sets it again before the next and kills one that would still be
// writing. Options are chained on before the first frame, because that is when a tween takes its
// first step. The last test stands outside the fixture and makes its own worlds, since it checks
// what happens when one ends.
class TweenTest : public engtest::WorldTest {
protected:
    float value = 0.0f;

    // value from 0 to 10 over 1 s, linear.
    eng::TweenOf<float> tenInASecond() {
        // The start is read through the getter when the tween starts, not on this line, so a test
        // can still change value after the call. From 0, each 0.25 s frame then adds 2.5.
        return Tween::to([this] { return value; }, [this](float v) { value = v; }, 10.0f, 1.0f);
    }
    eng::TweenManager& manager() { return eng::TweenManager::of(world); }
};

// --- timing -----------------------------------------------------------------

struct TimingCase {
    const char* name;
    // Seconds before the first loop starts.
    float delay;
    // Number of runs of 1 s each; -1 repeats without end.
    int loops;
    LoopType type;
    int frames; // of 0.25 s
    float expected;
    // What isActive() gives after those frames. It is false once the last loop has ended, because
    // a finished tween is dropped unless autoKill(false) was set.
    bool active;
};

// The less plain rows, traced: with a 0.3 s delay, two frames make 0.5 s, so 0.2 s is left over
// and gives 2.0. Five frames are 1.25 s, a quarter into the second loop: 2.5 for Restart, 7.5 for
// Yoyo on its way back. Incremental after 1.5 s has 10 from the first loop plus 5. The endless
// Yoyo has done ten whole loops after 10.25 s, so it is going forward again and stands at 2.5.
TEST_F(TweenTest, ValueFollowsDelayLoopsAndLoopTypes) {
    const TimingCase cases[] = {
        {"quarter way", 0, 1, LoopType::Restart, 1, 2.5f, true},
        {"ends on the value", 0, 1, LoopType::Restart, 4, 10.0f, false},
        {"waits out its delay", 0.5f, 1, LoopType::Restart, 2, 0.0f, true},
        {"delay left over carries", 0.3f, 1, LoopType::Restart, 2, 2.0f, true},
        {"restart jumps back", 0, 2, LoopType::Restart, 5, 2.5f, true},
        {"boundary shows next loop start", 0, 2, LoopType::Restart, 4, 0.0f, true},
        {"yoyo comes back", 0, 2, LoopType::Yoyo, 5, 7.5f, true},
        {"even yoyo ends at start", 0, 2, LoopType::Yoyo, 8, 0.0f, false},
        {"incremental builds on", 0, 2, LoopType::Incremental, 6, 15.0f, true},
        {"for ever never ends", 0, -1, LoopType::Yoyo, 41, 2.5f, true},
    };
    for (const auto& c : cases) {
        value = 0.0f;
        Tween t = tenInASecond().delay(c.delay).loops(c.loops, c.type);
        frames(c.frames);
        EXPECT_FLOAT_EQ(value, c.expected) << c.name;
        EXPECT_EQ(t.isActive(), c.active) << c.name;
        // Rows that end with an active tween would otherwise go on writing value during the next
        // row.
        t.kill();
    }
}

TEST_F(TweenTest, EaseShapesTheWayAndACurveCanReplaceIt) {
    Tween quad = tenInASecond().ease(Ease::InQuad);
    frames(2);
    EXPECT_FLOAT_EQ(value, 2.5f); // 10 x 0.5^2
    // Half of its second is still to come, and it would fight the next tween over value.
    quad.kill();

    value = 0.0f;
    // A curve that jumps to the end at once.
    tenInASecond().ease(eng::AnimationCurve({{0, 1, 0, 0}, {1, 1, 0, 0}}));
    // Both keys have the value 1, so the eased share is already 1 after a quarter of the time,
    // where a linear tween would show 2.5.
    frames(1);
    EXPECT_FLOAT_EQ(value, 10.0f);
}

// Pins the place of the tween step within a frame. Frame 0 has no tween and LateUpdate sees 0. In
// frame 1 Update makes the tween, which moves 8 x 0.25 = 2 before LateUpdate of that same frame,
// and frame 2 brings it to 4.
TEST_F(TweenTest, MovesAfterUpdateAndBeforeLateUpdateOfTheFrameItWasMadeIn) {
    auto& obj = world.CreateObject("dialog");
    auto& probe = addProbe(obj, "P");
    std::vector<float> seenInLate;
    probe.onUpdate = [&](engtest::Probe&) {
        // Update runs in every frame, so the check on the count keeps this to a single tween.
        if (eng::Time::frameCount() == 1) Tween::moveLocal(obj, {8, 0, 0}, 1.0f);
    };
    probe.onLateUpdate = [&](engtest::Probe&) {
        seenInLate.push_back(obj.transform().localPosition().x);
    };
    frames(3);
    EXPECT_EQ(seenInLate, (std::vector<float>{0, 2, 4}));
}

// Unlike a tween made in Update, one made while the tweens are being stepped waits a frame. The
// first tween completes in the fourth frame and makes the second there; it stays at 0 until the
// fifth frame gives it its first 0.25.
TEST_F(TweenTest, TweensMadeByACallbackStartInTheNextFrame) {
    float second = 0.0f;
    tenInASecond().onComplete(
        [&] { Tween::to([&] { return second; }, [&](float v) { second = v; }, 1.0f, 1.0f); });
    frames(4);
    EXPECT_FLOAT_EQ(second, 0.0f);
    frames(1);
    EXPECT_FLOAT_EQ(second, 0.25f);
}

TEST_F(TweenTest, UnscaledTweensGoOnWhileTheGameIsPaused) {
    float scaled = 0.0f, unscaled = 0.0f;
    Tween::to([&] { return scaled; }, [&](float v) { scaled = v; }, 1.0f, 1.0f);
    Tween::to([&] { return unscaled; }, [&](float v) { unscaled = v; }, 1.0f, 1.0f).unscaled();
    // The time scale changes while both tweens are running. At 0 the scaled one stands still and
    // the other gets 2 x 0.25; at 2 one frame is worth 0.5 s to the scaled tween and still 0.25 s
    // to the unscaled one.
    eng::Time::setTimeScale(0.0f);
    frames(2);
    EXPECT_FLOAT_EQ(scaled, 0.0f);
    EXPECT_FLOAT_EQ(unscaled, 0.5f);
    eng::Time::setTimeScale(2.0f);
    frames(1);
    EXPECT_FLOAT_EQ(scaled, 0.5f);
    EXPECT_FLOAT_EQ(unscaled, 0.75f);
}

// One frame of 0.25 s counts as 0.5 s for this tween alone, so it is half way at 5.
TEST_F(TweenTest, OwnTimeScaleMultipliesTheClock) {
    tenInASecond().timeScale(2.0f);
    frames(1);
    EXPECT_FLOAT_EQ(value, 5.0f);
}

// --- start values --------------------------------------------------------------

TEST_F(TweenTest, PopInFromSmallShowsTheStartScaleAtOnceAndOvershoots) {
    auto& dialog = world.CreateObject("dialog");
    Tween t = Tween::scale(dialog, {1, 1, 1}, 0.4f).from({0.35f, 0.35f, 1}).ease(Ease::OutBack);
    // Checked before any frame has run: from() writes the start scale itself, so the dialog is not
    // seen at full size for a frame.
    EXPECT_EQ(dialog.transform().localScale(), (Vec3{0.35f, 0.35f, 1}));
    float peak = 0.0f;
    for (int i = 0; i < 25; ++i) { // 0.4 s at 60 frames a second, and a frame to spare
        world.frame(1.0f / 60.0f);
        // OutBack runs past the end value and comes back, so the largest scale on the way has to
        // be kept; the last one alone would show just 1.
        peak = std::max(peak, dialog.transform().localScale().x);
    }
    EXPECT_GT(peak, 1.0f);
    EXPECT_FLOAT_EQ(dialog.transform().localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(dialog.transform().localScale().z, 1.0f);
    // The handle still reports completion after the tween has run out.
    EXPECT_TRUE(t.isComplete());
}

// The delay is used up exactly at the end of the second frame, with nothing left over, and the
// start is read then as 6. The third frame goes a quarter of the remaining 4, giving 6 + 1 = 7.
// Had the start been read at creation, the result would be 2.5.
TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
    tenInASecond().delay(0.5f);
    frames(1);
    value = 6.0f; // moved by someone else meanwhile
    frames(2);    // starts at 0.5, then a quarter of the way from 6
    EXPECT_FLOAT_EQ(value, 7.0f);
}

TEST_F(TweenTest, RelativeSpeedBasedAndRotationModes) {
    value = 4.0f;
    // The end value counts from the start: 4 + 10 = 14.
    Tween rel = tenInASecond().relative();
    frames(4);
    EXPECT_FLOAT_EQ(value, 14.0f);
    EXPECT_FALSE(rel.isActive());

    value = 0.0f;
    // With speedBased() the last argument is units per second rather than seconds. The duration
    // follows from the distance, so it is asked for after a frame, when the start has been read.
    Tween fast =
        Tween::to([&] { return value; }, [&](float v) { value = v; }, 10.0f, 5.0f).speedBased();
    frames(1);
    EXPECT_FLOAT_EQ(fast.duration(), 2.0f); // 10 units at 5 per second
    EXPECT_FLOAT_EQ(value, 1.25f);
    fast.kill();

    auto& gear = world.CreateObject("gear");
    gear.transform().setLocalRotation(350.0f);
    Tween::rotateLocal(gear, 10.0f, 1.0f);
    frames(2);
    // The angle is not wrapped at 360: the tween runs from 350 towards 370, the same direction as
    // 10, and is half way at 360.
    EXPECT_FLOAT_EQ(gear.transform().localRotation(), 360.0f); // the short way: +20
    frames(2);
    EXPECT_FLOAT_EQ(gear.transform().localRotation(), 370.0f);

    // The first rotation has had its full second by now, so it no longer writes the angle being
    // set here.
    gear.transform().setLocalRotation(350.0f);
    Tween::rotateLocal(gear, 10.0f, 1.0f).rotateMode(eng::RotateMode::Beyond360);
    frames(2);
    // Beyond360 takes the end angle as given, so 350 goes down to 10 the long way: half of -340 is
    // -170, which leaves 180.
    EXPECT_FLOAT_EQ(gear.transform().localRotation(), 180.0f);
}

// --- callbacks -------------------------------------------------------------------

TEST_F(TweenTest, CallbacksComeInLifeOrder) {
    Events calls;
    tenInASecond()
        .loops(2)
        .delay(0.5f)
        .onStart([&] { calls.push_back("start"); })
        .onUpdate([&] { calls.push_back("update"); })
        .onStepComplete([&] { calls.push_back("step"); })
        .onComplete([&] { calls.push_back("complete"); })
        .onKill([&] { calls.push_back("kill"); });
    frames(1); // inside the delay
    EXPECT_TRUE(calls.empty());
    frames(9); // starts as the delay ends, then 2 x 4 steps
    // The second frame ends the delay and gives start with one update at the loop's beginning.
    // Four more updates finish the first loop and bring step, and another four finish the second.
    // At the very end the order is step, complete, kill.
    EXPECT_EQ(calls, (Events{"start", "update", "update", "update", "update", "update", "step",
                           "update", "update", "update", "update", "step", "complete", "kill"}));
}

TEST_F(TweenTest, DelayedCallRunsOnceAfterItsDelay) {
    int calls = 0;
    Tween::delayedCall(0.5f, [&] { ++calls; });
    frames(1);
    EXPECT_EQ(calls, 0);
    frames(3);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, ACallbackMayKillItsOwnTween) {
    Events calls;
    // Declared before the tween is built so that the callback can capture it by reference. By the
    // time a frame runs the callback, the assignment below has filled it in.
    Tween t;
    t = tenInASecond()
            .onUpdate([&] {
                calls.push_back("update");
                t.kill();
            })
            .onComplete([&] { calls.push_back("complete"); });
    frames(4);
    EXPECT_EQ(calls, (Events{"update"}));
    // The setter had already written the first quarter when onUpdate ran, and a plain kill neither
    // takes that back nor goes on to the end.
    EXPECT_FLOAT_EQ(value, 2.5f);
}

// --- kill, complete and control ---------------------------------------------

TEST_F(TweenTest, KillLeavesTheValueCompleteJumpsToTheEnd) {
    struct Case {
        const char* name;
        int action; // 0 kill, 1 kill(complete), 2 complete
        float value;
        Events log;
    };
    // Both ways of completing call onComplete before onKill, since a completed tween is then
    // dropped. A plain kill skips onComplete.
    const Case cases[] = {
        {"kill", 0, 2.5f, {"kill"}},
        {"kill completing", 1, 10.0f, {"complete", "kill"}},
        {"complete", 2, 10.0f, {"complete", "kill"}},
    };
    for (const auto& c : cases) {
        value = 0.0f;
        Events calls;
        tenInASecond().id("fill").onComplete([&] { calls.push_back("complete"); }).onKill([&] {
            calls.push_back("kill");
        });
        // Brings value to 2.5, so that staying put and jumping to 10 can be told apart.
        frames(1);
        // Each of these calls returns how many tweens it reached, here the one with this id.
        const int reached = c.action == 2 ? eng::tweens::complete("fill")
                                          : eng::tweens::kill("fill", c.action == 1);
        EXPECT_EQ(reached, 1) << c.name;
        // Further frames show that the tween has really stopped: were it still running, the killed
        // one would move on from 2.5.
        frames(2);
        EXPECT_FLOAT_EQ(value, c.value) << c.name;
        EXPECT_EQ(calls, c.log) << c.name;
        EXPECT_FALSE(eng::tweens::isTweening("fill")) << c.name;
    }
}

TEST_F(TweenTest, IdsOfNumbersAndStringsNeverMatchEachOther) {
    float a = 0.0f, b = 0.0f;
    Tween::to([&] { return a; }, [&](float v) { a = v; }, 1.0f, 1.0f).id(5);
    Tween::to([&] { return b; }, [&](float v) { b = v; }, 1.0f, 1.0f).id("5");
    // The count of 1 and b's later progress both show that the string "5" was left alone. Since a
    // was killed before its first frame, it stays at 0.
    EXPECT_EQ(eng::tweens::kill(5), 1);
    frames(1);
    EXPECT_FLOAT_EQ(a, 0.0f);
    EXPECT_FLOAT_EQ(b, 0.25f);
    EXPECT_EQ(eng::tweens::kill(eng::TweenId()), 0); // no id names nothing
}

TEST_F(TweenTest, KillByTargetReachesEveryTweenOfThatObjectOnly) {
    auto& a = world.CreateObject("a");
    auto& b = world.CreateObject("b");
    Tween::moveLocal(a, {4, 0, 0}, 1.0f);
    Tween::scale(a, {2, 2, 2}, 1.0f);
    Tween::moveLocal(b, {4, 0, 0}, 1.0f);
    // moveLocal and scale record their object as the target without being asked, so both of a's
    // tweens are found and counted.
    EXPECT_EQ(eng::tweens::killTarget(a), 2);
    frames(1);
    EXPECT_FALSE(eng::tweens::isTweening(a));
    EXPECT_TRUE(eng::tweens::isTweening(b));
    EXPECT_FLOAT_EQ(a.transform().localPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(b.transform().localPosition().x, 1.0f);
}

TEST_F(TweenTest, PausePlayAndRestart) {
    // Without autoKill(false) the tween would be gone on completion and there would be nothing to
    // restart.
    Tween t = tenInASecond().delay(0.25f).autoKill(false);
    frames(2);
    t.pause();
    // Half a second passes while paused. If that time counted, value would be at 7.5 instead of
    // 2.5.
    frames(2);
    EXPECT_FLOAT_EQ(value, 2.5f);
    t.play();
    frames(3);
    EXPECT_TRUE(t.isComplete());
    EXPECT_TRUE(t.isActive()); // kept for a replay
    t.restart();
    // restart() writes the start value at once, before another frame has run.
    EXPECT_FLOAT_EQ(value, 0.0f);
    frames(2); // the delay again, then a quarter
    EXPECT_FLOAT_EQ(value, 2.5f);
}

// --- targets that go away ----------------------------------------------------

TEST_F(TweenTest, DestroyedTargetStopsItsTweenWithoutCallingBack) {
    // An empty scene is enough: the change only has to take the old scene's objects away.
    world.registerScene("other", [](eng::Scene&) {});
    for (const char* how : {"object", "parent", "scene change"}) {
        auto& parent = world.CreateObject("parent");
        auto& coin = parent.CreateChild("coin");
        // A fresh log for each way of destroying the coin. The ten-second tween is far from its
        // own end, so a stop within these frames has to come from the destruction.
        Events calls;
        // The callbacks reach into the object, as game callbacks do.
        Tween t = Tween::moveLocal(coin, {4, 0, 0}, 10.0f)
                      .onUpdate([&] { calls.push_back("update " + coin.name()); })
                      .onComplete([&] { calls.push_back("complete " + coin.name()); })
                      .onKill([&] { calls.push_back("kill " + coin.name()); });
        frames(1);
        const std::string h = how;
        if (h == "object") world.Destroy(coin);
        if (h == "parent") world.Destroy(parent);
        if (h == "scene change") {
            // Loading spreads over frames, so they are stepped until it reports that it is done.
            // The tween may still update before the old scene goes, which is why the log is
            // counted after this.
            auto load = world.LoadScene("other");
            while (!load->isDone)
                frames(1);
        }
        const std::size_t seen = calls.size();
        frames(4); // the object's memory is gone now: a touch would show under ASan
        EXPECT_EQ(calls.size(), seen) << how;
        // Neither complete nor kill may appear: those callbacks read coin.name(), and the coin is
        // no longer there to be read.
        for (const auto& e : calls)
            EXPECT_EQ(e, "update coin") << how;
        EXPECT_FALSE(t.isActive()) << how;
        // An inactive handle is not enough; the manager must have let go of the tween as well.
        EXPECT_EQ(manager().activeCount(), 0u) << how;
    }
}

// Destroy only marks the object, so the coin can still be read in LateUpdate of that frame. The
// tween step between Update and LateUpdate must already respect the mark: the coin stays at 1,
// where frame 0 left it, instead of moving on to 2.
TEST_F(TweenTest, TargetMarkedForDestructionStopsInTheSameFrame) {
    auto& coin = world.CreateObject("coin");
    Tween t = Tween::moveLocal(coin, {4, 0, 0}, 1.0f);
    auto& killer = addProbe(world.CreateObject("k"), "K");
    killer.onUpdate = [&](engtest::Probe&) {
        if (eng::Time::frameCount() == 1) world.Destroy(coin);
    };
    float xAfterTweens = -1.0f;
    killer.onLateUpdate = [&](engtest::Probe&) {
        if (eng::Time::frameCount() == 1) xAfterTweens = coin.transform().localPosition().x;
    };
    frames(2);
    EXPECT_FLOAT_EQ(xAfterTweens, 1.0f); // frame 0 moved it; frame 1 did not
    EXPECT_FALSE(t.isActive());
}

// Here the mark comes before the tween. Building one on such an object is still accepted and gives
// a usable handle, but onStart is not reached.
TEST_F(TweenTest, TweenOnAnObjectBeingDestroyedNeverRuns) {
    auto& coin = world.CreateObject("coin");
    world.Destroy(coin);
    bool started = false;
    Tween t = Tween::moveLocal(coin, {4, 0, 0}, 1.0f).onStart([&] { started = true; });
    frames(2);
    EXPECT_FALSE(started);
    EXPECT_FALSE(t.isActive());
}

TEST_F(TweenTest, LinkTiesAnyTweenToAnObject) {
    auto& panel = world.CreateObject("panel");
    // This tween is made of a getter and a setter and knows no object. link() gives it one whose
    // end stops it, so value stays at the 2.5 of the first frame.
    tenInASecond().link(panel);
    frames(1);
    world.Destroy(panel);
    frames(2);
    EXPECT_FLOAT_EQ(value, 2.5f);
}

// Linking to a component is narrower than linking to its object: the tween is found under the
// holder, but ends with the gauge while the holder lives on.
TEST_F(TweenTest, AComponentDestroyedMidTweenStopsItsTweenUntouched) {
    struct Gauge : eng::Component {
        float level = 0.0f;
        int writes = 0;
    };
    auto& holder = world.CreateObject("holder");
    auto& gauge = holder.AddComponent<Gauge>();
    Gauge* g = &gauge; // what game callbacks capture
    int calls = 0;
    Tween t = Tween::to([g] { return g->level; },
                        [g](float v) {
                            g->level = v;
                            ++g->writes;
                        },
                        10.0f, 1.0f)
                  .link(gauge)
                  .onUpdate([&calls, g] { calls += g->writes > 0 ? 1 : 0; });
    frames(1);
    EXPECT_TRUE(eng::tweens::isTweening(holder)) << "found by the component's object";
    world.Destroy(gauge);
    const int seen = calls;
    frames(3); // the component's memory is gone now; the object stays
    EXPECT_EQ(calls, seen);
    EXPECT_FALSE(t.isActive());
    EXPECT_FALSE(eng::tweens::isTweening(holder));
    EXPECT_FALSE(holder.destroyPending());
}

// --- worlds ----------------------------------------------------------------------

TEST(TweenWorld, EachWorldHasItsOwnTweensAndTheyEndWithIt) {
    // This test has no fixture behind it, so it sets up the clocks itself.
    engtest::FreshClocks clocks;
    bool killedCallback = false;
    // Declared outside the block, as the flag is, because the callbacks refer to them and must not
    // outlive them.
    float v = 0.0f;
    {
        eng::World first;
        // Tween::to is given no world; the tween joins the one that exists at that moment.
        Tween::to([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f).id("x").onKill([&] {
            killedCallback = true;
        });
        first.frame(0.25f);
        EXPECT_TRUE(eng::tweens::isTweening("x"));
    }
    // The World went with its tween: nothing is called back into a torn-down
    // game, and a new World starts clean.
    EXPECT_FALSE(killedCallback);
    eng::World second;
    EXPECT_FALSE(eng::tweens::isTweening("x"));
    second.frame(0.25f);
    // Still the 0.25 from the first world. A tween carried over into the second would have reached
    // 0.5.
    EXPECT_FLOAT_EQ(v, 0.25f);
}

} // namespace
