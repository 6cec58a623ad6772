// Placement through the object tree, and finding objects by path.

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "tests/engine/EngineTestSupport.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// Checks that world placement follows from local values along a chain of parents, that setting
// world values finds fitting local ones, and that objects are reached by slash-separated names.
// The placement tests build small trees from bare GameObjects, write through transform() and
// compare what it reports with hand-worked points, within a tolerance because turns bring in sines
// and rounding. The path test needs a World, where lookup starts at the root objects.
void expectNear(eng::Vec3 actual, eng::Vec3 expected, float tol = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

TEST(EngineTransformTest, WorldValuesComposeThroughTheParentChain) {
    eng::GameObject a("A");
    a.transform().setLocalPosition({10, 5, 1});
    a.transform().setLocalRotation(90);
    a.transform().setLocalScale({2, 2, 1});
    auto& b = a.CreateChild("B");
    b.transform().setLocalPosition({1, 0, 0.5f});
    b.transform().setLocalRotation(45);
    b.transform().setLocalScale({3, 1, 1});
    auto& c = b.CreateChild("C");
    c.transform().setLocalPosition({0, 1, 0});

    expectNear(a.transform().position(), {10, 5, 1});
    // (1, 0) doubled and turned a quarter: (0, 2) from A.
    expectNear(b.transform().position(), {10, 7, 1.5f});
    EXPECT_NEAR(b.transform().rotation(), 135.0f, 1e-4f);
    // Scales multiply axis by axis, 2 * 3 and 2 * 1; B's own turn does not mix them.
    expectNear(b.transform().lossyScale(), {6, 2, 1});
    // (0, 1) in B is (1 - sin 45, cos 45) in A; A doubles and turns that.
    const float s = 0.70710678f;
    expectNear(c.transform().position(), {10 - 2 * s, 5 + 2 * (1 - s), 1.5f});
    EXPECT_NEAR(c.transform().rotation(), 135.0f, 1e-4f);
}

TEST(EngineTransformTest, SetPositionAndRotationUnderAnyParentRoundTrip) {
    struct Parent {
        eng::Vec3 position;
        float rotation;
        eng::Vec3 scale;
    };
    // Identity, even, uneven and mirrored scales. Mid's 15 degree turn below an uneven scale skews
    // the leaf's axes, so subtracting angles and dividing by the lossy scale would miss the
    // target.
    const Parent parents[] = {
        {{0, 0, 0}, 0, {1, 1, 1}},
        {{3, -2, 1}, 30, {2, 2, 1}},
        {{-7, 4, 0}, -120, {0.5f, 3, 1}},
        {{1, 1, 2}, 200, {-1, 2, 1}},
    };
    const eng::Vec3 targets[] = {{0, 0, 0}, {4, 9, 0}, {-3.5f, 0.25f, 5}};
    for (const Parent& p : parents) {
        eng::GameObject root("Root");
        root.transform().setLocalPosition(p.position);
        root.transform().setLocalRotation(p.rotation);
        root.transform().setLocalScale(p.scale);
        auto& mid = root.CreateChild("Mid");
        mid.transform().setLocalPosition({1, 2, 0});
        mid.transform().setLocalRotation(15);
        auto& leaf = mid.CreateChild("Leaf");
        // The leaf is reused, so from the second target on it starts out already moved and turned.
        for (const eng::Vec3& t : targets) {
            SCOPED_TRACE(testing::Message() << "parent rotated " << p.rotation << ", to (" << t.x
                                            << ", " << t.y << ", " << t.z << ")");
            leaf.transform().setPosition(t);
            expectNear(leaf.transform().position(), t);
            leaf.transform().setRotation(75);
            EXPECT_NEAR(leaf.transform().rotation(), 75.0f, 1e-3f);
            expectNear(leaf.transform().position(), t); // turning keeps it in place
        }
    }
}

// World values are kept once read; every way a chain can change must show in
// what the objects below it read next, inverse included.
TEST(EngineTransformTest, KeptWorldValuesFollowEveryChangeAbove) {
    eng::GameObject root("Root");
    auto& mid = root.CreateChild("Mid");
    mid.transform().setLocalPosition({1, 0, 0});
    auto& leaf = mid.CreateChild("Leaf");
    leaf.transform().setLocalPosition({0, 1, 0});
    eng::GameObject other("Other");
    other.transform().setLocalPosition({-5, -5, 0});

    struct Step {
        const char* what;
        std::function<void()> change;
        eng::Vec3 leafAt;
    };
    // The changes add up, so their order matters. With the root at x = 10 and turned, the leaf's
    // (1, 1) below it becomes (-1, 1) and lands at (9, 1). Doubling mid makes that (1, 2), turned
    // (-2, 1), so (8, 1). Reparenting keeps mid's local values: (1, 2) from other's (-5, -5) is
    // (-4, -3).
    const Step steps[] = {
        {"nothing yet", [] {}, {1, 1, 0}},
        {"root moves",
         [&] {
             root.transform().setLocalPosition({10, 0, 0});
         },
         {11, 1, 0}},
        {"root turns", [&] { root.transform().setLocalRotation(90); }, {9, 1, 0}},
        {"mid grows",
         [&] {
             mid.transform().setLocalScale({2, 2, 1});
         },
         {8, 1, 0}},
        {"mid moves to another parent", [&] { mid.SetParent(&other); }, {-4, -3, 0}},
        {"the old root moves: nothing below it now",
         [&] {
             root.transform().setLocalPosition({0, 0, 0});
         },
         {-4, -3, 0}},
        {"the new parent moves",
         [&] {
             other.transform().setLocalPosition({0, 0, 0});
         },
         {1, 2, 0}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.change();
        expectNear(leaf.transform().position(), s.leafAt);
        // Read twice: the kept value must be the same as the fresh one.
        expectNear(leaf.transform().position(), s.leafAt);
        // Mid's inverse must bring the leaf back to its unchanged local (0, 1, 0); an inverse kept
        // from before a change would not.
        expectNear(mid.transform().worldToLocal().apply(leaf.transform().position()),
                   leaf.transform().localPosition());
    }
}

TEST(EngineTransformTest, ObjectsAreFoundByPathAndKnowTheirOwn) {
    engtest::FreshClocks clocks;
    eng::World world;
    auto& a = world.CreateObject("A");
    auto& b = a.CreateChild("B");
    auto& c = b.CreateChild("C");
    // A second root of the same name that holds a different subtree.
    world.CreateObject("Shelf");
    auto& shelf2 = world.CreateObject("Shelf");
    auto& tub = shelf2.CreateChild("Tub");
    auto& kept = world.CreateObject("Kept");
    world.DontDestroyOnLoad(kept);

    EXPECT_EQ(c.path(), "A/B/C");
    EXPECT_EQ(world.Find("A/B/C"), &c);
    EXPECT_EQ(world.Find("/A/B"), &b);
    EXPECT_EQ(a.Find("B/C"), &c);
    EXPECT_EQ(b.Find("C"), &c);
    // Resolves only if the search goes on past the first Shelf, which has no Tub.
    EXPECT_EQ(world.Find("Shelf/Tub"), &tub);
    EXPECT_EQ(world.Find("Kept"), &kept);
    // A path has to start at a root and match level by level: "B" is no root, and "A/C" skips B.
    for (const char* missing : {"A/C", "A/B/C/D", "B", "", "A/X/C"}) {
        SCOPED_TRACE(missing);
        EXPECT_EQ(world.Find(missing), nullptr);
    }

    // Moving a subtree changes its path; moving it under itself is refused.
    c.SetParent(&a);
    EXPECT_EQ(c.path(), "A/C");
    // C is now a child of A, so this would close a loop; A has to stay a root with A/C still
    // resolvable.
    a.SetParent(&c);
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_EQ(world.Find("A/C"), &c);
    c.SetParent(nullptr);
    EXPECT_EQ(world.Find("C"), &c);
}

} // namespace
