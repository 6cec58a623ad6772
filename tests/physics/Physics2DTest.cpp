// Bodies, contacts, queries and the fixed step in a running World.

#include "engine/physics/Physics2D.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/SceneFile.h"
#include "tests/engine/EngineTestSupport.h"
#include "tests/physics/ContactLog.h"
#include "tests/support/Fields.h"

#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using engtest::Events;

// Runs a World frame by frame and checks how 2D physics moves objects, reports contacts, answers
// queries and counts its work. The fixture's helpers build static boxes and dynamic circles, and
// ContactLog components append text lines to one shared log that the tests count or compare. Most
// tests set objects up, advance time through frames(), then read poses, log and stats. Gravity,
// the layer matrix and the stats are reached through static calls, so tests depend on a new World
// starting from the defaults. The last tests cover fields read from JSON, a scene built from a
// file's text, and the order of World frame hooks.
constexpr float kFrame = 1.0f / 60.0f;

using physicstest::ContactLog;

class Physics2DTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so the clocks are in place before the World exists
    // and go away after it.
    engtest::FreshClocks clocks;
    std::unique_ptr<eng::World> world = std::make_unique<eng::World>();
    Events log;

    eng::GameObject& object(const std::string& name, eng::Vec2 at) {
        auto& o = world->CreateObject(name);
        o.transform().setPosition({at.x, at.y, 0.0f});
        return o;
    }
    // No Rigidbody2D is added, so the collider gets a static body of its own. With the default
    // size the top face is at y = 0.5, the height most resting positions below are worked out
    // from.
    eng::GameObject& ground(eng::Vec2 at = {0, 0}, eng::Vec2 size = {10, 1}) {
        auto& o = object("ground", at);
        o.AddComponent<eng::BoxCollider2D>().setSize(size);
        return o;
    }
    // Returns the body rather than the object, which tests reach through gameObject(). A ball of
    // the default radius rests on the default ground with its centre at 0.5 + 0.25 = 0.75.
    eng::Rigidbody2D& ball(const std::string& name, eng::Vec2 at, float r = 0.25f) {
        auto& o = object(name, at);
        auto& rb = o.AddComponent<eng::Rigidbody2D>();
        o.AddComponent<eng::CircleCollider2D>().setRadius(r);
        return rb;
    }
    // Points the listener at the fixture's log; note() writes through that pointer unchecked, so
    // it must be set before a contact can arrive. The returned reference lets a test hook onEnter
    // as well.
    ContactLog& listen(eng::GameObject& o, std::string tag) {
        auto& l = o.AddComponent<ContactLog>();
        l.log = &log;
        l.tag = std::move(tag);
        return l;
    }
    // One frame is one physics step at this length: 120 frames are expected to count 120 steps.
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            world->frame(kFrame);
    }
};

TEST_F(Physics2DTest, FallingCircleRestsOnStaticBoxWithOneBeginAfterTheStep) {
    auto& g = ground();
    auto& rb = ball("ball", {0, 2});
    listen(rb.gameObject(), "ball");
    listen(g, "ground");
    // The fall of 1.25 takes about 0.5 s, or 30 frames, so the rest of the two seconds is there
    // for the ball to settle.
    frames(120);
    const eng::Vec3 p = rb.transform().position();
    EXPECT_NEAR(p.y, 0.5f + 0.25f, 0.02f);
    EXPECT_NEAR(rb.velocity().y, 0.0f, 0.05f);
    // Both sides, once, after the step that made the contact (the stamp
    // counts it already).
    ASSERT_EQ(log.size(), 2u) << testing::PrintToString(log);
    // Cuts "@<step>" off the first line, so both sides can be required to carry the same step
    // without fixing which step it is.
    const std::string at = log[0].substr(log[0].find('@'));
    EXPECT_NE(at, "@0");
    EXPECT_EQ(engtest::count(log, "ball:enter ground" + at), 1);
    EXPECT_EQ(engtest::count(log, "ground:enter ball" + at), 1);
    EXPECT_EQ(eng::Physics2D::stats().contacts, 1);
    EXPECT_EQ(eng::Physics2D::stats().steps, 120);
}

TEST_F(Physics2DTest, ContactNormalPointsFromThisSideToTheOther) {
    ground();
    auto& rb = ball("ball", {0, 1});
    eng::Collision2D seen;
    // The callback keeps a copy of the contact in a local, so no frame may run after this test
    // body ends.
    listen(rb.gameObject(), "ball").onEnter = [&](const eng::Collision2D& c) { seen = c; };
    frames(60);
    // The listener is the ball and the ground is below it, so the normal from this side to the
    // other points down. The contact point lies on the ground's top face at 0.5.
    EXPECT_NEAR(seen.normal.y, -1.0f, 1e-3f);
    EXPECT_NEAR(seen.point.y, 0.5f, 0.02f);
    EXPECT_EQ(seen.collider.get(), rb.gameObject().GetComponent<eng::Collider2D>());
    EXPECT_FALSE(seen.otherBody); // the ground's own static body
}

TEST_F(Physics2DTest, SeparationEndsTheContact) {
    ground();
    // Starts 0.01 above the resting height of 0.75, so contact is made within the first few
    // frames.
    auto& rb = ball("ball", {0, 0.76f});
    listen(rb.gameObject(), "ball");
    frames(10);
    // Ten frames at 8 upwards lift the ball by about 1.2, well clear of the ground, and it would
    // need over 90 frames to come down again, so a second enter can't appear.
    rb.setVelocity({0, 8});
    frames(10);
    EXPECT_EQ(engtest::only(log, "ball:exit").size(), 1u) << testing::PrintToString(log);
    EXPECT_EQ(engtest::only(log, "ball:enter").size(), 1u);
}

TEST_F(Physics2DTest, TriggerEntersAndExitsWithoutStopping) {
    auto& zone = object("zone", {0, 0});
    auto& box = zone.AddComponent<eng::BoxCollider2D>();
    box.setTrigger(true);
    listen(zone, "zone");
    // Without this the ball would drop below the zone before reaching it.
    eng::Physics2D::setGravity({0, 0});
    auto& rb = ball("ball", {-2, 0});
    // In one second the ball goes from x = -2 to 4. The default box spans -0.5 to 0.5, so with its
    // radius of 0.25 the ball overlaps from about -0.75 to 0.75 and is well past at the end.
    rb.setVelocity({6, 0});
    frames(60);
    EXPECT_EQ(log.size(), 2u) << testing::PrintToString(log);
    EXPECT_EQ(engtest::only(log, "zone:tenter ball").size(), 1u);
    EXPECT_EQ(engtest::only(log, "zone:texit ball").size(), 1u);
    // An unchanged speed shows that the trigger reported the overlap without pushing back.
    EXPECT_NEAR(rb.velocity().x, 6.0f, 1e-4f);
}

TEST_F(Physics2DTest, ChildTriggerReportsToItsObjectAndToTheBodys) {
    eng::Physics2D::setGravity({0, 0});
    auto& grinder = object("grinder", {0, 0});
    grinder.AddComponent<eng::Rigidbody2D>().setBodyType(eng::BodyType::Kinematic);
    // The child has a collider but no Rigidbody2D, so its circle belongs to the grinder's body. An
    // event on it goes to listeners on both objects.
    auto& mouth = grinder.CreateChild("mouth");
    mouth.transform().setLocalPosition({0, 1, 0});
    mouth.AddComponent<eng::CircleCollider2D>().setTrigger(true);
    listen(grinder, "body");
    listen(mouth, "mouth");
    auto& rb = ball("ball", {-2, 1});
    rb.setVelocity({6, 0});
    frames(60);
    // One enter and one exit for each of the two listeners. The mouth's exit is not looked for by
    // name below; the total accounts for it.
    EXPECT_EQ(log.size(), 4u) << testing::PrintToString(log);
    EXPECT_EQ(engtest::only(log, "body:tenter ball").size(), 1u);
    EXPECT_EQ(engtest::only(log, "mouth:tenter ball").size(), 1u);
    EXPECT_EQ(engtest::only(log, "body:texit ball").size(), 1u);
}

TEST_F(Physics2DTest, LayerMatrixOffLetsBodiesPassThrough) {
    auto& g = ground();
    g.GetComponent<eng::Collider2D>()->setLayer(3);
    auto& rb = ball("ball", {0, 2});
    rb.gameObject().GetComponent<eng::Collider2D>()->setLayer(5);
    // Set as (5, 3) and read back as (3, 5): the matrix is symmetric, so the order of the two
    // layers doesn't matter.
    eng::Physics2D::setLayerCollision(5, 3, false);
    EXPECT_FALSE(eng::Physics2D::layersCollide(3, 5));
    EXPECT_TRUE(eng::Physics2D::layersCollide(3, 3));
    listen(rb.gameObject(), "ball");
    frames(60);
    // One second of free fall from y = 2 ends near -2.9, below the ground's underside at -0.5.
    EXPECT_LT(rb.transform().position().y, -1.0f);
    EXPECT_TRUE(log.empty());
    eng::Physics2D::resetLayerMatrix();
    EXPECT_TRUE(eng::Physics2D::layersCollide(5, 3));
}

TEST_F(Physics2DTest, RaycastAndOverlapPointHonourTheMask) {
    auto& near = object("near", {2, 0});
    near.AddComponent<eng::BoxCollider2D>().setLayer(1);
    auto& far = object("far", {5, 0});
    far.AddComponent<eng::CircleCollider2D>().setLayer(2);

    // The direction is deliberately not of unit length. The distance still comes back in world
    // units: the near box starts at 2 - 0.5 = 1.5, not at a third of that.
    auto hit = eng::Physics2D::raycast({0, 0}, {3, 0}, 10.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider.get(), near.GetComponent<eng::Collider2D>());
    EXPECT_NEAR(hit.distance, 1.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);

    // The mask has one bit per layer, so 1u << 2 sees layer 2 alone. The ray passes through the
    // near box on layer 1 and hits the circle at 5 - 0.5 = 4.5.
    hit = eng::Physics2D::raycast({0, 0}, {1, 0}, 10.0f, 1u << 2);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider.get(), far.GetComponent<eng::Collider2D>());
    EXPECT_NEAR(hit.point.x, 4.5f, 1e-4f);

    EXPECT_FALSE(eng::Physics2D::raycast({0, 0}, {1, 0}, 1.0f));      // short of it
    EXPECT_FALSE(eng::Physics2D::raycast({0, 0}, {1, 0}, 10.0f, 1u)); // layer 0 only

    EXPECT_EQ(eng::Physics2D::overlapPoint({2.2f, 0.3f}).size(), 1u);
    EXPECT_TRUE(eng::Physics2D::overlapPoint({2.2f, 0.3f}, 1u << 2).empty());
    // Between the two shapes: the box ends at x = 2.5 and the circle begins at 4.5.
    EXPECT_TRUE(eng::Physics2D::overlapPoint({3.5f, 0}).empty());
}

// Each way a body leaves the solver mid-contact sends its end and costs the
// solver nothing until it comes back.
TEST_F(Physics2DTest, LeavingTheSolverEndsContacts) {
    // Each case pairs a way out of the solver with the way back in, so one body of checks serves
    // them all.
    struct Case {
        const char* name;
        std::function<void(eng::Rigidbody2D&)> off, on;
    };
    const std::vector<Case> cases{
        {"unsimulated", [](eng::Rigidbody2D& rb) { rb.setSimulated(false); },
         [](eng::Rigidbody2D& rb) { rb.setSimulated(true); }},
        {"inactive", [](eng::Rigidbody2D& rb) { rb.gameObject().SetActive(false); },
         [](eng::Rigidbody2D& rb) { rb.gameObject().SetActive(true); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The old World is destroyed before the next is made. Assigning the new one directly would
        // construct it while the old one still lived and tear the old one down afterwards, with
        // both using the same static physics state.
        world.reset();
        world = std::make_unique<eng::World>();
        log.clear();
        listen(ground(), "ground");
        auto& rb = ball("ball", {0, 0.76f});
        frames(10);
        ASSERT_EQ(engtest::only(log, "ground:enter").size(), 1u);
        // Taken while touching, as the baseline for the drop of exactly one below.
        const int enabled = eng::Physics2D::stats().enabledBodies;
        c.off(rb);
        frames(1);
        EXPECT_EQ(engtest::only(log, "ground:exit").size(), 1u) << testing::PrintToString(log);
        EXPECT_EQ(eng::Physics2D::stats().enabledBodies, enabled - 1);
        EXPECT_EQ(eng::Physics2D::stats().contacts, 0);
        const float y = rb.transform().position().y;
        frames(30);
        // Compared exactly: a body outside the solver is not integrated, so not even rounding may
        // change its height.
        EXPECT_EQ(rb.transform().position().y, y); // parked, not falling
        EXPECT_EQ(engtest::only(log, "ground:enter").size(), 1u);
        c.on(rb);
        frames(5);
        // The log is not cleared within a case, so two means the first landing plus one fresh
        // enter after the return.
        EXPECT_EQ(engtest::only(log, "ground:enter").size(), 2u);
    }
}

TEST_F(Physics2DTest, ListenerMayDestroyTheOtherObject) {
    auto& g = ground();
    auto& a = ball("a", {0, 0.8f});
    // The centres are 0.6 apart and the radii add up to 0.5, so the balls don't touch each other
    // and each reports only the ground.
    auto& b = ball("b", {0.6f, 0.8f});
    listen(a.gameObject(), "a");
    listen(b.gameObject(), "b");
    // The ground destroys whatever lands on it, and disables the second
    // one's body before destruction catches up.
    listen(g, "ground").onEnter = [&](const eng::Collision2D& c) {
        if (auto* o = c.otherObject.get()) {
            // Runs inside contact delivery, so the body leaves the solver while other events of
            // the same step may still be waiting. The handles are tested first because either may
            // be empty.
            if (auto* rb = c.otherBody.get()) rb->setSimulated(false);
            world->Destroy(*o);
        }
    };
    frames(20);
    EXPECT_EQ(engtest::only(log, "ground:enter").size(), 2u) << testing::PrintToString(log);
    // Both exits must still arrive although their objects are being destroyed, and each must
    // arrive only once even though the body was disabled first.
    EXPECT_EQ(engtest::only(log, "ground:exit").size(), 2u) << testing::PrintToString(log);
    EXPECT_EQ(world->Find("a"), nullptr);
    EXPECT_EQ(eng::Physics2D::stats().bodies, 1);
    EXPECT_EQ(eng::Physics2D::stats().contacts, 0);
}

TEST_F(Physics2DTest, KinematicMovesByVelocityAndIgnoresStatics) {
    // A wall from x = 2.5 to 3.5, straight across the mover's path from 0 to 6.
    ground({3, 0}, {1, 4});
    auto& o = object("mover", {0, 0});
    auto& rb = o.AddComponent<eng::Rigidbody2D>();
    rb.setBodyType(eng::BodyType::Kinematic);
    o.AddComponent<eng::BoxCollider2D>();
    listen(o, "mover");
    rb.setVelocity({3, 0});
    frames(120);
    // A speed of 3 for 120 frames, or two seconds, gives 6.
    EXPECT_NEAR(o.transform().position().x, 6.0f, 1e-3f);
    EXPECT_EQ(o.transform().position().y, 0.0f); // no gravity
    EXPECT_TRUE(log.empty());                    // straight through the static box
}

TEST_F(Physics2DTest, MovingTheTransformTeleportsTheBody) {
    ground();
    auto& rb = ball("ball", {0, 0.76f});
    rb.transform().setPosition({-1, 0.76f, 2.5f});
    frames(30);
    // Written while the ball is resting on the ground, so the body must take the new pose and drop
    // its contact in the next frame.
    rb.transform().setPosition({20, 5, 2.5f});
    frames(1);
    const eng::Vec3 p = rb.transform().position();
    EXPECT_NEAR(p.x, 20.0f, 1e-4f);
    // One frame of gravity lowers the ball by only about 0.003, so anything much below 5 would
    // mean the old pose had won.
    EXPECT_GT(p.y, 4.9f);
    EXPECT_EQ(p.z, 2.5f); // kept
    EXPECT_EQ(eng::Physics2D::stats().contacts, 0);
}

TEST_F(Physics2DTest, ChildColliderBecomesAFixtureAtItsOffset) {
    ground();
    auto& o = object("cart", {0, 3});
    auto& rb = o.AddComponent<eng::Rigidbody2D>();
    // Keeps the cart at y = 3 while the queries below look for its collider.
    rb.setGravityScale(0);
    auto& child = o.CreateChild("wheel");
    child.transform().setLocalPosition({1.5f, 0, 0});
    auto& c = child.AddComponent<eng::CircleCollider2D>();
    EXPECT_EQ(c.attachedRigidbody(), &rb);
    EXPECT_EQ(eng::Physics2D::stats().bodies, 2); // ground and cart, no body of its own
    EXPECT_EQ(eng::Physics2D::overlapPoint({1.5f, 3}).size(), 1u);
    // The cart has no collider at its own centre; its only shape is the child's, 1.5 to the right.
    EXPECT_TRUE(eng::Physics2D::overlapPoint({0, 3}).empty());
    EXPECT_GT(rb.mass(), 0.0f);

    // The offset adds to the child's position, so the circle's centre moves from (1.5, 3) to (1.5,
    // 4). The old centre is then 1 away, outside the radius of 0.5.
    c.setOffset({0, 1});
    EXPECT_EQ(eng::Physics2D::overlapPoint({1.5f, 4}).size(), 1u);
    EXPECT_TRUE(eng::Physics2D::overlapPoint({1.5f, 3.0f}).empty());

    rb.setVelocity({0, -2});
    frames(120); // the wheel (not the body's centre) lands
    EXPECT_TRUE(c.isTouchingLayers());
    EXPECT_FALSE(c.isTouchingLayers(1u << 4));
    // The wheel's centre rests at 0.5 + 0.5 = 1, and the cart's origin is 1 below it because of
    // the offset, so the cart ends at y = 0. It can sink that far since it has no shape there.
    EXPECT_NEAR(o.transform().position().y, 0.5f + 0.5f - 1.0f, 0.02f);
}

TEST_F(Physics2DTest, RebuildWhileTouchingKeepsTheContact) {
    ground();
    auto& rb = ball("ball", {0, 0.76f});
    listen(rb.gameObject(), "ball");
    frames(10);
    // A new offset changes the shape while the ball is touching. The swap must not show up as an
    // exit and a second enter, so the log stays at its first line.
    rb.gameObject().GetComponent<eng::Collider2D>()->setOffset({0.05f, 0});
    frames(10);
    EXPECT_EQ(log.size(), 1u) << testing::PrintToString(log);
}

TEST_F(Physics2DTest, SameInputsGiveBitwiseTheSamePoses) {
    auto run = [] {
        // Both runs must start from the same clock, or a leftover part of a step could shift the
        // second one.
        eng::Time::reset();
        eng::World w;
        auto& g = w.CreateObject("g");
        g.AddComponent<eng::BoxCollider2D>().setSize({12, 1});
        std::vector<eng::GameObject*> balls;
        for (int i = 0; i < 25; ++i) {
            auto& o = w.CreateObject("b");
            // Neighbours are about 0.44 apart but 0.56 across, so they start overlapping and the
            // solver has to push the whole chain apart. That makes small differences in order or
            // rounding grow into visible ones.
            o.transform().setPosition({-3.0f + 0.23f * i, 1.0f + 0.37f * i, 0});
            o.AddComponent<eng::Rigidbody2D>().setAngularVelocity(10.0f * i);
            o.AddComponent<eng::CircleCollider2D>().setRadius(0.28f);
            balls.push_back(&o);
        }
        for (int f = 0; f < 200; ++f)
            w.frame(kFrame);
        std::vector<float> poses;
        for (auto* o : balls) {
            poses.push_back(o->transform().position().x);
            poses.push_back(o->transform().position().y);
            poses.push_back(o->transform().rotation());
        }
        return poses;
    };
    const auto a = run(), b = run();
    ASSERT_EQ(a.size(), b.size());
    // Compares bytes, which is stricter than comparing floats: 0.0 and -0.0 would count as
    // different.
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
}

TEST_F(Physics2DTest, SlowFramesRunAtMostTheStepCap) {
    ball("ball", {0, 0});
    world->frame(1.0f); // a hitch: capped, the rest dropped
    // A frame of one second asks for more steps than the cap allows. If the surplus were carried
    // over, the next normal frame would run more than the single step expected below.
    EXPECT_EQ(eng::Physics2D::stats().steps, eng::Physics2D::kMaxStepsPerFrame);
    world->frame(kFrame);
    EXPECT_EQ(eng::Physics2D::stats().steps, eng::Physics2D::kMaxStepsPerFrame + 1);
    // Half a step is not enough to run one, but the time is kept, so the two halves together add
    // exactly one step.
    world->frame(kFrame * 0.5f);
    world->frame(kFrame * 0.5f);
    EXPECT_EQ(eng::Physics2D::stats().steps, eng::Physics2D::kMaxStepsPerFrame + 2);
}

TEST_F(Physics2DTest, NewWorldStartsClean) {
    // Changes settings that are not stored in an object of this World, then expects the next World
    // to start from the defaults.
    eng::Physics2D::setGravity({0, 0});
    eng::Physics2D::setLayerCollision(1, 2, false);
    ball("ball", {0, 0});
    frames(3);
    world.reset();
    world = std::make_unique<eng::World>();
    EXPECT_EQ(eng::Physics2D::gravity(), (eng::Vec2{0, -9.81f}));
    EXPECT_TRUE(eng::Physics2D::layersCollide(1, 2));
    EXPECT_EQ(eng::Physics2D::stats().bodies, 0);
    EXPECT_EQ(eng::Physics2D::stats().steps, 0);
}

TEST_F(Physics2DTest, SceneFieldsAreReadAndBadOnesNamed) {
    auto& o = object("o", {0, 0});
    auto& rb = o.AddComponent<eng::Rigidbody2D>();
    // The helper returns the list of errors, so an empty result means that each key was known and
    // its value accepted.
    EXPECT_TRUE(testsupport::deserialize(rb, {{"bodyType", "Kinematic"},
                                              {"gravityScale", 0.5},
                                              {"linearDamping", 1},
                                              {"angularDamping", 0.1},
                                              {"fixedRotation", true},
                                              {"bullet", true},
                                              {"simulated", false},
                                              {"velocity", {1, 2}}})
                    .empty());
    EXPECT_EQ(rb.bodyType(), eng::BodyType::Kinematic);
    EXPECT_EQ(rb.gravityScale(), 0.5f);
    EXPECT_FALSE(rb.simulated());

    eng::PolygonCollider2D poly;
    EXPECT_TRUE(testsupport::deserialize(poly, {{"points", {{0, 0}, {1, 0}, {0, 1}}},
                                                {"offset", {1, 2}},
                                                {"isTrigger", true},
                                                {"density", 2},
                                                {"friction", 0.1},
                                                {"restitution", 0.5},
                                                {"layer", 7}})
                    .empty());
    EXPECT_EQ(poly.points().size(), 3u);
    EXPECT_EQ(poly.layer(), 7);
    EXPECT_TRUE(poly.isTrigger());

    struct Bad {
        nlohmann::json fields;
        const char* key;
    };
    // Each entry has one fault and the key its message must name. Layer 32 is one past the last
    // bit of a 32-bit mask, the first list of points has too few for an area, the last has nine
    // where Box2D polygons take eight, and "sizee" is an unknown key.
    const std::vector<Bad> bad{
        {{{"bodyType", "Floating"}}, "bodyType"},
        {{{"layer", 32}}, "layer"},
        {{{"points", {{0, 0}, {1, 0}}}}, "points"},
        {{{"points", {{0, 0}, {2, 0}, {0.5, 0.5}, {0, 2}}}}, "points"}, // dented
        {{{"points", {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {0, 6}}}},
         "points"},
        {{{"radius", -1}}, "radius"},
        {{{"sizee", {1, 1}}}, "sizee"},
    };
    for (const auto& b : bad) {
        SCOPED_TRACE(b.fields.dump());
        eng::Rigidbody2D r;
        eng::PolygonCollider2D p;
        eng::CircleCollider2D c;
        eng::BoxCollider2D x;
        const std::string key = b.key;
        // Picks the component that owns the key; "layer" and "sizee" fall through to the box. The
        // casts give all branches one type, so the reference binds to the object itself and not to
        // a copy.
        eng::Component& target = key == "bodyType" ? static_cast<eng::Component&>(r)
                                 : key == "points" ? static_cast<eng::Component&>(p)
                                 : key == "radius" ? static_cast<eng::Component&>(c)
                                                   : static_cast<eng::Component&>(x);
        const auto errors = testsupport::deserialize(target, b.fields);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("test"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("'" + key + "'"), std::string::npos) << errors[0];
    }
}

// The belt has no Rigidbody2D and is static. The test below edits this text by index, objects[1]
// and then components[1], so the tub and its polygon must keep their places.
constexpr const char* kFloor = R"({
  "name": "Floor",
  "objects": [
    { "name": "Belt", "transform": { "position": [0, 0, 0] },
      "components": [ { "type": "BoxCollider2D",
                        "fields": { "size": [8, 1], "friction": 0.9, "layer": 2 } } ] },
    { "name": "Tub", "transform": { "position": [1, 3, 4], "scale": [2, 2] },
      "components": [
        { "type": "Rigidbody2D", "fields": { "bodyType": "Dynamic", "fixedRotation": true } },
        { "type": "PolygonCollider2D",
          "fields": { "points": [[-0.25, -0.25], [0.25, -0.25], [0.25, 0.25], [-0.25, 0.25]] } },
        { "type": "CircleCollider2D", "fields": { "radius": 0.1, "offset": [0, 0.5], "isTrigger": true } }
      ] }
  ]
})";

TEST_F(Physics2DTest, SceneFileBuildsBodiesAndRefusesABadKey) {
    eng::registerPhysicsComponents();
    std::string error;
    // The callback holds references to this test's locals and runs when the scene is loaded, so
    // any error is checked only after the frames.
    world->registerScene("Floor", [&](eng::Scene& s) {
        eng::SceneFile::buildFromJson(nlohmann::json::parse(kFloor), s, error, "Scenes/Floor.json");
    });
    world->LoadScene("Floor");
    frames(120);
    ASSERT_EQ(error, "");
    auto* tub = world->Find("Tub");
    ASSERT_NE(tub, nullptr);
    // A 0.5 box scaled by 2 rests on the 1-high belt; z and rotation kept.
    EXPECT_NEAR(tub->transform().position().y, 0.5f + 0.5f, 0.02f);
    EXPECT_EQ(tub->transform().position().z, 4.0f);
    EXPECT_EQ(tub->transform().rotation(), 0.0f);
    EXPECT_EQ(world->Find("Belt")->GetComponent<eng::Collider2D>()->layer(), 2);
    // The tub rests at y = 1 and the scale doubles the trigger's offset to 1 and its radius to
    // 0.2, so it surrounds (1, 2). Unscaled it would end at 1.6 and the point would miss.
    EXPECT_EQ(eng::Physics2D::overlapPoint({1, 2.0f}).size(), 1u); // the scaled trigger

    auto doc = nlohmann::json::parse(kFloor);
    // Three points on one line enclose no area, so the polygon must be refused.
    doc["objects"][1]["components"][1]["fields"]["points"] = {{0, 0}, {1, 1}, {2, 2}};
    eng::Scene scene("S");
    EXPECT_FALSE(eng::SceneFile::buildFromJson(doc, scene, error, "Scenes/Floor.json"));
    for (const char* part : {"Scenes/Floor.json", "Tub", "PolygonCollider2D", "'points'"})
        EXPECT_NE(error.find(part), std::string::npos) << error;
}

// Physics steps after animation and tweens whichever started first.
TEST(FrameHookOrder, RunsByOrderThenAsAdded) {
    engtest::FreshClocks clocks;
    eng::World w;
    std::vector<std::string> ran;
    bool tweenStarted = false;
    // Added first but expected third, so the order value has to outrank the order of adding.
    w.addFrameHook([&] { ran.push_back("physics"); }, eng::World::kHookPhysics);
    w.addFrameHook(
        [&] {
            // std::exchange returns the old flag, so the tween hook is added in the first frame
            // only. It is added while the hooks are running, yet must still take its turn before
            // physics.
            ran.push_back("anim");
            // First tween started from an animation event: still runs this frame.
            if (!std::exchange(tweenStarted, true))
                w.addFrameHook([&] { ran.push_back("tween"); }, eng::World::kHookTweens);
        },
        eng::World::kHookAnimation);
    w.addFrameHook([&] { ran.push_back("late"); });
    w.frame(kFrame);
    EXPECT_EQ(ran, (std::vector<std::string>{"anim", "tween", "physics", "late"}));
    ran.clear();
    w.frame(kFrame);
    // The second frame shows that the late-added hook stayed in its place and was not added twice.
    EXPECT_EQ(ran, (std::vector<std::string>{"anim", "tween", "physics", "late"}));
}

} // namespace
