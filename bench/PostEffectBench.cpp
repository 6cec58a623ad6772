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

#include "FactoryFixture.h"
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
#include <cstdio>
#include <string>
#include <vector>

namespace {

double percentile(std::vector<double>& ms, double q) {
    std::sort(ms.begin(), ms.end());
    return ms.empty() ? 0.0 : ms[static_cast<std::size_t>(q * (ms.size() - 1))];
}

void BM_SuperAccelerateDraw(benchmark::State& state) {
    eng::log::setSink([](eng::log::Level level, std::string_view m) {
        if (level == eng::log::Level::Error) fprintf(stderr, "%.*s\n", int(m.size()), m.data());
    });
    const int height = static_cast<int>(state.range(2));
    auto ctx = benchfactory::offscreenContext(state, height * 9 / 16, height);
    if (!ctx) return;
    benchfactory::Factory factory(static_cast<int>(state.range(0)),
                                  static_cast<int>(state.range(1)));
    eng::World* world = factory.world.get();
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
            renderer.renderWorld(*world, height * 9 / 16, height);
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
}
BENCHMARK(BM_SuperAccelerateDraw)
    ->ArgsProduct({{8}, {0}, {960, 1920}, {0, 1}})
    ->Args({40, 100, 960, 0})
    ->Args({40, 100, 960, 1})
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond);

} // namespace
