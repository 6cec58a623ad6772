// One frame of the world with a factory's load: 5,000 walked components on
// about 800 nested objects (some machines switched off), a few hundred timed
// sequences and a few hundred tweens. The frame must not allocate once it has
// warmed up; this binary counts every global operator new to show it.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

// ---- counting allocator -------------------------------------------------------
// Replaces the global allocation functions for the whole benchmark binary; the
// count costs one relaxed increment per call, which the other benchmarks can
// bear.

namespace {
std::atomic<std::uint64_t> g_allocations{0};

void* allocate(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void* allocateAligned(std::size_t size, std::align_val_t align) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    const auto a = static_cast<std::size_t>(align);
    // aligned_alloc wants a size that is a multiple of the alignment.
    const std::size_t rounded = (size + a - 1) / a * a;
    if (void* p = std::aligned_alloc(a, rounded ? rounded : a)) return p;
    throw std::bad_alloc();
}
} // namespace

void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void* operator new(std::size_t size, std::align_val_t align) {
    return allocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return allocateAligned(size, align);
}
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    try {
        return allocateAligned(size, align);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t& tag) noexcept {
    return operator new(size, align, tag);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}

// ---- the factory --------------------------------------------------------------

namespace {

constexpr float kDt = 1.0f / 60.0f;

// A part's behaviour: a little state moved in Update and read in LateUpdate.
class Worker : public eng::Component {
public:
    void Update() override { ++ticks; }
    void LateUpdate() override { total += ticks; }
    std::uint64_t ticks = 0;
    std::uint64_t total = 0;
};

// Components that only hold data still get their (empty) notifications.
class Holder : public eng::Component {};

struct Counts {
    int sequenceSteps = 0;
    int tweenCalls = 0;
};

eng::Routine everyFrame(int& n) {
    for (;;) {
        co_await eng::NextFrame{};
        ++n;
    }
}
eng::Routine everySeconds(float seconds, int& n) {
    for (;;) {
        co_await eng::WaitForSeconds{seconds};
        ++n;
    }
}
eng::Routine atEndOfFrame(int& n) {
    for (;;) {
        co_await eng::WaitForEndOfFrame{};
        ++n;
    }
}
eng::Routine untilEven(int& n) {
    for (;;) {
        co_await eng::WaitUntil{[&n] { return ++n % 2 == 0; }};
    }
}

void addComponents(eng::GameObject& o, int count) {
    for (int i = 0; i < count; ++i) {
        if (i % 2 == 0)
            o.AddComponent<Worker>();
        else
            o.AddComponent<Holder>();
    }
}

// 24 production lines of 8 machines (the last one of each switched off) with
// 3 parts each; a services object in the persistent scene. 300 parts carry a
// tween (whose watch component counts among the 8 a part has), 300 machine
// components run a sequence.
struct Factory {
    static constexpr int kLines = 24, kMachines = 8, kParts = 3;
    static constexpr int kRoutines = 300, kTweens = 300;

    eng::World world;
    Counts counts;
    eng::GameObject* spawnParent = nullptr;

    Factory() {
        eng::Time::reset();
        auto& services = world.CreateObject("Services");
        world.DontDestroyOnLoad(services);
        for (int i = 0; i < 8; ++i)
            addComponents(services.CreateChild("Service"), 7);

        auto& root = world.CreateObject("Factory");
        spawnParent = &root;
        int routines = 0, tweens = 0;
        for (int l = 0; l < kLines; ++l) {
            auto& line = root.CreateChild("Line" + std::to_string(l));
            addComponents(line, 3);
            for (int m = 0; m < kMachines; ++m) {
                auto& machine = line.CreateChild("Machine" + std::to_string(m));
                addComponents(machine, 5);
                for (int p = 0; p < kParts; ++p) {
                    auto& part = machine.CreateChild("Part" + std::to_string(p));
                    const bool tweened = tweens < kTweens && m + 1 < kMachines;
                    addComponents(part, tweened ? 7 : 8);
                    if (tweened) addTween(part, tweens++);
                }
                if (m + 1 == kMachines) {
                    machine.SetActive(false);
                    continue;
                }
                for (auto& c : machine.components())
                    if (routines < kRoutines) addRoutine(*c, routines++);
            }
        }
        // Two seconds: every wait has come round, every list has grown.
        for (int i = 0; i < 120; ++i)
            world.frame(kDt);
    }

    void addRoutine(eng::Component& c, int i) {
        int& n = counts.sequenceSteps;
        switch (i % 4) {
        case 0:
            c.StartCoroutine(everyFrame(n));
            break;
        case 1:
            c.StartCoroutine(everySeconds(0.25f + 0.01f * static_cast<float>(i % 50), n));
            break;
        case 2:
            c.StartCoroutine(atEndOfFrame(n));
            break;
        default:
            c.StartCoroutine(untilEven(n));
            break;
        }
    }

    void addTween(eng::GameObject& part, int i) {
        const float d = 0.5f + 0.05f * static_cast<float>(i % 20);
        switch (i % 3) {
        case 0:
            eng::Tween::moveLocal(part, {4, 0, 0}, d).relative().loops(-1, eng::LoopType::Yoyo);
            break;
        case 1:
            eng::Tween::scale(part, {1.2f, 1.2f, 1}, d).loops(-1, eng::LoopType::Yoyo);
            break;
        default: {
            // Callbacks that hold more than fits inside a std::function, as
            // label and gauge updates do.
            int& calls = counts.tweenCalls;
            const std::string label = "part" + std::to_string(i) + " of the packing line";
            eng::Tween::rotateLocal(part, 360, d)
                .loops(-1)
                .onUpdate([&calls, label] { calls += static_cast<int>(label.size() > 0); })
                .onStepComplete([&calls, label] { calls += 2; });
            break;
        }
        }
    }

    std::size_t walked() { return world.liveComponents().size(); }
};

void reportFrame(benchmark::State& state, Factory& f, std::uint64_t allocations) {
    const auto frames = static_cast<double>(state.iterations());
    const auto components = static_cast<double>(f.walked());
    state.counters["components"] = components;
    state.counters["per_component"] = benchmark::Counter(
        components * frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
    state.counters["routines"] = static_cast<double>(Factory::kRoutines);
    state.counters["tweens"] = static_cast<double>(eng::TweenManager::of(f.world).activeCount());
}

class Silence {
public:
    Silence() : m_old(eng::log::setSink([](eng::log::Level, std::string_view) {})) {}
    ~Silence() { eng::log::setSink(std::move(m_old)); }
    Silence(const Silence&) = delete;
    Silence& operator=(const Silence&) = delete;

private:
    eng::log::Sink m_old;
};

// The steady state: nothing is made or destroyed, so the walk reuses its list.
void BM_FrameWalk5000(benchmark::State& state) {
    Silence quiet;
    Factory f;
    const std::uint64_t before = g_allocations.load(std::memory_order_relaxed);
    for (auto _ : state)
        f.world.frame(kDt);
    const std::uint64_t allocations = g_allocations.load(std::memory_order_relaxed) - before;
    benchmark::DoNotOptimize(f.counts);
    reportFrame(state, f, allocations);
}
BENCHMARK(BM_FrameWalk5000);

// The same frame with one object of three components made and one destroyed
// in it, as a conveyor spawns and ships items: the walk list is rebuilt once a
// frame. The object itself allocates, so the counter is not 0 here.
void BM_FrameWalk5000WithSpawn(benchmark::State& state) {
    Silence quiet;
    Factory f;
    eng::GameObject* last = nullptr;
    auto spawn = [&] {
        if (last) f.world.Destroy(*last);
        last = &f.spawnParent->CreateChild("Item");
        addComponents(*last, 3);
    };
    for (int i = 0; i < 10; ++i) {
        spawn();
        f.world.frame(kDt);
    }
    const std::uint64_t before = g_allocations.load(std::memory_order_relaxed);
    for (auto _ : state) {
        spawn();
        f.world.frame(kDt);
    }
    const std::uint64_t allocations = g_allocations.load(std::memory_order_relaxed) - before;
    reportFrame(state, f, allocations);
}
BENCHMARK(BM_FrameWalk5000WithSpawn);

} // namespace
