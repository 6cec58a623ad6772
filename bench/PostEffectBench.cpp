// What the super acceleration's look costs: the factory frame drawn on the
// offscreen GL renderer with the factory camera's bloom and radial blur off
// and on (the scene's own settings), at the headless window's size and at
// the canvas size.
//
//   BM_SuperAccelerateDraw/<lines>/<level>/<height>/<effects>
//     lines, level: 8/0 the start view, 40/100 every line running
//     height: 960 (540 x 960) or 1920 (1080 x 1920)
//     effects: 0 off, 1 bloom and radial blur on
//
// Counters: p50/p99 of the whole frame and of its drawing alone (ms, one
// sample per frame), blits of the last frame. The factory warms up for 20
// simulated seconds first, so belts are full and every machine cycles.

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/Device.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/GLContext.h"
#include "engine/render/Renderer.h"
#include "engine/res/Resources.h"
#include "engine/scene/World.h"
#include "game/GameComponents.h"
#include "game/base/Ports.h"
#include "game/data/GameDataMgr.h"
#include "game/effects/PostEffects.h"
#include "game/lines/BeltScroll.h"
#include "game/save/ArchiveMgr.h"
#include "game/save/Config.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The scene "game" with `lines` unlocked lines, warmed up.
std::unique_ptr<eng::World> grownFactory(const std::filesystem::path& dir, int lines, int lv) {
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
    auto world = std::make_unique<eng::World>();
    eng::GameObject& managers = world->CreateObject("managers");
    world->DontDestroyOnLoad(managers);
    auto data = std::make_unique<GameDataMgr>();
    data->nextScene.clear();
    auto& d = static_cast<GameDataMgr&>(managers.AddComponent(std::move(data)));
    d.StopAllCoroutines();
    d.loadLanguageTable();
    d.loadLevelTable();
    d.loadUnitTable();
    Archive& a = managers.AddComponent<ArchiveMgr>().curArchive;
    if (!a.engineDic) a.engineDic = std::make_shared<EngineDic>();
    for (int id = 1; id <= lines; ++id) {
        auto info = std::make_shared<EngineInfo>();
        info->id = id;
        info->lv = lv > 0 ? lv : 5 + 12 * (id - 1);
        info->state = kEngineStateUnlocked;
        a.engineDic->set(id, info);
    }
    a.level = 200;
    a.guideIndex = 10;
    world->LoadScene("game");
    world->frame(1.0f / 60.0f);
    world->frame(1.0f / 60.0f);
    if (lv >= 100) { // every line in the view band
        BeltScroll& bs = *BeltScroll::getInst();
        bs.cameraViewMinY = -1000.0f;
        bs.cameraViewMaxY = 1000.0f;
        bs.checkInCameraView(0.0f);
    }
    for (int i = 0; i < 20 * 60; ++i)
        world->frame(1.0f / 60.0f);
    return world;
}

double percentile(std::vector<double>& ms, double q) {
    std::sort(ms.begin(), ms.end());
    return ms.empty() ? 0.0 : ms[static_cast<std::size_t>(q * (ms.size() - 1))];
}

void BM_SuperAccelerateDraw(benchmark::State& state) {
    eng::log::setSink([](eng::log::Level level, std::string_view m) {
        if (level == eng::log::Level::Error) fprintf(stderr, "%.*s\n", int(m.size()), m.data());
    });
    eng::GLContextDef def;
    def.height = static_cast<int>(state.range(2));
    def.width = def.height * 9 / 16;
    def.offscreen = true;
    std::string error;
    auto ctx = eng::GLContext::create(def, error);
    if (!ctx) {
        state.SkipWithError(("no offscreen GL: " + error).c_str());
        return;
    }
    const auto dir =
        std::filesystem::temp_directory_path() / ("sw-fx-bench-" + std::to_string(::getpid()));
    auto world =
        grownFactory(dir, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    eng::GameObject* camera = world->Find("FactoryCamera");
    if (!camera) {
        state.SkipWithError("no FactoryCamera in the scene");
        return;
    }
    const bool on = state.range(3) != 0;
    camera->GetComponent<BloomEffect>()->setEnabled(on);
    camera->GetComponent<RadialBlurEffect2>()->setEnabled(on);
    {
        eng::Renderer renderer;
        std::vector<double> frame, draw;
        auto render = [&] {
            const auto t0 = std::chrono::steady_clock::now();
            renderer.renderWorld(*world, def.width, def.height);
            ctx->finish(); // the software renderer draws on its own threads
            draw.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                    .count());
        };
        for (int i = 0; i < 10; ++i) // shaders compiled, pool filled
            world->frame(1.0f / 60.0f, render);
        draw.clear();
        for (auto _ : state) {
            const auto t0 = std::chrono::steady_clock::now();
            world->frame(1.0f / 60.0f, render);
            frame.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                    .count());
        }
        state.counters["p50_ms"] = percentile(frame, 0.50);
        state.counters["p99_ms"] = percentile(frame, 0.99);
        state.counters["draw_p50_ms"] = percentile(draw, 0.50);
        state.counters["draw_p99_ms"] = percentile(draw, 0.99);
        state.counters["blits"] = renderer.stats().blits;
        state.SetLabel(ctx->description());
    }
    world.reset();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SuperAccelerateDraw)
    ->ArgsProduct({{8}, {0}, {960, 1920}, {0, 1}})
    ->Args({40, 100, 960, 0})
    ->Args({40, 100, 960, 1})
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond);

} // namespace
