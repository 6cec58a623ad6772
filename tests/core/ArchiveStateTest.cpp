// The game state and its record: the copy both ways that the record table
// drives, the start's counters and the offline clock at the limits of their
// types, and prices that stay defined whatever line values reach them.

#include "game/data/GameDataUtils.h"
#include "game/save/ArchiveJson.h"
#include "game/save/ArchiveRecords.h"
#include "tests/core/GameFixture.h"
#include "tests/support/SampleArchive.h"

#include <limits>

using testing_support::GameFixture;

namespace {
constexpr auto kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr auto kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr auto kInt64Min = std::numeric_limits<std::int64_t>::min();
constexpr auto kInt64Max = std::numeric_limits<std::int64_t>::max();
} // namespace

class ArchiveStateTest : public GameFixture {
protected:
    // A returning player's record, as the save manager holds it at the start.
    GameMgr& startFrom(Archive a) {
        addData();
        addArchives().curArchive = std::move(a);
        return addGame();
    }
};

TEST_F(ArchiveStateTest, SaveWritesBackEveryFieldTheStateHolds) {
    auto& g = startFrom(testing_support::fullArchive());
    const auto loaded = archiveToJson(archives->curArchive);
    Archive out;
    g.save(out);
    const auto saved = archiveToJson(out);
    for (const auto& row : archiveRecord().fields) {
        const std::string name(row.name);
        SCOPED_TRACE(name);
        if (!row.fromState) {
            EXPECT_EQ(saved[name], archiveToJson(Archive{})[name]); // the record's own
        } else if (name == "loginNum") {
            EXPECT_EQ(saved[name], 322); // this start counted
        } else if (name == "lastOffLineTime") {
            EXPECT_EQ(saved[name], GameDataUtils::getCurTicks());
        } else {
            EXPECT_EQ(saved[name], loaded[name]);
        }
    }
    // Collections are shared with the state, not copied.
    EXPECT_EQ(out.engineDic, g.engineDic);
    EXPECT_EQ(out.pestDic, g.pestDic);
}

TEST_F(ArchiveStateTest, ANegativeLoginCountIsNotANewPlayer) {
    Archive a = testing_support::fullArchive();
    a.loginNum = -1;
    auto& g = startFrom(a);
    EXPECT_EQ(g.gold().toString(), a.gold);
    EXPECT_EQ(g.loginNum, 1);
    g.save(archives->curArchive);
    EXPECT_EQ(archives->curArchive.loginNum, 1); // the next start is a returning one
}

TEST_F(ArchiveStateTest, CountersAndTheOfflineClockAtTheLimitsOfTheirTypes) {
    struct Case {
        const char* name;
        std::int32_t loginNum, loginDay;
        std::int64_t lastOffLineTime;
        std::int32_t expectLoginNum, expectLoginDay, expectOffLineSecond;
    };
    const std::int64_t now = GameDataUtils::getCurTicks();
    const Case cases[] = {
        {"top login count", kInt32Max, 5, now, kInt32Max, 6, 0},
        {"top login day", 5, kInt32Max, now, 6, kInt32Max, 0},
        {"stamp at the lowest tick", 5, 5, kInt64Min, 6, 6, kInt32Max},
        {"stamp at the highest tick", 5, 5, kInt64Max, 6, 6, kInt32Min},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Archive a = testing_support::fullArchive();
        a.preLoginDay = "20260309"; // yesterday: today counts as a new login day
        a.loginNum = c.loginNum;
        a.loginDay = c.loginDay;
        a.lastOffLineTime = c.lastOffLineTime;
        auto& g = startFrom(a);
        EXPECT_EQ(g.loginNum, c.expectLoginNum);
        EXPECT_EQ(archives->curArchive.loginDay, c.expectLoginDay);
        EXPECT_EQ(g.offLineSecond, c.expectOffLineSecond);
    }
}

TEST_F(ArchiveStateTest, ABuffTimerTakesTheOfflineSecondsWithoutWrapping) {
    Archive a = testing_support::fullArchive();
    a.lastOffLineTime = GameDataUtils::getCurTicks() - 600 * 10'000'000LL;
    (*a.buffLst)[0]->times = kInt32Min + 100; // the video boost
    auto& g = startFrom(a);
    EXPECT_EQ(g.offLineSecond, 600);
    EXPECT_FALSE(g.getEventBuffByType(gameEventType::ads)); // run out, not wrapped to years
}

TEST_F(ArchiveStateTest, PricesStayDefinedWhateverTheLineValues) {
    auto& g = startFrom(testing_support::fullArchive());
    // 4^16 no longer fits the price factor; the top rebirth level prices it.
    EXPECT_EQ(g.getSellPrice(1, 1, 16), g.getSellPrice(1, 1, kMaxRebirthLv));
    EXPECT_EQ(g.getSellPrice(2, 1, kInt32Max), g.getSellPrice(2, 1, kMaxRebirthLv));
    EXPECT_GT(g.getSellPrice(1, 1, 16), BigInteger(0));
    // A huge id would ask for a power of ten gigabytes long.
    EXPECT_EQ(g.getSellPrice(2'000'000'000, 1, 0), g.getSellPrice(kMaxLineId, 1, 0));
    EXPECT_EQ(g.getBeltUpNeedGold(2'000'000'000, BeltUpType::earn, 1),
              g.getBeltUpNeedGold(kMaxLineId, BeltUpType::earn, 1));
    EXPECT_EQ(g.getSellPrice(1, kInt32Max, 0), g.getSellPrice(1, kMaxLineLevel, 0));
    EXPECT_EQ(g.getBeltUpNeedGold(3, BeltUpType::earn, kInt32Max),
              g.getBeltUpNeedGold(3, BeltUpType::earn, kMaxLineLevel));
    auto top = *g.engineDic->find(38); // the last open line pays the offline gold
    top->lv = kMaxLineLevel;
    const BigInteger offlineAtTop = g.getOffLineGold(240);
    top->lv = kInt32Max;
    EXPECT_EQ(g.getOffLineGold(240), offlineAtTop);
    // The first line's 64-bit product stays in range at every bound at once.
    const BigInteger atBounds = [&] {
        g.globalSellScale = kMaxSellScale;
        return g.getSellPrice(1, kMaxLineLevel, kMaxRebirthLv);
    }();
    g.globalSellScale = kInt32Max;
    EXPECT_EQ(g.getSellPrice(1, kInt32Max, kInt32Max), atBounds);
}
