// The particle emitter's simulation: how many, how long, where, and that a
// seed repeats an effect exactly.

#include "engine/particles/ParticleEmitter.h"

#include "engine/core/Random.h"
#include "tests/engine/EngineTestSupport.h"
#include "tests/support/Fields.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

namespace {

using eng::ParticleEmitter;

class ParticleTest : public engtest::WorldTest {
protected:
    // The tests put their emitters on this one object; a test that needs several in turn destroys
    // each before adding the next.
    eng::GameObject& obj = world.CreateObject("fx");

    // Set up before it joins the object, as a scene file does, so that
    // playOnAwake sees the settings.
    ParticleEmitter& add(const std::function<void(eng::ParticleSettings&)>& configure) {
        auto e = std::make_unique<ParticleEmitter>();
        configure(e->settings());
        return static_cast<ParticleEmitter&>(obj.AddComponent(std::move(e)));
    }

    // A still emitter of long-lived particles that emits only what a test asks.
    ParticleEmitter& emitter() {
        // Automatic play is off, so nothing happens before Play or Emit. The lifetime of 100 s
        // outlasts the tests that keep it, so their particle counts change only through emission.
        return add([](eng::ParticleSettings& s) {
            s.playOnAwake = false;
            s.rateOverTime = 0.0f;
            s.startLifetime = 100.0f;
            s.startSpeed = 0.0f;
        });
    }
};

TEST_F(ParticleTest, BurstsAndContinuousEmissionCountAndRespectTheCap) {
    struct Case {
        const char* name;
        std::vector<eng::ParticleBurst> bursts;
        float rate;
        int max;
        std::vector<std::size_t> counts; // after each 0.25 s step
    };
    // Each step includes its end time, so a burst at 0.5 s appears in the second step, and the
    // repeated burst gives 3 + 3 in the first. A rate of 10 makes 2.5 particles a step: the half
    // is carried over, giving 2, 5, 7, 10 in total. The cap cuts the burst of 24 to 10 and leaves
    // no room for the continuous emission.
    const Case cases[] = {
        {"one burst at the start", {{0.0f, 24}}, 0.0f, 100, {24, 24, 24}},
        {"burst at a time", {{0.5f, 5}}, 0.0f, 100, {0, 5, 5}},
        {"repeated burst", {{0.0f, 3, 3, 0.25f}}, 0.0f, 100, {6, 9, 9}}, // at 0, 0.25, 0.5
        {"rate carries fractions", {}, 10.0f, 100, {2, 5, 7, 10}},
        {"cap drops the rest", {{0.0f, 24}}, 10.0f, 10, {10, 10}},
    };
    for (const auto& c : cases) {
        auto& e = emitter();
        e.settings().bursts = c.bursts;
        e.settings().rateOverTime = c.rate;
        e.settings().maxParticles = c.max;
        // Without looping, no new cycle can repeat a burst and disturb the counts.
        e.settings().looping = false;
        e.Play();
        std::vector<std::size_t> counts;
        for (std::size_t i = 0; i < c.counts.size(); ++i) {
            e.simulate(0.25f);
            counts.push_back(e.particleCount());
        }
        EXPECT_EQ(counts, c.counts) << c.name;
        world.Destroy(e);
        frames(1);
    }
}

TEST_F(ParticleTest, LoopingBurstsComeBackEachCycle) {
    auto& e = emitter();
    e.settings().bursts = {{0.0f, 2}};
    e.settings().duration = 0.5f;
    e.Play();
    for (int i = 0; i < 4; ++i)
        e.simulate(0.25f); // cycles start at 0, 0.5, 1.0
    // Three cycle starts with two particles each; the long lifetime keeps the earlier ones in the
    // count.
    EXPECT_EQ(e.particleCount(), 6u);
    EXPECT_TRUE(e.isEmitting());
}

TEST_F(ParticleTest, ParticlesDieAtTheEndOfTheirLifeAndTheEffectThenStops) {
    auto& e = emitter();
    e.settings().startLifetime = 1.0f;
    e.settings().bursts = {{0.0f, 4}};
    e.settings().looping = false;
    // Emission is over after the first step, while the particles live for 1 s. The stop action
    // must therefore wait for the last particle and not just for the duration.
    e.settings().duration = 0.25f;
    e.settings().stopAction = eng::StopAction::Disable;
    e.Play();
    std::vector<std::size_t> counts;
    for (int i = 0; i < 6; ++i) {
        e.simulate(0.25f);
        counts.push_back(e.particleCount());
    }
    // Born in the first step at age 0, gone when their age reaches 1.
    EXPECT_EQ(counts, (std::vector<std::size_t>{4, 4, 4, 4, 0, 0}));
    EXPECT_FALSE(e.isAlive());
    // The Disable action switches off the whole object, not only the emitter.
    EXPECT_FALSE(obj.activeSelf());
}

TEST_F(ParticleTest, ParticlesFlyAlongTheConeUnderGravityAndChangeOverLife) {
    auto& e = emitter();
    auto& s = e.settings();
    s.startSpeed = 2.0f;
    s.startLifetime = 1.0f;
    s.gravity = {0.0f, -4.0f};
    s.colorOverLife = {{0.0f, {1, 1, 1, 1}}, {1.0f, {1, 0, 0, 0}}};
    s.sizeOverLife = {{0.0f, 1.0f}, {0.5f, 3.0f}};
    // Emit works without Play and adds the particle at once, so it lives through both steps and
    // has an age of 0.5, half of its life.
    e.Emit(1);
    e.simulate(0.25f);
    e.simulate(0.25f);
    const eng::Particle& p = e.particles().front();
    // Straight up (direction 90, no spread); velocity 2 -> 1 -> 0.
    EXPECT_NEAR(p.position.x, 0.0f, 1e-6f);
    // Gravity changes the velocity before the position moves: the steps add 1 * 0.25 and then 0 *
    // 0.25. Moving first would give 0.75.
    EXPECT_FLOAT_EQ(p.position.y, 0.25f);
    // Half way through life, green and alpha are half way from 1 to 0, while the size has just
    // reached its last key.
    EXPECT_FLOAT_EQ(p.color.g, 0.5f);
    EXPECT_FLOAT_EQ(p.color.a, 0.5f);
    EXPECT_FLOAT_EQ(p.size, 3.0f);
}

TEST_F(ParticleTest, TheSameSeedGivesTheSameEffect) {
    auto run = [&](std::uint64_t seed, bool fromGlobal) {
        if (fromGlobal) eng::Random::seed(seed);
        auto& e = add([&](eng::ParticleSettings& s) {
            // A seed of 0 means the emitter has none of its own and draws from the global random
            // source, which was seeded above.
            s.seed = fromGlobal ? 0 : seed;
            s.spread = 120.0f;
            s.startSpeed = {1.0f, 4.0f};
            s.startLifetime = {0.5f, 2.0f};
            s.shapeRadius = 2.0f;
            s.rateOverTime = 40.0f;
        });
        for (int i = 0; i < 20; ++i)
            e.simulate(0.1f);
        std::vector<float> out;
        // Position, velocity and lifetime are compared as exact floats, so any change in the
        // number or order of random draws shows up here.
        for (const auto& p : e.particles())
            out.insert(out.end(), {p.position.x, p.position.y, p.velocity.x, p.lifetime});
        world.Destroy(e);
        return out;
    };
    const auto a = run(7, false);
    // Two empty lists would also be equal, so the run must have produced particles for the
    // comparison to mean something.
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, run(7, false));
    EXPECT_NE(a, run(8, false));
    // Without a seed of its own, the game's random source decides.
    EXPECT_EQ(run(42, true), run(42, true));
}

TEST_F(ParticleTest, LocalParticlesFollowTheEmitterAndWorldOnesStayBehind) {
    for (auto space : {eng::SimulationSpace::Local, eng::SimulationSpace::World}) {
        auto& e = emitter();
        e.settings().space = space;
        obj.transform().setPosition({10, 0, 0});
        e.Emit(1);
        // The emitter moves after the particle was emitted, with no simulation in between and a
        // start speed of 0. Any difference in the drawn position therefore comes from the
        // simulation space alone.
        obj.transform().setPosition({20, 5, 0});
        std::vector<eng::Vec3> drawn;
        // The view gives positions in world space, so a local particle already includes the
        // emitter's new position.
        e.forEachParticle([&](const eng::ParticleView& v) { drawn.push_back(v.position); });
        ASSERT_EQ(drawn.size(), 1u);
        const eng::Vec3 expected =
            space == eng::SimulationSpace::Local ? eng::Vec3{20, 5, 0} : eng::Vec3{10, 0, 0};
        EXPECT_EQ(drawn[0], expected);
        world.Destroy(e);
        frames(1);
    }
}

TEST_F(ParticleTest, SceneFieldsSetUpTheEmitterAndItPlaysWhenItJoinsTheScene) {
    auto comp = std::make_unique<ParticleEmitter>();
    // The colour keys are given in the wrong order on purpose, to check that loading sorts them by
    // time.
    EXPECT_TRUE(testsupport::deserialize(*comp, nlohmann::json::parse(R"({
        "looping": false, "duration": 0.5, "rate": 0, "bursts": [ { "time": 0, "count": 6 } ],
        "lifetime": [0.2, 0.4], "speed": 3, "space": "world", "stopAction": "destroy",
        "colorOverLife": [ { "t": 1, "color": [1, 1, 1, 0] }, { "t": 0, "color": [1, 1, 1, 1] } ],
        "sprite": "spark" })")).empty());
    auto& e = static_cast<ParticleEmitter&>(obj.AddComponent(std::move(comp)));
    EXPECT_EQ(e.settings().space, eng::SimulationSpace::World);
    EXPECT_EQ(e.spriteName(), "spark");
    EXPECT_FLOAT_EQ(e.settings().colorOverLife.front().t, 0.0f); // put in order
    // Nothing calls Play here: joining the scene starts the emitter, and its first frame releases
    // the burst.
    frames(1);
    EXPECT_EQ(e.particleCount(), 6u);
    // After four frames, 1 s in all, both the 0.5 s duration and the longest lifetime of 0.4 s are
    // over. The object is then gone, so neither obj nor e may be used below.
    frames(3); // all gone: the object destroys itself
    EXPECT_EQ(world.Find("fx"), nullptr);
}

} // namespace
