// The pest bookkeeping against its tables: fragments buy levels, levels add
// to every sale price, and time away or a shop time skip brings fragments
// only to the pests already found.

#include "engine/core/Random.h"
#include "game/base/Ports.h"
#include "tests/core/GameFixture.h"

#include <algorithm>
#include <gtest/gtest.h>

using testing_support::GameFixture;

namespace {
class PestModelTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        startGame();
        Ports::clearCalls();
    }
    PestInfo& pest(int id) { return *game->getPestInfo(id); }
    void own(int id, int level, int fragments = 0) {
        pest(id).level = level;
        pest(id).Fragment = fragments;
    }
    bool called(const std::string& call) const {
        const auto& calls = Ports::calls();
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
    // The pest factor exactly as a sale price takes it: truncated thousandths
    // of (1 + bonus), worked out in single precision.
    static BigInteger withPestFactor(const BigInteger& price, float bonus) {
        const auto milli = static_cast<std::int64_t>((bonus + 1.0f) * 1000.0f);
        return price * BigInteger(milli) / BigInteger(1000);
    }
};
} // namespace

// One pest from nothing to the top: each level costs its row of the table,
// adds its earnings, and the sale price of a real line follows every step.
TEST_F(PestModelTest, FragmentsBuyLevelsAndLevelsRaiseEverySalePrice) {
    const int need[] = {1, 10, 20, 30, 50, 80, 120, 240, 480, 10000};
    const float earnings[] = {0.01f, 0.03f, 0.05f, 0.08f, 0.11f, 0.15f, 0.21f, 0.33f, 0.48f, 0.68f};
    game->maxUnlockEngineID = 3;
    const BigInteger base = game->getSellPrice(7, 20, 1); // no pest bonus yet
    own(4, 0, 11181);                                     // the whole table and 150 over
    for (int lv = 0; lv < 10; ++lv) {
        SCOPED_TRACE(lv);
        EXPECT_EQ(game->GetLvUpNeedfragment(4), need[lv]);
        const int before = pest(4).Fragment;
        ASSERT_TRUE(game->isCanLvUp(4));
        Ports::clearCalls();
        game->lvUp(4);
        EXPECT_EQ(pest(4).level, lv + 1);
        EXPECT_EQ(pest(4).Fragment, before - need[lv]);
        EXPECT_NEAR(pest(4).earnings, earnings[lv], 1e-6f);
        EXPECT_TRUE(called("designEvent(Quality5_LvUp" + std::to_string(lv) + ")"));
        for (int line = 1; line <= 3; ++line)
            EXPECT_TRUE(called("upGradeEngine(" + std::to_string(line) + ")"));
        EXPECT_FALSE(called("upGradeEngine(4)"));
        EXPECT_EQ(game->fragmentPrice, pest(4).earnings);
        EXPECT_EQ(game->getSellPrice(7, 20, 1), withPestFactor(base, game->fragmentPrice));
    }
    // The top: no further level, the fragments left stay, a stray call does nothing.
    EXPECT_EQ(pest(4).Fragment, 150);
    EXPECT_EQ(game->GetLvUpNeedfragment(4), -1);
    EXPECT_FALSE(game->isCanLvUp(4));
    game->lvUp(4);
    EXPECT_EQ(pest(4).level, 10);
    EXPECT_EQ(pest(4).Fragment, 150);

    // Other pests add up, and the read-out sums the same records afresh.
    own(0, 0, 1);
    game->lvUp(0);
    own(11, 0, 1);
    game->lvUp(11);
    EXPECT_EQ(game->GetFragmentProfit(), game->fragmentPrice);
    EXPECT_NEAR(game->fragmentPrice, 0.70f, 1e-6f);
    EXPECT_EQ(game->getSellPrice(7, 20, 1), withPestFactor(base, game->fragmentPrice));
    EXPECT_EQ(game->getSellPrice(1, 5, 0), withPestFactor(BigInteger(100), game->fragmentPrice));
}

// Who receives random fragments: owned by level or by fragments, never a
// pest resting at level 6, which still levels up with fragments caught on its
// line.
TEST_F(PestModelTest, OwnedPestsExceptLevelSixReceiveRandomFragments) {
    own(1, 2);
    own(5, 0, 3);
    own(8, 6, 120);
    own(9, 7);
    game->isUnLock();
    EXPECT_EQ(game->isUnLockList, (std::vector<std::int32_t>{1, 5, 9}));
    EXPECT_TRUE(game->isCanLvUp(8));
    game->lvUp(8);
    EXPECT_EQ(pest(8).level, 7);
    game->isUnLock();
    EXPECT_EQ(game->isUnLockList, (std::vector<std::int32_t>{1, 5, 8, 9}));
}

// Whole two-hour blocks of the (capped) time away, times 0.5 to 1.5, go to
// the owned pests' tempFragment, once per run.
TEST_F(PestModelTest, FragmentsForTimeAway) {
    struct Case {
        int seconds, lo, hi, keptSeconds;
    };
    const Case cases[] = {
        {0, 0, 0, 0},
        {7199, 0, 0, 7199},
        {4 * 3600 - 60, 0, 1, 4 * 3600 - 60},
        {10 * 3600, 2, 7, 10 * 3600},
        {86400, 6, 18, 86400},
        {30 * 86400, 6, 18, 86400},
    };
    own(2, 1);
    own(6, 6); // resting: never a receiver
    own(7, 0, 4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        int seen_lo = 100, seen_hi = -1;
        for (int run = 0; run < 200; ++run) {
            game->isGetOffLine = false;
            game->offlineTime = c.seconds;
            const int n = game->GetOutLineFragment();
            EXPECT_EQ(game->offlineTime, c.keptSeconds);
            EXPECT_EQ(pest(2).tempFragment + pest(7).tempFragment, n);
            EXPECT_EQ(pest(6).tempFragment, 0);
            EXPECT_EQ(game->GetOfflineId(),
                      (pest(2).tempFragment > 0) + (pest(7).tempFragment > 0));
            EXPECT_EQ(game->GetOutLineFragment(), 0); // once per run
            seen_lo = std::min(seen_lo, n);
            seen_hi = std::max(seen_hi, n);
            game->ResetOestDic();
        }
        EXPECT_GE(seen_lo, c.lo);
        EXPECT_LE(seen_hi, c.hi);
        if (c.hi > 0) {
            EXPECT_LT(seen_lo, seen_hi); // the draw really varies
        }
    }
}

// With nothing owned nothing is handed out and the next chance stays open.
TEST_F(PestModelTest, TimeAwayWithNoPestFoundHandsNothingOut) {
    game->offlineTime = 86400;
    EXPECT_GE(game->GetOutLineFragment(), 6);
    EXPECT_FALSE(game->isGetOffLine);
    EXPECT_EQ(game->GetOfflineId(), 0);
}

// Collecting moves the away fragments over once, doubled or not.
TEST_F(PestModelTest, AwayFragmentsAreCollectedOnce) {
    for (bool twice : {false, true}) {
        SCOPED_TRACE(twice);
        own(3, 1, 2);
        pest(3).tempFragment = 5;
        pest(10).tempFragment = 1;
        game->AddFragment(twice);
        game->AddFragment(twice);
        EXPECT_EQ(pest(3).Fragment, 2 + 5 * (twice ? 2 : 1));
        EXPECT_EQ(pest(10).Fragment, twice ? 2 : 1);
        EXPECT_EQ(game->GetOfflineId(), 0);
        pest(10).Fragment = 0;
    }
}

// A shop time skip: at least one fragment for any positive time, straight
// into an owned pest's Fragment (pest 0 when none is owned), recorded in the
// award slot being filled.
TEST_F(PestModelTest, FragmentsForATimeSkip) {
    game->awardTimes = 2;
    EXPECT_EQ(game->SetOutLineFragment(3600), 1);
    EXPECT_EQ(pest(0).Fragment, 1); // nothing owned: pest 0, now owned
    EXPECT_EQ(pest(0).tempFragment, 0);
    EXPECT_EQ(game->randomNum[2], 0);
    EXPECT_EQ(game->priceFragement[2], 1);

    EXPECT_EQ(game->SetOutLineFragment(0), 0);

    own(0, 6, 1); // resting at level 6: the skip goes to pest 9
    own(9, 0, 1);
    game->awardTimes = 1;
    for (int run = 0; run < 50; ++run) {
        const int before = pest(9).Fragment;
        const int n = game->SetOutLineFragment(8 * 3600);
        EXPECT_GE(n, 2);
        EXPECT_LE(n, 6);
        EXPECT_EQ(pest(9).Fragment, before + n);
        EXPECT_EQ(game->randomNum[1], 9);
        EXPECT_EQ(game->priceFragement[1], n);
    }
    EXPECT_EQ(pest(0).Fragment, 1);
}

// A save that lost a pest record (dropped while loading) still gives the
// game all twelve; the ones it kept keep their progress.
class PestRecordsTest : public GameFixture {};

TEST_F(PestRecordsTest, AMissingPestIsCreatedAnew) {
    addData();
    auto& a = addArchives();
    a.curArchive.loginNum = 2;
    a.curArchive.pestDic = std::make_shared<PestDic>();
    for (int id = 0; id < 12; ++id) {
        auto p = std::make_shared<PestInfo>();
        p->Id = id;
        p->level = 2;
        if (id != 5) a.curArchive.pestDic->set(id, p);
    }
    auto& g = addGame();
    for (int id = 0; id < 12; ++id) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(g.getPestInfo(id));
        EXPECT_EQ(g.getPestInfo(id)->level, id == 5 ? 0 : 2);
    }
    EXPECT_EQ(a.curArchive.pestDic, g.pestDic);
}
