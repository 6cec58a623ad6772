// The frame walk keeps its list of components between frames. What each walk
// sees after the tree changes between frames and inside a walk, what must
// not happen inside one, and sequences that stop others as they are freed.

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Assert.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "tests/engine/EngineTestSupport.h"

namespace {

using engtest::Events;
using engtest::Probe;

// Tags of the entries "<tag>:<what>", in order.
Events tagsOf(const Events& log, std::string_view what) {
    Events out;
    // The colon belongs to the suffix so that asking for "Update" does not match "K:LateUpdate",
    // which ends in the same letters.
    const std::string suffix = ":" + std::string(what);
    for (const auto& e : log)
        if (e.size() > suffix.size() &&
            e.compare(e.size() - suffix.size(), suffix.size(), suffix) == 0)
            out.push_back(e.substr(0, e.size() - suffix.size()));
    return out;
}

// K in the persistent scene; A with children A1 and A2, B, and C switched
// off in the active one. Every probe has run its Start.
struct Tree {
    engtest::FreshClocks clocks;
    eng::World world;
    Events log;
    eng::GameObject* k;
    eng::GameObject* a;
    eng::GameObject* a1;
    eng::GameObject* a2;
    eng::GameObject* b;
    eng::GameObject* c;

    Tree() {
        // The builder runs when a test loads "Next", and gives that scene a single probed root, N.
        world.registerScene("Next", [this](eng::Scene& s) { probe(s.CreateRoot("N"), "N"); });
        k = &world.CreateObject("K");
        // K moves to the persistent scene, which is walked before the active one. This is why K
        // leads the expected lists, and why tests use its Update to act before the others are
        // visited.
        world.DontDestroyOnLoad(*k);
        a = &world.CreateObject("A");
        a1 = &a->CreateChild("A1");
        a2 = &a->CreateChild("A2");
        b = &world.CreateObject("B");
        c = &world.CreateObject("C");
        c->SetActive(false);
        for (auto* o : {k, a, a1, a2, b, c})
            probe(*o, o->name());
        // One frame gets the Starts over with, and clearing the log afterwards leaves tests with
        // just what they cause themselves.
        world.frame(0.25f);
        log.clear();
    }
    Probe& probe(eng::GameObject& o, std::string tag) {
        return o.AddComponent<Probe>(log, std::move(tag));
    }
    // The object must carry a Probe, since the result is dereferenced unchecked.
    Probe& probeOf(eng::GameObject& o) { return *o.GetComponent<Probe>(); }
    // Clearing first means the log describes the latest frame alone; a test that needs entries
    // from two frames has to read them in between.
    void frame() {
        log.clear();
        world.frame(0.25f);
    }
};

TEST(FrameWalk, OrderFollowsTheTreeAfterEachKindOfChange) {
    struct Case {
        const char* name;
        std::function<void(Tree&)> change;
        Events updates;
        // Destroying an object waits for the end of the frame, and its
        // components still run in that frame.
        bool fromTheNextFrame = false;
    };
    // The expected lists are the tree read parent first, then children in sibling order, skipping
    // whatever is inactive. Moving A2 under B therefore turns K A A1 A2 B into K A A1 B A2, and
    // hanging A1 under the inactive C removes it.
    const Case cases[] = {
        {"nothing changes", [](Tree&) {}, {"K", "A", "A1", "A2", "B"}},
        {"root moved last", [](Tree& t) { t.a->SetAsLastSibling(); }, {"K", "B", "A", "A1", "A2"}},
        {"child moved last",
         [](Tree& t) { t.a1->SetAsLastSibling(); },
         {"K", "A", "A2", "A1", "B"}},
        {"child moved under another root",
         [](Tree& t) { t.a2->SetParent(t.b); },
         {"K", "A", "A1", "B", "A2"}},
        {"child made a root",
         [](Tree& t) { t.a1->SetParent(nullptr); },
         {"K", "A", "A2", "B", "A1"}},
        {"child moved under an inactive root",
         [](Tree& t) { t.a1->SetParent(t.c); },
         {"K", "A", "A2", "B"}},
        {"subtree switched off", [](Tree& t) { t.a->SetActive(false); }, {"K", "B"}},
        {"child switched off", [](Tree& t) { t.a1->SetActive(false); }, {"K", "A", "A2", "B"}},
        {"inactive root switched on",
         [](Tree& t) { t.c->SetActive(true); },
         {"K", "A", "A1", "A2", "B", "C"}},
        {"root kept across scenes",
         [](Tree& t) { t.world.DontDestroyOnLoad(*t.b); },
         {"K", "B", "A", "A1", "A2"}},
        {"component added",
         [](Tree& t) { t.probe(*t.a1, "A1b"); },
         {"K", "A", "A1", "A1b", "A2", "B"}},
        {"object made",
         [](Tree& t) { t.probe(t.a->CreateChild("A3"), "A3"); },
         {"K", "A", "A1", "A2", "A3", "B"}},
        {"component destroyed",
         [](Tree& t) { t.world.Destroy(t.probeOf(*t.a1)); },
         {"K", "A", "A2", "B"}},
        {"subtree destroyed", [](Tree& t) { t.world.Destroy(*t.a); }, {"K", "B"}, true},
        {"scene switched", [](Tree& t) { t.world.LoadScene("Next"); }, {"K", "N"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tree t;
        c.change(t);
        // This extra frame is the one in which a destroyed object's components still run; the
        // checks begin with the frame after it.
        if (c.fromTheNextFrame) t.frame();
        // The first walk after the change, and one over the kept list (after
        // anything destroyed has been freed).
        for (int i = 0; i < 2; ++i) {
            t.frame();
            EXPECT_EQ(tagsOf(t.log, "Update"), c.updates) << "frame " << i;
            EXPECT_EQ(tagsOf(t.log, "LateUpdate"), c.updates) << "frame " << i;
        }
    }
}

// Update and LateUpdate are separate walks with lists of their own. Within a walk, something
// switched off, disabled or destroyed is skipped at once, but nothing is added or reordered. So
// moving A last from K's Update leaves that Update order alone and shows up in LateUpdate as K B A
// A1 A2.
TEST(FrameWalk, AWalkSeesTheComponentsAsTheyWereWhenItBegan) {
    struct Case {
        const char* name;
        std::function<void(Tree&)> prepare; // between frames, before the one checked
        std::function<void(Tree&)> change;  // from K's Update, the first of the walk
        Events updates, lateUpdates;
    };
    const Events all{"K", "A", "A1", "A2", "B"};
    // A new object misses both walks, as it has not had its Start yet. B in the last case has
    // already started, so on being switched back on it misses the Update under way but joins the
    // LateUpdate of the same frame.
    const Case cases[] = {
        {"object made", {}, [](Tree& t) { t.probe(t.world.CreateObject("N"), "N"); }, all, all},
        {"component added to a walked object", {}, [](Tree& t) { t.probe(*t.b, "B2"); }, all, all},
        {"later object switched off",
         {},
         [](Tree& t) { t.b->SetActive(false); },
         {"K", "A", "A1", "A2"},
         {"K", "A", "A1", "A2"}},
        {"ancestor of later objects switched off",
         {},
         [](Tree& t) { t.a->SetActive(false); },
         {"K", "B"},
         {"K", "B"}},
        {"later object moved under an inactive root",
         {},
         [](Tree& t) { t.a2->SetParent(t.c); },
         {"K", "A", "A1", "B"},
         {"K", "A", "A1", "B"}},
        {"later component destroyed",
         {},
         [](Tree& t) { t.world.Destroy(t.probeOf(*t.a1)); },
         {"K", "A", "A2", "B"},
         {"K", "A", "A2", "B"}},
        {"later component disabled",
         {},
         [](Tree& t) { t.probeOf(*t.a1).setEnabled(false); },
         {"K", "A", "A2", "B"},
         {"K", "A", "A2", "B"}},
        {"later object moved last",
         {},
         [](Tree& t) { t.a->SetAsLastSibling(); },
         all,
         {"K", "B", "A", "A1", "A2"}},
        {"started object switched back on",
         [](Tree& t) { t.b->SetActive(false); },
         [](Tree& t) { t.b->SetActive(true); },
         {"K", "A", "A1", "A2"},
         all},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tree t;
        // Most cases leave prepare empty, and calling an empty std::function throws.
        if (c.prepare) c.prepare(t);
        t.frame();
        bool changed = false;
        t.probeOf(*t.k).onUpdate = [&](Probe&) {
            // exchange sets the flag before the change runs, so the change is applied once however
            // often this hook is called.
            if (!std::exchange(changed, true)) c.change(t);
        };
        t.frame();
        EXPECT_EQ(tagsOf(t.log, "Update"), c.updates);
        EXPECT_EQ(tagsOf(t.log, "LateUpdate"), c.lateUpdates);
    }
}

TEST(FrameWalk, AWalkNestedInAnotherSeesTheTreeAsItIsNow) {
    struct Paused : eng::Component {
        explicit Paused(Events& l) : log(&l) {}
        void OnApplicationPause(bool) override { log->push_back(gameObject().name() + ":Pause"); }
        Events* log;
    };
    Tree t;
    t.k->AddComponent<Paused>(t.log);
    // From inside the Update walk this adds N, switches A off and then starts a second walk
    // through broadcastPause. The inner walk must build a current list, which reaches N, without
    // disturbing the outer one, which still skips A's subtree and does not visit N.
    t.probeOf(*t.k).onUpdate = [&](Probe&) {
        t.probe(t.world.CreateObject("N"), "N").gameObject().AddComponent<Paused>(t.log);
        t.a->SetActive(false);
        t.world.broadcastPause(true);
    };
    t.frame();
    EXPECT_EQ(tagsOf(t.log, "Pause"), (Events{"K", "N"}));
    EXPECT_EQ(tagsOf(t.log, "Update"), (Events{"K", "B"})) << "the outer walk keeps its list";
}

// The start frame depends on whether that frame's pass of Starts is still to come. Enabling
// between frames or from K2's Start, which runs before Late's turn, is in time for frame 0.
// Enabling from an Update comes after the pass, so Start waits for frame 1.
TEST(FrameWalk, AnAwakeComponentStartsOnceItIsEnabled) {
    struct Case {
        const char* name;
        std::function<void(Tree&, Probe&)> enable;
        int startFrame; // counted from the first frame after enable was set up
    };
    const Case cases[] = {
        {"between frames", [](Tree&, Probe& p) { p.setEnabled(true); }, 0},
        {"from an Update",
         [](Tree& t, Probe& p) { t.probeOf(*t.k).onUpdate = [&p](Probe&) { p.setEnabled(true); }; },
         1},
        {"from an earlier Start",
         [](Tree& t, Probe& p) {
             t.probe(*t.k, "K2").onStart = [&p](Probe&) { p.setEnabled(true); };
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tree t;
        Probe& late = t.probe(t.b->CreateChild("Late"), "Late");
        late.setEnabled(false);
        for (int i = 0; i < 3; ++i)
            t.frame();
        // Three frames while disabled set up the state under test: Awake has run and Start has
        // not. If either were otherwise, the frame counted below would mean nothing.
        ASSERT_TRUE(late.awoken());
        ASSERT_FALSE(late.started());
        c.enable(t, late);
        int startedIn = -1;
        for (int i = 0; i < 3; ++i) {
            t.frame();
            // Records the first frame that logs the Start and leaves it there, since the log is
            // cleared for each frame.
            if (engtest::count(t.log, "Late:Start") == 1 && startedIn < 0) startedIn = i;
        }
        EXPECT_EQ(startedIn, c.startFrame);
    }
}

TEST(FrameWalk, AComponentAddedFromAnUpdateStartsInTheNextFrame) {
    // Everything has started, so the pass of Starts would be skipped; the
    // later walks of the same frame must not hide the new component from it.
    Tree t;
    t.frame();
    bool added = false;
    t.probeOf(*t.k).onUpdate = [&](Probe&) {
        // N is created after this frame's Starts are over, so it has to wait for the next frame,
        // where it gets its Start and then its first Update.
        if (!std::exchange(added, true)) t.probe(t.world.CreateObject("N"), "N");
    };
    t.frame();
    t.frame();
    EXPECT_EQ(tagsOf(t.log, "Start"), (Events{"N"}));
    EXPECT_EQ(tagsOf(t.log, "Update"), (Events{"K", "A", "A1", "A2", "B", "N"}));
}

TEST(FrameWalk, AFrameHookMayAddAnotherThatRunsInTheSameFrame) {
    Tree t;
    // Enough hooks that adding one moves a vector's storage.
    for (int i = 0; i < 8; ++i)
        t.world.addFrameHook([] {});
    bool added = false;
    t.world.addFrameHook([&t, &added] {
        // Without this guard the hook would register one more late hook in each frame, and the
        // count of 1 in the second frame would fail.
        if (std::exchange(added, true)) return;
        t.world.addFrameHook([&t] { t.log.push_back("late hook"); });
        // This reads the captured t after addFrameHook may have moved the stored hooks, so the
        // closure that is running must outlive that move.
        t.log.push_back("first hook");
    });
    t.frame();
    EXPECT_EQ(engtest::count(t.log, "first hook"), 1);
    EXPECT_EQ(engtest::count(t.log, "late hook"), 1);
    t.frame();
    EXPECT_EQ(engtest::count(t.log, "late hook"), 1);
}

// ---- misuse inside a walk ---------------------------------------------------

struct Misuse : std::logic_error {
    using std::logic_error::logic_error;
};

// Throwing in place of the usual assert handling lets a test catch the refusal and read its
// message. An assert handler must not return here, and the exception leaves through the walk that
// was under way.
[[noreturn]] void throwMisuse(std::string_view, std::string_view message, std::string_view, int) {
    throw Misuse(std::string(message));
}

// The handler is global, so the previous one is kept and put back on destruction, also when a test
// leaves early. Copying is disabled because a second copy would restore it again at some later
// point.
class ThrowingAsserts {
public:
    ThrowingAsserts() : m_old(eng::setAssertHandler(&throwMisuse)) {}
    ~ThrowingAsserts() { eng::setAssertHandler(m_old); }
    ThrowingAsserts(const ThrowingAsserts&) = delete;
    ThrowingAsserts& operator=(const ThrowingAsserts&) = delete;

private:
    eng::AssertHandler m_old;
};

// Each arrangement plants a call to World::frame in a different callback and expects an assert
// whose message mentions World::Destroy. OnDestroy is reached by destroying A, which takes its
// child A1 along at the end of the frame.
TEST(FrameWalk, AFrameInsideAFrameOrAWalkIsRefusedWithTheFix) {
    struct Case {
        const char* name;
        std::function<void(Tree&, std::function<void()>)> arrange;
        bool outsideAFrame;
    };
    using Act = std::function<void()>;
    struct Pausing : eng::Component {
        explicit Pausing(Act f) : act(std::move(f)) {}
        void OnApplicationPause(bool) override { act(); }
        Act act;
    };
    const Case cases[] = {
        {"Update", [](Tree& t, Act act) { t.probeOf(*t.a).onUpdate = [act](Probe&) { act(); }; },
         false},
        {"LateUpdate",
         [](Tree& t, Act act) { t.probeOf(*t.a).onLateUpdate = [act](Probe&) { act(); }; }, false},
        {"Start", [](Tree& t, Act act) { t.probe(*t.b, "B2").onStart = [act](Probe&) { act(); }; },
         false},
        {"OnDestroy",
         [](Tree& t, Act act) {
             t.probeOf(*t.a1).onDestroy = [act](Probe&) { act(); };
             t.world.Destroy(*t.a);
         },
         false},
        {"a frame hook", [](Tree& t, Act act) { t.world.addFrameHook(act); }, false},
        {"a broadcast", [](Tree& t, Act act) { t.b->AddComponent<Pausing>(act); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tree t;
        ThrowingAsserts asserts;
        bool armed = true;
        c.arrange(t, [&] {
            // One attempt is enough: the flag drops before the inner frame is tried, so callbacks
            // that fire again in the recovery frame below do nothing.
            if (!std::exchange(armed, false)) return;
            t.world.frame(0.25f);
        });
        try {
            // A broadcast walks the components with no frame around it, so this case shows that a
            // walk alone is reason enough to refuse a frame.
            if (c.outsideAFrame)
                t.world.broadcastPause(true);
            else
                t.frame();
            ADD_FAILURE() << "the inner frame ran";
        } catch (const Misuse& e) {
            EXPECT_NE(std::string(e.what()).find("World::Destroy"), std::string::npos) << e.what();
        }
        // The refusal leaves the world able to go on.
        EXPECT_NO_THROW(t.frame());
        EXPECT_EQ(engtest::count(t.log, "K:Update"), 1);
    }
}

// ---- sequences --------------------------------------------------------------

// Stops another sequence when the frame holding it is freed.
struct StopOnExit {
    eng::RoutineRunner* runner;
    eng::RoutineId other;
    // Runs while the coroutine holding the guard is being freed, so stop() is entered from within
    // the runner's own clean-up. The runner must still be alive at that point.
    ~StopOnExit() { runner->stop(other); }
};

eng::Routine stopsOtherWhenFreed(eng::RoutineRunner& runner, eng::RoutineId other) {
    // A local of a coroutine lives in the coroutine's frame. The loop never ends, so the guard is
    // destroyed when the runner frees that frame and not by a normal return.
    StopOnExit guard{&runner, other};
    for (;;)
        co_await eng::NextFrame{};
}

// Each resume after the first wait adds one to n. The counter is held by reference and must
// outlive the sequence.
eng::Routine counting(int& n) {
    for (;;) {
        co_await eng::NextFrame{};
        ++n;
    }
}

TEST(FrameWalk, ASequenceStoppedWhileAnotherIsFreedStaysStopped) {
    Tree t;
    eng::RoutineRunner& runner = t.world.routines();
    Probe& p = t.probeOf(*t.a);
    int ticks = 0;
    // The one stopped sits before the one freed, so the freeing pass has
    // already looked at it.
    const eng::RoutineId counter = p.StartCoroutine(counting(ticks));
    const eng::RoutineId holder = p.StartCoroutine(stopsOtherWhenFreed(runner, counter));
    t.frame();
    t.frame();
    // Were the counter never to have run, the final comparison would hold trivially.
    ASSERT_GT(ticks, 0);
    // Stopping marks the holder; its frame is freed during the next world frame, and the guard's
    // destructor stops the counter at that moment.
    runner.stop(holder);
    t.frame(); // steps the counter once more, then frees the holder
    EXPECT_FALSE(runner.isRunning(counter));
    // Read after the freeing frame, because the counter may still take a step in it. From here on
    // the value must not move, and the owner must have no sequences left.
    const int before = ticks;
    for (int i = 0; i < 3; ++i)
        t.frame();
    EXPECT_EQ(ticks, before);
    EXPECT_EQ(runner.runningCount(&p), 0u);
}

} // namespace
