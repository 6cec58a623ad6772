// The belt's speed: what a drag does to the belt, its items, its grinder and
// its machine, and how the release brings everything back to rest.

#include "engine/render/SpriteRenderer.h"
#include "game/lines/Gears.h"
#include "tests/lines/LineRig.h"

using linetest::LineRig;

class BeltEngineTest : public LineRig {
protected:
    // A running input belt at level-1 speeds with one item riding it. The
    // item floats clear of the rig (no gravity, told of its contact), so a
    // long drag cannot carry it into the grinder.
    BeltItem& runAt(float beltSpeed, float grinderSpeed) {
        grinder = &addGrinder<GearGrinder>();
        grinder->setVelocity(grinderSpeed);
        grinder->setPreVelocity(grinderSpeed);
        in->iceCream.set(machine); // the input belt has none; here it shows the hand-over
        in->setPreVelocity(beltSpeed);
        in->updateVelocity(beltSpeed);
        in->play();
        BeltItem& item = addItem<BeltItem>(*in, -20.0f, 5.0f);
        item.thisRigidbody2D->setGravityScale(0.0f);
        item.OnCollisionEnter2D(segmentContact(*segment));
        seconds(0.05f);
        return item;
    }
    GearGrinder* grinder = nullptr;
};

TEST_F(BeltEngineTest, DragUpdatesStartFromTheBaseAndDoNotAddUp) {
    BeltItem& item = runAt(-0.505f, 0.694f);
    ASSERT_TRUE(item.isStay);
    ASSERT_FLOAT_EQ(item.carriedSpeed(), 0.505f);
    EXPECT_NEAR(item.thisRigidbody2D->velocity().x, 0.505f, 1e-3f);
    const float colliderAtRest = grinder->offsetY;

    in->accelerateSpeed(true, 2.0f);
    in->accelerateSpeed(true, 3.0f);
    EXPECT_TRUE(in->isAccelerate);
    EXPECT_FLOAT_EQ(in->velocity, -0.505f - 3.0f);
    EXPECT_FLOAT_EQ(in->preAccelerateSpeed, -0.505f);
    EXPECT_FLOAT_EQ(segment->getVelocity(), -3.505f);
    EXPECT_FLOAT_EQ(item.carriedSpeed(), 3.505f);
    // The grinder also starts from its resting speed each time, and its
    // collider stays where the resting speed put it.
    EXPECT_FLOAT_EQ(grinder->velocity, 0.694f + 3.0f);
    EXPECT_FLOAT_EQ(grinder->offsetY, colliderAtRest);
    EXPECT_FLOAT_EQ(machine->accelerated, 5.0f);
}

TEST_F(BeltEngineTest, ReleaseSlowsBeltAndGrinderBackToRest) {
    BeltItem& item = runAt(-0.505f, 0.694f);
    in->accelerateSpeed(true, 4.0f);
    in->accelerateSpeed(false, 4.0f);
    EXPECT_FALSE(in->isAccelerate);
    EXPECT_FLOAT_EQ(in->velocity, -0.505f); // the field at once ...
    EXPECT_EQ(machine->slowDowns, 1);

    seconds(0.9f); // ... the items and parts on the way down
    EXPECT_GT(item.carriedSpeed(), 0.6f);
    EXPECT_LT(item.carriedSpeed(), 4.4f);
    EXPECT_GT(grinder->velocity, 0.8f);

    seconds(1.0f);
    EXPECT_FLOAT_EQ(item.carriedSpeed(), 0.505f);
    EXPECT_NEAR(item.thisRigidbody2D->velocity().x, 0.505f, 1e-3f);
    EXPECT_FLOAT_EQ(segment->getVelocity(), -0.505f);
    EXPECT_FLOAT_EQ(grinder->velocity, 0.694f);
    EXPECT_NEAR(grinder->offsetY, GearGrinder::colliderHeight(0.694f / 0.74f * 57.29578f), 1e-6);
}

TEST_F(BeltEngineTest, ADragDuringTheSlowDownStartsFromTheRestingSpeed) {
    BeltItem& item = runAt(-0.505f, 0.694f);
    in->accelerateSpeed(true, 3.0f);
    in->accelerateSpeed(false, 3.0f);
    seconds(0.5f);
    ASSERT_GT(item.carriedSpeed(), 1.0f); // still slowing down

    in->accelerateSpeed(true, 1.0f);
    EXPECT_FLOAT_EQ(in->velocity, -1.505f);
    EXPECT_FLOAT_EQ(grinder->velocity, 1.694f);
    // The old slow-down is over: nothing drags the speed back meanwhile.
    seconds(2.0f);
    EXPECT_FLOAT_EQ(in->velocity, -1.505f);
    EXPECT_FLOAT_EQ(item.carriedSpeed(), 1.505f);
    EXPECT_FLOAT_EQ(grinder->velocity, 1.694f);
}

TEST_F(BeltEngineTest, ABeltAtRestKeepsItsItemsStillUntilDragged) {
    // The tutorial line: resting speed recorded, belt standing; the item
    // lies on the segment for real.
    runAt(-0.505f, 0.694f);
    BeltItem& item = addItem<BeltItem>(*in, -1.0f, 0.28f);
    seconds(0.05f);
    ASSERT_TRUE(item.isStay);
    in->updateVelocity(0.0f);
    const float x0 = item.transform().position().x;
    seconds(1.0f); // the item's checks do not push it either
    EXPECT_FLOAT_EQ(item.carriedSpeed(), 0.0f);
    EXPECT_NEAR(item.transform().position().x, x0, 1e-3f);

    in->accelerateSpeed(true, 2.0f);
    EXPECT_FLOAT_EQ(item.carriedSpeed(), 2.0f);
    seconds(0.2f);
    EXPECT_GT(item.transform().position().x, x0 + 0.3f);
    in->accelerateSpeed(false, 2.0f);
    seconds(1.9f);
    EXPECT_FLOAT_EQ(in->velocity, 0.0f);
    EXPECT_FLOAT_EQ(item.carriedSpeed(), 0.0f);
    const float x1 = item.transform().position().x;
    seconds(0.5f);
    EXPECT_NEAR(item.transform().position().x, x1, 1e-3f);
}

TEST_F(BeltEngineTest, ItemsLeaveTheListWhenRemovedOrGone) {
    BeltItem& a = addItem<BeltItem>(*in, 0.0f, 0.3f);
    BeltItem& b = addItem<BeltItem>(*in, 1.0f, 0.3f);
    addItem<BeltItem>(*in, 2.0f, 0.3f);
    in->removeMechanism(a);
    EXPECT_EQ(in->itemCount(), 2u);
    world->Destroy(b.gameObject());
    seconds(0.1f);
    in->updateVelocity(-1.0f); // a walk drops what is gone
    EXPECT_EQ(in->itemCount(), 1u);
}

class BeltSegmentTest : public LineRig {};

TEST_F(BeltSegmentTest, SurfaceSpeedFollowsTheLineLevel) {
    struct Case {
        int lv;
        float offsetX;
    };
    const Case cases[] = {{1, 0.8f},    {2, 0.8f},    {3, 0.9395f}, {10, 1.265f},
                          {11, 1.24f},  {20, 1.6f},   {21, 1.388f}, {30, 1.64f},
                          {31, 1.42f},  {45, 1.7f},   {46, 1.7f},   {100, 1.7f}};
    line->info = std::make_shared<EngineInfo>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lv);
        line->info->lv = c.lv;
        in->updateOffset();
        EXPECT_NEAR(segment->offsetX, c.offsetX, 1e-5);
    }
}

TEST_F(BeltSegmentTest, CleatsRunWithTheBeltAndWrapAtTheEnds) {
    auto& obj = in->gameObject().CreateChild("Segment2");
    auto& cleats = obj.CreateChild("Cleats");
    for (int i = 0; i < 4; ++i) {
        auto& c = cleats.CreateChild("c" + std::to_string(i));
        c.transform().setLocalPosition({-2.0f + static_cast<float>(i), 0.0f, 0.0f});
        c.AddComponent<eng::SpriteRenderer>();
    }
    Belt& seg = obj.AddComponent<Belt>();
    seg.length = 4.0f;
    in->mechanisms.emplace_back(&seg);
    in->play();
    in->updateVelocity(-1.0f); // 1 x 0.8 x 1.6 = 1.28 a second towards +x
    seconds(1.0f);

    std::vector<float> xs;
    for (auto& c : cleats.children()) xs.push_back(c->transform().localPosition().x);
    EXPECT_NEAR(xs[0], -2.0f + 1.28f, 0.03f);
    EXPECT_NEAR(xs[3], 1.0f + 1.28f - 4.0f, 0.03f); // came round at the left end
    for (float x : xs) {
        EXPECT_GE(x, -2.0f);
        EXPECT_LT(x, 2.0f);
    }

    // A belt that stands still keeps its surface still.
    in->updateVelocity(0.0f);
    seconds(0.5f);
    EXPECT_FLOAT_EQ(cleats.children()[0]->transform().localPosition().x, xs[0]);
}

TEST_F(BeltSegmentTest, AcceleratedLookSwitchesSurfaceAndGearEffectButNotTheGrinder) {
    auto& gearObj = in->gameObject().CreateChild("Gear");
    gearObj.CreateChild("Gear_speed");
    Gear& gear = gearObj.AddComponent<Gear>();
    in->mechanisms.emplace_back(&gear);
    auto& grinder = addGrinder<GearGrinder>();
    grinder.setVelocity(0.694f);
    const float height = grinder.offsetY;
    EXPECT_FALSE(gearObj.Find("Gear_speed")->activeSelf()); // hidden when made

    in->changeState(1);
    EXPECT_EQ(segment->currentMaterial(), "engine/belt_cleat_fast");
    EXPECT_TRUE(gearObj.Find("Gear_speed")->activeSelf());
    EXPECT_FLOAT_EQ(grinder.offsetY, height);
    in->changeState(0);
    EXPECT_EQ(segment->currentMaterial(), "engine/belt_cleat");
    EXPECT_FALSE(gearObj.Find("Gear_speed")->activeSelf());
}
