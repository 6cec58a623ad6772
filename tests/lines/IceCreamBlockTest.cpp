// The plate machines: a batch fills on the plate, rides out to the sale
// point as one, and the plate comes back empty; nozzle changes wait for it.

#include "tests/lines/IceCreamFixture.h"

#include "engine/scene/GameObject.h"
#include "game/lines/CreamEffect.h"

using testing_support::IceCreamFixture;

namespace {

// Checks both plate machines through one set of tests, with the template name as the test
// parameter. Each test builds a machine on the fixture's line, feeds it single pieces and steps
// frames until its state changes. A batch passes through working, moveOut and moveIn, then ends in
// readied, or goes straight back to working if enough material has piled up. Sales reach the tests
// through the fixture's onSale callback as pairs of scale and times, so their order and number can
// be compared directly.
class PlateMachineTest : public IceCreamFixture, public ::testing::WithParamInterface<const char*> {
protected:
    // Comparing through a std::string matches the text of the parameter rather than its pointer.
    // Any name other than IceCreamBlock is built as the two-head type. The one frame after play()
    // lets the machine run once before a test looks at it.
    PlateMachine& plate(int lv) {
        const std::string name = GetParam();
        PlateMachine* m = name == "IceCreamBlock"
                              ? static_cast<PlateMachine*>(&machine<IceCreamBlock>(name, lv))
                              : static_cast<PlateMachine*>(&machine<IceCreamTwoBlock>(name, lv));
        frames(1);
        return *m;
    }
    float plateX(PlateMachine& m) { return m.moveBottomTr.get()->transform().position().x; }
    int shownLights(PlateMachine& m) {
        int n = 0;
        for (int i = 0; i < 4; ++i)
            if (auto* l = m.gameObject().Find("lights/lightSp" + std::to_string(i)))
                n += l->activeSelf() ? 1 : 0;
        return n;
    }
    // activeInHierarchy also drops a nozzle whose own flag is on while a parent is switched off,
    // as can happen under a hidden head. The positions keep the order of penzuilst, which the
    // layout test compares index by index.
    std::vector<float> shownNozzleX(PlateMachine& m) {
        std::vector<float> xs;
        for (auto& p : m.penzuilst)
            if (p.get() && p.get()->activeInHierarchy()) xs.push_back(p.get()->transform().position().x);
        return xs;
    }
};

TEST_P(PlateMachineTest, NozzlesFollowTheLevelWithOneIceCreamUnderEach) {
    // Centred on x -1.4, 0.35 apart; three nozzles on the two-head machine
    // are a full head and a single nozzle in the middle of the other.
    const bool twoHeads = std::string(GetParam()) == "IceCreamTwoBlock";
    const std::vector<std::pair<int, std::vector<float>>> cases{
        {1, {-1.4f}},
        {10, {-1.575f, -1.225f}},
        {25, twoHeads ? std::vector<float>{-1.925f, -1.575f, -1.05f}
                      : std::vector<float>{-1.75f, -1.4f, -1.05f}},
        {75, {-1.925f, -1.575f, -1.225f, -0.875f}},
    };
    for (const auto& [lv, expected] : cases) {
        SCOPED_TRACE(lv);
        PlateMachine& m = plate(lv);
        const int n = static_cast<int>(expected.size());
        EXPECT_EQ(m.penzuiNum, n);
        // A batch costs six pieces per nozzle, so three nozzles take 18.
        EXPECT_EQ(m.consumeItemNum, 6 * n);
        EXPECT_EQ(shownLights(m), n);
        const auto xs = shownNozzleX(m);
        // These stop the test on a wrong count, because the loop below indexes both lists up to n.
        ASSERT_EQ(xs.size(), expected.size());
        ASSERT_EQ(m.iceCreamAniLst.size(), expected.size());
        for (int i = 0; i < n; ++i) {
            EXPECT_NEAR(xs[i], expected[i], 1e-4f);
            EXPECT_NEAR(m.iceCreamAniLst[i].get()->transform().position().x, xs[i], 1e-4f);
        }
        // The machine hangs below this line, so it goes too and m must not be used afterwards. The
        // next pass builds a new line and repoints the fixture's pointer.
        world->Destroy(line->gameObject());
        frames(1);
    }
}

TEST_P(PlateMachineTest, FivePiecesWaitTheSixthStartsABatchAtOnce) {
    PlateMachine& m = plate(1);
    ASSERT_EQ(m.creamState, CreamState::readied);
    feed(m, 5);
    frames(30);
    EXPECT_EQ(m.creamState, CreamState::readied);
    feed(m, 1);
    EXPECT_EQ(m.creamState, CreamState::working);
    // The six pieces are taken when the batch starts, not when it is sold; no frame has run since
    // the last piece.
    EXPECT_EQ(m.materialNum, 0);
}

TEST_P(PlateMachineTest, ThePlateSellsTheBatchAtItsSalePointAndComesBack) {
    PlateMachine& m = plate(1);
    feed(m, 6);
    ASSERT_TRUE(runUntil([&] { return m.creamState == CreamState::moveOut; }));
    EXPECT_TRUE(sales.empty());
    ASSERT_TRUE(runUntil([&] { return !sales.empty(); }));
    EXPECT_EQ(sales, (std::vector<Sale>{{1, 1}}));
    // The sale happens at the far end of the ride, 2.56 to the left of home at -1.4, and the state
    // has already turned to moveIn by the end of that frame.
    EXPECT_NEAR(plateX(m), -3.96f, 1e-4f);
    EXPECT_EQ(m.creamState, CreamState::moveIn);
    ASSERT_TRUE(runUntil([&] { return m.creamState == CreamState::readied; }));
    EXPECT_NEAR(plateX(m), -1.4f, 1e-4f);
    EXPECT_FALSE(m.isMoving);
}

TEST_P(PlateMachineTest, PiecesArrivingWhileThePlateIsOutStartTheNextBatchOnItsReturn) {
    PlateMachine& m = plate(1);
    feed(m, 6);
    ASSERT_TRUE(runUntil([&] { return m.creamState == CreamState::moveOut; }));
    feed(m, 7);
    EXPECT_EQ(m.materialNum, 7);
    ASSERT_TRUE(runUntil([&] { return m.creamState == CreamState::moveIn; }));
    // This makes eight pieces waiting. The batch started on the return takes six and leaves two.
    feed(m, 1);
    // Back home: straight into the next batch, the surplus kept.
    ASSERT_TRUE(runUntil([&] { return !m.isMoving; }));
    EXPECT_EQ(m.creamState, CreamState::working);
    EXPECT_EQ(m.materialNum, 2);
    EXPECT_NEAR(plateX(m), -1.4f, 1e-4f);
}

TEST_P(PlateMachineTest, ASuperBatchOfFourIsOneSaleAtSixTimesWithFourTexts) {
    PlateMachine& m = plate(75);
    ASSERT_EQ(m.penzuiNum, 4);
    scroll->havaGiffBuff = true;
    feed(m, 24);
    for (auto& h : m.iceCreamAniLst) EXPECT_TRUE(h.get()->GetComponent<CreamEffect>()->isSupperCream());
    ASSERT_TRUE(runUntil([&] { return !sales.empty(); }));
    EXPECT_EQ(sales, (std::vector<Sale>{{6, 4}}));
    // Paid once, through the line, for the whole batch.
    EXPECT_EQ(line->tally.sales, 1);
    // The four in the sale only sets the number of texts; the gold is 6 times the price, not 24
    // times.
    EXPECT_EQ(line->tally.goldPaid.toString(), (BigInteger(6) * line->sellPrice).toString());
    for (auto& h : m.iceCreamAniLst) EXPECT_FALSE(h.get()->GetComponent<CreamEffect>()->isSupperCream());
}

// The gift flag counts at the moment a batch starts. The sixth piece starts the first batch with
// the flag on, while the next six wait for the plate and start theirs with it off. Two full rounds
// get a limit of 30 seconds instead of the default 20.
TEST_P(PlateMachineTest, TheGiftEndingMidBatchLeavesThatBatchSuperAndTheNextNormal) {
    PlateMachine& m = plate(1);
    scroll->havaGiffBuff = true;
    feed(m, 6);
    scroll->havaGiffBuff = false;
    feed(m, 6);
    ASSERT_TRUE(runUntil([&] { return sales.size() == 2; }, 30.0f));
    EXPECT_EQ(sales, (std::vector<Sale>{{6, 1}, {1, 1}}));
}

TEST_P(PlateMachineTest, ALevelChangeWhileThePlateIsOutIsLaidOutOnItsReturn) {
    PlateMachine& m = plate(9);
    feed(m, 6);
    setLevel(10);
    // setLevel only writes the record, so upGrade must follow it. The price of a batch goes from 6
    // to 12 at once, but the nozzles and ice creams stay as they are while the batch is under way.
    m.upGrade();
    EXPECT_EQ(m.consumeItemNum, 12);
    EXPECT_EQ(shownNozzleX(m).size(), 1u);
    EXPECT_EQ(m.iceCreamAniLst.size(), 1u);
    feed(m, 12);
    ASSERT_TRUE(runUntil([&] { return sales.size() == 1; }));
    // The batch under way sells with the new count of texts.
    EXPECT_EQ(sales, (std::vector<Sale>{{1, 2}}));
    // The first batch is already sold, so working here means the second one, which has used all 12
    // waiting pieces with two nozzles laid out.
    ASSERT_TRUE(runUntil([&] { return m.creamState == CreamState::working; }));
    EXPECT_EQ(shownNozzleX(m).size(), 2u);
    EXPECT_EQ(m.iceCreamAniLst.size(), 2u);
    EXPECT_EQ(shownLights(m), 2);
    EXPECT_EQ(m.materialNum, 0);

    // Fewer nozzles (a rebirth) give the surplus ice creams up.
    ASSERT_TRUE(runUntil([&] { return m.creamState == CreamState::readied; }));
    setLevel(1);
    // With the plate home and idle, the new layout is applied within the call, without a frame.
    m.upGrade();
    EXPECT_EQ(shownNozzleX(m).size(), 1u);
    EXPECT_EQ(m.iceCreamAniLst.size(), 1u);
}

TEST_P(PlateMachineTest, TouchAccelerationMovesThePlateFasterThenSlowsDown) {
    PlateMachine& m = plate(1);
    m.accelerateSpeed(5.0f);
    // The touch adds three times its strength to the resting speed: 3 * 5 + 0.896 = 15.896.
    EXPECT_NEAR(m.bottomSpeed, 15.896f, 1e-3f);
    EXPECT_FLOAT_EQ(m.aniAddSpeed, 3.0f);
    m.startSlowDownTween();
    runFor(1.8f);
    EXPECT_NEAR(m.bottomSpeed, 0.896f, 1e-4f);
    EXPECT_FLOAT_EQ(m.aniAddSpeed, 1.0f);
}

// The names serve both as template names and as the choice of type in plate(), so a further
// machine needs its own branch there.
INSTANTIATE_TEST_SUITE_P(Machines, PlateMachineTest,
                         ::testing::Values("IceCreamBlock", "IceCreamTwoBlock"));

TEST_F(IceCreamFixture, TheTwoHeadMachineUsesOneCentredHeadForUpToTwoNozzles) {
    auto& m = machine<IceCreamTwoBlock>("IceCreamTwoBlock", 10);
    frames(1);
    EXPECT_TRUE(m.penzuiEngineParentLst[0].get()->activeSelf());
    EXPECT_FALSE(m.penzuiEngineParentLst[1].get()->activeSelf());
    EXPECT_NEAR(m.penzuiEngineParentLst[0].get()->transform().position().x, -1.4f, 1e-4f);
    EXPECT_TRUE(m.moveBottomChild[0].get()->activeSelf());
    EXPECT_FALSE(m.moveBottomChild[1].get()->activeSelf());

    setLevel(25);
    m.upGrade();
    EXPECT_TRUE(m.penzuiEngineParentLst[1].get()->activeSelf());
    // Each part of the plate has to stand under its own head, or the ice creams would miss the
    // nozzles.
    for (int h = 0; h < 2; ++h)
        EXPECT_NEAR(m.moveBottomChild[h].get()->transform().position().x,
                    m.penzuiEngineParentLst[h].get()->transform().position().x, 1e-4f);
    // The second head's single nozzle sits between its two places.
    EXPECT_TRUE(m.penzuiPosLst[1].penzui[0].get()->activeSelf());
    EXPECT_FALSE(m.penzuiPosLst[1].penzui[1].get()->activeSelf());
    // The head is centred on -1.05, midway between the places at -1.225 and -0.875 that its two
    // nozzles take at level 75.
    EXPECT_NEAR(m.penzuiPosLst[1].penzui[0].get()->transform().position().x,
                m.penzuiEngineParentLst[1].get()->transform().position().x, 1e-4f);
}

} // namespace
