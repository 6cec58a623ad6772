// One fixed physics step of a busy factory floor: 40 rows, each two static
// belts with 21 items (r 0.28) riding them and 60 small pieces (r 0.14)
// tumbling on top; then the same floor with the small ones parked
// (unsimulated), as pooled objects are, to show they cost the solver nothing.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/Time.h"
#include "engine/physics/Physics2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace {

constexpr int kRows = 40;
constexpr int kItemsPerRow = 21;
constexpr int kSmallPerRow = 60;
constexpr float kRowPitch = 4.0f;
constexpr float kBeltSpeed = 0.6f;

struct Floor {
    std::unique_ptr<eng::World> world = std::make_unique<eng::World>();
    std::vector<eng::Rigidbody2D*> items;
    std::vector<eng::Rigidbody2D*> small;

    Floor() {
        eng::Time::reset();
        for (int r = 0; r < kRows; ++r) {
            const float y = r * kRowPitch;
            for (float x : {-3.1f, 3.1f}) {
                auto& belt = world->CreateObject("belt");
                belt.transform().setPosition({x, y, 0});
                belt.AddComponent<eng::BoxCollider2D>().setSize({6.0f, 0.3f});
            }
            for (int i = 0; i < kItemsPerRow; ++i) {
                auto& o = world->CreateObject("item");
                o.transform().setPosition({-5.9f + 0.58f * i, y + 0.15f + 0.29f, 0});
                items.push_back(&o.AddComponent<eng::Rigidbody2D>());
                o.AddComponent<eng::CircleCollider2D>().setRadius(0.28f);
            }
            for (int i = 0; i < kSmallPerRow; ++i) {
                auto& o = world->CreateObject("piece");
                o.transform().setPosition(
                    {-5.8f + 0.39f * (i % 30), y + 1.0f + 0.3f * static_cast<float>(i / 30), 0});
                small.push_back(&o.AddComponent<eng::Rigidbody2D>());
                o.AddComponent<eng::CircleCollider2D>().setRadius(0.14f);
            }
        }
        // Let the pile settle before anything is timed.
        for (int i = 0; i < 120; ++i) step();
    }

    // What the belts do each step: push their items along, and put the ones
    // that reach the end back at the start.
    void step() {
        for (eng::Rigidbody2D* rb : items) {
            eng::Transform& t = rb->transform();
            if (t.position().x > 6.0f) rb->teleport({-6.0f, t.position().y + 0.2f}, 0.0f);
            rb->setVelocity({kBeltSpeed, rb->velocity().y});
        }
        eng::Physics2D::step();
    }
};

void report(benchmark::State& state) {
    const auto s = eng::Physics2D::stats();
    state.counters["bodies"] = s.bodies;
    state.counters["enabled"] = s.enabledBodies;
    state.counters["awake"] = s.awakeBodies;
    state.counters["contacts"] = s.contacts;
}

void BM_PhysicsStep(benchmark::State& state) {
    Floor floor;
    for (auto _ : state) floor.step();
    report(state);
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

void BM_PhysicsStepSmallParked(benchmark::State& state) {
    Floor floor;
    for (eng::Rigidbody2D* rb : floor.small) rb->setSimulated(false);
    for (int i = 0; i < 60; ++i) floor.step();
    for (auto _ : state) floor.step();
    report(state);
}
BENCHMARK(BM_PhysicsStepSmallParked)->Unit(benchmark::kMicrosecond);

// The floor with only the belts and their items, for comparison: parking
// should come down to this.
void BM_PhysicsStepWithoutSmall(benchmark::State& state) {
    Floor floor;
    for (eng::Rigidbody2D* rb : floor.small) rb->gameObject().SetActive(false);
    for (int i = 0; i < 60; ++i) floor.step();
    for (auto _ : state) floor.step();
    report(state);
}
BENCHMARK(BM_PhysicsStepWithoutSmall)->Unit(benchmark::kMicrosecond);

} // namespace
