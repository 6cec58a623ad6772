// The game state: start-up from the archive, gold and experience, the player
// level-up with its line look-ahead, buffs and counters, saving.

#include <algorithm>

#include "game/data/GameDataUtils.h"
#include "tests/core/GameFixture.h"

using testing_support::GameFixture;
using testing_support::levels;

namespace {
// Looks for one exact text in the recorded port calls, so name, arguments and spacing must all
// match. The tests here start a game state through the fixture, act on it, then check its fields
// and this log. The log keeps growing, which is why a test clears it before the step whose calls
// it wants to tell apart from start-up.
bool called(const std::string& call) {
    const auto& c = Ports::calls();
    return std::find(c.begin(), c.end(), call) != c.end();
}

// Levels 1..6; line 1 at 1, line 2 at 3, line 3 at 6.
LevelData smallTable() {
    // A row reads level, experience, unit, line to open, where 0 opens none. With unit 0 at these
    // low levels the needs are the plain numbers, so level 2 needs exactly 200.
    return levels({{1, 100, 0, 1}, {2, 200, 0, 0}, {3, 300, 0, 2},
                   {4, 400, 0, 0}, {5, 500, 0, 0}, {6, 600, 0, 3}});
}
} // namespace

// Has no set-up of its own beyond the fixture's, so a test can still decide what the archive holds
// before the game state is created and reads it.
class GameStartTest : public GameFixture {};

TEST_F(GameStartTest, FirstRunStartsAtLevelOneWithLineOneOpen) {
    auto& g = startGame();
    EXPECT_EQ(g.level, 1);
    EXPECT_EQ(g.gold(), BigInteger(0));
    EXPECT_EQ(g.loginNum, 1);
    EXPECT_EQ(archives->curArchive.loginDay, 1);
    EXPECT_EQ(archives->curArchive.preLoginDay, GameDataUtils::getCurDayString());
    EXPECT_EQ(g.needExp(), data->levelData.getConfigByLv(1)->getExp());
    // The experience still needed counts down towards zero, so a new player's value equals the
    // whole bar.
    EXPECT_EQ(g.needExp(), g.maxExp);
    EXPECT_EQ(g.maxLevel, static_cast<int>(data->levelData.allData.size()));
    ASSERT_EQ(g.engineDic->size(), 1u);
    EXPECT_EQ(g.getEngineInfo(1)->state, kEngineStateUnlocked);
    EXPECT_EQ(g.maxUnlockEngineID, 1);
    EXPECT_EQ(g.pestDic->size(), 12u);
    EXPECT_EQ(g.lastOffLineTime, GameDataUtils::getCurTicks());
    EXPECT_TRUE(called("umengLevel(2, 1)"));
    // The game state shares its maps with the record it will be saved into.
    EXPECT_EQ(g.engineDic, archives->curArchive.engineDic);
    // These compare shared pointers and not contents: two separate but equal lists would fail.
    // Replacing one of them after start-up would cut the state off from its record.
    EXPECT_EQ(g.buffLst, archives->curArchive.buffLst);
}

// A day other than the stored one raises the login day by one, and the event goes out as well
// while the install is at most seven whole days old. Each case plants the two dates and checks
// both effects apart.
TEST_F(GameStartTest, ReturningPlayerDailyLoginRules) {
    struct Case {
        const char* birthDay;
        const char* preLoginDay;
        int expectedLoginDay;
        bool eventSent;
        // Days from the install to today, the first argument of the event: 20260303 to 20260310
        // gives 7.
        int eventDays;
    };
    // Today is 20260310.
    const Case cases[] = {
        {"20260308", "20260310", 3, false, 0}, // same day: nothing changes
        {"20260308", "20260309", 4, true, 2},  // next day, install two days old
        {"20260303", "20260309", 4, true, 7},  // seven whole days: still sent
        {"20260302", "20260309", 4, false, 0}, // eight days: not sent
        {"20260313", "20260309", 4, true, -2}, // clock set back before the install: sent
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.birthDay + std::string("/") + c.preLoginDay);
        // The framework wraps set-up and tear-down around the whole test, not around a loop pass,
        // so each case renews the world by hand. Otherwise the game state of the case before would
        // still be there.
        TearDown();
        SetUp();
        addData();
        // Data, archive and game state are added one by one here because the archive has to be
        // filled before addGame reads it.
        auto& a = addArchives();
        a.curArchive.loginNum = 4;
        a.curArchive.loginDay = 3;
        a.curArchive.birthDay = c.birthDay;
        a.curArchive.preLoginDay = c.preLoginDay;
        a.curArchive.level = 3;
        a.curArchive.engineDic = std::make_shared<EngineDic>();
        // A line at level 7 cannot come from the new-player path, so finding it later proves that
        // the stored lines were taken over.
        auto line = std::make_shared<EngineInfo>();
        line->id = 1;
        line->lv = 7;
        line->state = kEngineStateUnlocked;
        a.curArchive.engineDic->set(1, line);
        // Stamped with the current time, so the returning player has no time away to account for.
        a.curArchive.lastOffLineTime = GameDataUtils::getCurTicks();
        Ports::clearCalls();
        auto& g = addGame();
        EXPECT_EQ(g.loginNum, 5);
        EXPECT_EQ(a.curArchive.loginDay, c.expectedLoginDay);
        EXPECT_EQ(a.curArchive.preLoginDay, "20260310");
        EXPECT_EQ(g.getEngineInfo(1)->lv, 7);
        // The text is built to match the log exactly: two days since the install gives
        // "loginDayEvent(2, 3, 1)".
        const std::string event = "loginDayEvent(" + std::to_string(c.eventDays) + ", 3, 1)";
        EXPECT_EQ(called(event), c.eventSent);
        // This call belongs to the first run, and a stored login count of 4 has to keep it out.
        EXPECT_FALSE(called("umengLevel(2, 1)"));
    }
}

TEST_F(GameStartTest, MissingCollectionsAreRebuilt) {
    addData();
    auto& a = addArchives();
    // A count above zero makes this a returning player, so the collections cannot be filled by the
    // first-run path.
    a.curArchive.loginNum = 2;
    a.curArchive.birthDay = "20260301";
    a.curArchive.engineDic.reset();
    a.curArchive.pestDic.reset();
    a.curArchive.buffLst.reset();
    auto& g = addGame();
    // The null collections come back differently: lines and buffs as empty containers, pests with
    // their full twelve entries.
    EXPECT_TRUE(g.engineDic->empty());
    EXPECT_EQ(g.pestDic->size(), 12u);
    EXPECT_TRUE(g.buffLst->empty());
    // Stays at 1 even with no line in the map.
    EXPECT_EQ(g.maxUnlockEngineID, 1);
}

TEST_F(GameStartTest, PlayTimeCounterAsksForTheRatingPrompt) {
    Ports::setMainScreen(&Ports::recordingMainScreen());
    auto& g = startGame();
    // At 60 frames a second this is just over 121 seconds, past the 120-second mark but well short
    // of the second prompt, which must still be absent.
    frames(60 * 121 + 1);
    EXPECT_GE(g.playTime, 120);
    EXPECT_TRUE(called("haveWaitEvaluate()"));
    EXPECT_FALSE(called("autoOpenEvaluate()"));
    // Another 480 seconds bring the total to about 601, and the automatic prompt has to fall
    // within that stretch.
    frames(60 * 480);
    EXPECT_TRUE(called("autoOpenEvaluate()"));
}

// Starts each test as a new player on the six-level table: level 1, no gold, 100 experience to go.
class GoldAndLevelTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        startGame(smallTable());
    }
};

// Gold and missing experience move in opposite directions, and both stop at zero. Starting from
// 100 to go, an award of 50 leaves 50, and the later 1000 overshoots and leaves 0, not a negative
// number.
TEST_F(GoldAndLevelTest, GoldNeverGoesNegativeAndCountsAsExperience) {
    game->addGold(BigInteger(50), true);
    EXPECT_EQ(game->gold(), BigInteger(50));
    EXPECT_EQ(game->needExp(), BigInteger(50));
    game->addGold(BigInteger(-80), true); // more than there is: gold 0, experience untouched
    EXPECT_EQ(game->gold(), BigInteger(0));
    EXPECT_EQ(game->needExp(), BigInteger(50));
    game->addGold(BigInteger(500), false); // event awards are not experience
    EXPECT_EQ(game->needExp(), BigInteger(50));
    game->addGold(BigInteger(1000), true);
    EXPECT_EQ(game->needExp(), BigInteger(0));
    EXPECT_TRUE(game->canUpLevel());
}

// The whole price is checked before anything is taken: 101 against 100 is refused with the gold
// untouched, while an exact match is accepted and leaves zero.
TEST_F(GoldAndLevelTest, BuyRefusesWhatThePlayerCannotPay) {
    game->addGold(BigInteger(100), false);
    EXPECT_TRUE(game->canBuy(BigInteger(100)));
    EXPECT_FALSE(game->buy(BigInteger(101)));
    EXPECT_EQ(game->gold(), BigInteger(100));
    EXPECT_TRUE(game->buy(BigInteger(100)));
    EXPECT_EQ(game->gold(), BigInteger(0));
}

TEST_F(GoldAndLevelTest, LevelUpLooksAheadTwoLevelsForTheNextLine) {
    // Level 2 names no line; level 3, one ahead, opens line 2.
    game->addGold(BigInteger(100), true);
    // Clears the start-up calls, so an unlock found below comes from this level-up.
    Ports::clearCalls();
    ASSERT_TRUE(game->upGradeLevel());
    EXPECT_EQ(game->level, 2);
    EXPECT_EQ(game->maxExp, BigInteger(200));
    EXPECT_EQ(game->needExp(), BigInteger(200));
    // The arguments are the line and the level that opens it, not the level just reached.
    EXPECT_TRUE(called("unlockEngine(2, 3)"));
    // The line is made ahead of time but stays locked, since its own level 3 is not reached yet.
    EXPECT_EQ(game->getEngineInfo(2)->state, kEngineStateLocked);

    // Level 3 names line 2, already made: look ahead to 4 and 5, which name none.
    game->addGold(BigInteger(200), true);
    Ports::clearCalls();
    ASSERT_TRUE(game->upGradeLevel());
    // A level-up that finds no new line makes no port call whatsoever.
    EXPECT_TRUE(Ports::calls().empty());
    EXPECT_FALSE(game->getEngineInfo(3));

    // Level 4: level 6, two ahead, opens line 3.
    game->addGold(BigInteger(300), true);
    ASSERT_TRUE(game->upGradeLevel());
    // The log was empty after the previous level-up, so it needs no clearing for this call to
    // count as new.
    EXPECT_TRUE(called("unlockEngine(3, 6)"));
}

TEST_F(GoldAndLevelTest, LevelUpNeedsAFullBarAndStopsAtTheLastLevel) {
    EXPECT_FALSE(game->upGradeLevel());
    // Level 6 is the last row. With the need set to zero, the missing next level is the one thing
    // left that can refuse.
    game->level = 6;
    game->setNeedExp(BigInteger(0));
    EXPECT_FALSE(game->canUpLevel());
    EXPECT_FALSE(game->upGradeLevel());
    EXPECT_EQ(game->level, 6);
}

TEST_F(GoldAndLevelTest, LevelUpResetsVideoCountsAndOnlineTime) {
    // Both values are made non-zero first, since a reset of fields already at zero would prove
    // nothing.
    game->getEngineInfo(1)->unlockAdsNum = 3;
    game->lvOnlineTime = 42.0f;
    game->addGold(BigInteger(100), true);
    ASSERT_TRUE(game->upGradeLevel());
    EXPECT_EQ(game->getEngineInfo(1)->unlockAdsNum, 0);
    EXPECT_EQ(game->lvOnlineTime, 0.0f);
}

TEST_F(GoldAndLevelTest, FreeLevelUpOfferLevels) {
    // Among the levels tried, 12, 16 and 20 get the offer, while 8 does not although it too is a
    // multiple of four. The level is written directly, past the end of the small table.
    for (auto [lv, offered] : {std::pair{8, false}, {11, false}, {12, true}, {13, false},
                               {16, true}, {20, true}}) {
        game->level = lv;
        EXPECT_EQ(game->canAdsUpLevel(), offered) << lv;
    }
}

TEST_F(GoldAndLevelTest, ExperienceBarMovesInWholeUnits) {
    game->maxExp = BigInteger(5'000'000);
    game->expUnit = 2; // millions
    // The earned part is what gets cut to whole units: 5,000,000 less 3,999,999 is 1,000,001,
    // which counts as 1 of 5 millions. Cutting the missing part to 3 first would give 2/5 instead.
    game->setNeedExp(BigInteger(3'999'999));
    EXPECT_FLOAT_EQ(game->getUpLevelBarValue(), 1.0f / 5.0f);
    game->setNeedExp(BigInteger(0));
    EXPECT_FLOAT_EQ(game->getUpLevelBarValue(), 1.0f);
}

TEST_F(GoldAndLevelTest, BuffsAndClaimCounters) {
    ASSERT_TRUE(game->createBuff(gameEventType::virusAccelerate));
    EXPECT_EQ(game->buffLst->back()->times, 60);
    EXPECT_EQ(game->createBuff(gameEventType::productivityAccelerate)->totalTime, 30);
    EXPECT_EQ(game->createBuff(gameEventType::mysteriousGift)->times, 60);
    // This type yields null and adds nothing to the list, hence three buffs after four calls.
    EXPECT_FALSE(game->createBuff(gameEventType::superAccelerate));
    EXPECT_EQ(game->buffLst->size(), 3u);
    EXPECT_FALSE(game->getEventBuffByType(gameEventType::ads));
    auto ads = game->createBuffByAds(300);
    // The lookup hands back the very object that was created, so a caller may pass it on to
    // removeBuff.
    EXPECT_EQ(game->getEventBuffByType(gameEventType::ads), ads);
    game->removeBuff(ads);
    EXPECT_FALSE(game->getEventBuffByType(gameEventType::ads));

    for (int t = 1; t <= 5; ++t) game->addBuffNum(static_cast<gameEventType>(t));
    // The loop has already counted types 1 to 5 once, so this second call brings the type to 2.
    // The ads type keeps no count and stays at 0.
    game->addBuffNum(gameEventType::superAccelerate);
    game->addBuffNum(gameEventType::ads);
    EXPECT_EQ(game->getBuffNum(gameEventType::superAccelerate), 2);
    EXPECT_EQ(game->getBuffNum(gameEventType::mysteriousStatue), 1);
    EXPECT_EQ(game->getBuffNum(gameEventType::ads), 0);
}

TEST_F(GoldAndLevelTest, BeltUpNotificationReachesEveryListener) {
    std::vector<std::pair<int, BeltUpType>> heard;
    game->beltUpBtnEvent += [&](int id, BeltUpType t) { heard.emplace_back(id, t); };
    // The negated id tells the second listener from the first, so the expected list also fixes the
    // order: listeners run as they subscribed. Both hold the local vector by reference and must
    // not be called after the test body ends.
    game->beltUpBtnEvent += [&](int id, BeltUpType t) { heard.emplace_back(-id, t); };
    game->sendBeltUpBtnEvent(4, BeltUpType::productivity);
    EXPECT_EQ(heard, (std::vector<std::pair<int, BeltUpType>>{{4, BeltUpType::productivity},
                                                               {-4, BeltUpType::productivity}}));
}

TEST_F(GoldAndLevelTest, DelayControlGivesDraggingBackAfterPointThreeSeconds) {
    frames(1);
    game->canControl = false;
    game->delayControl();
    // 0.3 seconds is 18 frames: after 17 dragging is still off, and after 19 it must be back.
    frames(17);
    EXPECT_FALSE(game->canControl);
    frames(2);
    EXPECT_TRUE(game->canControl);
}

TEST_F(GoldAndLevelTest, SaveCopiesTheStateAndStampsTheTime) {
    // Thirty digits do not fit in 64 bits, so the archive has to carry gold as decimal text to
    // keep them all.
    game->addGold(BigInteger("123456789012345678901234567890"), false);
    game->guideIndex = 4;
    game->getPestInfo(3)->tempFragment = 5;
    // Moves the clock on, so a time stamp left over from start-up would no longer match.
    advanceClock(std::chrono::seconds(90));
    Archive& a = archives->curArchive;
    game->save(a);
    EXPECT_EQ(a.gold, "123456789012345678901234567890");
    EXPECT_EQ(a.needExp, game->needExp().toString());
    EXPECT_EQ(a.guideIndex, 4);
    EXPECT_EQ(a.lastOffLineTime, GameDataUtils::getCurTicks());
    EXPECT_EQ(game->lastOffLineTime, a.lastOffLineTime);
    // Saving also changes the live state: the temporary fragments drop from 5 to 0.
    EXPECT_EQ(game->getPestInfo(3)->tempFragment, 0);
    EXPECT_FALSE(a.preAutoOpenEvaluateTime.has_value());
}
