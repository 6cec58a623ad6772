// The factory's frame as the game runs it: the scene "game" with its lines
// built from the real templates, items riding Box2D bodies, machines making
// batches. A frame is the World's whole frame (Update, sequences, tweens,
// animators, physics, LateUpdate) without drawing, and, in the Draw cases,
// with the offscreen GL renderer drawing it.
//
//   BM_FactoryFrame/8/0     eight unlocked lines, the camera's view as a
//                           player starts (only lines near it run)
//   BM_FactoryFrame/40/100  all forty lines at level 100, every one running
//   BM_FactoryDraw/...      the same, drawn at 1080 x 1920
//   BM_MainScreen/p/d       the start view with the main screen's panels:
//                           p = 0 the top bar only, 1 the line level-up
//                           panel, the offline dialog and the offer dialog
//                           open over it; d = 1 also draws
//
// Counters: p50/p99/max of the frame in ms (one sample per frame), bodies the
// solver sees, draw calls of the last frame. The factory warms up for 20
// simulated seconds first, so belts are full and every machine cycles.

#include "FactoryFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/Device.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/GLContext.h"
#include "engine/render/Renderer.h"
#include "engine/res/Resources.h"
#include "engine/scene/World.h"
#include "game/GameComponents.h"
#include "game/base/Ports.h"
#include "game/core/GameMgr.h"
#include "game/data/GameDataMgr.h"
#include "game/lines/BeltScroll.h"
#include "game/save/ArchiveMgr.h"
#include "game/save/Config.h"
#include "game/ui/GameUIMgr.h"
#include "game/ui/UITipPanel.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using benchfactory::Factory;

// Only errors: the factory logs its fall checks, and the log is not what is measured.
void quietLog() {
    eng::log::setSink([](eng::log::Level level, std::string_view m) {
        if (level == eng::log::Level::Error) fprintf(stderr, "%.*s\n", int(m.size()), m.data());
    });
}

void report(benchmark::State& state, std::vector<double>& ms) {
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    auto at = [&](double q) { return ms[static_cast<std::size_t>(q * (ms.size() - 1))]; };
    state.counters["p50_ms"] = at(0.50);
    state.counters["p99_ms"] = at(0.99);
    state.counters["max_ms"] = ms.back();
    state.counters["bodies"] = eng::Physics2D::stats().enabledBodies;
}

void runFrames(benchmark::State& state, Factory& f, const std::function<void()>& render) {
    std::vector<double> ms;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        f.world->frame(1.0f / 60.0f, render);
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count());
    }
    report(state, ms);
}

void BM_FactoryFrame(benchmark::State& state) {
    quietLog();
    Factory f(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    runFrames(state, f, {});
}
BENCHMARK(BM_FactoryFrame)
    ->Args({8, 0})
    ->Args({40, 100})
    ->Iterations(3600)
    ->Unit(benchmark::kMicrosecond);

void BM_FactoryDraw(benchmark::State& state) {
    quietLog();
    auto ctx = benchfactory::offscreenContext(state, 1080, 1920);
    if (!ctx) return;
    Factory f(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    eng::Renderer renderer;
    auto render = [&] {
        renderer.renderWorld(*f.world, 1080, 1920);
        ctx->finish(); // the software renderer draws on its own threads
    };
    runFrames(state, f, render);
    state.counters["draw_calls"] = renderer.stats().drawCalls;
}
BENCHMARK(BM_FactoryDraw)
    ->Args({8, 0})
    ->Args({40, 100})
    ->Iterations(600)
    ->Unit(benchmark::kMicrosecond);

void BM_MainScreen(benchmark::State& state) {
    quietLog();
    const bool panels = state.range(0) != 0, draw = state.range(1) != 0;
    std::unique_ptr<eng::GLContext> ctx;
    if (draw && !(ctx = benchfactory::offscreenContext(state, 1080, 1920))) return;
    Factory f(8, 0);
    if (panels) {
        GameUIMgr& ui = *GameUIMgr::getInst();
        ui.openBeltLevelUpUI(CommonWorkFlow::Callback<int>{}, 1);
        ui.openTip(TipType::offLineTip, {}, 600, "");
        if (auto* tip = ui.uiTipPanel.get()) tip->OnShow(gameEventType::none, 1);
        f.step(60); // past the pop-ins
    }
    eng::Renderer renderer;
    std::function<void()> render;
    if (draw)
        render = [&] {
            renderer.renderWorld(*f.world, 1080, 1920);
            ctx->finish(); // the software renderer draws on its own threads
        };
    runFrames(state, f, render);
    if (draw) state.counters["draw_calls"] = renderer.stats().drawCalls;
}
BENCHMARK(BM_MainScreen)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Iterations(600)
    ->Unit(benchmark::kMicrosecond);

} // namespace
