/*
 * Runs coroutines in step with the engine's frames. A co_await goes through await_transform, which
 * records in the promise what the sequence waits for and suspends it. RoutineRunner keeps the
 * frames in m_entries; step() asks due() about the entries not yet stopped and resumes those whose
 * wait is over. Stopping merely marks an entry, and sweep() frees marked frames later, when
 * m_depth shows that no sequence is running.
 */
#include "engine/scene/Routine.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/World.h"

namespace eng {

// After this returns the coroutine reaches its final suspend point, so resume() sees it as done
// and a parent waiting on it goes on.
void Routine::promise_type::unhandled_exception() noexcept {
    // A sequence that throws ends there; the game goes on.
    try {
        throw;
    } catch (const std::exception& e) {
        log::error(std::string("timed sequence ended by an error: ") + e.what());
    } catch (...) {
        log::error("timed sequence ended by an unknown error");
    }
}

std::suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
    wait = Wait::Seconds;
    // With 0.5 seconds awaited at time 10.0, until is 10.5, and due() lets the sequence go in the
    // first Frame step of a later frame whose time has reached that.
    until = Time::time() + static_cast<double>(w.seconds);
    yieldFrame = Time::frameCount();
    return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    wait = Wait::Realtime;
    until = Time::unscaledTime() + static_cast<double>(w.seconds);
    yieldFrame = Time::frameCount();
    return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitForEndOfFrame) {
    wait = Wait::EndOfFrame;
    yieldFrame = Time::frameCount();
    return {};
}
std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    wait = Wait::NextFrame;
    yieldFrame = Time::frameCount();
    return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
    wait = Wait::Until;
    condition = std::move(w.condition);
    yieldFrame = Time::frameCount();
    return {};
}
std::suspend_always Routine::promise_type::await_transform(Routine childRoutine) {
    wait = Wait::Child;
    yieldFrame = Time::frameCount();
    child.reset();
    if (auto* world = World::current(); world && childRoutine) {
        RoutineRunner& runner = world->routines();
        Routine::Handle h = childRoutine.release();
        auto control = std::make_shared<Control>();
        // Set before the child starts, since start() runs it at once and it may finish there; done
        // is then already true when the parent is next checked. With no world or an empty routine,
        // child stays null, which due() treats as finished.
        child = control;
        h.promise().owner = owner;
        runner.start(owner, Routine{h}, std::move(control));
    }
    return {};
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (m_handle) m_handle.destroy();
        m_handle = o.m_handle;
        o.m_handle = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (m_handle) m_handle.destroy();
}

RoutineRunner::~RoutineRunner() {
    for (auto& e : m_entries)
        if (e.handle) e.handle.destroy();
}

RoutineId RoutineRunner::start(Component* owner, Routine routine,
                                std::shared_ptr<Routine::Control> control) {
    Routine::Handle h = routine.release();
    if (!h) return 0;
    h.promise().owner = owner;
    // A child started through co_await shares its control block with the
    // parent waiting on it.
    Entry e{m_nextId++, owner, h,
            control ? std::move(control) : std::make_shared<Routine::Control>(), false};
    m_entries.push_back(std::move(e));
    // Read before resume(), because the sequence may start others and so move the vector's
    // entries.
    const RoutineId id = m_entries.back().id;
    // Like a call: the sequence runs at once up to its first wait.
    resume(m_entries.size() - 1);
    return id;
}

void RoutineRunner::stop(RoutineId id) {
    for (auto& e : m_entries)
        if (e.id == id) e.stopped = true;
}

void RoutineRunner::stopAll(const Component* owner) {
    for (auto& e : m_entries)
        if (e.owner == owner) e.stopped = true;
}

bool RoutineRunner::isRunning(RoutineId id) const {
    for (const auto& e : m_entries)
        if (e.id == id) return !e.stopped;
    return false;
}

std::size_t RoutineRunner::runningCount(const Component* owner) const {
    std::size_t n = 0;
    for (const auto& e : m_entries)
        if (e.owner == owner && !e.stopped) ++n;
    return n;
}

bool RoutineRunner::due(Entry& e, Phase phase) const {
    auto& p = e.handle.promise();
    const bool laterFrame = Time::frameCount() > p.yieldFrame;
    switch (p.wait) {
    case Routine::Wait::EndOfFrame:
        // No frame check: a wait begun during the Frame step ends in the same frame. One renewed
        // inside the EndOfFrame step holds until the next such step, as step() visits an entry
        // once.
        return phase == Phase::EndOfFrame;
    case Routine::Wait::NextFrame:
        return phase == Phase::Frame && laterFrame;
    case Routine::Wait::Seconds:
        return phase == Phase::Frame && laterFrame && Time::time() >= p.until;
    case Routine::Wait::Realtime:
        return phase == Phase::Frame && laterFrame && Time::unscaledTime() >= p.until;
    case Routine::Wait::Until:
        return phase == Phase::Frame && laterFrame && (!p.condition || p.condition());
    case Routine::Wait::Child:
        return phase == Phase::Frame && (!p.child || p.child->done);
    }
    return false;
}

void RoutineRunner::resume(std::size_t index) {
    Routine::Handle h = m_entries[index].handle;
    // While this is above zero sweep() does nothing, so a sequence that stops itself does not have
    // its own frame freed under it.
    ++m_depth;
    h.resume();
    --m_depth;
    // The vector may have grown while the sequence ran.
    Entry& e = m_entries[index];
    if (h.done()) {
        e.stopped = true;
        e.control->done = true;
    }
}

void RoutineRunner::step(Phase phase) {
    // Sequences started during the loop lie past count and have already run to their first wait,
    // so they are left for the next step.
    const std::size_t count = m_entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (m_entries[i].stopped) continue;
        if (!due(m_entries[i], phase)) continue;
        resume(i);
    }
    if (m_depth == 0) sweep();
}

void RoutineRunner::sweep() {
    if (m_depth != 0) return;
    // In place, so that a step allocates nothing. Freeing a frame runs the
    // destructors of its locals, which may stop other sequences: the entries
    // stay where they are until every stopped one is freed.
    bool any = false;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        Entry& e = m_entries[i];
        if (!e.stopped || !e.handle) continue;
        // A sequence stopped from outside counts as done too, or a parent waiting on it would
        // never go on.
        e.control->done = true;
        const Routine::Handle h = e.handle;
        // Cleared before destroy(), since destructors of the locals may call back into the runner
        // and e may no longer be valid afterwards.
        e.handle = nullptr;
        h.destroy();
        any = true;
    }
    if (any) std::erase_if(m_entries, [](const Entry& e) { return !e.handle; });
}

} // namespace eng
