// The world's frame walk and the notifications components get from it.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "tests/engine/EngineTestSupport.h"

namespace {

using engtest::Events;
using engtest::Probe;
using engtest::only;

// Gives these tests a suite name of their own. The world, the log, frames() and addProbe() are
// inherited from WorldTest.
class EngineSceneTest : public engtest::WorldTest {};

// Never finishes by itself; it runs until its owner is disabled or destroyed. The text is taken by
// value so that the coroutine keeps its own copy, since a reference to the caller's temporary
// would dangle after the first wait. The wait comes first, so starting the routine records
// nothing.
eng::Routine everyFrame(Probe& p, std::string what) {
    for (;;) {
        co_await eng::NextFrame{};
        p.note(what);
    }
}

// Like everyFrame, but resumed late in the frame, after the render callback and before pending
// destruction is carried out.
eng::Routine everyEndOfFrame(Probe& p) {
    for (;;) {
        co_await eng::WaitForEndOfFrame{};
        p.note("eof");
    }
}

// Lines up a scene activation, an update, two kinds of routine, a hook, a render callback and a
// destruction so that all of them fall in the third frame, and then compares that whole frame with
// one list.
TEST_F(EngineSceneTest, OneFrameRunsItsStepsInOrder) {
    world.registerScene("Next", [this](eng::Scene& s) { addProbe(s.CreateRoot("B"), "B"); });
    auto& a = world.CreateObject("A");
    // A has to outlive the switch to Next; otherwise it would end with the old scene and have
    // nothing to show in the frame under test.
    world.DontDestroyOnLoad(a);
    Probe& pa = addProbe(a, "A");
    pa.StartCoroutine(everyFrame(pa, "seq"));
    pa.StartCoroutine(everyEndOfFrame(pa));
    world.addFrameHook([this] { log.push_back("hook"); });
    auto load = world.LoadSceneAsync("Next");

    // After two frames the load is still pending, so the activation falls in the frame that is
    // recorded below.
    frames(2);
    ASSERT_FALSE(load->isDone);
    EXPECT_EQ(eng::Time::frameCount(), 2);
    // Set only now, so that A asks for its own destruction in the recorded frame. It still gets
    // its routine steps and LateUpdate, and ends after "eof".
    pa.onUpdate = [this](Probe& p) { world.Destroy(p.gameObject()); };
    log.clear();
    world.frame(0.25f, [this] { log.push_back("render"); });

    // The new scene wakes and starts before any Update. Each phase then runs over all objects
    // before the next begins, with A, the kept object, ahead of B.
    const Events expected{"B:Awake",      "B:OnEnable",   "B:Start",  "A:Update",
                          "B:Update",     "A:seq",        "hook",     "A:LateUpdate",
                          "B:LateUpdate", "render",       "A:eof",    "A:OnDisable",
                          "A:OnDestroy"};
    EXPECT_EQ(log, expected);
    EXPECT_TRUE(load->isDone);
    EXPECT_EQ(eng::Time::frameCount(), 3);
}

TEST_F(EngineSceneTest, StartRunsOnceBeforeTheFirstUpdate) {
    auto& o = world.CreateObject("O");
    addProbe(o, "P");
    // On an active object Awake and OnEnable run inside addProbe itself, while Start is held back
    // until the first frame.
    EXPECT_EQ(log, (Events{"P:Awake", "P:OnEnable"}));
    frames(3);
    EXPECT_EQ(log, (Events{"P:Awake", "P:OnEnable", "P:Start", "P:Update", "P:LateUpdate",
                           "P:Update", "P:LateUpdate", "P:Update", "P:LateUpdate"}));
}

// The first object's Awake looks for an object created later in the same scene, which it can find
// only if building is finished before waking begins.
TEST_F(EngineSceneTest, ALoadedSceneExistsWholeBeforeAnyAwakeAndWakesBeforeAnyStart) {
    bool sawLastObject = false;
    // The builder runs during the frames below, not here. It may capture locals by reference
    // because those frames are run before this test returns.
    world.registerScene("Level", [&](eng::Scene& s) {
        Probe& first = addProbe(s.CreateRoot("First"), "First");
        first.onAwake = [&](Probe&) {
            sawLastObject = eng::World::current()->Find("Holder/Last") != nullptr;
        };
        auto& holder = s.CreateRoot("Holder");
        addProbe(holder, "Holder");
        addProbe(holder.CreateChild("Last"), "Last");
        auto& sleeper = s.CreateRoot("Sleeper");
        sleeper.SetActive(false);
        addProbe(sleeper, "Sleeper");
        // Nothing wakes while the scene is still being built.
        EXPECT_TRUE(log.empty());
    });
    auto load = world.LoadSceneAsync("Level");
    frames(3);
    ASSERT_TRUE(load->isDone);
    EXPECT_TRUE(sawLastObject);
    // Waking goes parent before child, with Awake and OnEnable paired on each object, and the
    // Starts follow only when all three have woken. Sleeper is inactive and does not appear.
    const Events expected{"First:Awake", "First:OnEnable", "Holder:Awake", "Holder:OnEnable",
                          "Last:Awake",  "Last:OnEnable",  "First:Start",  "Holder:Start",
                          "Last:Start"};
    // Nine entries are six for waking and three Starts. The min keeps the slice inside a log that
    // came out shorter, so the comparison fails instead of reading past the end. Its type is
    // spelled out because 9 and size() differ in type.
    EXPECT_EQ(Events(log.begin(), log.begin() + std::min<std::ptrdiff_t>(9, log.size())), expected)
        << "Update and LateUpdate follow the Starts";
    log.clear();

    // Waking happens inside the call; Start is not in the list because no frame has run since.
    world.Find("Sleeper")->SetActive(true);
    EXPECT_EQ(log, (Events{"Sleeper:Awake", "Sleeper:OnEnable"}));
}

TEST_F(EngineSceneTest, DeactivationDisablesTheSubtreeAndReactivationDoesNotAwakeAgain) {
    auto& parent = world.CreateObject("Parent");
    Probe& p = addProbe(parent, "P");
    auto& child = parent.CreateChild("Child");
    addProbe(child, "C");
    auto& off = parent.CreateChild("Off");
    // Off is switched off by its own flag, so bringing the parent back must not wake it.
    off.SetActive(false);
    addProbe(off, "Off");
    // The id is kept so that the routine can be asked about after its owner is disabled.
    const auto id = p.StartCoroutine(everyFrame(p, "seq"));
    frames(2);
    log.clear();

    parent.SetActive(false);
    // Parent before child. Off was never enabled, so it has no OnDisable to get.
    EXPECT_EQ(log, (Events{"P:OnDisable", "C:OnDisable"}));
    // The routine is ended, not paused, as the last list of this test also shows.
    EXPECT_FALSE(world.routines().isRunning(id));
    EXPECT_FALSE(child.activeInHierarchy());
    log.clear();
    frames(2);
    EXPECT_TRUE(log.empty()) << "an inactive subtree gets no Update and no sequence steps";

    parent.SetActive(true);
    EXPECT_EQ(log, (Events{"P:OnEnable", "C:OnEnable"}))
        << "a child switched off itself stays asleep, and nothing awakes twice";
    log.clear();
    frames(1);
    // There is no second Start, and no "P:seq" either: after reactivation the sequence would need
    // a new StartCoroutine.
    EXPECT_EQ(log, (Events{"P:Update", "C:Update", "P:LateUpdate", "C:LateUpdate"}));
}

TEST_F(EngineSceneTest, AnInactiveObjectAwakesOnlyWhenActivated) {
    auto& o = world.CreateObject("O");
    // Switched off before the probe is added, because a probe added to an active object wakes at
    // once.
    o.SetActive(false);
    Probe& p = addProbe(o, "P");
    frames(2);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(p.awoken());

    o.SetActive(true);
    EXPECT_EQ(log, (Events{"P:Awake", "P:OnEnable"}));
    frames(1);
    // Activation outside a frame gives Awake and OnEnable immediately, and Start comes with the
    // next frame, once.
    EXPECT_EQ(only(log, "P:Start").size(), 1u);

    // Moving an object out from under an inactive parent activates it too.
    auto& hidden = world.CreateObject("Hidden");
    hidden.SetActive(false);
    auto& inner = hidden.CreateChild("Inner");
    addProbe(inner, "I");
    EXPECT_TRUE(only(log, "I:").empty());
    // Inner's own flag was on all along and only its parent held it back. As a root it is active
    // in the hierarchy, so it wakes inside this call.
    inner.SetParent(nullptr);
    EXPECT_EQ(only(log, "I:"), (Events{"I:Awake", "I:OnEnable"}));
}

// Hears a reparenting, with the parent it finds then.
class ParentWatch : public eng::Component {
public:
    // Keeps a pointer to the caller's log, which therefore has to outlive the component.
    ParentWatch(Events& log, std::string tag) : m_log(&log), m_tag(std::move(tag)) {}
    void OnEnable() override { m_log->push_back(m_tag + ":OnEnable"); }
    void OnTransformParentChanged() override {
        // Starts from its own object and climbs, so a component on a root reports that root's own
        // name. That is why the second move below reads "M:moved under Mover".
        const eng::GameObject* top = &gameObject();
        while (top->parent()) top = top->parent();
        m_log->push_back(m_tag + ":moved under " + top->name());
    }

private:
    Events* m_log;
    std::string m_tag;
};

TEST_F(EngineSceneTest, ReparentingTellsTheMovedSubtreeAfterTheMove) {
    auto& a = world.CreateObject("A");
    auto& hidden = world.CreateObject("Hidden");
    hidden.SetActive(false);
    auto& mover = a.CreateChild("Mover");
    auto& child = mover.CreateChild("Child");
    child.SetActive(false); // told as well: inactive objects keep what they depend on
    mover.AddComponent<ParentWatch>(log, "M");
    child.AddComponent<ParentWatch>(log, "C");
    // The old parent. Its subtree changes, but its own chain of parents does not.
    a.AddComponent<ParentWatch>(log, "A"); // not moved: not told
    // Drops the OnEnable notes made while the components were added.
    log.clear();

    mover.SetParent(&hidden);
    // The moved object hears first, then its inactive child, and both already find Hidden at the
    // top.
    EXPECT_EQ(log, (Events{"M:moved under Hidden", "C:moved under Hidden"}));
    log.clear();
    // Out from under an inactive parent: enabled first, then told.
    mover.SetParent(nullptr);
    // C is told of the move but gets no OnEnable, since its own object is still switched off.
    EXPECT_EQ(log, (Events{"M:OnEnable", "M:moved under Mover", "C:moved under Mover"}));
    log.clear();
    mover.SetParent(nullptr); // no move, no notification
    EXPECT_TRUE(log.empty());
}

TEST_F(EngineSceneTest, DisablingAComponentSkipsItsUpdatesButKeepsItAwake) {
    auto& o = world.CreateObject("O");
    Probe& p = addProbe(o, "P");
    // Gets Start out of the way, so that the list below would show it if enabling ran it a second
    // time.
    frames(1);
    log.clear();
    p.setEnabled(false);
    frames(1);
    p.setEnabled(true);
    frames(1);
    // The frame between the two calls leaves no entry at all, and enabling again brings neither
    // Awake nor Start.
    EXPECT_EQ(log, (Events{"P:OnDisable", "P:OnEnable", "P:Update", "P:LateUpdate"}));
}

// Destroy only marks the object. Until the frame ends it keeps its name, its place in the tree and
// its callbacks.
TEST_F(EngineSceneTest, DestroyWaitsForTheEndOfTheFrameAndEndsChildrenFirst) {
    auto& parent = world.CreateObject("Parent");
    addProbe(parent, "P");
    auto& child = parent.CreateChild("Child");
    addProbe(child, "C");
    auto& killer = world.CreateObject("Killer");
    Probe& k = addProbe(killer, "K");
    // Gathered inside the Update and checked after the frame, because by then the parent can no
    // longer be touched.
    bool validAfterDestroy = false;
    k.onUpdate = [&](Probe&) {
        world.Destroy(parent);
        world.Destroy(parent); // asking twice is harmless
        validAfterDestroy = parent.name() == "Parent" && parent.destroyPending() &&
                            world.Find("Parent/Child") == &child;
    };
    frames(1);
    EXPECT_TRUE(validAfterDestroy);
    // "OnD" matches both OnDisable and OnDestroy, so two probes ending once give four entries.
    // Acting on the second Destroy as well would give more.
    EXPECT_EQ(only(log, "P:OnD").size() + only(log, "C:OnD").size(), 4u);
    const Events ends{"C:OnDisable", "C:OnDestroy", "P:OnDisable", "P:OnDestroy"};
    // The endings are the last thing in the log, after the LateUpdates of the same frame.
    Events tail(log.end() - 4, log.end());
    EXPECT_EQ(tail, ends);
    EXPECT_EQ(world.Find("Parent"), nullptr);
    // With P and C gone, the killer's probe is the only one left to find.
    EXPECT_EQ(world.FindObjectOfType<Probe>(), &k);
}

TEST_F(EngineSceneTest, DestroyingAComponentLeavesItsObject) {
    auto& o = world.CreateObject("O");
    Probe& a = addProbe(o, "A");
    addProbe(o, "B");
    world.Destroy(a);
    frames(1);
    // The request came before the first frame, so A ends without ever getting Start or Update.
    EXPECT_EQ(only(log, "A:"), (Events{"A:Awake", "A:OnEnable", "A:OnDisable", "A:OnDestroy"}));
    // An ASSERT, since the next line reads entry 0. The static_cast there holds because this
    // object is given only Probes.
    ASSERT_EQ(o.components().size(), 1u);
    EXPECT_EQ(static_cast<Probe*>(o.components()[0].get())->tag(), "B");
}

// Changes the set of objects while the world is walking it: each Update of the spawner marks the
// previous object and makes a new one, and each new object makes and drops a child in its own
// Update.
TEST_F(EngineSceneTest, ObjectsMayBeMadeAndDestroyedFromInsideUpdate) {
    auto& spawner = world.CreateObject("Spawner");
    Probe& s = addProbe(spawner, "S");
    eng::GameObject* last = nullptr;
    int made = 0;
    s.onUpdate = [&](Probe&) {
        // Null in the first frame. Later it points at the object made one frame ago, which is
        // still alive because nothing has asked for its destruction until now.
        if (last) world.Destroy(*last);
        auto& o = world.CreateObject("Spawned" + std::to_string(made));
        Probe& p = addProbe(o, "N" + std::to_string(made));
        // The new object's own children are destroyed from its Update next frame.
        p.onUpdate = [&](Probe& self) {
            auto& kid = self.gameObject().CreateChild("Kid");
            world.Destroy(kid);
        };
        last = &o;
        ++made;
    };
    // Frame n makes Spawned(n-1) and marks Spawned(n-2). Frame 5 therefore makes Spawned4 and ends
    // Spawned3, which is what the last two checks look for.
    frames(5);
    EXPECT_EQ(made, 5);
    // Each spawned object woke at once, started and updated the next frame,
    // then went at the end of that frame.
    EXPECT_EQ(only(log, "N1:"), (Events{"N1:Awake", "N1:OnEnable", "N1:Start", "N1:Update",
                                         "N1:LateUpdate", "N1:OnDisable", "N1:OnDestroy"}));
    EXPECT_EQ(world.Find("Spawned3"), nullptr);
    EXPECT_NE(world.Find("Spawned4"), nullptr);
}

TEST_F(EngineSceneTest, OnDestroyMayDestroyOtherObjectsAndItsOwnChildren) {
    auto& parent = world.CreateObject("Parent");
    Probe& p = addProbe(parent, "P");
    auto& child = parent.CreateChild("Child");
    addProbe(child, "C");
    auto& other = world.CreateObject("Other");
    addProbe(other, "O");
    // Children end first, so C has already had its OnDestroy when this runs. The requests for C,
    // its probe and the parent itself concern things already ending and must not end them twice;
    // only Other is new.
    p.onDestroy = [&](Probe&) {
        world.Destroy(*child.GetComponent<Probe>());
        world.Destroy(child);
        world.Destroy(other);
        world.Destroy(parent);
    };
    world.Destroy(parent);
    frames(1);
    EXPECT_EQ(engtest::count(log, "C:OnDestroy"), 1);
    EXPECT_EQ(engtest::count(log, "P:OnDestroy"), 1);
    EXPECT_EQ(engtest::count(log, "O:OnDestroy"), 1) << "destruction asked for while destroying "
                                                        "still happens in the same frame";
    // Other was asked for in the middle of destruction and is gone too, not left over for the next
    // frame.
    EXPECT_TRUE(world.activeScene().roots().empty());
}

TEST_F(EngineSceneTest, PersistentObjectsSurviveASceneChangeAndTheRestEndWhenItActivates) {
    world.registerScene("Next", [this](eng::Scene& s) { addProbe(s.CreateRoot("New"), "New"); });
    auto& keeper = world.CreateObject("Keeper");
    // The probe sits on a child, so this also shows that keeping an object keeps its whole
    // subtree.
    addProbe(keeper.CreateChild("Part"), "Keep");
    world.DontDestroyOnLoad(keeper);
    addProbe(world.CreateObject("Old"), "Old");
    // A manager that clears up what it made when its scene ends.
    auto& mgr = world.CreateObject("Mgr");
    auto& spawned = world.CreateObject("Spawned");
    addProbe(spawned, "Spawned");
    // The scene change ends Spawned as well, so it is asked for from two sides and must still get
    // a single OnDestroy.
    addProbe(mgr, "Mgr").onDestroy = [&](Probe&) { world.Destroy(spawned); };
    frames(1);

    auto load = world.LoadSceneAsync("Next");
    // Holds the load back. Without this the scene would already have switched during the three
    // frames below.
    load->allowSceneActivation = false;
    frames(3);
    EXPECT_TRUE(only(log, "Old:OnDestroy").empty()) << "the old scene lives until activation";
    log.clear();
    load->allowSceneActivation = true;
    // Asked for between frames, and overtaken by the scene change.
    world.Destroy(*world.Find("Old"));
    frames(1);

    ASSERT_TRUE(load->isDone);
    EXPECT_EQ(only(log, "Old:"), (Events{"Old:OnDisable", "Old:OnDestroy"}));
    EXPECT_EQ(engtest::count(log, "Spawned:OnDestroy"), 1);
    // The kept object sees an ordinary frame: it is neither disabled nor woken again by the
    // change.
    EXPECT_EQ(only(log, "Keep:"), (Events{"Keep:Update", "Keep:LateUpdate"}));
    EXPECT_EQ(world.activeScene().name(), "Next");
    EXPECT_EQ(world.Find("Old"), nullptr);
    EXPECT_NE(world.Find("Keeper/Part"), nullptr);
    EXPECT_NE(world.Find("New"), nullptr);
}

// Preparing a scene and activating it are separate steps. While activation is held back the scene
// is already built, but it cannot be found and nothing in it has woken.
TEST_F(EngineSceneTest, AnAsyncLoadWaitsAtNinetyPercentUntilAllowed) {
    // Counts runs of the builder, to show that activation uses the scene built during the wait and
    // does not build it again.
    int built = 0;
    world.registerScene("Shop", [&](eng::Scene& s) {
        ++built;
        addProbe(s.CreateRoot("Counter"), "Counter");
    });
    auto load = world.LoadSceneAsync("Shop");
    load->allowSceneActivation = false;
    float last = load->progress;
    for (int i = 0; i < 6; ++i) {
        world.frame(0.25f);
        // Progress may stand still between frames but must not go back, and it must not pass 0.9
        // before activation is allowed.
        EXPECT_GE(load->progress, last);
        EXPECT_LE(load->progress, 0.9f);
        last = load->progress;
    }
    EXPECT_FLOAT_EQ(load->progress, 0.9f);
    EXPECT_FALSE(load->isDone);
    EXPECT_EQ(built, 1);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(world.Find("Counter"), nullptr);

    load->allowSceneActivation = true;
    world.frame(0.25f);
    EXPECT_TRUE(load->isDone);
    EXPECT_FALSE(load->failed);
    EXPECT_FLOAT_EQ(load->progress, 1.0f);
    // Activated at the start of the frame: the scene's objects ran this frame.
    EXPECT_EQ(log, (Events{"Counter:Awake", "Counter:OnEnable", "Counter:Start", "Counter:Update",
                           "Counter:LateUpdate"}));
    EXPECT_EQ(built, 1);
}

// LoadScene needs one frame where LoadSceneAsync needs several, but it too returns before anything
// has changed: the old scene is still there until the next frame begins.
TEST_F(EngineSceneTest, LoadSceneSwitchesAtTheStartOfTheNextFrame) {
    world.registerScene("Next", [this](eng::Scene& s) { addProbe(s.CreateRoot("New"), "New"); });
    addProbe(world.CreateObject("Old"), "Old");
    auto load = world.LoadScene("Next");
    EXPECT_FALSE(load->isDone);
    EXPECT_NE(world.Find("Old"), nullptr);
    log.clear();
    world.frame(0.25f);
    ASSERT_TRUE(load->isDone);
    EXPECT_FLOAT_EQ(load->progress, 1.0f);
    // The old scene ends completely before the new one wakes, and the new objects get a full first
    // frame.
    EXPECT_EQ(log, (Events{"Old:OnDisable", "Old:OnDestroy", "New:Awake", "New:OnEnable",
                           "New:Start", "New:Update", "New:LateUpdate"}));

    engtest::LogCapture capture;
    auto bad = world.LoadScene("NoSuchScene-7f3a");
    world.frame(0.25f);
    // An unknown name is settled in one frame as well, as failed and done, and the scene just
    // loaded stays in place.
    EXPECT_TRUE(bad->failed);
    EXPECT_TRUE(bad->isDone);
    EXPECT_NE(world.Find("New"), nullptr);
}

TEST_F(EngineSceneTest, AnUnknownSceneFailsAndLeavesTheCurrentOneRunning) {
    engtest::LogCapture capture;
    addProbe(world.CreateObject("Stay"), "Stay");
    auto load = world.LoadSceneAsync("NoSuchScene-7f3a");
    // As many frames as a good async load needs to become active, so a switch would have shown by
    // now.
    frames(3);
    EXPECT_TRUE(load->failed);
    EXPECT_TRUE(load->isDone);
    EXPECT_FALSE(capture.errors.empty());
    EXPECT_TRUE(only(log, "Stay:OnDestroy").empty());
    EXPECT_NE(world.Find("Stay"), nullptr);
    EXPECT_FALSE(world.hasScene("NoSuchScene-7f3a"));
}

TEST_F(EngineSceneTest, ApplicationNotificationsReachAwakeComponentsOnly) {
    // Writes no tag, so every component that hears a call adds the same word. If the sleeping one
    // were told too, the words would appear twice.
    struct AppProbe : eng::Component {
        Events* log;
        explicit AppProbe(Events& l) : log(&l) {}
        void OnApplicationPause(bool p) override { log->push_back(p ? "pause" : "resume"); }
        void OnApplicationFocus(bool f) override { log->push_back(f ? "focus" : "blur"); }
        void OnApplicationQuit() override { log->push_back("quit"); }
    };
    world.CreateObject("Awake").AddComponent<AppProbe>(log);
    auto& asleep = world.CreateObject("Asleep");
    // Switched off before its component is added, so that component never wakes.
    asleep.SetActive(false);
    asleep.AddComponent<AppProbe>(log);
    // Broadcasts are delivered inside the call; no frame is run in this test.
    world.broadcastPause(true);
    world.broadcastPause(false);
    world.broadcastFocus(false);
    world.broadcastQuit();
    EXPECT_EQ(log, (Events{"pause", "resume", "blur", "quit"}));
}

} // namespace
