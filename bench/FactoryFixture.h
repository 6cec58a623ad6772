#pragma once
// The factory as the benchmarks run it: the scene "game" with `lines`
// unlocked lines built from the real templates (level `lv`, or 5, 17, 29,
// ... when 0), 20 simulated seconds of warm-up so belts are full and every
// machine cycles. At level 100 or more every line is in the view band, the
// heaviest factory. Saves and preferences live in a folder of its own.

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/Device.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/GLContext.h"
#include "engine/res/Resources.h"
#include "engine/scene/World.h"
#include "game/GameComponents.h"
#include "game/base/Ports.h"
#include "game/data/GameDataMgr.h"
#include "game/lines/BeltScroll.h"
#include "game/save/ArchiveMgr.h"
#include "game/save/Config.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>

namespace benchfactory {

// An offscreen GL context of width x height, or nullptr with the benchmark
// marked skipped (a machine without GL).
inline std::unique_ptr<eng::GLContext> offscreenContext(benchmark::State& state, int width,
                                                        int height) {
    eng::GLContextDef def;
    def.width = width;
    def.height = height;
    def.offscreen = true;
    std::string error;
    auto ctx = eng::GLContext::create(def, error);
    if (!ctx) state.SkipWithError(("no offscreen GL: " + error).c_str());
    return ctx;
}

struct Factory {
    std::filesystem::path dir;
    std::unique_ptr<eng::World> world;

    Factory(int lines, int lv) {
        dir = std::filesystem::temp_directory_path() /
              ("sw-factory-bench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        eng::Time::reset();
        Ports::reset();
        Config::resetSharedState();
        eng::Device::setPersistentDataPath(dir);
        eng::PlayerPrefs::setFile(dir / "prefs.json");
        eng::Resources::setRoot(SW_ASSET_DIR);
        eng::Random::seed(7);
        registerGameComponents();
        world = std::make_unique<eng::World>();
        eng::GameObject& managers = world->CreateObject("managers");
        world->DontDestroyOnLoad(managers);
        auto data = std::make_unique<GameDataMgr>();
        data->nextScene.clear();
        auto& d = static_cast<GameDataMgr&>(managers.AddComponent(std::move(data)));
        d.StopAllCoroutines();
        d.loadLanguageTable();
        d.loadLevelTable();
        d.loadUnitTable();
        auto& archives = managers.AddComponent<ArchiveMgr>();
        Archive& a = archives.curArchive;
        if (!a.engineDic) a.engineDic = std::make_shared<EngineDic>();
        for (int id = 1; id <= lines; ++id) {
            auto info = std::make_shared<EngineInfo>();
            info->id = id;
            info->lv = lv > 0 ? lv : 5 + 12 * (id - 1);
            info->state = kEngineStateUnlocked;
            a.engineDic->set(id, info);
        }
        a.level = 100; // the level table's last row
        a.guideIndex = 10;
        world->LoadScene("game");
        step(2);
        if (lv >= 100) { // every line in the view band: the heaviest factory
            BeltScroll& bs = *BeltScroll::getInst();
            bs.cameraViewMinY = -1000.0f;
            bs.cameraViewMaxY = 1000.0f;
            bs.checkInCameraView(0.0f);
        }
        step(20 * 60);
    }
    ~Factory() {
        world.reset();
        std::filesystem::remove_all(dir);
    }
    void step(int n, const std::function<void()>& render = {}) {
        for (int i = 0; i < n; ++i)
            world->frame(1.0f / 60.0f, render);
    }
};

} // namespace benchfactory
