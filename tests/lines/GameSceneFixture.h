#pragma once
// The factory as the game runs it: the data and save managers, an archive
// with the lines a test asks for, and the scene "game" built from its file
// (the game state, the pools, the line manager and every line of the level
// table), stepped at 60 frames a second with a seeded random source.

#include "engine/core/Random.h"
#include "engine/scene/World.h"
#include "game/GameComponents.h"
#include "game/lines/BeltEngine.h"
#include "game/lines/BeltScroll.h"
#include "game/lines/Engine.h"
#include "game/lines/MaterialMachine.h"
#include "game/lines/MyPool.h"
#include "tests/core/GameFixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace testing_support {

struct LineSetup {
    int id = 1;
    int lv = 1;
    int rebirthLv = 0;
};

class GameSceneFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        registerGameComponents();
        eng::Random::seed(7);
        world->DontDestroyOnLoad(*managers);
    }

    // Unlocked lines with their levels; the player level is high enough to
    // have reached them. Call before startFactory.
    void withLines(std::vector<LineSetup> lines, int playerLevel = 0) {
        m_lines = std::move(lines);
        m_playerLevel = playerLevel;
    }

    // Brings up the managers and builds the scene "game" from its file.
    void startFactory() {
        addData();
        data->nextScene.clear();
        addArchives();
        Archive& a = archives->curArchive;
        if (!a.engineDic) a.engineDic = std::make_shared<EngineDic>();
        int maxId = 1;
        for (const LineSetup& l : m_lines) {
            auto info = std::make_shared<EngineInfo>();
            info->id = l.id;
            info->lv = l.lv;
            info->rebirthLv = l.rebirthLv;
            info->state = kEngineStateUnlocked;
            a.engineDic->set(l.id, info);
            maxId = std::max(maxId, l.id);
        }
        if (m_playerLevel > 0) a.level = m_playerLevel;
        // A returning player: a first start would give line 1 a fresh record.
        if (!m_lines.empty()) a.loginNum = std::max(a.loginNum, 1);
        // Past the tutorial unless a test wants it.
        if (!m_lines.empty() && !(m_lines.size() == 1 && m_lines[0].lv == 1)) a.guideIndex = 10;
        if (beforeLoad) beforeLoad(a);
        world->LoadScene("game");
        frames(2);
        ASSERT_TRUE(GameMgr::getInst()) << "the scene game has no game state";
        ASSERT_TRUE(BeltScroll::getInst()) << "the scene game has no line manager";
        game = GameMgr::getInst();
    }

    Engine& line(int id) {
        Engine* e = BeltScroll::getInst()->engine(id);
        SW_ASSERT(e != nullptr, "no line with that id");
        return *e;
    }

    // Widens the view band so that every line runs whatever the camera sees.
    void seeEveryLine() {
        BeltScroll& bs = *BeltScroll::getInst();
        bs.cameraViewMinY = -1000.0f;
        bs.cameraViewMaxY = 1000.0f;
        bs.checkInCameraView(0.0f);
    }

    void seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }

    // Last changes to the archive the scene is built from.
    std::function<void(Archive&)> beforeLoad;
    std::vector<LineSetup> m_lines;
    int m_playerLevel = 0;
};

} // namespace testing_support
