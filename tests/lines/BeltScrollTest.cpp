// The line manager: where the factory starts, the view band and the warm-up
// of lines out of view, the factory-wide sale scale, unlocking into running
// events, flicks that speed the belts up, level tables it cannot use, and
// the doors through which the game state and the tutorial reach it.

#include "engine/scene/Prefabs.h"
#include "game/GameComponents.h"
#include "tests/engine/EngineTestSupport.h"
#include "tests/lines/FactoryFixture.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>

using testing_support::FactoryFixture;

class BeltScrollTest : public FactoryFixture {};

TEST_F(BeltScrollTest, StartsWithTheNewestLinesInViewAndTheShadeAboveTheUnlockedOnes) {
    struct Case {
        int records, unlocked;
        float camera;
    };
    for (const Case c : {Case{1, 1, 0.0f}, Case{3, 3, 0.0f}, Case{7, 7, 5.12f * kGapH},
                         Case{7, 5, 5.12f * kGapH}}) {
        SCOPED_TRACE(testing::Message() << c.records << " records, " << c.unlocked << " open");
        buildFactory(40, c.unlocked, c.records);
        EXPECT_NEAR(cameraY(), c.camera, 1e-4f);
        EXPECT_NEAR(lines->shadowTr->transform().localPosition().y,
                    lines->startShadowY + kGapH * static_cast<float>(c.unlocked - 1), 1e-4f);
        EXPECT_EQ(lines->engineCount, 40);
        // Line k stands (k - 1) rows above line 1.
        EXPECT_NEAR(lineY(40) - lineY(1), 39.0f * kGapH, 1e-3f);
        EXPECT_NEAR(lines->dragMaxY, 38.0f * kGapH, 1e-3f);
        restartWorld();
    }
}

TEST_F(BeltScrollTest, SaleScalesMultiplyTruncateAndNeverFallBelowOne) {
    struct Case {
        std::vector<float> scales;
        int expected;
    };
    buildFactory(5, 3);
    for (const Case& c : {Case{{2.0f}, 2}, Case{{2.0f, 0.5f}, 1}, Case{{2.0f, 3.0f}, 6},
                          Case{{3.0f, 0.5f}, 1}, Case{{0.5f}, 1}}) {
        lines->sellScale = 1;
        for (float s : c.scales)
            lines->setSellPriceScale(s, 0, false);
        EXPECT_EQ(lines->sellScale, c.expected);
        for (int id = 1; id <= 3; ++id)
            EXPECT_EQ(line(id).sellScale, c.expected) << "line " << id;
        // Locked lines are left alone until they open.
        EXPECT_EQ(line(4).sellScale, 1);
    }
}

TEST_F(BeltScrollTest, ALineOpenedDuringEventsJoinsThemAndTheShadeMovesUp) {
    buildFactory(5, 1, 2);
    lines->setSellPriceScale(2.0f, 0, false);
    lines->setProductivityScale(620.0f, 0);
    const float shade = lines->shadowTr->transform().localPosition().y;

    // Line 3's predecessor is still locked: nothing happens.
    lines->unlockEngine(3, 3);
    EXPECT_FALSE(line(3).isUnlock());

    game->getEngineInfo(2)->state = kEngineStateUnlocked;
    lines->unlockEngine(2, 2);
    EXPECT_TRUE(line(2).isUnlock());
    EXPECT_EQ(line(2).sellScale, 2);
    EXPECT_FLOAT_EQ(line(2).productivityScale, 620.0f);
    EXPECT_EQ(game->maxUnlockEngineID, 2);
    EXPECT_TRUE(active(2));
    EXPECT_NEAR(lines->shadowTr->transform().localPosition().y, shade + kGapH, 1e-4f);
}

TEST_F(BeltScrollTest, ViewCheckKeepsTheBandAndTheNewestLineActive) {
    buildFactory(10, 10);
    lines->loadFinish = true;
    struct Case {
        float camera;
        std::set<int> active;
    };
    // The band runs from 5 below to 7 above the camera; line 10 is the newest.
    for (const Case& c :
         {Case{0.0f, {1, 2, 10}}, Case{20.0f, {5, 6, 7, 10}}, Case{38.0f, {9, 10}}}) {
        SCOPED_TRACE(c.camera);
        lines->checkInCameraView(c.camera);
        for (int id = 1; id <= 10; ++id)
            EXPECT_EQ(active(id), c.active.contains(id)) << "line " << id;
    }
}

TEST_F(BeltScrollTest, AtMostThreeLinesWarmUpAndEachFinishedOneMakesRoomForTheNext) {
    // Ten open lines that have not smashed anything yet; the camera starts
    // at line 9, so 8 (within 9 of the camera), 9 and 10 warm up.
    buildFactory(10, 10);
    auto activeLines = [&] {
        std::set<int> s;
        for (int id = 1; id <= 10; ++id)
            if (active(id)) s.insert(id);
        return s;
    };
    EXPECT_EQ(lines->curLoadingCount, 3);
    EXPECT_EQ(activeLines(), (std::set<int>{8, 9, 10}));

    // The newest line runs anyway: its first smash changes nothing.
    line(10).in()->grinder()->smashNum = 1;
    lines->hideByLoaded(line(10));
    EXPECT_EQ(lines->curLoadingCount, 3);

    // Line 8 is done and out of the band: it stops, and line 7 takes its place.
    line(8).in()->grinder()->smashNum = 1;
    lines->hideByLoaded(line(8));
    EXPECT_EQ(lines->curLoadingCount, 3);
    EXPECT_EQ(activeLines(), (std::set<int>{7, 9, 10}));

    // Finishing them one by one walks down to line 1, never more than three.
    for (int id : {9, 7, 6, 5, 4, 3, 2, 1}) {
        ASSERT_TRUE(active(id)) << "line " << id;
        line(id).in()->grinder()->smashNum = 1;
        lines->hideByLoaded(line(id));
        EXPECT_LE(lines->curLoadingCount, 3);
    }
    EXPECT_TRUE(lines->loadFinish);
    EXPECT_EQ(activeLines(), (std::set<int>{9, 10}));
}

TEST_F(BeltScrollTest, AFlickSpeedsUpEveryActiveOpenLineAndLiftingAddsAnItemToEach) {
    buildFactory(6, 5);
    for (int id = 1; id <= 4; ++id)
        line(id).gameObject().SetActive(true);
    line(5).gameObject().SetActive(false);
    const float touchY = lineY(3) + 0.4f - cameraY();
    const int drags = game->dragNum;

    touch(true, 0.0f, touchY);
    touch(true, 0.5f, touchY);
    EXPECT_TRUE(lines->accelerating);
    EXPECT_EQ(lines->curAccelerEngine.get(), &line(3));
    ASSERT_EQ(lines->touchEffectDir.size(), 4u);
    for (int id = 1; id <= 4; ++id) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(line(id).in()->isAccelerate);
        EXPECT_TRUE(line(id).out()->isAccelerate);
        // Each streak stands where the finger is on its own line.
        const auto p = lines->touchEffectDir[id]->transform().position();
        EXPECT_NEAR(p.y - lineY(id), 0.4f, 1e-3f);
        EXPECT_NEAR(p.x, 0.5f - 0.3f, 1e-3f);
    }
    EXPECT_FALSE(line(5).in()->isAccelerate);

    std::map<int, int> made;
    for (int id = 1; id <= 5; ++id)
        made[id] = line(id).alreadyCreateNum;
    touch(false, 0.5f, touchY);
    EXPECT_FALSE(lines->accelerating);
    EXPECT_TRUE(lines->touchEffectDir.empty());
    for (int id = 1; id <= 5; ++id) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(line(id).in()->isAccelerate);
        EXPECT_EQ(line(id).alreadyCreateNum - made[id], id <= 4 ? 1 : 0);
    }
    EXPECT_EQ(game->dragNum, drags + 1);
}

TEST_F(BeltScrollTest, FlicksThatAccelerateNothing) {
    struct Case {
        const char* what;
        bool speedEvent;
        float yAboveLine3;
    };
    for (const Case& c : {Case{"during a speed event", true, 0.4f},
                          Case{"between two lines' bands", false, 2.5f}}) {
        SCOPED_TRACE(c.what);
        buildFactory(6, 5);
        for (int id = 1; id <= 5; ++id)
            line(id).gameObject().SetActive(true);
        if (c.speedEvent) lines->setTmpSpeed(8.0f, 7.0f, 2.0f, 10.0f, 0, true);
        const float touchY = lineY(3) + c.yAboveLine3 - cameraY();
        touch(true, 0.0f, touchY);
        touch(true, 0.5f, touchY);
        EXPECT_FALSE(lines->accelerating);
        EXPECT_TRUE(lines->touchEffectDir.empty());
        for (int id = 1; id <= 5; ++id)
            EXPECT_FALSE(line(id).in()->isAccelerate) << id;
        touch(false, 0.5f, touchY);
        restartWorld();
    }
}

TEST_F(BeltScrollTest, LevelTablesItCannotUseAreNamedAndTheRestOfTheFactoryStands) {
    struct Case {
        const char* what;
        std::array<std::string, 3> templates;
        int badLineId;
        std::string message;
        std::size_t lines;
    };
    for (const Case& c :
         {Case{"no template for line type 1", {"", "", ""}, 0, "unlockBeltID 2", 2},
          Case{"a template that is not there",
               {"", "Prefabs/Lines/nothingHere", ""},
               0,
               "Prefabs/Lines/nothingHere",
               2},
          Case{"a line past the last one", {"", "", ""}, 41, "unlockBeltID 41", 3}}) {
        SCOPED_TRACE(c.what);
        LevelData table;
        for (int lv = 1; lv <= 3; ++lv)
            table.allData.push_back({lv, 100, 0, lv, "Lv"});
        if (c.badLineId) table.allData.push_back({4, 100, 0, c.badLineId, "Lv4"});
        startGame(table);
        addPool();
        auto& obj = world->CreateObject("LineManager");
        obj.AddComponent<ScrollMove>();
        auto& bs = obj.AddComponent<BeltScroll>();
        for (int i = 0; i < 3; ++i)
            bs.engineTr[i] = c.templates[i];
        // Line types 0 and 2 are built in code; type 1 goes through its template.
        bs.makeLineObject = [&c](EngineType type, eng::GameObject& parent) -> eng::GameObject* {
            if (type == EngineType::oneGear && !c.badLineId) {
                if (c.templates[1].empty()) return nullptr;
                return eng::Prefabs::Instantiate(c.templates[1], &parent);
            }
            return testing_support::makeTestLine(type, parent);
        };
        engtest::LogCapture log;
        frames(2);
        EXPECT_EQ(bs.engines().size(), c.lines);
        bool named = false;
        for (const auto& e : log.errors)
            named = named || (e.find(c.message) != std::string::npos &&
                              e.find("level table") != std::string::npos);
        EXPECT_TRUE(named) << (log.errors.empty() ? "no error" : log.errors.front());
        restartWorld();
    }
}

TEST_F(BeltScrollTest, TheGameStateReachesTheManagerOnlyWhileItLives) {
    buildFactory(5, 1);
    EXPECT_EQ(&Ports::lineManager(), static_cast<LineManagerPort*>(lines));
    // A level-up that brings line 2 in reach shows it, locked, on the manager.
    game->setNeedExp(BigInteger(0));
    ASSERT_TRUE(game->upGradeLevel());
    EXPECT_EQ(line(2).id, 2);
    EXPECT_EQ(line(2).openLv, 2);
    EXPECT_FALSE(line(2).isUnlock());

    restartWorld();
    Ports::clearCalls();
    Ports::lineManager().unlockEngine(3, 3);
    EXPECT_EQ(Ports::calls(), std::vector<std::string>{"unlockEngine(3, 3)"});
}

TEST_F(BeltScrollTest, TheShippedGameSceneBuildsEveryLineOfTheTableFromItsTemplates) {
    registerGameComponents();
    addData();
    addArchives();
    world->DontDestroyOnLoad(*managers);
    engtest::LogCapture log;
    world->LoadScene("game");
    frames(3);
    BeltScroll* bs = BeltScroll::getInst();
    ASSERT_NE(bs, nullptr);
    EXPECT_EQ(bs->engines().size(), 40u);
    for (const auto& [id, handle] : bs->engines()) {
        ASSERT_TRUE(handle) << id;
        EXPECT_EQ(static_cast<int>(handle->engineType), (id - 1) % 3) << id;
    }
    // A first run: line 1 runs with the camera on it, the shade right above it.
    Engine* first = bs->engine(1);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isUnlock());
    EXPECT_TRUE(first->gameObject().activeSelf());
    ASSERT_NE(bs->scrollMove.get(), nullptr);
    EXPECT_FLOAT_EQ(bs->scrollMove->cameraY(), 0.0f);
    ASSERT_NE(bs->shadowTr.get(), nullptr);
    EXPECT_FLOAT_EQ(bs->shadowTr->transform().localPosition().y, bs->startShadowY);
    EXPECT_TRUE(log.errors.empty()) << log.errors.front();
}
