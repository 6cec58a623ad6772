// The material machine's creation loop: its rate, and when a new rate takes
// effect.

#include "game/lines/MaterialMachine.h"
#include "tests/lines/LineRig.h"

using linetest::LineRig;

class MaterialMachineTest : public LineRig {
protected:
    void SetUp() override {
        LineRig::SetUp();
        mm = &in->gameObject().CreateChild("MaterialMachine").AddComponent<MaterialMachine>();
        in->materialMachine.set(mm);
        in->updateMaterialSpeed(20); // level 1: one item every 3 s
        in->play();
    }
    MaterialMachine* mm = nullptr;
};

TEST_F(MaterialMachineTest, RateSetsTheInterval) {
    EXPECT_FLOAT_EQ(mm->oneTime, 3.0f);
    EXPECT_TRUE(mm->looping());
    seconds(2.9f);
    EXPECT_EQ(mm->loopTicks, 0);
    seconds(0.2f);
    EXPECT_EQ(mm->loopTicks, 1);
}

TEST_F(MaterialMachineTest, AnEventRestartsTheLoopAtOnce) {
    seconds(1.0f);
    mm->createCountMinute(620);
    mm->setAnimationIndex(1);
    EXPECT_EQ(mm->aniName, "materialMachine_red");
    seconds(0.12f); // one event interval (60 / 620 s), not the rest of the old wait
    EXPECT_EQ(mm->loopTicks, 1);
    seconds(1.0f);
    EXPECT_NEAR(static_cast<double>(mm->loopTicks), 1.0 + 1.0 / (60.0 / 620.0), 1.5);
}

TEST_F(MaterialMachineTest, TheNormalLookKeepsTheRhythmAndTakesTheNewRateNextTime) {
    seconds(1.0f);
    mm->createCountMinute(60);
    mm->setAnimationIndex(0);
    EXPECT_EQ(mm->aniName, "materialMachine");
    seconds(1.9f); // the old 3 s wait runs out first
    EXPECT_EQ(mm->loopTicks, 0);
    seconds(0.2f);
    EXPECT_EQ(mm->loopTicks, 1);
    seconds(0.85f);
    EXPECT_EQ(mm->loopTicks, 1);
    seconds(0.1f);
    EXPECT_EQ(mm->loopTicks, 2);
}

TEST_F(MaterialMachineTest, PlayingAgainNeverRunsTwoLoops) {
    seconds(1.0f);
    in->play(); // the line shown again
    mm->play();
    seconds(3.05f);
    EXPECT_EQ(mm->loopTicks, 1);

    // Hidden, the loop stops; shown again, it is one loop once more.
    in->gameObject().SetActive(false);
    EXPECT_FALSE(mm->looping());
    seconds(3.0f);
    in->gameObject().SetActive(true);
    in->play();
    seconds(3.05f);
    EXPECT_EQ(mm->loopTicks, 2);
}

TEST_F(MaterialMachineTest, NoItemWithoutALineThatAllowsOne) {
    // The line is not unlocked: its ticks pass without an item or marker check.
    auto& marker = mm->gameObject().CreateChild("marker");
    mm->moreItemClone.set(&marker);
    seconds(3.1f);
    EXPECT_EQ(mm->loopTicks, 1);
    EXPECT_EQ(in->itemCount(), 0u);
    EXPECT_TRUE(mm->moreItemClone);
}
