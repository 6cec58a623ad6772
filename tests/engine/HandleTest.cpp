// Ids and handles of objects and components: they read as gone however their
// target goes, never match what is later made in the same slot or in a later
// World, and misuse stops at an assertion.

#include "engine/scene/Handle.h"

#include <functional>
#include <stdexcept>
#include <string>

#include "engine/scene/Scene.h"
#include "tests/engine/EngineTestSupport.h"

namespace {

using eng::Handle;

struct Marker : eng::Component {};

// Follows handles from its destructor, as a component that lets go of
// others when it ends would.
struct Watcher : eng::Component {
    Handle<eng::GameObject> object;
    Handle<Marker> sibling;
    bool* objectGone = nullptr;
    bool* siblingGone = nullptr;
    ~Watcher() override {
        if (objectGone) *objectGone = object.get() == nullptr;
        if (siblingGone) *siblingGone = sibling.get() == nullptr;
    }
};

class HandleTest : public engtest::WorldTest {};

struct DestroyCase {
    const char* name;
    std::function<void(eng::World&, eng::GameObject& object, Marker& marker)> destroy;
    bool objectGoes;
    bool deferred; // asked for now, done at the end of the frame
};

TEST_F(HandleTest, ReadsAsGoneFromTheRequestAndResolvesToNothingOnceFreed) {
    world.registerScene("next", [](eng::Scene&) {});
    const DestroyCase cases[] = {
        {"component", [](eng::World& w, eng::GameObject&, Marker& m) { w.Destroy(m); }, false,
         true},
        {"object", [](eng::World& w, eng::GameObject& o, Marker&) { w.Destroy(o); }, true, true},
        {"parent", [](eng::World& w, eng::GameObject& o, Marker&) { w.Destroy(*o.parent()); },
         true, true},
        {"scene unload", [](eng::World& w, eng::GameObject&, Marker&) { w.LoadScene("next"); },
         true, false},
    };
    for (const auto& c : cases) {
        auto& parent = world.CreateObject("parent");
        auto& object = parent.CreateChild("object");
        auto& marker = object.AddComponent<Marker>();
        const Handle<eng::GameObject> objectRef = object;
        const Handle<Marker> markerRef = marker;
        const eng::ObjectId objectId = object.id();
        const eng::ComponentId markerId = marker.id();
        ASSERT_EQ(objectRef.get(), &object) << c.name;
        ASSERT_EQ(markerRef.get(), &marker) << c.name;

        c.destroy(world, object, marker);
        if (c.deferred) {
            // Still in memory, but nothing may drive it any more.
            EXPECT_EQ(markerRef.get(), nullptr) << c.name;
            EXPECT_EQ(eng::lookup(markerId), &marker) << c.name;
            EXPECT_EQ(objectRef.get() == nullptr, c.objectGoes) << c.name;
        }
        frames(1);
        EXPECT_EQ(markerRef.get(), nullptr) << c.name;
        EXPECT_EQ(eng::lookup(markerId), nullptr) << c.name;
        EXPECT_EQ(eng::lookup(objectId) == nullptr, c.objectGoes) << c.name;
        EXPECT_EQ(objectRef == nullptr, c.objectGoes) << c.name;
        if (!c.objectGoes) world.Destroy(parent);
        frames(1);
    }
}

TEST_F(HandleTest, AFreedSlotIsReusedUnderANewGeneration) {
    auto& first = world.CreateObject("first");
    auto& firstMarker = first.AddComponent<Marker>();
    const Handle<eng::GameObject> oldObject = first;
    const Handle<Marker> oldMarker = firstMarker;
    world.Destroy(first);
    frames(1);

    // Freed slots are handed out again first, so these take the old ones.
    auto& second = world.CreateObject("second");
    auto& secondMarker = second.AddComponent<Marker>();
    EXPECT_EQ(second.id().index, oldObject.id().index);
    EXPECT_NE(second.id().generation, oldObject.id().generation);
    EXPECT_EQ(secondMarker.id().index, oldMarker.id().index);
    EXPECT_NE(secondMarker.id(), oldMarker.id());

    // Whatever the allocator did with the addresses, the old handles see
    // nothing and do not take the new targets for theirs.
    EXPECT_EQ(oldObject.get(), nullptr);
    EXPECT_EQ(oldMarker.get(), nullptr);
    EXPECT_FALSE(oldObject.refersTo(&second));
    EXPECT_FALSE(oldMarker.refersTo(&secondMarker));
    EXPECT_EQ(Handle<Marker>(secondMarker).get(), &secondMarker);
}

TEST_F(HandleTest, IdsOfAWorldThatHasGoneNeverResolveInALaterOne) {
    Handle<eng::GameObject> oldObject;
    Handle<Marker> oldMarker;
    {
        eng::World earlier;
        auto& o = earlier.CreateObject("o");
        oldObject = o;
        oldMarker = o.AddComponent<Marker>();
        earlier.frame(0.25f);
    }
    EXPECT_EQ(eng::lookup(oldObject.id()), nullptr);
    EXPECT_EQ(eng::lookup(oldMarker.id()), nullptr);
    eng::World later;
    for (int i = 0; i < 8; ++i) later.CreateObject("o").AddComponent<Marker>();
    EXPECT_EQ(oldObject.get(), nullptr);
    EXPECT_EQ(oldMarker.get(), nullptr);
}

TEST_F(HandleTest, DestructorsRunningWhileTheWorldGoesFindTheirNeighboursGone) {
    // Nothing is marked for destruction when the World itself goes: only the
    // ids, freed before anything is torn down, keep a destructor from
    // following a handle into a half-destroyed object.
    bool parentGone = false;
    bool siblingGone = false;
    {
        eng::World w;
        auto& parent = w.CreateObject("parent");
        auto& child = parent.CreateChild("child");
        auto& watcher = child.AddComponent<Watcher>();
        watcher.object = parent;
        watcher.sibling = child.AddComponent<Marker>();
        watcher.objectGone = &parentGone;
        watcher.siblingGone = &siblingGone;
    }
    EXPECT_TRUE(parentGone);
    EXPECT_TRUE(siblingGone);
}

[[noreturn]] void throwingHandler(std::string_view, std::string_view message, std::string_view,
                                  int) {
    throw std::logic_error(std::string(message));
}

struct ThrowOnAssert {
    ThrowOnAssert() : old(eng::setAssertHandler(&throwingHandler)) {}
    ~ThrowOnAssert() { eng::setAssertHandler(old); }
    eng::AssertHandler old;
};

TEST_F(HandleTest, MisuseStopsAtAnAssertion) {
    ThrowOnAssert asserts;
    auto& o = world.CreateObject("o");
    const Handle<Marker> marker = o.AddComponent<Marker>();
    world.Destroy(o);
    frames(1);
    // Accessors that promise a target.
    EXPECT_THROW((void)*marker, std::logic_error);
    EXPECT_THROW((void)marker->enabled(), std::logic_error);
    // An id no table made.
    EXPECT_THROW((void)eng::lookup(eng::ObjectId{0x40000000u, 1u}), std::logic_error);
    // A component that is on no object yet.
    Marker loose;
    EXPECT_THROW((void)loose.gameObject(), std::logic_error);
    // An empty id is no misuse: it names nothing.
    EXPECT_EQ(eng::lookup(eng::ComponentId{}), nullptr);
}

} // namespace
