/*
 * Advances animator states once a frame and turns elapsed time into events, end reports,
 * transitions and a sampled pose. A per-World list calls advance() on its enabled animators;
 * advance() starts a pending default state, checks transitions, moves time through stepTime() and
 * then samples the clip. Listeners run in the middle of this and may start another state, so
 * m_serial changes with every start or controller change, and the event functions return false
 * once it differs, which unwinds the step. m_time stays within one cycle while m_cycle counts the
 * whole ones.
 */
#include "engine/anim/Animator.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>

namespace eng {

// ---------------------------------------------------------------------------
// Stepping every enabled animator of a World once a frame
// ---------------------------------------------------------------------------

class Animator::System {
public:
    static std::shared_ptr<System> of(World& world) {
        // Owned by the World's frame hook; remembered weakly by World id,
        // which no later World reuses.
        struct Entry {
            std::uint64_t world;
            std::weak_ptr<System> system;
        };
        static std::vector<Entry> table;
        table.erase(std::remove_if(table.begin(), table.end(),
                                   [](const Entry& e) { return e.system.expired(); }),
                    table.end());
        for (auto& e : table)
            if (e.world == world.id())
                if (auto s = e.system.lock()) return s;
        // The hook's lambda holds a shared pointer, so the system lives as long as the hook does;
        // the table's weak pointer does not prolong it.
        auto s = std::make_shared<System>();
        world.addFrameHook([s] { s->step(); }, World::kHookAnimation);
        table.push_back({world.id(), s});
        return s;
    }

    void add(Animator* a) {
        if (std::find(m_list.begin(), m_list.end(), a) == m_list.end()) m_list.push_back(a);
    }
    void remove(Animator* a) {
        // Blanked, not erased: the list may be in the middle of a step.
        for (auto& p : m_list)
            if (p == a) p = nullptr;
    }

    void step() {
        const float scaled = Time::deltaTime(), unscaled = Time::unscaledDeltaTime();
        // Animators enabled during the step start with the next one.
        const std::size_t n = m_list.size();
        for (std::size_t i = 0; i < n; ++i) {
            Animator* a = m_list[i];
            if (!a || a->destroyPending() || !a->isActiveAndEnabled()) continue;
            a->advance(a->unscaledTime ? unscaled : scaled);
        }
        // Blank slots are dropped only here, after the loop, when no index into the list is in
        // use.
        m_list.erase(std::remove(m_list.begin(), m_list.end(), nullptr), m_list.end());
    }

private:
    std::vector<Animator*> m_list;
};

// ---------------------------------------------------------------------------
// The component
// ---------------------------------------------------------------------------

Animator::Animator() = default;

Animator::~Animator() {
    // The list holds raw pointers, so the animator must leave it before its memory goes.
    if (m_system) m_system->remove(this);
}

bool Animator::setController(std::string_view resourcePath) {
    auto ctl = AnimatorController::load(resourcePath);
    if (!ctl) return false;
    setController(std::move(ctl));
    return true;
}

// Drops the current state and replaces all parameters with the new controller's defaults. Raising
// m_serial stops a step in progress from delivering more events of the old state; the default
// state starts at the next advance().
void Animator::setController(std::shared_ptr<const AnimatorController> controller) {
    m_controller = std::move(controller);
    m_state = -1;
    m_playing = false;
    m_resetPending = true;
    ++m_serial;
    resetParameters();
}

void Animator::resetParameters() {
    m_params.clear();
    if (m_controller) m_params = m_controller->parameters;
}

const AnimatorState* Animator::state() const {
    if (!m_controller || m_state < 0) return nullptr;
    return &m_controller->states[static_cast<std::size_t>(m_state)];
}

bool Animator::hasState(std::string_view stateName) const {
    return m_controller && m_controller->indexOf(stateName) >= 0;
}

void Animator::Play(std::string_view stateName, float normalizedTime) {
    const int index = m_controller ? m_controller->indexOf(stateName) : -1;
    if (index < 0) {
        log::warn("animator on " + gameObject().path() + ": no state \"" + std::string(stateName) +
                  "\"");
        return;
    }
    startState(index, normalizedTime);
}

// Needs a controller and a valid index. With a length of 2 s, a looping state started at 2.25 gets
// cycle 2 and time 0.5; at -0.25 it gets cycle -1 and time 1.5. Without looping the start is
// clamped to 0..1.
void Animator::startState(int index, float normalizedTime) {
    m_state = index;
    const AnimatorState& st = *state();
    const float len = st.length();
    if (st.loop) {
        const float whole = std::floor(normalizedTime);
        m_cycle = static_cast<int>(whole);
        m_time = (normalizedTime - whole) * len;
    } else {
        m_cycle = 0;
        m_time = std::clamp(normalizedTime, 0.0f, 1.0f) * len;
    }
    m_playing = true;
    m_justStarted = true;
    // An explicit start cancels the pending default state, which is how a Play() made while
    // switched off survives.
    m_resetPending = false;
    ++m_serial;
}

void Animator::SetFloat(std::string_view name, float value) {
    for (auto& [k, v] : m_params)
        if (k == name) {
            v = value;
            return;
        }
    m_params.emplace_back(std::string(name), value);
}

float Animator::GetFloat(std::string_view name) const {
    for (const auto& [k, v] : m_params)
        if (k == name) return v;
    return 0.0f;
}

bool Animator::isPlaying() const {
    return state() && m_playing;
}

float Animator::normalizedTime() const {
    const AnimatorState* st = state();
    if (!st) return 0.0f;
    const float len = st->length();
    // A state without length reads 0 until it ends and 1 afterwards, so exit times still work
    // without dividing by zero.
    if (len <= 0.0f) return m_playing ? 0.0f : 1.0f;
    return static_cast<float>(m_cycle) + m_time / len;
}

const std::string& Animator::currentStateName() const {
    static const std::string none;
    const AnimatorState* st = state();
    return st ? st->name : none;
}

const std::string& Animator::currentClipName() const {
    static const std::string none;
    const AnimatorState* st = state();
    return st && st->clip ? st->clip->name : none;
}

float Animator::playbackRate() const {
    const AnimatorState* st = state();
    if (!st) return 0.0f;
    // The factors multiply: speed 2, state speed 1.5 and parameter -1 give -3, which plays
    // backwards. A speed parameter that was never set reads 0 and holds the state still.
    float rate = m_speed * st->speed;
    if (!st->speedParameter.empty()) rate *= GetFloat(st->speedParameter);
    return rate;
}

bool Animator::conditionsHold(const AnimatorTransition& tr) const {
    for (const auto& c : tr.conditions) {
        const float v = GetFloat(c.parameter);
        // Both comparisons are strict, so a value equal to the threshold fails either mode.
        if (c.mode == ConditionMode::Greater ? !(v > c.threshold) : !(v < c.threshold))
            return false;
    }
    return !tr.exitTime || normalizedTime() >= *tr.exitTime;
}

void Animator::checkTransitions() {
    const AnimatorState* st = state();
    if (!st) return;
    // The first transition that holds wins, so their order is their priority. Returning at once
    // keeps it to one per call.
    for (const auto& tr : st->transitions)
        if (conditionsHold(tr)) {
            startState(tr.toIndex, 0.0f);
            return;
        }
}

void Animator::advance(float dt) {
    if (!m_controller) return;
    if (m_resetPending || m_state < 0) startState(m_controller->defaultState, 0.0f);
    checkTransitions();
    // After an interrupted step the second check is skipped, so a state just chosen by a listener
    // is not left at once. The sampling below looks the state up again and shows the new one.
    if (stepTime(dt * playbackRate())) checkTransitions();
    if (const AnimatorState* st = state(); st && st->clip) st->clip->sample(gameObject(), m_time);
}

bool Animator::deliver(const AnimationEvent& event) {
    const unsigned serial = m_serial;
    // Collected first: a listener may add or remove components.
    std::vector<AnimationEventListener*> listeners;
    for (auto& c : gameObject().components())
        if (!c->destroyPending())
            if (auto* l = dynamic_cast<AnimationEventListener*>(c.get())) listeners.push_back(l);
    for (auto* l : listeners) {
        l->OnAnimationEvent(event);
        if (m_serial != serial) return false;
    }
    if (onEvent) {
        // Calls a copy, because the callback may assign onEvent and so destroy the function that
        // is running.
        auto fn = onEvent;
        fn(event);
    }
    return m_serial == serial;
}

bool Animator::reportEnd() {
    const unsigned serial = m_serial;
    // A copy, since a listener may change the state or release the controller that holds the name.
    const std::string name = currentStateName();
    std::vector<AnimationEventListener*> listeners;
    for (auto& c : gameObject().components())
        if (!c->destroyPending())
            if (auto* l = dynamic_cast<AnimationEventListener*>(c.get())) listeners.push_back(l);
    for (auto* l : listeners) {
        l->OnAnimationClipEnd(name);
        if (m_serial != serial) return false;
    }
    if (onClipEnd) {
        auto fn = onClipEnd;
        fn(name);
    }
    return m_serial == serial;
}

// Covers the times after from up to and including to, so an event exactly where one step stops is
// not repeated by the next. The early break relies on events being in time order.
bool Animator::fireForward(float from, float to, bool includeFrom) {
    const AnimatorState* st = state();
    if (!st || !st->clip) return true;
    for (const auto& e : st->clip->events) {
        if (e.time > to) break;
        if (e.time < from || (e.time == from && !includeFrom)) continue;
        if (!deliver(e)) return false;
    }
    return true;
}

// Mirror of fireForward: from is the lower bound and is included, while to counts only with
// includeTo.
bool Animator::fireBackward(float from, float to, bool includeTo) {
    const AnimatorState* st = state();
    if (!st || !st->clip) return true;
    const auto& events = st->clip->events;
    for (auto it = events.rbegin(); it != events.rend(); ++it) {
        if (it->time < from) break;
        if (it->time > to || (it->time == to && !includeTo)) continue;
        if (!deliver(*it)) return false;
    }
    return true;
}

bool Animator::stepTime(float delta) {
    const AnimatorState* st = state();
    // A finished state still returns true, so advance() goes on checking its transitions.
    if (!st || !m_playing) return true;
    const float len = st->length();
    const bool loop = st->loop;
    bool first = m_justStarted;
    m_justStarted = false;

    if (len <= 0.0f) {
        if (first && !fireForward(0.0f, 0.0f, true)) return false;
        if (!loop) {
            m_playing = false;
            return reportEnd();
        }
        return true;
    }
    // With no movement, only a fresh start has something to fire: the events exactly at the
    // starting time.
    if (delta == 0.0f) return !first || fireForward(m_time, m_time, true);

    // A tiny clip at a huge step must not hang a frame.
    constexpr int kMaxCycles = 1000;
    // Example: length 1, time 0.9 and delta 1.3 make to = 2.2. The loop fires events after 0.9 up
    // to 1, then 0 to 1, then 0 to 0.2, with two end reports between them.
    if (delta > 0.0f) {
        float from = m_time, to = m_time + delta;
        for (int i = 0; i < kMaxCycles; ++i) {
            if (to < len) {
                // Time is set before the events fire, so listeners read where the step stops, not
                // the event's own time.
                m_time = to;
                return fireForward(from, to, first);
            }
            m_time = len;
            if (!fireForward(from, len, first)) return false;
            if (!loop) {
                m_playing = false;
                return reportEnd();
            }
            // The new cycle is in place before the end is reported; a listener's Play() would
            // otherwise be overwritten here.
            ++m_cycle;
            m_time = 0.0f;
            if (!reportEnd()) return false;
            to -= len;
            from = 0.0f;
            // Each new cycle includes its starting edge, so events at time 0 fire on every loop.
            first = true;
        }
        // Beyond the cycle limit the remaining time is only folded into the clip, without events
        // or end reports.
        m_time = std::fmod(to, len);
        return true;
    }
    // Length 1, time 0.2 and delta -0.5 give from = -0.3: events below 0.2 fire down to 0, the end
    // is reported, then those from 1 down to 0.7. A non-looping state started at 0 ends on its
    // first backward step; start it at 1 to play it all.
    float from = m_time + delta, to = m_time;
    for (int i = 0; i < kMaxCycles; ++i) {
        if (from > 0.0f) {
            m_time = from;
            return fireBackward(from, to, first);
        }
        m_time = 0.0f;
        if (!fireBackward(0.0f, to, first)) return false;
        if (!loop) {
            m_playing = false;
            return reportEnd();
        }
        --m_cycle;
        m_time = len;
        if (!reportEnd()) return false;
        from += len;
        to = len;
        first = true;
    }
    m_time = len - std::fmod(-from, len);
    return true;
}

void Animator::OnEnable() {
    if (auto* w = World::current()) {
        if (!m_system) m_system = System::of(*w);
        m_system->add(this);
    }
}

void Animator::OnDisable() {
    if (m_system) m_system->remove(this);
    // Only marks the restart; the old state stays readable until the next advance().
    if (!keepStateOnDisable) m_resetPending = true;
}

void Animator::Deserialize(FieldReader& fields) {
    fields.read("speed", m_speed);
    fields.read("keepStateOnDisable", keepStateOnDisable);
    fields.read("unscaledTime", unscaledTime);
    std::string controller;
    if (fields.read("controller", controller) && !setController(controller))
        fields.fail("controller", "an animator controller that loads (its error is logged)");
}

void registerAnimatorComponents() {
    ComponentRegistry::add<Animator>("Animator");
}

} // namespace eng
