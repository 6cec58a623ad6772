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

template <class Stop, class Get> auto overLife(const std::vector<Stop>& stops, float u, Get get) {
    // Stops are few and kept in order; hold the ends.
    if (u <= stops.front().t) return get(stops.front());
    for (std::size_t i = 1; i < stops.size(); ++i) {
        if (u <= stops[i].t) {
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
    return static_cast<float>(m_rng() >> 40) * (1.0f / 16777216.0f);
}

void ParticleEmitter::Play() {
    if (m_emitting) return;
    m_rng.seed(m_settings.seed != 0 ? m_settings.seed : Random::engine()());
    m_time = 0.0f;
    m_rateCarry = 0.0f;
    m_cycleStart = true;
    m_emitting = true;
    m_wasAlive = true;
}

void ParticleEmitter::Stop(bool clear) {
    m_emitting = false;
    if (clear) m_particles.clear();
}

void ParticleEmitter::Emit(int count) {
    for (int i = 0; i < count; ++i)
        spawn();
    if (!m_particles.empty()) m_wasAlive = true;
}

void ParticleEmitter::spawn() {
    const ParticleSettings& s = m_settings;
    if (static_cast<int>(m_particles.size()) >= s.maxParticles) return;
    // Always the same draws in the same order, so a seed gives one effect.
    const float life = s.startLifetime.at(unit());
    const float speed = s.startSpeed.at(unit());
    const float size = s.startSize.at(unit());
    const float rot = s.startRotation.at(unit());
    const float angle = (s.direction + (unit() - 0.5f) * s.spread) * kDegToRad;
    const float radius = s.shapeRadius * std::sqrt(unit());
    const float around = unit() * 360.0f * kDegToRad;
    if (life <= 0.0f) return;

    Vec2 dir{std::cos(angle), std::sin(angle)};
    Vec3 offset{radius * std::cos(around), radius * std::sin(around), 0.0f};
    Particle p;
    p.rotation = rot;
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
    p.startSize = p.size = size;
    p.startColor = p.color = s.startColor;
    m_particles.push_back(p);
}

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
    for (int guard = 0; guard < kMaxCycles; ++guard) {
        const float end = std::min(to, s.duration);
        for (const auto& b : s.bursts) {
            const int cycles = std::max(1, b.cycles);
            for (int k = 0; k < cycles; ++k) {
                const float at = b.time + static_cast<float>(k) * b.interval;
                const bool reached = m_cycleStart ? at >= from : at > from;
                if (reached && at <= end) Emit(b.count);
            }
        }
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
    const Vec2 g = m_settings.gravity;
    for (std::size_t i = 0; i < m_particles.size();) {
        Particle& p = m_particles[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // Order does not matter to drawing sprites of one layer; the swap
            // keeps removal cheap and still deterministic.
            p = m_particles.back();
            m_particles.pop_back();
            continue;
        }
        p.velocity = p.velocity + g * dt;
        p.position = p.position + Vec3{p.velocity.x * dt, p.velocity.y * dt, 0.0f};
        ++i;
    }
    if (m_emitting) emitOver(dt);
    const auto& colors = m_settings.colorOverLife;
    const auto& sizes = m_settings.sizeOverLife;
    for (Particle& p : m_particles) {
        const float u = p.age / p.lifetime;
        if (!colors.empty()) {
            const Color c = overLife(colors, u, [](const ColorStop& s) { return s.color; });
            p.color = {p.startColor.r * c.r, p.startColor.g * c.g, p.startColor.b * c.b,
                       p.startColor.a * c.a};
        }
        if (!sizes.empty())
            p.size = p.startSize * overLife(sizes, u, [](const SizeStop& s) { return s.size; });
    }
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
    const float scale = std::fabs(tr.lossyScale().x);
    const float turn = tr.rotation();
    for (const Particle& p : m_particles)
        fn({m.apply(p.position), p.size * scale, p.rotation + turn, p.color});
}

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

FloatRange readRange(const nlohmann::json& j, FloatRange fallback) {
    if (j.is_number()) return FloatRange(j.get<float>());
    if (j.is_array() && j.size() == 2) return FloatRange(j[0].get<float>(), j[1].get<float>());
    return fallback;
}

Color readColor(const nlohmann::json& j, Color fallback) {
    if (!j.is_array() || j.size() < 3) return fallback;
    Color c{j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), 1.0f};
    if (j.size() > 3) c.a = j[3].get<float>();
    return c;
}

} // namespace

void ParticleEmitter::Deserialize(const nlohmann::json& f) {
    if (!f.is_object()) return;
    ParticleSettings& s = m_settings;
    try {
        s.duration = f.value("duration", s.duration);
        s.looping = f.value("looping", s.looping);
        s.playOnAwake = f.value("playOnAwake", s.playOnAwake);
        s.rateOverTime = f.value("rate", s.rateOverTime);
        if (auto b = f.find("bursts"); b != f.end() && b->is_array()) {
            s.bursts.clear();
            for (const auto& bj : *b)
                s.bursts.push_back({bj.value("time", 0.0f), bj.value("count", 10),
                                    bj.value("cycles", 1), bj.value("interval", 0.1f)});
        }
        if (f.contains("lifetime")) s.startLifetime = readRange(f["lifetime"], s.startLifetime);
        if (f.contains("speed")) s.startSpeed = readRange(f["speed"], s.startSpeed);
        if (f.contains("size")) s.startSize = readRange(f["size"], s.startSize);
        if (f.contains("rotation")) s.startRotation = readRange(f["rotation"], s.startRotation);
        if (f.contains("color")) s.startColor = readColor(f["color"], s.startColor);
        s.direction = f.value("direction", s.direction);
        s.spread = f.value("spread", s.spread);
        s.shapeRadius = f.value("radius", s.shapeRadius);
        if (auto g = f.find("gravity"); g != f.end() && g->is_array() && g->size() == 2)
            s.gravity = {(*g)[0].get<float>(), (*g)[1].get<float>()};
        if (auto c = f.find("colorOverLife"); c != f.end() && c->is_array()) {
            s.colorOverLife.clear();
            for (const auto& cj : *c)
                s.colorOverLife.push_back(
                    {cj.value("t", 0.0f), readColor(cj.value("color", nlohmann::json()), {})});
        }
        if (auto z = f.find("sizeOverLife"); z != f.end() && z->is_array()) {
            s.sizeOverLife.clear();
            for (const auto& zj : *z)
                s.sizeOverLife.push_back({zj.value("t", 0.0f), zj.value("size", 1.0f)});
        }
        s.maxParticles = f.value("maxParticles", s.maxParticles);
        const std::string space = f.value("space", std::string("local"));
        s.space = space == "world" ? SimulationSpace::World : SimulationSpace::Local;
        s.seed = f.value("seed", s.seed);
        const std::string stop = f.value("stopAction", std::string("none"));
        s.stopAction = stop == "disable"   ? StopAction::Disable
                       : stop == "destroy" ? StopAction::Destroy
                                           : StopAction::None;
        s.unscaledTime = f.value("unscaledTime", s.unscaledTime);
        s.sprite = f.value("sprite", s.sprite);
        s.sortingOrder = f.value("sortingOrder", s.sortingOrder);
    } catch (const nlohmann::json::exception& e) {
        log::error(std::string("particle emitter fields: ") + e.what());
    }
    auto byT = [](const auto& a, const auto& b) { return a.t < b.t; };
    std::stable_sort(s.colorOverLife.begin(), s.colorOverLife.end(), byT);
    std::stable_sort(s.sizeOverLife.begin(), s.sizeOverLife.end(), byT);
}

void registerParticleComponents() {
    ComponentRegistry::add<ParticleEmitter>("ParticleEmitter");
}

} // namespace eng
