// The shipped templates of the moving parts and items: the parts find what
// their code looks for, and items land, ride and pile as a belt needs.

#include "engine/res/Resources.h"
#include "engine/scene/Prefabs.h"
#include "game/GameComponents.h"
#include "game/lines/Gears.h"
#include "game/lines/MaterialMachine.h"
#include "tests/lines/LineRig.h"

using linetest::LineRig;

// Puts shipped part and item templates into the small line that LineRig builds, then checks their
// wiring, sizes and behaviour under physics. Components are registered and the resource root is
// moved to the real assets before a template is loaded; teardown lets the rig finish first and
// then restores the root. The tests place parts through make, either under the rig's own belt or
// under its row. The static tests read fields straight after creation, while the belt tests start
// a belt, feed it items and let time pass.
class PartTemplatesTest : public LineRig {
protected:
    void SetUp() override {
        LineRig::SetUp();
        registerGameComponents();
        old = eng::Resources::root();
        eng::Resources::setRoot(SW_ASSET_DIR);
    }
    void TearDown() override {
        LineRig::TearDown();
        eng::Resources::setRoot(old);
    }
    // Returns null both when the template can't be instantiated and when its root lacks a T, so
    // callers assert on the result before using it. The position is local to the parent: a belt
    // item's y is then its height above the belt surface. T may be a base class, as with
    // BeltItemBase, which lets one call serve items of different concrete types.
    template <class T> T* make(const char* path, eng::GameObject& parent, eng::Vec3 at) {
        eng::GameObject* obj = eng::Prefabs::Instantiate(path, &parent);
        if (!obj) return nullptr;
        obj->transform().setLocalPosition(at);
        return obj->GetComponent<T>();
    }
    std::filesystem::path old;
};

// The three grinders differ in what they must find: a pair of gears, a single gear in gearLelf, or
// two blocks with their animation. The collider has to be a trigger, so that items pass into it
// instead of resting on it.
TEST_F(PartTemplatesTest, GrindersFindTheirGearsBlocksAndColliders) {
    auto* two = make<GearGrinder>("Prefabs/Lines/GearGrinder", in->gameObject(), {3.9f, -1.5f, 0});
    ASSERT_NE(two, nullptr);
    EXPECT_TRUE(two->gearLelf && two->gearRight);
    ASSERT_TRUE(two->gearCollider);
    EXPECT_TRUE(two->gearCollider->isTrigger());
    EXPECT_EQ(two->gearCollider->layer(), LineLayer::grinder);

    auto* one = make<GearGrinderSingle>("Prefabs/Lines/GearGrinderSingle", in->gameObject(),
                                        {3.9f, -1.5f, 0});
    ASSERT_NE(one, nullptr);
    EXPECT_TRUE(one->gearLelf && one->gearCollider);

    auto* blocks = make<GearGrinderBlock>("Prefabs/Lines/GearGrinderBlock", in->gameObject(),
                                          {3.9f, -1.5f, 0});
    ASSERT_NE(blocks, nullptr);
    EXPECT_TRUE(blocks->gearLelf && blocks->gearRight && blocks->controlAnimation);
    ASSERT_TRUE(blocks->gearCollider);
    EXPECT_TRUE(blocks->gearCollider->isTrigger());
    // Open wide enough for an item to drop in between.
    EXPECT_GT(blocks->preDistanceX, 2 * 0.28f);
    // An item resting on the floor between the blocks lies in the crushing band.
    const float floorTop = -1.5f - 0.45f + 0.05f;
    // The floor top works out at -1.5 - 0.45 + 0.05 = -1.9, so a resting item of radius 0.28 has
    // its centre at -1.62. That height must lie strictly between rectMinY and rectMaxY; moving the
    // floor or resizing the items shifts it.
    EXPECT_GT(floorTop + 0.28f, blocks->rectMinY);
    EXPECT_LT(floorTop + 0.28f, blocks->rectMaxY);
}

// Covers 84 item templates: a whole item and a piece for each of 40 lines, one whole cream and
// three cream pieces. A piece has half the radius of a whole item.
TEST_F(PartTemplatesTest, ItemTemplatesHaveTheirKindsAndSizes) {
    struct Case {
        std::string path;
        int type;
        float radius;
        bool piece;
    };
    std::vector<Case> cases;
    for (int n = 1; n <= 40; ++n) {
        cases.push_back({"Prefabs/cream/line" + std::to_string(n), ItemKind::material, 0.28f, false});
        cases.push_back({"Prefabs/cream/line" + std::to_string(n) + "_0", ItemKind::material, 0.14f, true});
    }
    cases.push_back({"Prefabs/cream/cream", ItemKind::cream, 0.28f, false});
    for (int k = 0; k < 3; ++k)
        cases.push_back({"Prefabs/cream/cream_" + std::to_string(k), ItemKind::cream, 0.14f, true});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Placed far from the belts, so nothing touches the item while its fields are read.
        auto* item = make<BeltItemBase>(c.path.c_str(), *row, {20.0f, 20.0f, 0});
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->itemType, c.type);
        // A whole item and its piece share the same itemType, so the class tells them apart:
        // pieces must be BeltItemOut and whole items must not be.
        EXPECT_EQ(dynamic_cast<BeltItemOut*>(item) != nullptr, c.piece);
        ASSERT_TRUE(item->thisRigidbody2D);
        EXPECT_EQ(item->thisRigidbody2D->bodyType(), eng::BodyType::Dynamic);
        auto* circle = item->GetComponent<eng::CircleCollider2D>();
        ASSERT_NE(circle, nullptr);
        EXPECT_FLOAT_EQ(circle->radius(), c.radius);
        world->Destroy(item->gameObject());
    }
    auto* pest = make<Mechanism>("Prefabs/cream/LitlePest1", *row, {20.0f, 20.0f, 0});
    ASSERT_NE(pest, nullptr);
    EXPECT_EQ(pest->itemType, ItemKind::pest);
}

TEST_F(PartTemplatesTest, AnItemDroppedOnTheBeltLandsAndRidesWithoutBouncing) {
    in->play();
    // A negative velocity carries items to the right: -0.505 here is expected below as a gain of
    // about 0.505 in x over one second.
    in->updateVelocity(-0.505f);
    // Dropped as the material machine drops it: 0.35 above the surface.
    auto* item = make<BeltItem>("Prefabs/cream/line1", in->gameObject(), {-0.6f, 0.35f, 0});
    ASSERT_NE(item, nullptr);
    item->setEngine(line);
    in->addItemMechanism(*item);
    float highest = 0.0f;
    for (int i = 0; i < 60; ++i) {
        seconds(1.0f / 60.0f);
        // The first 21 frames are left out because the item starts at 0.35, above the 0.32 limit,
        // and would fail the check before landing. After that its centre may rise at most 0.04
        // over the resting height of 0.28.
        if (i > 20) highest = std::max(highest, item->transform().localPosition().y);
    }
    EXPECT_TRUE(item->isStay);
    EXPECT_NEAR(item->transform().localPosition().y, 0.28f, 0.03f); // resting on the surface
    EXPECT_LT(highest, 0.32f);                                       // no bounce
    // Measured only after the item has settled, so the fall and the first contact don't distort
    // the riding speed.
    const float x = item->transform().localPosition().x;
    seconds(1.0f);
    EXPECT_NEAR(item->transform().localPosition().x - x, 0.505f, 0.03f);
}

TEST_F(PartTemplatesTest, BeltTemplatesWireTheirPartsAndSurface) {
    auto* beltIn = make<BeltEngine>("Prefabs/Lines/BeltIn", *row, {0.0f, 0.8f, 0});
    ASSERT_NE(beltIn, nullptr);
    ASSERT_NE(beltIn->material(), nullptr);
    EXPECT_TRUE(beltIn->material()->moreItemClone);
    EXPECT_EQ(beltIn->grinder(), nullptr); // the line nests and wires its own
    int segments = 0;
    float left = 1e9f, right = -1e9f;
    for (auto& ref : beltIn->mechanisms) {
        ASSERT_TRUE(ref);
        // The mechanisms list may hold other parts as well, so the cast picks out the belt
        // segments and the rest are only checked for being set.
        if (auto* seg = dynamic_cast<Belt*>(ref.get())) {
            ++segments;
            auto* box = seg->GetComponent<eng::BoxCollider2D>();
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->layer(), LineLayer::belt);
            const eng::Vec3 c = seg->transform().localPosition();
            EXPECT_NEAR(c.y + box->size().y / 2, 0.0f, 1e-5f); // top surface at y 0
            // The outer edges are gathered over the segments, each centre less or plus half its
            // box width. Together they must run from -1.2 to 3.2, which leaves the drop point at x
            // -0.6 a margin of 0.6 from the left end.
            left = std::min(left, c.x - box->size().x / 2);
            right = std::max(right, c.x + box->size().x / 2);
            EXPECT_FALSE(seg->beltRenderer.empty());
        }
    }
    EXPECT_EQ(segments, 2);
    EXPECT_NEAR(left, -1.2f, 1e-5f);
    EXPECT_NEAR(right, 3.2f, 1e-5f);

    auto* beltOut = make<BeltEngine>("Prefabs/Lines/BeltOut", *row, {0.0f, -1.8f, 0});
    ASSERT_NE(beltOut, nullptr);
    EXPECT_EQ(beltOut->material(), nullptr);
    EXPECT_FALSE(beltOut->mechanisms.empty());
}

TEST_F(PartTemplatesTest, AFastFeedPilesOnTheBeltAndLeavesOnlyByItsFarEnd) {
    // An event's rate (650 a minute) on a level-1 belt: the items pile up at
    // the machine and the pile is carried right, none spilling off the left.
    world->Destroy(in->gameObject());
    // The rig's belt was destroyed just above, so the line is pointed at this one before items are
    // given that line as their engine.
    auto* belt = make<BeltEngine>("Prefabs/Lines/BeltIn", *row, {0.0f, 0.8f, 0});
    ASSERT_NE(belt, nullptr);
    line->beltIn.set(belt);
    belt->play();
    belt->updateVelocity(-0.505f);
    std::vector<BeltItem*> items;
    // Items arrive every 60 / 650 = 0.092 s, in which the belt moves only about 0.047, far less
    // than an item's width of 0.56. Each new item therefore lands on those before it, which is
    // what pushes some towards the left edge.
    for (int i = 0; i < 30; ++i) {
        auto* item = make<BeltItem>("Prefabs/cream/line2", belt->gameObject(), {-0.6f, 0.35f, 0});
        ASSERT_NE(item, nullptr);
        item->setEngine(line);
        belt->addItemMechanism(*item);
        items.push_back(item);
        seconds(60.0f / 650.0f);
    }
    seconds(1.0f);
    for (auto* item : items) {
        if (!item->isRun) continue; // gone off the far end into the fall check
        // The left end of the belt is at x -1.2, so an item still running must have its centre to
        // the right of it.
        EXPECT_GT(item->transform().localPosition().x, -1.2f);
    }
}
