// Timed sequences: when they resume, and when they stop for good.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/scene/Routine.h"
#include "engine/scene/World.h"
#include "tests/engine/EngineTestSupport.h"

namespace {

using engtest::Events;
using engtest::Probe;

// "what@<frame>", so a log shows which frame each step ran in.
std::string at(const std::string& what) {
    // The frame is read when the entry is made, so this must be called inside the step being
    // logged and not prepared ahead.
    return what + "@" + std::to_string(eng::Time::frameCount());
}

class EngineRoutineTest : public engtest::WorldTest {
protected:
    // Adding the probe already logs its P:Awake and P:OnEnable, so tests either filter the log or
    // clear it before comparing it whole.
    Probe& live(const std::string& tag = "P") { return addProbe(world.CreateObject(tag), tag); }
};

// The wait is taken by value so that the coroutine keeps its own copy while suspended. The log is
// held by reference and must still exist when the sequence resumes.
template <class Wait> eng::Routine noteAround(Events& log, Wait wait) {
    log.push_back(at("before"));
    co_await std::move(wait);
    log.push_back(at("after"));
}

// Never ends by itself, so only something outside can stop it. The count rises after the wait:
// started before frame 0, it first counts in frame 1, and three frames leave n at 2.
eng::Routine countFrames(int& n) {
    for (;;) {
        co_await eng::NextFrame{};
        ++n;
    }
}

TEST_F(EngineRoutineTest, RunsAtOnceUpToItsFirstWaitAndNextFrameMeansTheNextFrame) {
    Probe& p = live();
    p.onUpdate = [&](Probe& self) {
        // onUpdate runs every frame; the check starts the sequence once only. Frames 0 to 3 are
        // run, so one started in frame 1 has room to resume too late and be caught.
        if (eng::Time::frameCount() == 1) {
            self.StartCoroutine(noteAround(log, eng::NextFrame{}));
            log.push_back("started");
        }
    };
    frames(4);
    EXPECT_EQ(engtest::only(log, "before"), (Events{"before@1"}));
    EXPECT_EQ(engtest::only(log, "after"), (Events{"after@2"}));
    // The body ran inside StartCoroutine, before it returned.
    auto before = std::find(log.begin(), log.end(), "before@1");
    ASSERT_NE(before, log.end());
    EXPECT_EQ(*(before + 1), "started");
}

TEST_F(EngineRoutineTest, SecondsFollowTheTimeScaleAndRealtimeSecondsDoNot) {
    struct Case {
        const char* name;
        float scale;
        bool realtime;
        // At normal speed four frames of 0.25 s make up the second, the last being frame 3. At
        // half speed each frame adds 0.125 s, so it takes eight, ending with frame 7. Realtime
        // waits count the full 0.25 s whatever the scale.
        int resumeFrame; // -1: never within the run
    };
    // 0.25 s frames; the wait starts before frame 0.
    const Case cases[] = {
        {"scaled, normal speed", 1.0f, false, 3},
        {"scaled, half speed", 0.5f, false, 7},
        {"scaled, paused", 0.0f, false, -1},
        {"realtime, half speed", 0.5f, true, 3},
        {"realtime, paused", 0.0f, true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The expected frames count from 0 in each case, while the clock is static and shared by
        // all the worlds this loop makes.
        engtest::FreshClocks caseClocks;
        eng::World w;
        Events events;
        auto& p = w.CreateObject("P").AddComponent<Probe>(events, "P");
        eng::Time::setTimeScale(c.scale);
        if (c.realtime)
            p.StartCoroutine(noteAround(events, eng::WaitForSecondsRealtime{1.0f}));
        else
            p.StartCoroutine(noteAround(events, eng::WaitForSeconds{1.0f}));
        for (int i = 0; i < 12; ++i) w.frame(0.25f);
        const auto after = engtest::only(events, "after");
        if (c.resumeFrame < 0) {
            EXPECT_TRUE(after.empty());
        } else {
            EXPECT_EQ(after, (Events{"after@" + std::to_string(c.resumeFrame)}));
        }
    }
}

TEST_F(EngineRoutineTest, EndOfFrameResumesAfterRenderInTheSameFrame) {
    Probe& p = live();
    p.onUpdate = [&](Probe& self) {
        if (eng::Time::frameCount() == 1) self.StartCoroutine(noteAround(log, eng::WaitForEndOfFrame{}));
    };
    frames(1);
    // Drops the entries from setup and frame 0, so the comparison below covers the whole of frame
    // 1 and nothing else.
    log.clear();
    world.frame(0.25f, [&] { log.push_back("render"); });
    EXPECT_EQ(log, (Events{"P:Update", "before@1", "P:LateUpdate", "render", "after@1"}));
}

TEST_F(EngineRoutineTest, WaitUntilResumesOnTheFirstFrameItsConditionHolds) {
    Probe& p = live();
    bool ready = false;
    int checks = 0;
    p.StartCoroutine(noteAround(log, eng::WaitUntil{[&] {
                                    ++checks;
                                    return ready;
                                }}));
    frames(3);
    EXPECT_TRUE(engtest::only(log, "after").empty());
    ready = true;
    frames(2);
    EXPECT_EQ(engtest::only(log, "after"), (Events{"after@3"}));
    // Frames 0 to 3 allow one question each, four in all. Frame 4 must ask none, because the wait
    // ended in frame 3.
    EXPECT_LE(checks, 4) << "asked at most once per frame";
}

eng::Routine child(Events& log) {
    log.push_back(at("child starts"));
    co_await eng::NextFrame{};
    co_await eng::NextFrame{};
    log.push_back(at("child ends"));
}

eng::Routine parent(Events& log) {
    log.push_back(at("parent starts"));
    // The child runs up to its own first wait right here, so its first entry is logged before the
    // StartCoroutine call that started the parent returns.
    co_await child(log);
    log.push_back(at("parent goes on"));
}

TEST_F(EngineRoutineTest, AwaitingAnotherSequenceWaitsForItToEnd) {
    Probe& p = live();
    const auto id = p.StartCoroutine(parent(log));
    EXPECT_EQ(log, (Events{"P:Awake", "P:OnEnable", "parent starts@0", "child starts@0"}));
    frames(6);
    // Lower-case p picks the two parent entries. The match is on the start of an entry: P:Update
    // also contains a p but must not be counted.
    const Events steps = engtest::only(log, "p");
    const Events childSteps = engtest::only(log, "child ends");
    ASSERT_EQ(childSteps, (Events{"child ends@2"}));
    ASSERT_EQ(steps.size(), 2u);
    // Takes the number after the @, so "parent goes on@2" gives 2. The parent may go on in the
    // frame the child ends or in the one after; the positions compared below settle the order even
    // when both share a frame.
    const int resumedAt = std::stoi(steps[1].substr(steps[1].find('@') + 1));
    EXPECT_GE(resumedAt, 2);
    EXPECT_LE(resumedAt, 3);
    auto childEnd = std::find(log.begin(), log.end(), "child ends@2");
    auto goesOn = std::find(log.begin(), log.end(), steps[1]);
    EXPECT_LT(childEnd, goesOn);
    EXPECT_FALSE(world.routines().isRunning(id));
    EXPECT_EQ(world.routines().runningCount(&p), 0u);
}

TEST_F(EngineRoutineTest, ASequenceStopsWithItsComponent) {
    struct Case {
        const char* name;
        std::function<void(eng::World&, Probe&, eng::RoutineId)> stop;
    };
    const Case cases[] = {
        {"component disabled", [](eng::World&, Probe& p, eng::RoutineId) { p.setEnabled(false); }},
        {"object deactivated",
         [](eng::World&, Probe& p, eng::RoutineId) { p.gameObject().SetActive(false); }},
        {"parent deactivated",
         [](eng::World&, Probe& p, eng::RoutineId) { p.gameObject().parent()->SetActive(false); }},
        {"component destroyed", [](eng::World& w, Probe& p, eng::RoutineId) { w.Destroy(p); }},
        {"object destroyed",
         [](eng::World& w, Probe& p, eng::RoutineId) { w.Destroy(p.gameObject()); }},
        {"parent destroyed",
         [](eng::World& w, Probe& p, eng::RoutineId) { w.Destroy(*p.gameObject().parent()); }},
        {"stopped by id", [](eng::World&, Probe& p, eng::RoutineId id) { p.StopCoroutine(id); }},
        {"all stopped", [](eng::World&, Probe& p, eng::RoutineId) { p.StopAllCoroutines(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engtest::FreshClocks caseClocks;
        eng::World w;
        Events events;
        auto& holder = w.CreateObject("Holder");
        auto& p = holder.CreateChild("P").AddComponent<Probe>(events, "P");
        int ticks = 0;
        const auto id = p.StartCoroutine(countFrames(ticks));
        // An id of 0 means the sequence was refused, and the checks after the stop would then pass
        // without testing anything.
        ASSERT_NE(id, 0u);
        for (int i = 0; i < 3; ++i) w.frame(0.25f);
        // Started before frame 0, the sequence counted in frames 1 and 2. This proves it was
        // running before it is stopped.
        ASSERT_EQ(ticks, 2);
        c.stop(w, p, id);
        for (int i = 0; i < 3; ++i) w.frame(0.25f);
        // Only frame 3 may still add a count, for stops that take effect late. Frames 4 and 5 must
        // add none.
        EXPECT_LE(ticks, 3) << "at most the frame it was stopped in";
        EXPECT_FALSE(w.routines().isRunning(id));
        // Switching back on does not bring a stopped sequence back.
        auto* o = w.Find("Holder/P");
        // The destroy cases leave no object or no component to find, so the second half is skipped
        // for them.
        if (Probe* still = o ? o->GetComponent<Probe>() : nullptr) {
            // The cases switch off at different levels, so the parent, the object and the
            // component are all switched on again, whichever it was.
            o->parent()->SetActive(true);
            o->SetActive(true);
            still->setEnabled(true);
            const int before = ticks;
            for (int i = 0; i < 2; ++i) w.frame(0.25f);
            EXPECT_EQ(ticks, before);
        }
    }
}

TEST_F(EngineRoutineTest, ASequenceMayEndItsOwnObjectFromInside) {
    struct Case {
        const char* name;
        std::function<void(eng::World&, Probe&)> act;
    };
    const Case cases[] = {
        {"deactivates its object", [](eng::World&, Probe& p) { p.gameObject().SetActive(false); }},
        {"deactivates its parent",
         [](eng::World&, Probe& p) { p.gameObject().parent()->SetActive(false); }},
        {"disables its component", [](eng::World&, Probe& p) { p.setEnabled(false); }},
        {"destroys its object", [](eng::World& w, Probe& p) { w.Destroy(p.gameObject()); }},
    };
    for (bool nested : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (nested ? ", from an awaited sequence" : ""));
            engtest::FreshClocks caseClocks;
            eng::World w;
            Events events;
            auto& holder = w.CreateObject("Holder");
            auto& p = holder.CreateChild("P").AddComponent<Probe>(events, "P");
            // A coroutine lambda keeps its captures in the lambda object, not in the coroutine.
            // Both body and outer therefore need names that last through the frames below; a
            // temporary lambda would leave the resumed sequence reading dead captures.
            auto body = [&w, &p, &c, &events]() -> eng::Routine {
                co_await eng::NextFrame{};
                c.act(w, p);
                // The sequence is still executing when its owner goes, so the call has to return
                // here and let it run on to its next wait. It must not be torn down under its own
                // feet.
                events.push_back("acted");
                co_await eng::NextFrame{};
                events.push_back("after the end");
            };
            auto outer = [&body, &events]() -> eng::Routine {
                co_await body();
                events.push_back("outer went on");
            };
            if (nested)
                p.StartCoroutine(outer());
            else
                p.StartCoroutine(body());
            // The act happens in frame 1. Frames 2 and 3 give a sequence that wrongly survived the
            // chance to show itself.
            for (int i = 0; i < 4; ++i) w.frame(0.25f);
            EXPECT_EQ(engtest::count(events, "acted"), 1);
            EXPECT_EQ(engtest::count(events, "after the end"), 0);
            // Ending the inner sequence must not look like its normal end to the one awaiting it,
            // or outer would carry on for a component that is off.
            EXPECT_EQ(engtest::count(events, "outer went on"), 0);
            EXPECT_EQ(engtest::count(events, "P:OnDisable"), 1);
        }
    }
}

TEST_F(EngineRoutineTest, InvokeCallsOnceAndInvokeRepeatingKeepsItsCadence) {
    Probe& p = live();
    std::vector<double> once, repeated;
    p.Invoke([&] { once.push_back(eng::Time::time()); }, 1.0f);
    const auto repeating = p.InvokeRepeating([&] { repeated.push_back(eng::Time::time()); }, 1.0f, 1.0f);
    // Frames of 0.75 s do not divide the period: calls must not drift later.
    for (int i = 0; i < 30; ++i) world.frame(0.75f);
    ASSERT_EQ(once.size(), 1u);
    // Frames end at 0.75 s and 1.5 s, so 1.5 is the first time at or past the 1 s delay. These
    // values are exact in binary, which allows the close comparison.
    EXPECT_DOUBLE_EQ(once[0], 1.5);
    ASSERT_EQ(repeated.size(), 22u) << "one call for each whole second of the 22.5 s run";
    for (std::size_t k = 0; k < repeated.size(); ++k) {
        // Call k is due at 1 + k seconds and comes in the first frame at or after that, so less
        // than one 0.75 s frame late. The call due at 2 s comes at 2.25 s, for instance. Counting
        // each period from the previous call instead would give 1.5, 3.0, 4.5 and so on, only 15
        // calls in the run.
        EXPECT_GE(repeated[k], 1.0 + static_cast<double>(k));
        EXPECT_LT(repeated[k], 1.75 + static_cast<double>(k));
    }
    p.setEnabled(false);
    p.setEnabled(true);
    // These 3 s would hold three more calls, due at 23, 24 and 25 s, if enabling the component
    // revived the repetition.
    for (int i = 0; i < 4; ++i) world.frame(0.75f);
    EXPECT_EQ(repeated.size(), 22u);
    EXPECT_FALSE(world.routines().isRunning(repeating));
}

TEST_F(EngineRoutineTest, AThrowingSequenceEndsAloneAndIsReported) {
    engtest::LogCapture capture;
    Probe& p = live();
    int ticks = 0;
    const auto counting = p.StartCoroutine(countFrames(ticks));
    auto thrower = [&]() -> eng::Routine {
        // Waiting first moves the throw out of StartCoroutine and into a frame, so it is the frame
        // loop that must contain it.
        co_await eng::NextFrame{};
        throw std::runtime_error("melted");
    };
    const auto failing = p.StartCoroutine(thrower());
    frames(4);
    EXPECT_FALSE(world.routines().isRunning(failing));
    EXPECT_TRUE(world.routines().isRunning(counting));
    // One count each in frames 1, 2 and 3: the neighbour on the same component missed none, though
    // the throw came in frame 1.
    EXPECT_EQ(ticks, 3);
    ASSERT_EQ(capture.errors.size(), 1u);
    EXPECT_NE(capture.errors[0].find("melted"), std::string::npos);
}

TEST_F(EngineRoutineTest, ASequenceOnlyStartsOnALiveComponent) {
    auto& o = world.CreateObject("O");
    Probe& p = addProbe(o, "P");
    p.setEnabled(false);
    EXPECT_EQ(p.StartCoroutine(noteAround(log, eng::NextFrame{})), 0u);
    // Enabled again so that the next refusal can come only from the inactive object.
    p.setEnabled(true);
    o.SetActive(false);
    EXPECT_EQ(p.StartCoroutine(noteAround(log, eng::NextFrame{})), 0u);
    // Each routine was created as an argument before StartCoroutine refused it, so an empty list
    // also shows that creating one runs none of its body.
    EXPECT_TRUE(engtest::only(log, "before").empty());
}

} // namespace
