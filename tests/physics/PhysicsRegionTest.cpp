// Regions: one Box2D world per PhysicsRegion2D subtree, stepped in parallel.

#include "engine/core/Workers.h"
#include "engine/physics/Physics2D.h"
#include "engine/scene/GameObject.h"
#include "tests/engine/EngineTestSupport.h"
#include "tests/physics/ContactLog.h"

#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using engtest::Events;

// Builds several PhysicsRegion2D subtrees in one World and checks that bodies meet only inside
// their own region, while queries, gravity and stats cover all regions together. An object's
// region follows from its parent chain, and objects outside any region share the default one. The
// fixture's helpers therefore take a parent, with nullptr for a root. Balls log their contacts to
// a shared list, which is also compared between runs with different worker counts. Further tests
// move bodies between regions and remove regions while the World runs.
constexpr float kFrame = 1.0f / 60.0f;

using physicstest::ContactLog;

// Restores the worker count a test changed.
struct WorkerCount {
    // Read when the fixture is built, before a test can change the count; the destructor puts it
    // back even when an assertion ends the test early.
    int before = eng::Workers::count();
    ~WorkerCount() { eng::Workers::setCount(before); }
};

class PhysicsRegionTest : public ::testing::Test {
protected:
    engtest::FreshClocks clocks;
    // Declared before world, so the count is restored only after the World has been destroyed.
    WorkerCount restoreWorkers;
    std::unique_ptr<eng::World> world = std::make_unique<eng::World>();
    Events log;

    eng::GameObject& region(const std::string& name) {
        auto& o = world->CreateObject(name);
        o.AddComponent<eng::PhysicsRegion2D>();
        return o;
    }
    // Under parent, or a root when parent is nullptr.
    eng::GameObject& object(eng::GameObject* parent, const std::string& name, eng::Vec2 at) {
        // The position is set after parenting and is a world position, so it means the same under
        // any parent.
        auto& o = parent ? parent->CreateChild(name) : world->CreateObject(name);
        o.transform().setPosition({at.x, at.y, 0.0f});
        return o;
    }
    eng::GameObject& ground(eng::GameObject* parent, const std::string& name, eng::Vec2 at = {}) {
        auto& o = object(parent, name, at);
        o.AddComponent<eng::BoxCollider2D>().setSize({10, 1});
        return o;
    }
    // The listener has no tag, so its lines start with the object's own name, as in "ball:enter
    // groundA".
    eng::Rigidbody2D& ball(eng::GameObject* parent, const std::string& name, eng::Vec2 at) {
        auto& o = object(parent, name, at);
        auto& rb = o.AddComponent<eng::Rigidbody2D>();
        o.AddComponent<eng::CircleCollider2D>().setRadius(0.25f);
        o.AddComponent<ContactLog>().log = &log;
        return rb;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            world->frame(kFrame);
    }
};

TEST_F(PhysicsRegionTest, BodiesTouchOnlyWithinTheirRegion) {
    struct Case {
        const char* name;
        const char* groundIn; // "" for the default region
        const char* ballIn;
        bool touch;
    };
    const Case cases[] = {
        {"both in the default region", "", "", true},
        {"both in one region", "A", "A", true},
        {"in two regions", "A", "B", false},
        {"a region and the default one", "A", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.reset();
        world = std::make_unique<eng::World>();
        log.clear();
        // Maps "" to no parent and creates a region on first use. Looking it up first matters when
        // both names are "A": ground and ball must share one region, not get two of the same name.
        auto in = [&](const char* r) -> eng::GameObject* {
            if (!*r) return nullptr;
            if (auto* found = world->Find(r)) return found;
            return &region(r);
        };
        eng::GameObject* gParent = in(c.groundIn);
        eng::GameObject* bParent = in(c.ballIn);
        ground(gParent, "ground");
        auto& rb = ball(bParent, "ball", {0, 2});
        // Free fall for 1.5 s covers about 11 units, so a ball that misses the ground is far below
        // -2 by then, while one that lands has time to settle at 0.75.
        frames(90);
        EXPECT_EQ(!log.empty(), c.touch) << testing::PrintToString(log);
        if (c.touch)
            EXPECT_NEAR(rb.transform().position().y, 0.75f, 0.02f);
        else
            EXPECT_LT(rb.transform().position().y, -2.0f);
        const auto s = eng::Physics2D::stats();
        EXPECT_EQ(s.bodies, 2); // summed over the regions
        EXPECT_EQ(s.contacts, c.touch ? 1 : 0);
    }
}

TEST_F(PhysicsRegionTest, QueriesAndSettingsCoverEveryRegion) {
    auto& a = region("A");
    ground(&a, "near", {0, 0});
    ground(nullptr, "far", {0, -3});
    auto& b = region("B");
    ground(&b, "farther", {0, -6});
    // Set after A and B exist but before the region "late" is made, so a region created later must
    // pick up the current value.
    eng::Physics2D::setGravity({0, 0}); // before the regions' bodies exist
    auto& late = region("late");
    auto& rb = ball(&late, "ball", {20, 0});
    frames(10);
    EXPECT_EQ(rb.transform().position().y, 0.0f); // a later region takes the gravity

    // The ray crosses all three boxes, each in a different region, and the nearest must win: the
    // top of "near" is at 0.5, so the distance is 5 - 0.5 = 4.5.
    const auto hit = eng::Physics2D::raycast({0, 5}, {0, -1}, 20);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->gameObject().name(), "near");
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    // Starts below "far", whose underside is at -3.5, so only "farther" lies ahead.
    const auto below = eng::Physics2D::raycast({0, -4}, {0, -1}, 20);
    ASSERT_TRUE(below);
    EXPECT_EQ(below.collider->gameObject().name(), "farther");

    // Covers the same spot as "far" but in region B, so one point query has to gather results from
    // two regions.
    ground(&b, "over", {0, -3});
    frames(1);
    std::vector<std::string> names;
    for (auto& h : eng::Physics2D::overlapPoint({0, -3}))
        names.push_back(h->gameObject().name());
    EXPECT_EQ(names, (std::vector<std::string>{"far", "over"})); // region order: default first
}

// The same scene with the regions stepped on the calling thread and on three
// workers: bitwise the same poses and the same events, in the same order.
TEST_F(PhysicsRegionTest, ResultsDoNotDependOnTheWorkerCount) {
    auto run = [](int workers) {
        eng::Workers::setCount(workers);
        eng::Time::reset();
        // Declared before the World, so the list the listeners point to outlives them.
        Events events;
        eng::World w;
        std::vector<eng::GameObject*> regions, balls;
        for (int r = 0; r < 5; ++r) {
            auto& root = w.CreateObject("r" + std::to_string(r));
            // Root 0 gets no marker, so its bodies run in the default region beside four real
            // ones.
            if (r > 0) root.AddComponent<eng::PhysicsRegion2D>();
            regions.push_back(&root);
            auto& g = root.CreateChild("g" + std::to_string(r));
            g.AddComponent<eng::BoxCollider2D>().setSize({12, 1});
            for (int i = 0; i < 12; ++i) {
                auto& o = root.CreateChild("b" + std::to_string(r) + "." + std::to_string(i));
                // Neighbours are about 0.55 apart and 0.56 across, so they start just overlapping.
                // The shift by r gives each region a different layout, so mixed-up results would
                // show.
                o.transform().setPosition({-3.0f + 0.41f * i + 0.07f * r, 1.0f + 0.37f * i, 0});
                o.AddComponent<eng::Rigidbody2D>().setAngularVelocity(10.0f * i - 20.0f * r);
                o.AddComponent<eng::CircleCollider2D>().setRadius(0.28f);
                o.AddComponent<ContactLog>().log = &events;
                balls.push_back(&o);
            }
        }
        for (int f = 0; f < 240; ++f) {
            // Bodies change regions on the way, as pool objects do.
            if (f % 40 == 20) {
                // Moves happen at f = 20, 60, 100 and so on up to 220. At 60, for example, f / 40
                // is 1, so ball 7 leaves root 0 for root 1. The choice depends on f alone and is
                // the same in both runs.
                auto* b = balls[static_cast<std::size_t>(f / 40 * 7 % balls.size())];
                b->SetParent(regions[static_cast<std::size_t>(f / 40 % regions.size())]);
            }
            w.frame(kFrame);
        }
        std::vector<float> poses;
        for (auto* o : balls) {
            poses.push_back(o->transform().position().x);
            poses.push_back(o->transform().position().y);
            poses.push_back(o->transform().rotation());
        }
        return std::make_pair(poses, events);
    };
    const auto [posesA, eventsA] = run(0);
    const auto [posesB, eventsB] = run(3);
    ASSERT_EQ(posesA.size(), posesB.size());
    EXPECT_EQ(std::memcmp(posesA.data(), posesB.data(), posesA.size() * sizeof(float)), 0);
    // Guards against an empty comparison: with 60 balls there must be more events than balls.
    EXPECT_GT(eventsA.size(), 60u);
    // Compares the order too, so events from regions stepped in parallel must be delivered in a
    // fixed sequence.
    EXPECT_EQ(eventsA, eventsB);
}

TEST_F(PhysicsRegionTest, AReparentedBodyKeepsItsMotionAndTouchesItsNewRegion) {
    auto& a = region("A");
    auto& b = region("B");
    ground(&a, "groundA");
    // Where the ball rests, but in the other region: it does not hold the
    // ball up until the ball moves there.
    ground(&b, "groundB", {0, 0});
    auto& rb = ball(&a, "ball", {0, 0.76f});
    // Without friction the ground doesn't slow the ball, so the distance it slides later can be
    // predicted.
    rb.gameObject().GetComponent<eng::Collider2D>()->setFriction(0.0f);
    rb.setGravityScale(0.5f);
    frames(20);
    ASSERT_EQ(log, (Events{"ball:enter groundA@1"}));
    rb.setVelocity({2.0f, 0.0f});
    rb.setAngularVelocity(90.0f);
    frames(1);
    const eng::Vec3 at = rb.transform().position();
    const eng::Vec2 v = rb.velocity();
    const float spin = rb.angularVelocity();
    const float mass = rb.mass();

    // Runs between steps 21 and 22. The pose, velocity, spin and mass must carry over exactly, so
    // they are compared without a tolerance, before another frame runs.
    rb.gameObject().SetParent(&b);
    EXPECT_EQ(rb.transform().position().x, at.x);
    EXPECT_EQ(rb.transform().position().y, at.y);
    EXPECT_EQ(rb.velocity().x, v.x);
    EXPECT_EQ(rb.velocity().y, v.y);
    EXPECT_EQ(rb.angularVelocity(), spin);
    EXPECT_EQ(rb.mass(), mass);
    // Two grounds and one ball: the body was moved, not duplicated.
    EXPECT_EQ(eng::Physics2D::stats().bodies, 3);
    frames(1);
    // The old contact ended when the body moved, before the new one began.
    EXPECT_EQ(log,
              (Events{"ball:enter groundA@1", "ball:exit groundA@22", "ball:enter groundB@22"}));
    frames(30);
    EXPECT_NEAR(rb.transform().position().y, 0.75f, 0.02f); // held up by groundB now
    // At a speed of 2 the ball covers about 1 unit in 30 frames; 0.9 leaves some slack.
    EXPECT_GT(rb.transform().position().x, at.x + 0.9f);    // still sliding

    // A collider's own static body moves too: groundA under B holds the
    // ball up where groundB ends.
    auto& ga = *world->Find("A/groundA");
    ga.SetParent(&b);
    // At x = 12 groundA spans 7 to 17, beyond groundB's end at 5. With groundB switched off as
    // well, nothing else can hold the ball up there.
    ga.transform().setPosition({12, 0, 0});
    world->Find("B/groundB")->SetActive(false);
    rb.teleport({12, 0.76f}, 0.0f);
    rb.setVelocity({0, 0});
    frames(30);
    EXPECT_NEAR(rb.transform().position().y, 0.75f, 0.02f);
}

TEST_F(PhysicsRegionTest, ARegionThatGoesLeavesNothingBehind) {
    ground(nullptr, "ground");
    auto& gone = region("gone");
    ground(&gone, "inner", {0, 5});
    ball(&gone, "rider", {0, 6});
    frames(30);
    // Takes the region's whole subtree with it, so the count below leaves just the ground in the
    // default region.
    world->Destroy(gone);
    frames(2);
    EXPECT_EQ(eng::Physics2D::stats().bodies, 1);

    // Only the marker goes: its bodies fall back to the default region and
    // meet the ground there.
    auto& kept = region("kept");
    auto& rb = ball(&kept, "ball", {0, 3});
    // Destroys the component and not its object, so the ball and its parent live on without a
    // region.
    world->Destroy(*kept.GetComponent<eng::PhysicsRegion2D>());
    frames(120);
    EXPECT_NEAR(rb.transform().position().y, 0.75f, 0.02f);
    // Counts only the ball's lines, since the rider of the first half wrote to the same log.
    EXPECT_EQ(engtest::only(log, "ball:enter ground").size(), 1u);
}

} // namespace
