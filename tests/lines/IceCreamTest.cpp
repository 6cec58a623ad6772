// The queue machine: cones slide under the nozzles, fill, ride to the sale
// point one by one and queue up again; a new nozzle count waits for the next
// advance of the queue.

#include "tests/lines/IceCreamFixture.h"

#include "engine/render/SpriteRenderer.h"

using testing_support::IceCreamFixture;

namespace {

class IceCreamTest : public IceCreamFixture {
protected:
    IceCream& queue(int lv) {
        IceCream& m = machine<IceCream>("IceCream", lv);
        frames(1); // first run: the queue forms and moves in
        return m;
    }
    bool readied(IceCream& m) {
        return runUntil([&] { return m.creamState == CreamState::readied; });
    }
    int shownNozzles(IceCream& m) {
        int n = 0;
        for (auto& p : m.penzuilst) n += p.get() && p.get()->activeSelf() ? 1 : 0;
        return n;
    }
};

TEST_F(IceCreamTest, FirstRunLaysOutTheNozzlesAndBringsConesUnderThem) {
    IceCream& m = queue(1);
    EXPECT_EQ(m.creamState, CreamState::moveIn);
    EXPECT_EQ(m.waitCreamLst.size(), 5u);
    EXPECT_EQ(shownNozzles(m), 1);
    EXPECT_NEAR(m.startX, -1.457f, 1e-4f);
    // The cones that start outside the machine show no holder yet.
    auto* last = m.waitCreamLst.back().get();
    ASSERT_NE(last, nullptr);
    EXPECT_FALSE(last->bottomTR.get()->activeSelf());
    // Copies of the cone template keep its look.
    auto* cup = last->bottomTR.get()->Find("cup");
    ASSERT_NE(cup, nullptr);
    EXPECT_NE(cup->GetComponent<eng::SpriteRenderer>()->sprite(), nullptr);

    ASSERT_TRUE(readied(m));
    ASSERT_EQ(m.producingLst.size(), 1u);
    EXPECT_NEAR(m.producingLst[0].get()->transform().position().x, m.startX, 1e-4f);
    EXPECT_TRUE(m.producingLst[0].get()->bottomTR.get()->activeSelf());
    EXPECT_EQ(m.waitCreamLst.size(), 4u);
}

TEST_F(IceCreamTest, FivePiecesWaitTheSixthStartsABatchAtOnce) {
    IceCream& m = queue(1);
    feed(m, 6);
    // Material that arrives while the queue moves waits for it.
    EXPECT_EQ(m.creamState, CreamState::moveIn);
    ASSERT_TRUE(runUntil([&] { return m.creamState == CreamState::working; }));
    EXPECT_EQ(m.materialNum, 0);

    ASSERT_TRUE(readied(m));
    feed(m, 5);
    frames(30);
    EXPECT_EQ(m.creamState, CreamState::readied);
    EXPECT_EQ(m.materialNum, 5);
    feed(m, 1);
    EXPECT_EQ(m.creamState, CreamState::working);
    EXPECT_EQ(m.materialNum, 0);
}

TEST_F(IceCreamTest, OneIceCreamIsSoldAtTheSalePointAndItsConeQueuesAgain) {
    IceCream& m = queue(1);
    ASSERT_TRUE(readied(m));
    OneIceCream* cone = m.producingLst[0].get();
    feed(m, 6);
    ASSERT_TRUE(runUntil([&] { return !m.moveOutCreamLst.empty(); }));
    EXPECT_TRUE(sales.empty());
    // The next cone is under the nozzle while the ice cream still travels.
    EXPECT_TRUE(readied(m));
    EXPECT_EQ(m.moveOutCreamLst.size(), 1u);
    ASSERT_TRUE(runUntil([&] { return !sales.empty(); }));
    EXPECT_EQ(sales, (std::vector<Sale>{{1, 1}}));
    EXPECT_TRUE(m.moveOutCreamLst.empty());
    EXPECT_TRUE(m.waitCreamLst.back().refersTo(cone));
    // Emptied again: the ice cream is back on its holder, waiting.
    EXPECT_NEAR(cone->aniTr.get()->transform().localPosition().y, -0.12f, 1e-4f);
}

TEST_F(IceCreamTest, ALevelChangeDuringABatchWaitsForTheNextAdvance) {
    IceCream& m = queue(9);
    ASSERT_TRUE(readied(m));
    feed(m, 6);
    ASSERT_EQ(m.creamState, CreamState::working);

    setLevel(10);
    m.upGrade();
    EXPECT_EQ(m.penzuiNum, 2);
    EXPECT_EQ(m.consumeItemNum, 12);
    EXPECT_EQ(m.waitingNewCreamPos, 1);
    EXPECT_EQ(shownNozzles(m), 1);
    EXPECT_EQ(m.producingLst.size(), 1u);

    // The batch ends with one ice cream; the next advance shows two nozzles,
    // centred where the one was, and brings two cones under them.
    ASSERT_TRUE(runUntil([&] { return m.creamState == CreamState::moveIn; }));
    EXPECT_EQ(m.moveOutCreamLst.size(), 1u);
    EXPECT_EQ(shownNozzles(m), 2);
    EXPECT_NEAR(m.startX, -1.457f - 0.175f, 1e-4f);
    EXPECT_EQ(m.waitingNewCreamPos, 0);
    ASSERT_TRUE(readied(m));
    EXPECT_EQ(m.producingLst.size(), 2u);

    feed(m, 11);
    EXPECT_EQ(m.creamState, CreamState::readied);
    feed(m, 1);
    EXPECT_EQ(m.creamState, CreamState::working);
    ASSERT_TRUE(runUntil([&] { return sales.size() == 3; }));
    EXPECT_EQ(sales, (std::vector<Sale>{{1, 1}, {1, 1}, {1, 1}}));
}

TEST_F(IceCreamTest, ASuperBatchOfTwoSellsTwiceAtSixTimesThePrice) {
    IceCream& m = queue(10);
    ASSERT_TRUE(readied(m));
    scroll->havaGiffBuff = true;
    feed(m, 12);
    // The glow comes once both ice creams have risen into place.
    ASSERT_TRUE(runUntil([&] { return m.producingLst.size() == 2 &&
                                      m.producingLst[0].get()->isSuper() &&
                                      m.producingLst[1].get()->isSuper(); }));
    ASSERT_TRUE(runUntil([&] { return sales.size() == 2; }));
    EXPECT_EQ(sales, (std::vector<Sale>{{6, 1}, {6, 1}}));
    EXPECT_EQ(line->tally.sales, 2);
    EXPECT_EQ(line->tally.goldPaid.toString(), (BigInteger(12) * line->sellPrice).toString());
    for (auto& h : m.waitCreamLst) EXPECT_FALSE(h.get()->isSuper());
}

TEST_F(IceCreamTest, TheGiftEndingMidBatchLeavesThatBatchSuperAndTheNextNormal) {
    IceCream& m = queue(1);
    ASSERT_TRUE(readied(m));
    scroll->havaGiffBuff = true;
    feed(m, 6);
    scroll->havaGiffBuff = false;
    feed(m, 6); // the next batch, made without the gift
    ASSERT_TRUE(runUntil([&] { return sales.size() == 2; }, 30.0f));
    EXPECT_EQ(sales, (std::vector<Sale>{{6, 1}, {1, 1}}));
}

TEST_F(IceCreamTest, TouchAccelerationSpeedsTheConesThenSlowsDownInItsTime) {
    IceCream& m = queue(1);
    auto coneSpeeds = [&](float speed, float aniSpeed) {
        for (auto* list : {&m.waitCreamLst, &m.producingLst, &m.moveOutCreamLst})
            for (auto& h : *list) {
                EXPECT_NEAR(h.get()->speed, speed, 1e-3f);
                EXPECT_NEAR(h.get()->aniSpeed, aniSpeed, 1e-3f);
            }
    };
    m.accelerateSpeed(5.0f);
    EXPECT_NEAR(m.bottomSpeed, 3.0f * 5.0f + 0.896f, 1e-4f);
    EXPECT_FLOAT_EQ(m.aniAddSpeed, 3.0f);
    coneSpeeds(15.896f, 3.0f);

    m.startSlowDownTween();
    runFor(1.0f);
    EXPECT_LT(m.bottomSpeed, 15.896f);
    EXPECT_GT(m.bottomSpeed, 1.0f);
    EXPECT_FLOAT_EQ(m.aniAddSpeed, 3.0f);
    runFor(0.7f); // 1.7 s: almost down to 1.0, still accelerated
    EXPECT_LT(m.bottomSpeed, 1.3f);
    EXPECT_GE(m.bottomSpeed, 1.0f);
    EXPECT_FLOAT_EQ(m.aniAddSpeed, 3.0f);
    runFor(0.1f);
    EXPECT_NEAR(m.bottomSpeed, 0.896f, 1e-4f);
    EXPECT_FLOAT_EQ(m.aniAddSpeed, 1.0f);
    coneSpeeds(0.896f, 1.0f);

    // A new touch during the slow-down ends it where it is.
    m.startSlowDownTween();
    runFor(0.5f);
    m.accelerateSpeed(2.0f);
    runFor(2.0f);
    EXPECT_NEAR(m.bottomSpeed, 3.0f * 2.0f + 0.896f, 1e-4f);
    coneSpeeds(6.896f, 3.0f);
}

TEST_F(IceCreamTest, AcceleratedCreateAnimationsPlayThreeTimesAsFast) {
    IceCream& m = queue(1);
    ASSERT_TRUE(readied(m));
    auto batchSeconds = [&] {
        feed(m, 6);
        int n = 0;
        EXPECT_TRUE(runUntil([&] {
            ++n;
            return m.creamState != CreamState::working;
        }));
        return static_cast<float>(n) / 60.0f;
    };
    const float normal = batchSeconds();
    ASSERT_TRUE(readied(m));
    m.accelerateSpeed(0.0f); // the animation speed alone
    const float fast = batchSeconds();
    // The 0.35 s rise is a tween and keeps its time.
    EXPECT_NEAR(fast - 0.35f, (normal - 0.35f) / 3.0f, 0.1f);
}

TEST_F(IceCreamTest, WithoutALineRecordALevelChangeDoesNothing) {
    IceCream& m = machine<IceCream>("IceCream", 1);
    line->info.reset();
    frames(2);
    EXPECT_EQ(m.penzuiNum, 0);
    EXPECT_TRUE(m.waitCreamLst.empty());
    EXPECT_EQ(m.creamState, CreamState::wait);
}

} // namespace
