// Clips, the state machine and its events, in a running World.

#include "engine/anim/Animator.h"

#include "engine/anim/AnimatedProperties.h"
#include "engine/core/Time.h"
#include "engine/res/Resources.h"
#include "engine/scene/ComponentRegistry.h"
#include "tests/engine/EngineTestSupport.h"
#include "tests/support/Fields.h"

#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

using engtest::Events;
using nlohmann::json;

// Stands in for a sprite renderer: remembers what the clip gave it.
class FakeSprite : public eng::Component, public eng::AnimatedProperties {
public:
    eng::Color color;
    std::string sprite;
    eng::Color animatedColor() const override { return color; }
    void setAnimatedColor(eng::Color c) override { color = c; }
    void setAnimatedSprite(std::string_view name) override { sprite = name; }
};

// Writes "<event>@<frame>", as a listener on the animated object.
class EventLog : public eng::Component, public eng::AnimationEventListener {
public:
    // Borrowed from the fixture and dereferenced without a check, so it must be set before the
    // first frame can raise an event.
    Events* log = nullptr;
    // Runs after the entry is written, so a test can change the animator from inside an event and
    // still see that event in the log.
    std::function<void(const eng::AnimationEvent&)> also;
    void OnAnimationEvent(const eng::AnimationEvent& e) override {
        log->push_back(e.name + "@" + std::to_string(eng::Time::frameCount()));
        if (also) also(e);
    }
    // The space after "end" keeps these entries apart from the clip event named "end": filtering
    // by "end@" finds the event, by "end loop" the clip's finish.
    void OnAnimationClipEnd(const std::string& state) override {
        log->push_back("end " + state + "@" + std::to_string(eng::Time::frameCount()));
    }
};

// A refused document fails the test with the parser's reason but does not stop it; the caller then
// gets a null controller.
std::shared_ptr<const eng::AnimatorController> controller(const json& doc) {
    std::string error;
    auto c = eng::AnimatorController::fromJson(doc, error);
    EXPECT_TRUE(c) << error;
    return c;
}

// One looping state "loop" of 1 s with events at its start, middle and end,
// a one-shot "pop" of 0.5 s, and "run" entered while "speed" is above 0.5.
json machine() {
    // No defaultState is given, so the first state, "loop", is where the animator starts.
    // "reverse" takes its speed from "snSpeed", which is not among the declared parameters; a
    // parameter that was never set reads as 0, so tests that want "reverse" to move must set it.
    return json::parse(R"({
      "parameters": { "speed": 0 },
      "states": [
        { "name": "loop",
          "clip": { "length": 1, "loop": true,
                    "events": [ { "t": 0, "name": "start" }, { "t": 0.5, "name": "mid" },
                                { "t": 1, "name": "end" } ] },
          "transitions": [ { "to": "run", "conditions": [
              { "parameter": "speed", "mode": "Greater", "threshold": 0.5 } ] } ] },
        { "name": "run", "clip": { "length": 1, "loop": true },
          "transitions": [ { "to": "loop", "conditions": [
              { "parameter": "speed", "mode": "Less", "threshold": 0.5 } ] } ] },
        { "name": "pop",
          "clip": { "length": 0.5, "events": [ { "t": 0.5, "name": "anifinishEvent" } ] },
          "transitions": [ { "to": "loop", "onEnd": true } ] },
        { "name": "reverse", "speedParameter": "snSpeed",
          "clip": { "length": 1, "events": [ { "t": 0.25, "name": "a" }, { "t": 0.75, "name": "b" } ] } }
      ]
    })");
}

class AnimatorTest : public engtest::WorldTest {
protected:
    // Members are built in this order, and the two components need the object to exist first. The
    // object itself comes from the world of the base fixture.
    eng::GameObject& obj = world.CreateObject("machine");
    eng::Animator& anim = obj.AddComponent<eng::Animator>();
    EventLog& events = obj.AddComponent<EventLog>();

    void SetUp() override {
        // The log is connected before the controller is set, so the listener is ready for whatever
        // the state machine reports.
        events.log = &log;
        anim.setController(controller(machine()));
    }
};

// --- clips ----------------------------------------------------------------------

TEST(AnimClip, TracksPutEachPropertyWhereTheKeysSay) {
    engtest::FreshClocks clocks;
    eng::World world;
    auto& root = world.CreateObject("root");
    auto& nozzle = root.CreateChild("Body").CreateChild("Nozzle");
    auto& glow = root.CreateChild("Glow");
    auto& body = *root.Find("Body");
    auto& skin = body.AddComponent<FakeSprite>();
    // A depth other than zero shows whether a key with two numbers overwrites z.
    nozzle.transform().setLocalPosition({0, 0, 5});
    std::string error;
    // The tracks mix interpolated values (position, alpha) with held ones (step rotation, sprite,
    // active). The last track names a child that does not exist: the clip must still load, and
    // sampling must pass over that track.
    auto clip = eng::AnimationClip::fromJson(json::parse(R"({
      "tracks": [
        { "path": "Body/Nozzle", "property": "position", "keys": [ { "t": 0, "v": [0, 0] }, { "t": 1, "v": [10, -4] } ] },
        { "path": "", "property": "rotation", "interpolation": "step",
          "keys": [ { "t": 0, "v": 0 }, { "t": 0.5, "v": 90 } ] },
        { "path": "Body", "property": "sprite", "keys": [ { "t": 0, "v": "a" }, { "t": 0.5, "v": "b" } ] },
        { "path": "Body", "property": "alpha", "keys": [ { "t": 0, "v": 1 }, { "t": 1, "v": 0 } ] },
        { "path": "Glow", "property": "active", "keys": [ { "t": 0, "v": false }, { "t": 0.75, "v": true } ] },
        { "path": "Missing", "property": "scale", "keys": [ { "t": 0, "v": [2, 2] } ] }
      ] })"),
                                             error);
    ASSERT_TRUE(clip) << error;
    // The document gives no length, so it comes from the latest key, at 1 s.
    EXPECT_FLOAT_EQ(clip->length, 1.0f);

    struct Row {
        float t, x, y, rot, alpha;
        const char* sprite;
        bool glowOn;
    };
    // Position and alpha move linearly: at 0.25 s, x is 10 * 0.25 = 2.5 and alpha 0.75. Held
    // values change exactly on their key, so 0.5 s already shows 90 degrees and sprite "b". The
    // row at 2 s lies past the last key and must keep the final values.
    for (const Row r :
         {Row{0.0f, 0, 0, 0, 1, "a", false}, Row{0.25f, 2.5f, -1, 0, 0.75f, "a", false},
          Row{0.5f, 5, -2, 90, 0.5f, "b", false}, Row{0.8f, 8, -3.2f, 90, 0.2f, "b", true},
          Row{2.0f, 10, -4, 90, 0, "b", true}}) {
        clip->sample(root, r.t);
        const eng::Vec3 p = nozzle.transform().localPosition();
        EXPECT_NEAR(p.x, r.x, 1e-5f) << r.t;
        EXPECT_NEAR(p.y, r.y, 1e-5f) << r.t;
        EXPECT_FLOAT_EQ(p.z, 5.0f) << "a two-number key leaves z alone";
        EXPECT_FLOAT_EQ(root.transform().localRotation(), r.rot) << r.t;
        EXPECT_NEAR(skin.color.a, r.alpha, 1e-6f) << r.t;
        EXPECT_EQ(skin.color.r, 1.0f) << "alpha keeps the colour";
        EXPECT_EQ(skin.sprite, r.sprite) << r.t;
        EXPECT_EQ(glow.activeSelf(), r.glowOn) << r.t;
    }
}

TEST(AnimClip, SmoothKeysEaseThroughTheEndsAndStepKeysHold) {
    std::string error;
    auto clip = eng::AnimationClip::fromJson(json::parse(R"({ "tracks": [
        { "path": "", "property": "rotation", "interpolation": "smooth",
          "keys": [ { "t": 0, "v": 0 }, { "t": 1, "v": 100 } ] } ] })"),
                                             error);
    ASSERT_TRUE(clip) << error;
    const auto& track = clip->tracks.front();
    // The smooth curve is symmetric, so half the time still gives half the value.
    EXPECT_FLOAT_EQ(track.sampleNumbers(0.5f)[0], 50.0f);
    // Linear interpolation would give exactly 10 here, so a smaller value proves the easing.
    EXPECT_LT(track.sampleNumbers(0.1f)[0], 10.0f); // slow out of the first key
}

TEST(AnimClip, BadDescriptionsAreRefusedWithAReason) {
    // In order: an unknown property, one number where a position needs more, a track without keys,
    // colour keys of three and four channels in one track, a number as a sprite name, an event
    // without a name, and a negative length.
    const char* bad[] = {
        R"({ "tracks": [ { "path": "", "property": "wobble", "keys": [ { "t": 0, "v": 1 } ] } ] })",
        R"({ "tracks": [ { "path": "", "property": "position", "keys": [ { "t": 0, "v": 1 } ] } ] })",
        R"({ "tracks": [ { "path": "", "property": "position", "keys": [] } ] })",
        R"({ "tracks": [ { "path": "", "property": "color",
             "keys": [ { "t": 0, "v": [1, 1, 1] }, { "t": 1, "v": [1, 1, 1, 0] } ] } ] })",
        R"({ "tracks": [ { "path": "", "property": "sprite", "keys": [ { "t": 0, "v": 3 } ] } ] })",
        R"({ "events": [ { "t": 0 } ] })",
        R"({ "length": -1 })",
    };
    for (const char* doc : bad) {
        std::string error;
        EXPECT_FALSE(eng::AnimationClip::fromJson(json::parse(doc), error)) << doc;
        EXPECT_FALSE(error.empty()) << doc;
    }
}

TEST(AnimController, BadStateMachinesAreRefusedWithAReason) {
    // Among these are an empty state list, a repeated state name, a target state that is not
    // defined, a transition with nothing to trigger it, a default state that is not in the list,
    // and a clip path that leads to no resource.
    const char* bad[] = {
        R"({ "states": [] })",
        R"({ "states": [ { "name": "a" }, { "name": "a" } ] })",
        R"({ "states": [ { "name": "a", "transitions": [ { "to": "b", "exitTime": 1 } ] } ] })",
        R"({ "states": [ { "name": "a", "transitions": [ { "to": "a" } ] } ] })",
        R"({ "states": [ { "name": "a", "transitions": [ { "to": "a", "conditions": [
             { "parameter": "p", "mode": "Equals", "threshold": 1 } ] } ] } ] })",
        R"({ "defaultState": "z", "states": [ { "name": "a" } ] })",
        R"({ "states": [ { "name": "a", "clip": "Animations/NotThere" } ] })",
    };
    engtest::LogCapture quiet;
    for (const char* doc : bad) {
        std::string error;
        EXPECT_FALSE(eng::AnimatorController::fromJson(json::parse(doc), error)) << doc;
        EXPECT_FALSE(error.empty()) << doc;
    }
}

TEST(AnimResources, AValueOfTheWrongKindNamesWhereItIs) {
    struct Case {
        // Chooses the parser for the document: the controller's when true, the clip's when false.
        bool controller;
        const char* doc;
        const char* where;
    };
    // The expected text names the innermost object that can be identified, by state or event name
    // or by transition index, and then the key, with a path such as conditions[0].threshold for
    // nested values. Misspelled keys are errors too, so a typo cannot silently leave a default in
    // place.
    const Case cases[] = {
        {false, R"({ "loop": "yes" })", "clip, key 'loop': expected true or false, got \"yes\""},
        {false,
         R"({ "tracks": [ { "property": "rotation", "interpolation": 5, "keys": [ { "t": 0, "v": 0 } ] } ] })",
         "track, key 'interpolation': expected a string, got 5"},
        {false, R"({ "events": [ { "t": 0, "name": "hit", "int": 1.5 } ] })",
         "event \"hit\", key 'int': expected a whole number"},
        {true, R"({ "states": [ { "name": "a", "speed": "fast" } ] })",
         "state \"a\", key 'speed': expected a number, got \"fast\""},
        {true, R"({ "states": [ { "name": "a", "transitions": [ { "to": "a", "conditions": [
             { "parameter": "p", "mode": "Greater", "threshold": "1" } ] } ] } ] })",
         "state \"a\", transition 0, key 'conditions[0].threshold': expected a number, got \"1\""},
        {true, R"({ "parameters": { "p": "x" }, "states": [ { "name": "a" } ] })",
         "controller, key 'parameters.p': expected a number"},
        {false, R"({ "lenght": 1 })", "clip, key 'lenght': unknown key"},
        {true, R"({ "states": [ { "name": "a", "sped": 2 } ] })",
         "state \"a\", key 'sped': unknown key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.doc);
        std::string error;
        const auto doc = json::parse(c.doc);
        if (c.controller)
            EXPECT_FALSE(eng::AnimatorController::fromJson(doc, error));
        else
            EXPECT_FALSE(eng::AnimationClip::fromJson(doc, error));
        // Only a part of the message has to match, so some rows leave out the "got" half.
        EXPECT_NE(error.find(c.where), std::string::npos) << error;
    }
}

// --- the state machine ----------------------------------------------------------

TEST_F(AnimatorTest, StartsInTheDefaultStateAndFollowsItsParameters) {
    frames(1);
    EXPECT_EQ(anim.currentStateName(), "loop");
    anim.SetFloat("speed", 1.0f);
    frames(1);
    EXPECT_EQ(anim.currentStateName(), "run");
    // The transition is taken before time advances, so the new state receives the whole 0.25 s
    // frame.
    EXPECT_FLOAT_EQ(anim.normalizedTime(), 0.25f); // entered at the start of the step
    anim.SetFloat("speed", 0.5f);                  // not below 0.5
    frames(1);
    EXPECT_EQ(anim.currentStateName(), "run");
    anim.SetFloat("speed", 0.0f);
    frames(1);
    EXPECT_EQ(anim.currentStateName(), "loop");
    EXPECT_FLOAT_EQ(anim.GetFloat("speed"), 0.0f);
    // Reading an unknown parameter gives 0 and is not an error.
    EXPECT_FLOAT_EQ(anim.GetFloat("never set"), 0.0f);
}

TEST_F(AnimatorTest, LoopEventsFireOncePerCycleOnTheFrameThatReachesThem) {
    frames(8); // 2 s in quarters
    // A cycle's end is the next one's start: both fire on the frame that
    // reaches it.
    EXPECT_EQ(engtest::only(log, "start"), (Events{"start@0", "start@3", "start@7"}));
    // Frame n ends at (n + 1) * 0.25 s, so the event at 0.5 s falls on frame 1 and its next round,
    // at 1.5 s, on frame 5.
    EXPECT_EQ(engtest::only(log, "mid"), (Events{"mid@1", "mid@5"}));
    EXPECT_EQ(engtest::only(log, "end@"), (Events{"end@3", "end@7"}));
    EXPECT_EQ(engtest::only(log, "end loop"), (Events{"end loop@3", "end loop@7"}));
    EXPECT_TRUE(anim.isPlaying());
    // The normalized time of a loop keeps counting whole cycles instead of wrapping to 0: eight
    // quarters of a 1 s clip give 2.0.
    EXPECT_FLOAT_EQ(anim.normalizedTime(), 2.0f);
}

TEST_F(AnimatorTest, OneLongStepStillFiresEveryEventOfEveryCycleInOrder) {
    // One step of 2.25 s finishes two cycles and enters a third. The third cycle's "mid" would
    // come at 2.5 s, so the list stops at its "start".
    world.frame(2.25f);
    EXPECT_EQ(log, (Events{"start@0", "mid@0", "end@0", "end loop@0", "start@0", "mid@0", "end@0",
                           "end loop@0", "start@0"}));
}

TEST_F(AnimatorTest, OneShotReportsItsEndHoldsTheLastFrameAndLeavesOnEnd) {
    std::vector<std::string> ends;
    // The callback and the listener's OnAnimationClipEnd report the same moment; the test checks
    // the callback through its own list.
    anim.onClipEnd = [&](const std::string& s) { ends.push_back(s); };
    anim.Play("pop");
    frames(1);
    EXPECT_TRUE(anim.isPlaying());
    // One frame of 0.25 s is half of the 0.5 s clip.
    EXPECT_FLOAT_EQ(anim.normalizedTime(), 0.5f);
    // This frame reaches the clip's end exactly. An event placed on the end must still fire, the
    // end must be reported once, and only then may the state be left.
    frames(1);
    EXPECT_EQ(engtest::only(log, "anifinish"), (Events{"anifinishEvent@1"}));
    EXPECT_EQ(ends, (std::vector<std::string>{"pop"}));
    EXPECT_EQ(anim.currentStateName(), "loop"); // its onEnd transition
}

TEST_F(AnimatorTest, WithoutATransitionAFinishedClipStopsOnItsLastFrame) {
    anim.Play("reverse");
    // Without this the state's speed would be 0 and the clip would never reach its end.
    anim.SetFloat("snSpeed", 1.0f);
    // The clip is finished after four frames; the two extra ones show that the time stays at 1 and
    // that the end is not reported again.
    frames(6);
    EXPECT_FALSE(anim.isPlaying());
    EXPECT_FLOAT_EQ(anim.normalizedTime(), 1.0f);
    EXPECT_EQ(engtest::only(log, "end "), (Events{"end reverse@3"}));
}

TEST_F(AnimatorTest, SpeedsScaleTimeAndANegativeSpeedPlaysBackwards) {
    struct Case {
        const char* name;
        float animatorSpeed, snSpeed, startAt;
        Events expected; // events over 3 frames
        float time;
    };
    // At double speed a frame covers 0.5 s: frame 0 passes "a" at 0.25, frame 1 passes "b" at 0.75
    // and reaches the end. Backwards from 1.0, frame 0 arrives at 0.75 and fires "b", frame 2
    // arrives at 0.25 and fires "a". At speed 0 the time stays put and no event fires, not even
    // the end.
    const Case cases[] = {
        {"double speed", 2.0f, 1.0f, 0.0f, {"a@0", "b@1", "end reverse@1"}, 1.0f},
        {"backwards", 1.0f, -1.0f, 1.0f, {"b@0", "a@2"}, 0.25f},
        {"held on its first frame", 1.0f, 0.0f, 0.0f, {}, 0.0f},
    };
    for (const auto& c : cases) {
        log.clear();
        anim.setSpeed(c.animatorSpeed);
        anim.SetFloat("snSpeed", c.snSpeed);
        anim.Play("reverse", c.startAt);
        // The frame counter runs on across the cases, so each entry's frame number is made
        // relative to the case's first frame before comparing.
        const std::int64_t first = eng::Time::frameCount();
        frames(3);
        Events rebased;
        for (const auto& e : log) {
            const auto at = e.rfind('@');
            rebased.push_back(e.substr(0, at + 1) +
                              std::to_string(std::stoll(e.substr(at + 1)) - first));
        }
        EXPECT_EQ(rebased, c.expected) << c.name;
        EXPECT_FLOAT_EQ(anim.normalizedTime(), c.time) << c.name;
    }
}

TEST_F(AnimatorTest, PlayFromAListenerEndsTheOldStatesEvents) {
    // The listener changes state during the very first event, in the middle of a 2 s step. The
    // remaining "mid" and "end" events of "loop" must then be dropped, although the step's time
    // would have reached them.
    events.also = [&](const eng::AnimationEvent& e) {
        if (e.name == "start") anim.Play("run");
    };
    world.frame(2.0f);
    EXPECT_EQ(log, (Events{"start@0"}));
    // "speed" is 0, which meets the condition for going from "run" back to "loop", but that
    // transition is not taken within the same frame.
    EXPECT_EQ(anim.currentStateName(), "run");
}

TEST_F(AnimatorTest, PlayCanStartPartWayAndEventsBeforeThatPointStayQuiet) {
    anim.Play("loop", 0.6f);
    world.frame(0.5f);
    // The step runs from 0.6 to 1.1, so it crosses only the cycle boundary at 1.0. "mid" at 0.5
    // lies before the starting point and is not made up for.
    EXPECT_EQ(log, (Events{"end@0", "end loop@0", "start@0"}));
    EXPECT_NEAR(anim.normalizedTime(), 1.1f, 1e-5f);
}

TEST_F(AnimatorTest, SwitchedBackOnItRestartsUnlessAPlayWasAskedMeanwhile) {
    frames(2);
    obj.SetActive(false);
    frames(2);
    EXPECT_FLOAT_EQ(anim.normalizedTime(), 0.5f) << "an inactive animator does not move";
    obj.SetActive(true);
    frames(1);
    // Two frames had brought the time to 0.5. Switching on starts the state from 0 again, and the
    // one frame since then adds 0.25.
    EXPECT_FLOAT_EQ(anim.normalizedTime(), 0.25f);

    obj.SetActive(false);
    anim.SetFloat("snSpeed", 1.0f);
    // A Play on an inactive object is remembered and takes the place of the restart: 0.5 plus one
    // frame gives 0.75.
    anim.Play("reverse", 0.5f);
    obj.SetActive(true);
    frames(1);
    EXPECT_EQ(anim.currentStateName(), "reverse");
    EXPECT_FLOAT_EQ(anim.normalizedTime(), 0.75f);

    // With this flag the off and on again neither restarts the state nor loses its time, so 0.75
    // goes on to 1.0.
    anim.keepStateOnDisable = true;
    obj.SetActive(false);
    obj.SetActive(true);
    frames(1);
    EXPECT_FLOAT_EQ(anim.normalizedTime(), 1.0f);
}

TEST_F(AnimatorTest, UnknownStatesChangeNothing) {
    frames(1);
    // An unknown name is ignored: the running state continues and nothing is thrown.
    anim.Play("nope");
    frames(1);
    EXPECT_EQ(anim.currentStateName(), "loop");
    EXPECT_FALSE(anim.hasState("nope"));
}

// --- resources ------------------------------------------------------------------

TEST(AnimResources, ControllersAndClipsLoadByResourcePathAndFromSceneFields) {
    engtest::FreshClocks clocks;
    engtest::TempDir dir;
    // The resource root is shared by the whole process, so it is saved here and put back at the
    // end; otherwise later tests would look in this temporary folder.
    const auto oldRoot = eng::Resources::root();
    eng::Resources::setRoot(dir.path());
    std::filesystem::create_directories(dir / "Resources/Animations/Gear");
    std::ofstream(dir / "Resources/Animations/Gear/spin.json")
        << R"({ "loop": true, "tracks": [ { "path": "", "property": "rotation",
               "keys": [ { "t": 0, "v": 0 }, { "t": 1, "v": -360 } ] } ] })";
    // The clip is named by its path below Resources, without the extension, just as the scene
    // field below names the controller.
    std::ofstream(dir / "Resources/Animations/Gear.json")
        << R"({ "states": [ { "name": "spin", "clip": "Animations/Gear/spin", "speed": 0.5 } ] })";
    // Cached controllers would otherwise be able to answer for the same path without reading the
    // files just written.
    eng::AnimatorController::clearCache();

    eng::World world;
    eng::registerAnimatorComponents();
    auto comp = eng::ComponentRegistry::create("Animator");
    ASSERT_TRUE(comp);
    EXPECT_TRUE(
        testsupport::deserialize(*comp, json{{"controller", "Animations/Gear"}, {"speed", 2.0f}})
            .empty());
    auto& gear = world.CreateObject("gear");
    // The fields are read before the component joins the object, so it already has its controller
    // path and speed when it starts.
    auto& anim = static_cast<eng::Animator&>(gear.AddComponent(std::move(comp)));
    world.frame(0.25f);
    EXPECT_EQ(anim.currentClipName(), "spin");
    // The component's speed 2 and the state's speed 0.5 multiply to 1, so 0.25 s turns a quarter
    // of -360 degrees.
    EXPECT_FLOAT_EQ(gear.transform().localRotation(), -90.0f);

    eng::Resources::setRoot(oldRoot);
    // Drops the controllers loaded from the temporary folder, so that no later test finds them in
    // the cache.
    eng::AnimatorController::clearCache();
}

} // namespace
