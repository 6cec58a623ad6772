// Sequences: where things land on the timeline, the order of their
// callbacks, loops, and control of the whole.

#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "tests/engine/EngineTestSupport.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using eng::LoopType;
using eng::Sequence;
using eng::Tween;
using engtest::Events;

// One frame is a quarter of a second in these tests, so a one-second tween takes four. Tweens made
// by the helpers capture this and write to x and log.
class TweenSequenceTest : public engtest::WorldTest {
protected:
    float x = 0.0f;
    Events log;

    // The start value comes from the getter and is not passed in, which is why a tween placed
    // after another can carry on from the x it finds.
    Tween moveX(float to, float seconds) {
        return Tween::to([this] { return x; }, [this](float v) { x = v; }, to, seconds);
    }
    // Writes "<what>@<frame>" so that a log shows the frame of each call.
    std::function<void()> note(std::string what) {
        return
            [this, what] { log.push_back(what + "@" + std::to_string(eng::Time::frameCount())); };
    }
    // The tweened value goes nowhere; only the start and done entries in the log matter.
    Tween tagged(const std::string& name, float seconds) {
        return Tween::to([] { return 0.0f; }, [](float) {}, 1.0f, seconds)
            .onStart(note(name + " start"))
            .onComplete(note(name + " done"));
    }
};

TEST_F(TweenSequenceTest, AppendJoinInsertAndIntervalsPlaceThingsOnOneTimeline) {
    // After the prepended 0.25 s: A 0.25-0.75, "mid" 0.5, "cb" 0.75,
    // B 0.75-1.25 with C joined at 0.75-1.0.
    Sequence s = Sequence::create();
    // prependInterval comes last and shifts all that is already placed. "mid", inserted at 0.25,
    // ends up at 0.5, and A moves from 0-0.5 to 0.25-0.75. C ends before B, so joining it adds
    // nothing to the length.
    s.append(tagged("A", 0.5f))
        .insertCallback(0.25f, note("mid"))
        .appendCallback(note("cb"))
        .append(tagged("B", 0.5f))
        .join(tagged("C", 0.25f))
        .prependInterval(0.25f)
        .onComplete(note("seq done"));
    EXPECT_FLOAT_EQ(s.duration(), 1.25f);
    frames(6);
    // Frame n ends at (n + 1) * 0.25 s, so the time 0.75 falls in frame 2. Four entries share that
    // frame and must keep timeline order: A's end, the callback, then B and C. The run ends in
    // frame 4; the sixth frame shows that nothing fires again.
    EXPECT_EQ(log, (Events{"A start@0", "mid@1", "A done@2", "cb@2", "B start@2", "C start@2",
                           "C done@3", "B done@4", "seq done@4"}));
}

TEST_F(TweenSequenceTest, LaterTweensOnOneValueTakeOverFromEarlierOnes) {
    auto s = Sequence::create();
    s.append(moveX(8.0f, 1.0f)).append(moveX(0.0f, 1.0f)).appendInterval(0.5f);
    frames(2);
    EXPECT_FLOAT_EQ(x, 4.0f);
    // Now at 1.5 s, halfway through the second tween: from 8 down to 0 gives 4.
    frames(4); // the second starts from where the first left it
    EXPECT_FLOAT_EQ(x, 4.0f);
    frames(2);
    EXPECT_FLOAT_EQ(x, 0.0f);
    EXPECT_TRUE(s.isActive()); // the interval is still running
    frames(2);
    EXPECT_FALSE(s.isActive());
}

TEST_F(TweenSequenceTest, ANestedTweensDelayMovesItAlongTheTimeline) {
    auto s = Sequence::create();
    // The delay counts as part of the tween's length, 0.5 + 1. x waits at 0 for two frames and is
    // halfway at 1 s.
    s.append(moveX(4.0f, 1.0f).delay(0.5f));
    EXPECT_FLOAT_EQ(s.duration(), 1.5f);
    frames(2);
    EXPECT_FLOAT_EQ(x, 0.0f);
    frames(2);
    EXPECT_FLOAT_EQ(x, 2.0f);
}

TEST_F(TweenSequenceTest, LoopsReplayCallbacksForwardsAndYoyoUndoesValuesQuietly) {
    struct Case {
        const char* name;
        LoopType type;
        std::vector<float> xs; // after each 0.25 s
        int calls;
    };
    // Two tweens on one value, 0 -> 10 -> 20, then a callback. Running
    // backwards, the later tween must keep the value while it is the one in
    // charge.
    const Case cases[] = {
        {"restart", LoopType::Restart, {5, 10, 15, 0, 5, 10, 15, 20}, 2},
        {"yoyo", LoopType::Yoyo, {5, 10, 15, 20, 15, 10, 5, 0}, 1},
    };
    for (const auto& c : cases) {
        x = 0.0f;
        int calls = 0;
        auto s = Sequence::create();
        s.append(moveX(10.0f, 0.5f))
            .append(moveX(20.0f, 0.5f))
            .appendCallback([&] { ++calls; })
            .loops(2, c.type);
        std::vector<float> xs;
        // Eight frames are exactly two loops of one second. On the fourth, Restart is already at
        // the start of its second loop and reads 0, while Yoyo is at its turning point and reads
        // 20.
        for (int i = 0; i < 8; ++i) {
            frames(1);
            xs.push_back(x);
        }
        EXPECT_EQ(xs, c.xs) << c.name;
        EXPECT_EQ(calls, c.calls) << c.name;
        EXPECT_FALSE(s.isActive()) << c.name;
    }
}

TEST_F(TweenSequenceTest, KillStopsTheWholeAndCompleteRunsItToTheEnd) {
    struct Case {
        const char* name;
        bool complete;
        float x;
        int calls;
    };
    // After one frame x is 2. A plain kill leaves it there; completing jumps to the end of the
    // second tween, which is 0.
    for (const Case c : {Case{"kill", false, 2.0f, 0}, Case{"complete", true, 0.0f, 0}}) {
        x = 0.0f;
        int calls = 0;
        auto s = Sequence::create();
        s.append(moveX(8.0f, 1.0f)).appendCallback([&] { ++calls; }).append(moveX(0.0f, 1.0f));
        s.id("walk");
        frames(1);
        eng::tweens::kill("walk", c.complete);
        // Two seconds is the full length of the sequence, so anything still alive would have moved
        // x or run the callback.
        frames(8);
        EXPECT_FLOAT_EQ(x, c.x) << c.name;
        // Jumping to the end puts values there without the callbacks passed over.
        EXPECT_EQ(calls, c.calls) << c.name;
        EXPECT_FALSE(eng::tweens::isTweening("walk")) << c.name;
    }
}

TEST_F(TweenSequenceTest, PlacedTweensAnswerOnlyThroughTheirSequence) {
    Tween inner = moveX(4.0f, 1.0f).id("inner");
    auto s = Sequence::create();
    s.append(inner);
    // Once placed, the tween is not found by its id, and its own handle cannot stop it either: x
    // still reaches 2.
    EXPECT_EQ(eng::tweens::kill("inner"), 0);
    inner.kill();
    frames(2);
    EXPECT_FLOAT_EQ(x, 2.0f);
    // The sequence alone is counted, not the tween inside it.
    EXPECT_EQ(eng::TweenManager::of(world).activeCount(), 1u);
}

TEST_F(TweenSequenceTest, RefusesTweensAlreadyRunningAndEditsAfterItStarted) {
    engtest::LogCapture logs;
    Tween running = moveX(4.0f, 1.0f);
    frames(1);
    auto s = Sequence::create();
    // The tween has already run for a frame, so it is refused and the duration stays 0. The
    // interval after it is accepted, as the sequence has not started yet.
    s.append(running);
    EXPECT_FLOAT_EQ(s.duration(), 0.0f);
    s.appendInterval(1.0f);
    frames(1);
    s.appendInterval(1.0f);
    EXPECT_FLOAT_EQ(s.duration(), 1.0f);
    // One error for the running tween and one for the late interval.
    EXPECT_EQ(logs.errors.size(), 2u);
}

TEST_F(TweenSequenceTest, ATweenOnADestroyedObjectDropsOutAndTheRestPlaysOn) {
    auto& coin = world.CreateObject("coin");
    int calls = 0;
    auto s = Sequence::create();
    // The 10 makes a wrong call visible: if the coin's onComplete still ran, calls would be 11 and
    // not 1.
    s.append(Tween::moveLocal(coin, {4, 0, 0}, 1.0f).onComplete([&] { calls += 10; }))
        .join(moveX(4.0f, 1.0f))
        .appendCallback([&] { ++calls; });
    frames(1);
    world.Destroy(coin);
    frames(4);
    EXPECT_FLOAT_EQ(x, 4.0f);
    EXPECT_EQ(calls, 1); // the tween of the gone object says nothing more
    EXPECT_FALSE(s.isActive());
}

TEST_F(TweenSequenceTest, SequenceRunsOnUnscaledTimeWhenAsked) {
    auto s = Sequence::create();
    s.append(moveX(4.0f, 1.0f)).unscaled();
    // At scale 0 a sequence on scaled time would leave x at 0.
    eng::Time::setTimeScale(0.0f);
    frames(2);
    EXPECT_FLOAT_EQ(x, 2.0f);
}

} // namespace
