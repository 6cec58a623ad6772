// What the grinders decide: how high their collider sits for a speed, what
// they cut, and when the crushing blocks crush.

#include <cmath>

#include "engine/scene/GameObject.h"
#include "game/lines/BeltScroll.h"
#include "tests/lines/LineRig.h"

using linetest::LineRig;

// Sets grinders on the rig's belts and hands them contacts by calling OnTriggerEnter2D directly,
// so a cut does not depend on items travelling there. Gear grinders cut at the contact itself; the
// block grinder only lists the item then and crushes in Drive, once its blocks have closed. A cut
// shows as a higher smashNum and an item whose isRun is false. Speed is tested apart from cutting,
// through the collider height for gears and the animator speed for blocks.
class GrinderTest : public LineRig {};

TEST_F(GrinderTest, ColliderHeightFollowsTheGearSpeed) {
    struct Case {
        bool single;
        float speed, angular, height;
    };
    // Level 1 (0.694) and a speed event (7).
    const Case cases[] = {{false, 0.694f, 53.73f, 1.2454f},
                          {false, 7.0f, 541.99f, 1.6014f},
                          {true, 0.694f, 53.73f, 0.9974f},
                          {true, 7.0f, 541.99f, 1.2008f}};
    // Both kinds turn at the same rate for a speed, about 77.43 per unit: 0.694 gives 53.73 and 7
    // gives 541.99. Only the height derived from it differs between single and double.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.single ? "single " : "double ") << c.speed);
        GearGrinder& g = c.single ? addGrinder<GearGrinderSingle>() : addGrinder<GearGrinder>();
        g.setVelocity(c.speed);
        EXPECT_NEAR(g.angular, c.angular, 0.01f);
        EXPECT_NEAR(g.offsetY, c.height, 1e-4f);
        EXPECT_FLOAT_EQ(g.gearCollider->offset().y, g.offsetY);
    }
}

TEST_F(GrinderTest, AGearGrinderSlowsDownToItsRestingSpeedIn172Seconds) {
    GearGrinder& g = addGrinder<GearGrinder>();
    g.setVelocity(0.694f);
    // The slow-down ends at this speed, so it is set before the boost. The two waits bracket the
    // end of the tween: still faster at 1.6 s, exactly at rest by 1.8 s.
    g.setPreVelocity(0.694f);
    g.accelerateSpeed(5.0f);
    g.startSlowDownTween();
    seconds(1.6f);
    EXPECT_GT(g.velocity, 0.694f);
    seconds(0.2f);
    EXPECT_FLOAT_EQ(g.velocity, 0.694f);
    // The collider has to come back down with the speed, to the same height setVelocity gives for
    // 0.694.
    EXPECT_NEAR(g.offsetY, 1.2454f, 1e-4f);
}

TEST_F(GrinderTest, GearGrindersCutMaterialButLeavePestsAndPieces) {
    for (bool single : {false, true}) {
        SCOPED_TRACE(single ? "single" : "double");
        GearGrinder& g = single ? addGrinder<GearGrinderSingle>() : addGrinder<GearGrinder>();
        BeltItem& pest = addItem<BeltItem>(*in, 3.6f, -0.3f, ItemKind::pest);
        BeltItemOut& piece = addItem<BeltItemOut>(*out, 3.9f, 1.0f);
        piece.postype = beltPosType::beltTwo;
        BeltItem& cream = addItem<BeltItem>(*in, 3.7f, -0.3f, ItemKind::cream);
        // Taken anew in each pass, because the pest of the first pass is never cut and stays on
        // the belt.
        const std::size_t before = in->itemCount();

        g.OnTriggerEnter2D(touchBy(pest));
        g.OnTriggerEnter2D(touchBy(piece));
        EXPECT_EQ(g.smashNum, 0);
        EXPECT_TRUE(pest.isRun);
        EXPECT_TRUE(piece.isRun);
        EXPECT_EQ(pest.transform().localPosition().x, 3.6f); // it stays where it is

        g.OnTriggerEnter2D(touchBy(cream));
        g.OnTriggerEnter2D(touchBy(cream)); // a second contact in the same step
        EXPECT_EQ(g.smashNum, 1);
        EXPECT_FALSE(cream.isRun);
        EXPECT_EQ(in->itemCount(), before - 1);
    }
}

// Works the block grinder by hand: gapTo places the blocks, listed brings an item into contact,
// and Drive compares the gap with the last one kept in preDistanceX to tell closing from opening.
class BlockGrinderTest : public LineRig {
protected:
    void SetUp() override {
        LineRig::SetUp();
        g = &addGrinder<GearGrinderBlock>(false);
        // Built as the template has them: blocks with markers on their inner faces.
        left = &g->gameObject().CreateChild("huang_GearLeft");
        left->CreateChild("nianya_R");
        right = &g->gameObject().CreateChild("huang_GearRight");
        right->CreateChild("nianya_L");
        // Called only after the blocks and their markers exist, so that it can find them. The
        // Drive at a gap of 1 then records an open starting width.
        g->Awake();
        gapTo(1.0f);
        g->Drive();
    }
    // The left block is never moved from its origin, so the right block's local x alone sets the
    // gap.
    void gapTo(float d) { right->transform().setLocalPosition({d, 0.0f, 0.0f}); }
    BeltItem& listed(float y, int type = ItemKind::material) {
        BeltItem& item = addItem<BeltItem>(*in, 3.9f, y, type);
        g->OnTriggerEnter2D(touchBy(item));
        return item;
    }

    GearGrinderBlock* g = nullptr;
    eng::GameObject* left = nullptr;
    eng::GameObject* right = nullptr;
};

TEST_F(BlockGrinderTest, BlocksCrushWhatLiesInTheBandWhenTheyMeet) {
    BeltItem& low = listed(-1.8f);
    BeltItem& mid = listed(-1.2f);
    BeltItem& above = listed(-0.9f); // above the band
    BeltItem& edge = listed(-0.995f); // the band's edge is outside it
    BeltItem& pest = listed(-1.5f, ItemKind::pest);
    listed(-1.2f); // nothing is listed twice ...
    g->OnTriggerEnter2D(touchBy(mid));
    // The five are low, mid, above, edge and the unnamed item at -1.2. The repeated contact of mid
    // and the pest add nothing.
    EXPECT_EQ(g->itemLst.size(), 5u); // ... and pests never

    gapTo(0.25f);
    g->Drive();
    EXPECT_EQ(g->smashNum, 0);
    EXPECT_FLOAT_EQ(g->preDistanceX, 1.0f); // closing: the opening width is kept

    gapTo(0.2f);
    g->Drive();
    // Crushed are low, mid and the unnamed item at -1.2. Above and edge stay listed, which leaves
    // the two counted below.
    EXPECT_EQ(g->smashNum, 3);
    EXPECT_FALSE(low.isRun);
    EXPECT_FALSE(mid.isRun);
    EXPECT_TRUE(above.isRun);
    EXPECT_TRUE(edge.isRun);
    EXPECT_TRUE(pest.isRun);
    EXPECT_EQ(g->itemLst.size(), 2u);
    EXPECT_NEAR(g->preDistanceX, 0.2f, 1e-5f);
}

// Crushing depends on direction as well as on the gap. From 0.15 to 0.15 counts as closed and
// crushes; from 0.15 to 0.18 is opening and spares the item, and the new width is recorded at
// once.
TEST_F(BlockGrinderTest, OpeningBlocksCrushNothingAndStandingClosedKeepsCrushing) {
    gapTo(0.15f);
    g->Drive(); // closed: nothing listed yet
    BeltItem& late = listed(-1.5f);
    gapTo(0.15f);
    g->Drive(); // standing closed
    EXPECT_FALSE(late.isRun);

    BeltItem& next = listed(-1.5f);
    gapTo(0.18f); // opening, though still within reach
    g->Drive();
    EXPECT_TRUE(next.isRun);
    EXPECT_NEAR(g->preDistanceX, 0.18f, 1e-5f);
}

TEST_F(BlockGrinderTest, AnimationSpeedFollowsTheGrinderSpeed) {
    auto& anim = g->gameObject().AddComponent<eng::Animator>();
    auto& control = g->gameObject().AddComponent<CommonWorkFlow::ControlAnimation>();
    control.Awake();
    // Awake runs a second time, now that the animator and its control are on the object, so that
    // speeds set below reach them.
    g->Awake();
    g->setVelocity(0.694f);
    // The animator runs at a fifth of the grinder's speed without its sign: 0.694 / 5 = 0.1388,
    // (0.694 + 2) / 5 = 0.5388, and -7 gives 1.4.
    EXPECT_NEAR(anim.speed(), 0.1388f, 1e-4f);
    g->setPreVelocity(0.694f);
    g->accelerateSpeed(2.0f); // the blocks do speed up
    EXPECT_NEAR(anim.speed(), 0.5388f, 1e-4f);
    g->setVelocity(-7.0f);
    EXPECT_NEAR(anim.speed(), 1.4f, 1e-4f);
}

TEST_F(GrinderTest, OnlyTheFirstCutEndsTheLinesWarmUp) {
    auto& manager = world->CreateObject("BeltScroll").AddComponent<BeltScroll>();
    // Starting at 2 leaves room to see a second decrement: three cuts must bring it to 1, not
    // lower.
    manager.curLoadingCount = 2;
    GearGrinder& g = addGrinder<GearGrinder>();
    for (int i = 0; i < 3; ++i) {
        BeltItem& item = addItem<BeltItem>(*in, 3.6f, -0.3f);
        g.OnTriggerEnter2D(touchBy(item));
    }
    EXPECT_EQ(g.smashNum, 3);
    EXPECT_EQ(manager.curLoadingCount, 1);
}
