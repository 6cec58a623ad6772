/*
 * Runs a component's life: waking, switching on and off, and its timed routines. setEnabled and
 * the two notify methods share m_onEnableCalled, which pairs each OnDisable with an earlier
 * OnEnable. Routines belong to the current World and are stopped when the component is disabled,
 * deactivated or destroyed.
 */
#include "engine/scene/Component.h"

#include <nlohmann/json.hpp>

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SourceFields.h"
#include "engine/scene/World.h"

namespace eng {

Component::Component() : m_id(handle_detail::acquire(*this)) {}

Component::~Component() {
    handle_detail::release(m_id);
    // A routine left running could resume and use a component that no longer exists.
    if (auto* w = World::current()) w->routines().stopAll(this);
}

Transform& Component::transform() const { return m_gameObject->transform(); }

bool Component::isActiveAndEnabled() const {
    return m_enabled && m_gameObject && m_gameObject->activeInHierarchy();
}

void Component::setEnabled(bool value) {
    if (m_enabled == value) return;
    m_enabled = value;
    // Before Awake just the flag changes, and notifyActivated acts on it later. Testing m_awoken
    // first also avoids following a null m_gameObject on an unattached component.
    if (!m_awoken || !m_gameObject->activeInHierarchy() || m_destroyPending) return;
    if (value) {
        // Set before the call, so an OnEnable that disables its own component still gets the
        // matching OnDisable.
        m_onEnableCalled = true;
        OnEnable();
    } else {
        StopAllCoroutines();
        if (m_onEnableCalled) {
            m_onEnableCalled = false;
            OnDisable();
        }
    }
}

void Component::notifyActivated() {
    if (m_destroyPending) return;
    if (!m_awoken) {
        m_awoken = true;
        Awake();
    }
    // Checked after Awake, which may itself have disabled the component, deactivated the object or
    // already caused OnEnable.
    if (m_enabled && !m_onEnableCalled && m_gameObject->activeInHierarchy()) {
        m_onEnableCalled = true;
        OnEnable();
    }
}

void Component::notifyDeactivated() {
    StopAllCoroutines();
    if (m_onEnableCalled) {
        m_onEnableCalled = false;
        OnDisable();
    }
}

RoutineId Component::StartCoroutine(Routine routine) {
    auto* w = World::current();
    // A sequence only runs on a live component: an inactive one has nothing to drive it.
    if (!w || !isActiveAndEnabled() || m_destroyPending) return 0;
    return w->routines().start(this, std::move(routine));
}

void Component::StopCoroutine(RoutineId id) {
    if (auto* w = World::current()) w->routines().stop(id);
}

void Component::StopAllCoroutines() {
    if (auto* w = World::current()) w->routines().stopAll(this);
}

namespace {
Routine invokeAfter(std::function<void()> fn, float delay) {
    co_await WaitForSeconds{delay};
    fn();
}
Routine invokeRepeating(std::function<void()> fn, float delay, float rate) {
    // Each call is due a whole period after the previous one was due, not
    // after it ran, so the rate does not slow down with frames that do not
    // divide the period.
    double due = Time::time() + static_cast<double>(delay);
    co_await WaitForSeconds{delay};
    for (;;) {
        fn();
        // With delay 1 and rate 0.5 started at time 10, the first call is due at 11. If it runs at
        // 11.1, due becomes 11.5 and the next wait is 0.4.
        due += static_cast<double>(rate);
        co_await WaitForSeconds{static_cast<float>(due - Time::time())};
    }
}
} // namespace

// Returns 0 and never calls fn when the component is not active and enabled.
RoutineId Component::Invoke(std::function<void()> fn, float delay) {
    return StartCoroutine(invokeAfter(std::move(fn), delay));
}

RoutineId Component::InvokeRepeating(std::function<void()> fn, float delay, float rate) {
    return StartCoroutine(invokeRepeating(std::move(fn), delay, rate));
}

void Component::Deserialize(FieldReader&) {}

// Defined here because the header just declares SourceFields, and replacing the pointer needs the
// full type to delete the old one.
void Component::keepSource(std::unique_ptr<SourceFields> source) { m_source = std::move(source); }

} // namespace eng
