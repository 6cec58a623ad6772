// Line prices, costs, speeds and unlock rules, and the offline accounting.

#include "game/data/GameDataUtils.h"
#include "tests/core/GameFixture.h"

using testing_support::GameFixture;

namespace {
class EconomyTest : public GameFixture {
protected:
    void SetUp() override {
        // Has to come first: startGame adds its components to the world that the base SetUp
        // creates.
        GameFixture::SetUp();
        startGame();
    }
    // The fields are set after the record is created, yet the game sees them, because it keeps the
    // same shared object. Callers may therefore drop the returned pointer.
    std::shared_ptr<EngineInfo> line(int id, int lv, int state, int rebirth = 0) {
        auto e = game->createEngineInfo(id);
        e->lv = lv;
        e->state = state;
        e->rebirthLv = rebirth;
        return e;
    }
};
} // namespace

TEST_F(EconomyTest, CostOfTheNextLevel) {
    struct Case {
        int id, lv;
        const char* cost;
    };
    const Case cases[] = {
        {1, 1, "25"},          {1, 2, "45"},  {1, 10, "125"},
        {1, 100, "6537"},      {2, 1, "3250"}, {3, 2, "36000"},
        {10, 1, "331500000000"},                  // 325 x 10^9 x 1020 / 1000
        {11, 1, "3380000000000"},                 // factor 1040
        {12, 1, "34482500000000"},                // factor 1061
    };
    for (const Case& c : cases) {
        EXPECT_EQ(game->getBeltUpNeedGold(c.id, BeltUpType::earn, c.lv).toString(), c.cost)
            << "line " << c.id << " level " << c.lv;
    }
    // Every aspect costs the same.
    EXPECT_EQ(game->getBeltUpNeedGold(5, BeltUpType::beltSpeed, 7),
              game->getBeltUpNeedGold(5, BeltUpType::earn, 7));
    const auto milli = static_cast<long long>(std::pow(1.02f, 31.0f) * 1000.0f);
    EXPECT_EQ(game->getBeltUpNeedGold(40, BeltUpType::earn, 100),
              BigInteger(52300) * (BigInteger(10).pow(39) * BigInteger(milli) / BigInteger(1000)));
}

TEST_F(EconomyTest, SalePriceWithRebirthPestsAndShopProfit) {
    EXPECT_EQ(game->getSellPrice(1, 1, 0), BigInteger(33));
    EXPECT_EQ(game->getSellPrice(2, 1, 0), BigInteger(333));
    EXPECT_EQ(game->getSellPrice(1, 1, 1), BigInteger(132));       // x4 per rebirth
    // The division is cut before the rebirth factor applies; multiplying by 16 first would give
    // 293333.
    EXPECT_EQ(game->getSellPrice(3, 10, 2), BigInteger(293328));  // 550 x 100 / 3 = 18333, x16
    game->globalSellScale = 102;                                   // one rebirth anywhere
    EXPECT_EQ(game->getSellPrice(1, 1, 0), BigInteger(33));        // 102 x 33 / 100, truncated
    EXPECT_EQ(game->getSellPrice(2, 1, 0), BigInteger(339));       // 333 x 102 / 100
    // Each bonus is set back to neutral before the next, so every expected price shows one effect
    // alone.
    game->globalSellScale = 100;
    game->fragmentPrice = 0.01f; // one pest at level 1
    EXPECT_EQ(game->getSellPrice(2, 1, 0), BigInteger(336));       // 333 x 1010 / 1000
    game->fragmentPrice = 0.0f;
    Config::CurrentProfit = 0.15f;
    EXPECT_EQ(game->getSellPrice(2, 1, 0), BigInteger(382));       // 333 + 333 x 150 / 1000
}

TEST_F(EconomyTest, SpeedsAndNozzlesFollowTheLevel) {
    // Both values fit 15 + 5 x level, so the rate grows by 5 per level.
    EXPECT_EQ(game->getProductivity(1), 20);
    EXPECT_EQ(game->getProductivity(100), 515);
    EXPECT_FLOAT_EQ(game->getBeltSpeed(1), -0.505f);
    EXPECT_FLOAT_EQ(game->getBeltSpeed(100), -5.95f);
    EXPECT_FLOAT_EQ(game->getGearGrinderSpeed(100), 10.0f);
    EXPECT_FLOAT_EQ(game->getBottomMoveSpeed(1), 0.896f);
    EXPECT_FLOAT_EQ(game->getCreamCreateSpeed(57), 2.0f);
    // The pairs straddle the steps: the count rises on reaching levels 10, 25 and 75, not one
    // level later.
    for (auto [lv, n] : {std::pair{1, 1}, {9, 1}, {10, 2}, {24, 2}, {25, 3}, {74, 3}, {75, 4}, {100, 4}})
        EXPECT_EQ(game->getPenZuiNum(lv), n) << lv;
}

TEST_F(EconomyTest, LinesUnlockStrictlyInOrder) {
    line(2, 1, kEngineStateUnlocked);
    line(3, 1, kEngineStateLocked);
    line(4, 1, kEngineStateLocked);
    EXPECT_TRUE(game->isCanUnlockEngine(1));
    EXPECT_TRUE(game->isCanUnlockEngine(3));
    EXPECT_FALSE(game->isCanUnlockEngine(4));
    EXPECT_EQ(game->getOpenEngineNum(), 4);
    EXPECT_EQ(game->getUnlockEngineNum(), 2);
}

TEST_F(EconomyTest, LineLevelUpPaysOrOnlyRefreshes) {
    game->addGold(BigInteger(30), false);
    // Drops the calls recorded so far, so the list checked at the end holds only those of the
    // three upgrades.
    Ports::clearCalls();
    game->upGradeEngine(1, BeltUpType::earn, 1, BigInteger(25));
    EXPECT_EQ(game->getEngineInfo(1)->lv, 2);
    EXPECT_EQ(game->gold(), BigInteger(5));
    // Only 5 gold is left of the 30, short of 45. The level stays, but the line is still told to
    // refresh.
    game->upGradeEngine(1, BeltUpType::earn, 1, BigInteger(45)); // too dear
    EXPECT_EQ(game->getEngineInfo(1)->lv, 2);
    game->upGradeEngine(1, BeltUpType::earn, 10, BigInteger(0)); // free levels always pass
    EXPECT_EQ(game->getEngineInfo(1)->lv, 12);
    // Counts successful upgrades, not attempts or levels: three calls and eleven levels gained
    // make two.
    EXPECT_EQ(game->upEngineNum, 2);
    EXPECT_EQ(Ports::calls(), (std::vector<std::string>{"upGradeEngine(1)", "upGradeEngine(1)",
                                                         "upGradeEngine(1)"}));
}

TEST_F(EconomyTest, NextLineShowsWhenThePlayerIsTwoLevelsAway) {
    const LevelInfo* row = data->levelData.getConfigByBeltId(2);
    ASSERT_TRUE(row);
    // Set relative to the table row, so the test holds when the shipped unlock level changes.
    // Three levels short is still silent, two levels short announces the line.
    game->level = row->level - 3;
    Ports::clearCalls();
    game->checkNextEngineCanUnlock(1);
    EXPECT_TRUE(Ports::calls().empty());
    game->level = row->level - 2;
    game->checkNextEngineCanUnlock(1);
    EXPECT_EQ(Ports::calls(), (std::vector<std::string>{"unlockEngine(2, " +
                                                         std::to_string(row->level) + ")"}));
}

TEST_F(EconomyTest, ProfitPercentage) {
    EXPECT_EQ(game->getProfitPercentText(), "100%");
    // Each rebirth adds 0.02, so two give 0.04; counting the locked line's three as well would
    // give 0.10.
    line(2, 100, kEngineStateUnlocked, 2);
    line(3, 100, kEngineStateLocked, 3); // locked lines do not count
    EXPECT_FLOAT_EQ(game->GetEnginProfit(), 0.04f);
    EXPECT_EQ(game->getProfitPercentText(), "104%");
}

TEST_F(EconomyTest, OfflineRateUsesTheHighestOpenLineOnly) {
    EXPECT_EQ(game->getOffLineGold(240), BigInteger(660)); // 33 x 20
    line(2, 1, kEngineStateUnlocked);
    line(3, 1, kEngineStateLocked);
    EXPECT_EQ(game->getOffLineGold(240), BigInteger(333 * 20));
    // With no lines at all the rate is zero.
    game->engineDic = std::make_shared<EngineDic>();
    EXPECT_EQ(game->getOffLineGold(240), BigInteger(0));
}

namespace {
class OfflineTest : public EconomyTest {
protected:
    // The player was away this long; the accounting runs as on a return.
    void away(int seconds) {
        // The stamp must be taken before the clock moves, since the absence is the difference
        // between the two. The clock is pinned, so the running time of the test adds nothing.
        game->lastOffLineTime = GameDataUtils::getCurTicks();
        advanceClock(std::chrono::seconds(seconds));
        game->setOfflineSecond();
    }
};
} // namespace

TEST_F(OfflineTest, ShortAbsenceChangesNothingButShopCoolDowns) {
    game->createBuff(gameEventType::virusAccelerate);
    Config::_AllBuff["Bonus"] = 100;
    const auto before = GameDataUtils::getCurTicks();
    away(59);
    EXPECT_EQ(game->offLineSecond, 59);
    EXPECT_EQ(game->offLineBuffSecond, 59);
    // An absence under a minute keeps the event buff and leaves the time stamp where it was.
    EXPECT_EQ(game->buffLst->size(), 1u);
    EXPECT_EQ(game->lastOffLineTime, before);
    EXPECT_EQ(Config::_AllBuff["Bonus"], 41);
    // A cool-down that was not running stays at 0 and does not fall to -59.
    EXPECT_EQ(Config::_AllBuff["Diamond"], 0);
}

TEST_F(OfflineTest, VideoBoostAndDashboardArePaidTwice) {
    // Time covered by a boost counts double, up to the length of the absence. Away 600 with 120
    // left pays 600 + 120 = 720; with 900 left it pays 1200 and keeps 300.
    struct Case {
        int awaySeconds;
        int adsLeft; // 0: no video boost
        std::int64_t dashboard;
        int paid;
        int adsAfter; // -1: removed
        std::int64_t dashboardAfter;
    };
    const Case cases[] = {
        {61, 0, 0, 61, -1, 0},
        {600, 120, 0, 720, -1, 0},
        {600, 900, 0, 1200, 300, 0},
        {600, 0, 200, 800, -1, 0},
        {600, 0, 1000, 1200, -1, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.awaySeconds);
        // The cases share one game, so a boost kept by the previous case would otherwise be paid
        // again here.
        game->buffLst->clear();
        Config::dashboardInfo = {c.dashboard, c.dashboard ? 2 : 0, c.dashboard ? 1.5f : 0.0f};
        game->createBuff(gameEventType::mysteriousGift);
        if (c.adsLeft) game->createBuffByAds(c.adsLeft);
        away(c.awaySeconds);
        EXPECT_EQ(game->offLineSecond, c.awaySeconds);
        EXPECT_EQ(game->offLineBuffSecond, c.paid);
        // Replaced on each return, not summed: after the 61-second case the next one reads 600,
        // not 661.
        EXPECT_EQ(game->offlineTime, c.awaySeconds);
        // Unlike after a short absence, the stamp moves up to now, so the same stretch is not
        // counted twice.
        EXPECT_EQ(game->lastOffLineTime, GameDataUtils::getCurTicks());
        auto ads = game->getEventBuffByType(gameEventType::ads);
        if (c.adsAfter < 0) {
            EXPECT_FALSE(ads);
        } else {
            ASSERT_TRUE(ads) << "video boost kept";
            EXPECT_EQ(ads->times, c.adsAfter);
        }
        EXPECT_EQ(game->buffLst->size(), c.adsAfter < 0 ? 0u : 1u); // event buffs are gone
        EXPECT_EQ(Config::dashboardInfo.duration, c.dashboardAfter);
        if (c.dashboard && !c.dashboardAfter) {
            EXPECT_EQ(Config::dashboardInfo.multiple, 0.0f);
        }
    }
}

TEST_F(OfflineTest, ClockSetBackwardsPaysNothing) {
    // A tick is 100 ns, so 10,000,000 make a second. This places the stamp one hour ahead of the
    // clock, and both counts come out negative, not clamped to zero.
    game->lastOffLineTime = GameDataUtils::getCurTicks() + 3600LL * 10'000'000;
    game->setOfflineSecond();
    EXPECT_EQ(game->offLineSecond, -3600);
    EXPECT_EQ(game->offLineBuffSecond, -3600);
}

TEST_F(OfflineTest, ShopCoolDownsTickEachLogicSecondAndRunOutWhileAway) {
    frames(1); // the game state's own first step of both loops
    game->AddBuff("Bonus", 300);
    game->AddBuff("Diamond", 90061); // one day, one hour, one minute, one second
    // The first second is taken off at once, on adding. Hours do not roll over into days, and no
    // part is padded: 90060 s reads "25:1:0".
    EXPECT_EQ(Config::_AllBuff["Bonus"], 299);
    EXPECT_EQ(game->CDforBonus, "0:4:59");
    EXPECT_EQ(game->CDforDiamond, "25:1:0");
    // 61 frames of 1/60 s are slightly more than one second, enough for exactly one more tick.
    frames(61);
    EXPECT_EQ(Config::_AllBuff["Bonus"], 298);
    EXPECT_EQ(game->CDforDiamond, "25:0:59");

    away(600);
    frames(61);
    // Only 298 seconds were left, fewer than the 600 away, so the count stops at 0 and its loop
    // ends while the other keeps running.
    EXPECT_EQ(Config::_AllBuff["Bonus"], 0);
    EXPECT_FALSE(game->mLogicScheduler.IsScheduled("LoopShopBonusAdsItem"));
    EXPECT_EQ(Config::_AllBuff["Diamond"], 90059 - 600 - 1);
    EXPECT_TRUE(game->mLogicScheduler.IsScheduled("LoopShopDiamondAdsItem"));
}

TEST_F(OfflineTest, RecordThatNeverSawASaveDoesNotWrapTheCount) {
    // Zero lies so far back that the seconds do not fit in 32 bits, so the count stops at the
    // largest value.
    game->lastOffLineTime = 0;
    game->setOfflineSecond();
    EXPECT_EQ(game->offLineSecond, std::numeric_limits<std::int32_t>::max());
}

TEST_F(EconomyTest, PestBonusAndAwayFragments) {
    auto pest = game->getPestInfo(3);
    pest->Fragment = 1;
    ASSERT_TRUE(game->isCanLvUp(3));
    game->lvUp(3);
    EXPECT_EQ(pest->level, 1);
    EXPECT_EQ(pest->Fragment, 0);
    EXPECT_FLOAT_EQ(game->fragmentPrice, 0.01f);
    EXPECT_EQ(game->GetPestSoureid(12), 3);
    EXPECT_EQ(game->GetPestSoureid(13), -1);
    EXPECT_FALSE(game->getPestInfo(12));

    // A day away with one owned pest: 6 to 18 fragments, all for that pest.
    game->isGetOffLine = false;
    game->offlineTime = 200000;
    const int n = game->GetOutLineFragment();
    EXPECT_GE(n, 6);
    EXPECT_LE(n, 18);
    EXPECT_EQ(pest->tempFragment, n);
    // The 200000 seconds are cut to one day, and the cut value is stored back.
    EXPECT_EQ(game->offlineTime, 86400);
    EXPECT_EQ(game->GetOutLineFragment(), 0); // handed out once per run
    game->AddFragment(true);
    // Passing true credits the pending fragments twice. The level-up had used up the earlier one,
    // so the total is exactly 2n.
    EXPECT_EQ(pest->Fragment, 2 * n);
    EXPECT_EQ(pest->tempFragment, 0);
}
