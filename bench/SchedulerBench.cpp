// The per-frame walk of the logic scheduler with the load the game puts on
// it: about twenty keyed jobs pending, a few of them due in any frame.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/core/GameMgr.h"

namespace {
void BM_SchedulerWalk20Pending(benchmark::State& state) {
    auto oldSink = eng::log::setSink([](eng::log::Level, std::string_view) {});
    eng::World world;
    auto& game = world.CreateObject("GameMgr").AddComponent<GameMgr>();
    auto& sched = game.mLogicScheduler;
    int runs = 0;
    // Periodic jobs with the game's usual periods, each re-arming itself.
    std::vector<std::function<void()>> jobs(20);
    for (int i = 0; i < 20; ++i) {
        const std::string key = "Loop" + std::to_string(i);
        const float period = 0.1f * static_cast<float>(1 + i % 10);
        jobs[static_cast<std::size_t>(i)] = [&, key, period, i] {
            ++runs;
            sched.Schedule(jobs[static_cast<std::size_t>(i)], period, key);
        };
        sched.Schedule(jobs[static_cast<std::size_t>(i)], period, key);
    }
    for (auto _ : state) game.OnLocalLoop();
    benchmark::DoNotOptimize(runs);
    state.counters["pending"] = static_cast<double>(sched.PendingCount());
    state.counters["jobs_run_per_walk"] =
        static_cast<double>(runs) / static_cast<double>(state.iterations());
    eng::log::setSink(std::move(oldSink));
}
BENCHMARK(BM_SchedulerWalk20Pending);
} // namespace
