/*
 * Spawns, ages and moves particles frame by frame and hands them out for drawing. Update() picks
 * the clock and calls simulate(), which ages and moves the existing particles, emits new ones
 * through emitOver(), Emit() and spawn(), and then sets colour and size from the over-life stops.
 * Play() resets the generator, cycle time and rate remainder that these steps share. Positions are
 * stored in world or emitter space, a choice that spawn() and forEachParticle() both act on.
 * Deserialize() fills the settings and sorts the stops, an order the interpolation relies on.
 */
#include "engine/particles/ParticleEmitter.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace eng {
namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;

Color lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

// Needs at least one stop, sorted by t; callers test for empty and Deserialize() sorts. Two stops
// at the same t make a hard step: u up to t uses the first, u above it starts from the second.
template <class Stop, class Get> auto overLife(const std::vector<Stop>& stops, float u, Get get) {
    // Stops are few and kept in order; hold the ends.
    if (u <= stops.front().t) return get(stops.front());
    for (std::size_t i = 1; i < stops.size(); ++i) {
        if (u <= stops[i].t) {
            // With size stops 1 at t = 0.2 and 3 at t = 0.6, u = 0.3 gives f = 0.1 / 0.4 = 0.25
            // and a size of 1.5.
            const float span = stops[i].t - stops[i - 1].t;
            const float f = span > 0.0f ? (u - stops[i - 1].t) / span : 1.0f;
            if constexpr (std::is_same_v<Stop, ColorStop>)
                return lerp(get(stops[i - 1]), get(stops[i]), f);
            else
                return get(stops[i - 1]) + (get(stops[i]) - get(stops[i - 1])) * f;
        }
    }
    return get(stops.back());
}

} // namespace

// The top 24 bits of the raw 64-bit draw: the generator's output is fixed by
// the standard, unlike the library distributions, so every platform agrees.
float ParticleEmitter::unit() {
    // A float holds every 24-bit integer exactly, so the largest result is 16777215 / 16777216 and
    // the value never rounds up to 1.
    return static_cast<float>(m_rng() >> 40) * (1.0f / 16777216.0f);
}

// Does nothing while already emitting, so it doesn't restart a running effect. Particles left from
// an earlier run stay alive.
void ParticleEmitter::Play() {
    if (m_emitting) return;
    // A seed of 0 means a different effect each time, seeded from the shared engine.
    m_rng.seed(m_settings.seed != 0 ? m_settings.seed : Random::engine()());
    m_time = 0.0f;
    m_rateCarry = 0.0f;
    m_cycleStart = true;
    m_emitting = true;
    // Set even though nothing has spawned yet, so an effect that never produces a particle still
    // reaches finish().
    m_wasAlive = true;
}

void ParticleEmitter::Stop(bool clear) {
    m_emitting = false;
    if (clear) m_particles.clear();
}

// Works whether or not the emitter is playing. A zero or negative count spawns nothing.
void ParticleEmitter::Emit(int count) {
    for (int i = 0; i < count; ++i)
        spawn();
    if (!m_particles.empty()) m_wasAlive = true;
}

void ParticleEmitter::spawn() {
    const ParticleSettings& s = m_settings;
    // A full emitter drops the spawn before drawing any random number.
    if (static_cast<int>(m_particles.size()) >= s.maxParticles) return;
    // Always the same draws in the same order, so a seed gives one effect.
    const float life = s.startLifetime.at(unit());
    const float speed = s.startSpeed.at(unit());
    const float size = s.startSize.at(unit());
    const float rot = s.startRotation.at(unit());
    // The spread is centred on the direction: direction 90 with spread 30 gives angles from 75 to
    // 105 degrees.
    const float angle = (s.direction + (unit() - 0.5f) * s.spread) * kDegToRad;
    // The square root spreads points evenly over the disc. A draw of 0.25 gives half the radius,
    // and the inner half holds a quarter of the area.
    const float radius = s.shapeRadius * std::sqrt(unit());
    const float around = unit() * 360.0f * kDegToRad;
    // Tested after the draws, so a skipped particle uses as many as a spawned one and later
    // particles keep their values.
    if (life <= 0.0f) return;

    Vec2 dir{std::cos(angle), std::sin(angle)};
    Vec3 offset{radius * std::cos(around), radius * std::sin(around), 0.0f};
    Particle p;
    p.rotation = rot;
    // World space fixes the emitter's position and rotation at birth, so moving the emitter later
    // leaves the particle behind. Local particles are transformed when they are read out.
    if (s.space == SimulationSpace::World) {
        const Transform& tr = transform();
        const float turn = tr.rotation() * kDegToRad;
        const float c = std::cos(turn), sn = std::sin(turn);
        dir = {c * dir.x - sn * dir.y, sn * dir.x + c * dir.y};
        offset = {c * offset.x - sn * offset.y, sn * offset.x + c * offset.y, 0.0f};
        p.position = tr.position() + offset;
        p.rotation += tr.rotation();
    } else {
        p.position = offset;
    }
    p.velocity = dir * speed;
    p.lifetime = life;
    // The start values are kept because the over-life factors multiply them afresh each step;
    // applying the factors to the current values would compound them.
    p.startSize = p.size = size;
    p.startColor = p.color = s.startColor;
    m_particles.push_back(p);
}

// Emits what falls due in the next dt seconds, splitting the step where a cycle ends. With
// duration 1, m_time 0.9 and dt 0.3, a looping emitter covers 0.9 to 1.0 and then 0 to 0.2 of the
// next cycle.
void ParticleEmitter::emitOver(float dt) {
    const ParticleSettings& s = m_settings;
    if (s.duration <= 0.0f) {
        // A cycle of no length: its bursts, once.
        for (const auto& b : s.bursts)
            if (b.time <= 0.0f) Emit(b.count);
        m_emitting = false;
        return;
    }
    float from = m_time, to = m_time + dt;
    constexpr int kMaxCycles = 1000;
    // Bounds the work when dt is huge next to the duration; time left after 1000 cycles is
    // dropped.
    for (int guard = 0; guard < kMaxCycles; ++guard) {
        const float end = std::min(to, s.duration);
        for (const auto& b : s.bursts) {
            const int cycles = std::max(1, b.cycles);
            for (int k = 0; k < cycles; ++k) {
                const float at = b.time + static_cast<float>(k) * b.interval;
                // The start of a step is excluded because the previous step already covered it,
                // except at the start of a cycle, where a burst at time 0 must fire.
                const bool reached = m_cycleStart ? at >= from : at > from;
                if (reached && at <= end) Emit(b.count);
            }
        }
        // The fraction carries over between steps: at rate 10 and dt 0.25, the first step has 2.5,
        // emits 2 and keeps 0.5; the second has 3.0 and emits 3.
        m_rateCarry += s.rateOverTime * (end - from);
        const int n = static_cast<int>(std::floor(m_rateCarry));
        m_rateCarry -= static_cast<float>(n);
        Emit(n);
        m_cycleStart = false;
        if (to < s.duration) {
            m_time = to;
            return;
        }
        if (!s.looping) {
            m_time = s.duration;
            m_emitting = false;
            return;
        }
        to -= s.duration;
        from = 0.0f;
        m_time = 0.0f;
        m_cycleStart = true;
    }
}

void ParticleEmitter::simulate(float dt) {
    if (dt < 0.0f) dt = 0.0f;
    // Added to the stored velocity, so for local particles gravity is in the emitter's frame and
    // turns with it.
    const Vec2 g = m_settings.gravity;
    for (std::size_t i = 0; i < m_particles.size();) {
        Particle& p = m_particles[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // Order does not matter to drawing sprites of one layer; the swap
            // keeps removal cheap and still deterministic.
            p = m_particles.back();
            m_particles.pop_back();
            // i stays put, because the particle moved into this slot hasn't been aged yet.
            continue;
        }
        // Velocity changes first and the new value moves the particle: from rest, gravity -10 and
        // dt 0.1 give velocity -1 and a move of -0.1 in this same step.
        p.velocity = p.velocity + g * dt;
        p.position = p.position + Vec3{p.velocity.x * dt, p.velocity.y * dt, 0.0f};
        ++i;
    }
    // Emitting after the move leaves new particles at their spawn point with age 0, and doing it
    // before the loop below gives them their first over-life colour and size.
    if (m_emitting) emitOver(dt);
    const auto& colors = m_settings.colorOverLife;
    const auto& sizes = m_settings.sizeOverLife;
    for (Particle& p : m_particles) {
        // spawn() refuses lifetimes of zero or less, and expired particles are gone by now, so u
        // is at least 0 and below 1.
        const float u = p.age / p.lifetime;
        if (!colors.empty()) {
            const Color c = overLife(colors, u, [](const ColorStop& s) { return s.color; });
            p.color = {p.startColor.r * c.r, p.startColor.g * c.g, p.startColor.b * c.b,
                       p.startColor.a * c.a};
        }
        if (!sizes.empty())
            p.size = p.startSize * overLife(sizes, u, [](const SizeStop& s) { return s.size; });
    }
    // Fires once, on the step where the last activity ends; Play() or Emit() arms it again.
    if (m_wasAlive && !isAlive()) finish();
}

void ParticleEmitter::finish() {
    m_wasAlive = false;
    switch (m_settings.stopAction) {
    case StopAction::None:
        break;
    case StopAction::Disable:
        gameObject().SetActive(false);
        break;
    case StopAction::Destroy:
        if (auto* w = World::current()) w->Destroy(gameObject());
        break;
    }
}

void ParticleEmitter::forEachParticle(const std::function<void(const ParticleView&)>& fn) const {
    if (m_settings.space == SimulationSpace::World) {
        for (const Particle& p : m_particles)
            fn({p.position, p.size, p.rotation, p.color});
        return;
    }
    const Transform& tr = transform();
    const Affine2D m = tr.localToWorld();
    // Size follows the x scale alone, and the absolute value keeps a mirrored emitter from giving
    // negative sizes: scale -2 draws size 0.5 as 1.
    const float scale = std::fabs(tr.lossyScale().x);
    const float turn = tr.rotation();
    for (const Particle& p : m_particles)
        fn({m.apply(p.position), p.size * scale, p.rotation + turn, p.color});
}

// Runs on each enable, so with playOnAwake set a finished effect starts over when its object is
// enabled again.
void ParticleEmitter::OnEnable() {
    if (m_settings.playOnAwake) Play();
}

void ParticleEmitter::Update() {
    if (!isAlive()) return;
    simulate(m_settings.unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

// ---------------------------------------------------------------------------
// Scene fields
// ---------------------------------------------------------------------------

namespace {

// One number, or [min, max] for a value drawn between them.
void readRange(FieldReader& f, std::string_view key, FloatRange& out) {
    // A missing key, or a value of the wrong form, leaves the range as it was; the second is also
    // reported.
    const nlohmann::json* v = f.take(key);
    if (!v) return;
    if (v->is_number())
        out = FloatRange(v->get<float>());
    else if (v->is_array() && v->size() == 2 && (*v)[0].is_number() && (*v)[1].is_number())
        out = FloatRange((*v)[0].get<float>(), (*v)[1].get<float>());
    else
        f.fail(key, "a number or [min, max]");
}

} // namespace

void ParticleEmitter::Deserialize(FieldReader& f) {
    ParticleSettings& s = m_settings;
    f.read("duration", s.duration);
    f.read("looping", s.looping);
    f.read("playOnAwake", s.playOnAwake);
    f.read("rate", s.rateOverTime);
    // A list given in the scene replaces the current one instead of adding to it; with no such key
    // the current list isn't cleared. The two over-life lists work the same way.
    if (f.has("bursts")) s.bursts.clear();
    f.each("bursts", [&](FieldReader& b) {
        ParticleBurst burst;
        b.read("time", burst.time);
        b.read("count", burst.count);
        b.read("cycles", burst.cycles);
        b.read("interval", burst.interval);
        s.bursts.push_back(burst);
    });
    readRange(f, "lifetime", s.startLifetime);
    readRange(f, "speed", s.startSpeed);
    readRange(f, "size", s.startSize);
    readRange(f, "rotation", s.startRotation);
    f.read("color", s.startColor);
    f.read("direction", s.direction);
    f.read("spread", s.spread);
    f.read("radius", s.shapeRadius);
    f.read("gravity", s.gravity);
    if (f.has("colorOverLife")) s.colorOverLife.clear();
    f.each("colorOverLife", [&](FieldReader& c) {
        ColorStop stop;
        c.read("t", stop.t);
        c.read("color", stop.color);
        s.colorOverLife.push_back(stop);
    });
    if (f.has("sizeOverLife")) s.sizeOverLife.clear();
    f.each("sizeOverLife", [&](FieldReader& z) {
        SizeStop stop;
        z.read("t", stop.t);
        z.read("size", stop.size);
        s.sizeOverLife.push_back(stop);
    });
    f.read("maxParticles", s.maxParticles);
    f.readEnum("space", s.space,
               {{"local", SimulationSpace::Local}, {"world", SimulationSpace::World}}, false);
    f.read("seed", s.seed);
    f.readEnum("stopAction", s.stopAction,
               {{"none", StopAction::None},
                {"disable", StopAction::Disable},
                {"destroy", StopAction::Destroy}},
               false);
    f.read("unscaledTime", s.unscaledTime);
    f.read("sprite", s.sprite);
    f.read("sortingOrder", s.sortingOrder);
    // overLife() needs ascending t, and scenes may list stops in any order. The stable sort keeps
    // stops with equal t as written, which decides the two sides of a hard step.
    auto byT = [](const auto& a, const auto& b) { return a.t < b.t; };
    std::stable_sort(s.colorOverLife.begin(), s.colorOverLife.end(), byT);
    std::stable_sort(s.sizeOverLife.begin(), s.sizeOverLife.end(), byT);
}

void registerParticleComponents() {
    ComponentRegistry::add<ParticleEmitter>("ParticleEmitter");
}

} // namespace eng
