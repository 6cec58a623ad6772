// Where an item's way ends: the fall check under the input belt and the
// intake of pieces by the ice-cream machine.

#include "tests/lines/LineRig.h"

using linetest::LineRig;

// Items are set down at chosen coordinates on the rig's input or output belt, and the outcome is
// read from the state they share: the grinder's smashNum, the machine's materialNum, the line's
// tally and the belts' item counts. Calling checkOut() directly decides a case without waiting,
// while seconds() lets the timed checks, the physics and the lift into the machine run. The rig
// outlives the single cases of a table, so counters are compared with their value before the case
// or reset, and pieces are taken off their belt before the next one.
class BeltItemTest : public LineRig {};

TEST_F(BeltItemTest, FallCheckTurnsFallenItemsIntoPiecesOrDropsThemFarBelow) {
    struct Case {
        float y;
        bool removed, lost;
    };
    // Two limits are bracketed: removal starts between -2.59 and -2.6, and the loss between -2.69
    // and -2.75. The lowest item counts twice, as smashed and as fallLost.
    const Case cases[] = {{-2.5f, false, false},
                          {-2.59f, false, false},
                          {-2.6f, true, false},
                          {-2.69f, true, false},
                          {-2.75f, true, true}};
    GearGrinder& g = addGrinder<GearGrinder>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        const int smashed = g.smashNum;
        const long long lost = line->tally.fallLost;
        BeltItem& item = addItem<BeltItem>(*in, 4.0f, c.y, ItemKind::cream);
        item.checkOut();
        EXPECT_EQ(!item.isRun, c.removed);
        // The grinder removes it: it counts as smashed, and leaves the belt.
        EXPECT_EQ(g.smashNum - smashed, c.removed ? 1 : 0);
        EXPECT_EQ(line->tally.fallLost - lost, c.lost ? 1 : 0);
        if (c.removed) in->removeMechanism(item); // already gone: a no-op
    }
}

TEST_F(BeltItemTest, FallCheckRunsOnItsOwnEveryTenthOfASecond) {
    GearGrinder& g = addGrinder<GearGrinder>();
    // At -2.65 the item is already low enough to be removed, so only the timer decides when. After
    // 0.05 s no check is due yet; at 0.15 s in total the first one has run.
    BeltItem& item = addItem<BeltItem>(*in, 4.0f, -2.65f);
    EXPECT_TRUE(item.checking());
    seconds(0.05f);
    EXPECT_TRUE(item.isRun);
    seconds(0.1f);
    EXPECT_FALSE(item.isRun);
    EXPECT_EQ(g.smashNum, 1);
    EXPECT_EQ(in->itemCount(), 0u);
}

TEST_F(BeltItemTest, IntakeZoneAndCorrectionByLineType) {
    struct Case {
        EngineType type;
        float x;
        bool taken;
        float minX, maxX; // where it is lifted from
        bool lifts;
    };
    // For each line type the first row lies short of the intake zone. A piece taken inside the
    // lifting range keeps its x, as 0.3 does for oneGear; one that has run past it is moved back,
    // as 0.05 is to somewhere in 0.1 to 0.5. twoBlock takes its piece in without a lift.
    const Case cases[] = {
        {EngineType::oneGear, 0.9f, false, 0, 0, true},
        {EngineType::oneGear, 0.3f, true, 0.3f, 0.3f, true},
        {EngineType::oneGear, 0.05f, true, 0.1f, 0.5f, true},
        {EngineType::twoGear, 0.75f, false, 0, 0, true},
        {EngineType::twoGear, 0.05f, true, 0.05f, 0.05f, true},
        {EngineType::twoGear, -0.3f, true, -0.2f, 0.2f, true},
        {EngineType::twoBlock, 0.8f, false, 0, 0, false},
        {EngineType::twoBlock, -0.5f, true, -0.2f, 0.2f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.type) << " at " << c.x);
        line->engineType = c.type;
        machine->materialNum = 0;
        BeltItemOut& piece = addItem<BeltItemOut>(*out, c.x, 0.14f);
        piece.postype = beltPosType::beltTwo;
        // One call could miss a piece near a varying threshold, so the check is repeated. Calls
        // after the intake must add nothing: materialNum still has to be exactly 1 at the end.
        for (int i = 0; i < 20; ++i)
            piece.checkOut(); // thresholds are fresh each time
        if (!c.taken) {
            EXPECT_EQ(piece.postype, beltPosType::beltTwo);
            EXPECT_EQ(machine->materialNum, 0);
            // A refused piece left on the output belt would spoil the empty count that the next
            // taken case expects.
            in->removeMechanism(piece);
            out->removeMechanism(piece);
            continue;
        }
        const float x = piece.transform().position().x;
        if (c.lifts) {
            EXPECT_EQ(piece.postype, beltPosType::beltThree);
            EXPECT_GE(x, c.minX);
            EXPECT_LE(x, c.maxX);
            const bool one = c.type == EngineType::oneGear;
            const float pivot = one ? 3.25f : 3.5f;
            // The lift's target draws x towards -pivot. For oneGear at x = 0.3 this gives (0.3 +
            // 3.25) * 0.3 - 3.25 = -2.185.
            EXPECT_NEAR(piece.upPos.x, (x + pivot) * (one ? 0.3f : 0.35f) - pivot, 1e-5f);
            EXPECT_FLOAT_EQ(piece.upPos.y, one ? 2.25f : 2.7f);
            EXPECT_EQ(machine->materialNum, 0);
            // The material is counted only when the lift ends: 0 before this wait, 1 after it.
            seconds(0.4f);
            EXPECT_NEAR(piece.transform().localPosition().y, piece.upPos.y, 1e-4f);
        } else {
            EXPECT_GE(x, c.minX);
            EXPECT_LE(x, c.maxX);
        }
        // Taken in: one unit of material, off the belt, stopped.
        EXPECT_EQ(machine->materialNum, 1);
        EXPECT_FALSE(piece.isRun);
        EXPECT_EQ(out->itemCount(), 0u);
    }
}

TEST_F(BeltItemTest, OnlyPiecesOnTheOutputBeltAreTakenIn) {
    line->engineType = EngineType::twoBlock;
    // The same line type and x are taken in above once postype is beltTwo, so the refusal here
    // rests on postype alone.
    BeltItemOut& piece = addItem<BeltItemOut>(*out, -0.5f, 0.14f); // still beltOne
    piece.checkOut();
    EXPECT_TRUE(piece.isRun);
    EXPECT_EQ(machine->materialNum, 0);
}

TEST_F(BeltItemTest, StoppedItemsForgetTheirBeltAndChecks) {
    in->updateVelocity(-1.0f);
    BeltItem& item = addItem<BeltItem>(*in, 0.0f, 0.28f);
    seconds(0.05f);
    ASSERT_TRUE(item.isStay);
    item.stop();
    EXPECT_FALSE(item.isStay);
    EXPECT_FALSE(item.checking());
    EXPECT_EQ(item.postype, beltPosType::beltOne);
    EXPECT_FLOAT_EQ(item.velocity, 0.0f);
    item.setVelocity(-2.0f); // not riding: its body is left alone
    EXPECT_FLOAT_EQ(item.carriedSpeed(), 0.0f);

    item.setEngine(line); // from the pool again
    EXPECT_TRUE(item.checking());
    EXPECT_TRUE(item.isRun);
}

TEST_F(BeltItemTest, AnItemRidesWhileItTouchesAnySegment) {
    auto& seg2 = in->gameObject().CreateChild("Segment2").AddComponent<Belt>();
    in->mechanisms.emplace_back(&seg2);
    in->updateVelocity(-1.0f);
    // Out here the physics adds no contacts of its own, so the ones fed in by hand are all the
    // item knows. Leaving the first segment must not end the ride while the second still touches.
    BeltItem& item = addItem<BeltItem>(*in, -5.0f, 3.0f); // well away from the rig's belt
    item.OnCollisionEnter2D(segmentContact(*segment));
    item.OnCollisionEnter2D(segmentContact(seg2));
    item.OnCollisionExit2D(segmentContact(*segment));
    EXPECT_TRUE(item.isStay); // across the joint
    EXPECT_FLOAT_EQ(item.carriedSpeed(), 1.0f);
    item.OnCollisionExit2D(segmentContact(seg2));
    EXPECT_FALSE(item.isStay);
}

TEST_F(BeltItemTest, APieceThatMissedTheOutputBeltLeavesIt) {
    struct Case {
        float y;
        bool lost;
    };
    // Unlike an item of the input belt, a piece at -2.65 is left running; only the lower limit
    // takes it off.
    for (const Case& c : {Case{-2.65f, false}, Case{-2.75f, true}}) {
        SCOPED_TRACE(c.y);
        const long long lost = line->tally.piecesLost;
        BeltItemOut& piece = addItem<BeltItemOut>(*out, 6.0f, c.y);
        piece.postype = beltPosType::beltTwo;
        piece.checkOut();
        EXPECT_EQ(line->tally.piecesLost - lost, c.lost ? 1 : 0);
        EXPECT_EQ(piece.isRun, !c.lost);
        EXPECT_EQ(out->itemCount(), c.lost ? 0u : 1u);
        // Without this the piece that survived the first case would still be counted in the
        // second, which expects an empty belt.
        out->removeMechanism(piece);
    }
}
