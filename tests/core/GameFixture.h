#pragma once
// A game scene in miniature: a World with the data manager, the save manager
// and the game state, a pinned clock in a fixed time zone, and a scratch data
// directory, so every test starts from a known first run.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>

#include "engine/core/Time.h"
#include "engine/core/WallClock.h"
#include "engine/platform/Device.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/res/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/base/Ports.h"
#include "game/core/GameMgr.h"
#include "game/data/GameDataMgr.h"
#include "game/save/ArchiveMgr.h"
#include "game/save/Config.h"

namespace testing_support {

// 2026-03-10 12:00:00 UTC.
inline eng::WallClock::TimePoint fixedNow() {
    return eng::WallClock::TimePoint{std::chrono::seconds{1773144000}};
}

// A level table with the given rows: level, exp, expUnit, unlockBeltID.
inline LevelData levels(std::initializer_list<std::array<int, 4>> rows) {
    LevelData d;
    for (auto& r : rows) d.allData.push_back({r[0], r[1], r[2], r[3], "Lv" + std::to_string(r[0])});
    return d;
}

inline std::vector<std::string> units() { return {"", "K", "M", "B", "T", "aa", "ab"}; }

class GameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("TZ", "UTC", 1);
        tzset();
        eng::Time::reset();
        eng::WallClock::pin(fixedNow());
        Ports::reset();
        Config::resetSharedState();
        dir = std::filesystem::temp_directory_path() /
              ("sw-game-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        eng::Device::setPersistentDataPath(dir);
        eng::PlayerPrefs::setFile(dir / "prefs.json");
        eng::Resources::setRoot(SW_ASSET_DIR);
        world = std::make_unique<eng::World>();
        managers = &world->CreateObject("managers");
    }

    void TearDown() override {
        world.reset();
        eng::WallClock::pin(std::nullopt);
        std::filesystem::remove_all(dir);
    }

    // Data manager with the shipped tables, or with a level table of the test's.
    GameDataMgr& addData(std::optional<LevelData> table = std::nullopt) {
        auto owned = std::make_unique<GameDataMgr>();
        owned->nextScene.clear();
        auto& d = static_cast<GameDataMgr&>(managers->AddComponent(std::move(owned)));
        d.StopAllCoroutines();
        d.loadLanguageTable();
        d.loadLevelTable();
        d.loadUnitTable();
        if (table) {
            d.levelData = *table;
            d.unitData.unitAllData = units();
        }
        data = &d;
        return d;
    }

    ArchiveMgr& addArchives() {
        archives = &managers->AddComponent<ArchiveMgr>();
        return *archives;
    }

    // The game state as the game scene creates it, from the save manager's record.
    GameMgr& addGame() {
        game = &world->CreateObject("GameMgr").AddComponent<GameMgr>();
        return *game;
    }

    GameMgr& startGame(std::optional<LevelData> table = std::nullopt) {
        addData(std::move(table));
        addArchives();
        return addGame();
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) world->frame(1.0f / 60.0f);
    }

    void advanceClock(std::chrono::seconds s) { eng::WallClock::advance(s); }

    std::filesystem::path dir;
    std::unique_ptr<eng::World> world;
    eng::GameObject* managers = nullptr;
    GameDataMgr* data = nullptr;
    ArchiveMgr* archives = nullptr;
    GameMgr* game = nullptr;
};

} // namespace testing_support
