#pragma once
// Particle effects: an emitter component that simulates small sprites (sparks,
// sugar dust, coins) and hands them to whoever draws them. Simulation only;
// the renderer reads particles through ParticleSource.
//
//   auto& fx = obj.AddComponent<eng::ParticleEmitter>();
//   fx.settings().bursts = {{0.0f, 24}};
//   fx.settings().looping = false;
//   fx.Play();
//
// Scene fields (all optional; ranges are a number or [min, max]):
//   { "duration": 1, "looping": true, "playOnAwake": true, "rate": 10,
//     "bursts": [ { "time": 0, "count": 20, "cycles": 1, "interval": 0.1 } ],
//     "lifetime": [0.5, 1], "speed": 3, "size": 1, "rotation": 0,
//     "direction": 90, "spread": 30, "radius": 0, "gravity": [0, -9.8],
//     "color": [1, 1, 1, 1],
//     "colorOverLife": [ { "t": 0, "color": [1, 1, 1, 1] }, { "t": 1, "color": [1, 1, 1, 0] } ],
//     "sizeOverLife": [ { "t": 0, "size": 1 }, { "t": 1, "size": 0.2 } ],
//     "maxParticles": 100, "space": "local", "seed": 0, "stopAction": "none",
//     "sprite": "spark", "sortingOrder": 0, "unscaledTime": false }
//
// One step: particles age and move (gravity, then velocity), those past their
// lifetime go; then this step's bursts and continuous emission spawn new
// ones at age 0; then colour and size follow each particle's age. Emission
// beyond maxParticles is dropped. Each emitter draws from its own generator,
// seeded from "seed" or, when that is 0, from eng::Random when it starts
// playing, so a seeded run repeats exactly.

#include "engine/core/Color.h"
#include "engine/scene/Component.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <random>
#include <string>
#include <vector>

namespace eng {

struct FloatRange {
    float min = 0.0f, max = 0.0f;
    FloatRange() = default;
    FloatRange(float value) : min(value), max(value) {}
    FloatRange(float lo, float hi) : min(lo), max(hi) {}
    float at(float u) const { return min + (max - min) * u; }
};

struct ParticleBurst {
    float time = 0.0f; // seconds into each emission cycle
    int count = 10;
    int cycles = 1;        // repeats of the burst
    float interval = 0.1f; // seconds between repeats
};

struct ColorStop {
    float t = 0.0f; // fraction of the particle's life
    Color color;
};

struct SizeStop {
    float t = 0.0f;
    float size = 1.0f; // multiplies the start size
};

enum class SimulationSpace {
    Local, // particles move with the emitter
    World, // particles stay where they were born
};

// What happens to the emitter's object once a non-looping effect is over.
enum class StopAction { None, Disable, Destroy };

struct ParticleSettings {
    float duration = 1.0f; // one emission cycle, seconds
    bool looping = true;
    bool playOnAwake = true;
    float rateOverTime = 10.0f; // particles per second
    std::vector<ParticleBurst> bursts;

    FloatRange startLifetime{1.0f};
    FloatRange startSpeed{5.0f};
    FloatRange startSize{1.0f};
    FloatRange startRotation{0.0f}; // degrees
    Color startColor;

    float direction = 90.0f; // degrees, 90 = up, turned with the emitter
    float spread = 0.0f;     // full angle of the cone, degrees
    float shapeRadius = 0.0f;
    Vec2 gravity{0.0f, 0.0f}; // units / s^2, in the simulation space

    std::vector<ColorStop> colorOverLife; // multiplies startColor; empty: none
    std::vector<SizeStop> sizeOverLife;   // empty: none

    int maxParticles = 100;
    SimulationSpace space = SimulationSpace::Local;
    std::uint64_t seed = 0;
    StopAction stopAction = StopAction::None;
    bool unscaledTime = false;

    // For the renderer.
    std::string sprite;
    int sortingOrder = 0;
};

// One particle, in the simulation space.
struct Particle {
    Vec3 position;
    Vec2 velocity;
    float rotation = 0.0f;
    float age = 0.0f;
    float lifetime = 1.0f;
    float startSize = 1.0f;
    float size = 1.0f;
    Color startColor;
    Color color;
};

// A particle as drawn: world position, size and rotation.
struct ParticleView {
    Vec3 position;
    float size = 1.0f;
    float rotation = 0.0f;
    Color color;
};

// What a renderer draws particles from.
class ParticleSource {
public:
    virtual ~ParticleSource() = default;
    virtual void forEachParticle(const std::function<void(const ParticleView&)>& fn) const = 0;
    virtual const std::string& spriteName() const = 0;
    virtual int sortingOrder() const = 0;
};

class ParticleEmitter : public Component, public ParticleSource {
public:
    ParticleEmitter() = default;

    ParticleSettings& settings() { return m_settings; }
    const ParticleSettings& settings() const { return m_settings; }

    // Starts a new emission cycle (and draws a new seed) unless emitting.
    void Play();
    // Stops emitting; the particles live out their lives unless clear.
    void Stop(bool clear = false);
    void Clear() { m_particles.clear(); }
    // Spawns count particles now, playing or not.
    void Emit(int count);

    bool isEmitting() const { return m_emitting; }
    // Emitting or still showing particles.
    bool isAlive() const { return m_emitting || !m_particles.empty(); }
    float time() const { return m_time; } // seconds into the emission cycle

    std::size_t particleCount() const { return m_particles.size(); }
    const std::vector<Particle>& particles() const { return m_particles; }

    // One step of dt seconds; Update calls it with the engine's time.
    void simulate(float dt);

    void forEachParticle(const std::function<void(const ParticleView&)>& fn) const override;
    const std::string& spriteName() const override { return m_settings.sprite; }
    int sortingOrder() const override { return m_settings.sortingOrder; }

    void Deserialize(FieldReader& fields) override;
    void OnEnable() override;
    void Update() override;

private:
    void emitOver(float dt);
    void spawn();
    float unit();
    void finish();

    ParticleSettings m_settings;
    std::vector<Particle> m_particles;
    std::mt19937_64 m_rng{0};
    float m_time = 0.0f;
    float m_rateCarry = 0.0f;
    bool m_emitting = false;
    bool m_cycleStart = true;
    bool m_wasAlive = false;
};

// Registers "ParticleEmitter" with the component registry for scene files.
void registerParticleComponents();

} // namespace eng
