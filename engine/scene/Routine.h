#pragma once
// Timed sequences: C++20 coroutines owned by a component. A sequence waits on
// engine seconds, real seconds, the next frame, the end of the frame, a
// condition, or another sequence, and stops when its component is disabled,
// deactivated or destroyed.
//
//   eng::Routine Blink() {
//       for (;;) { flip(); co_await eng::WaitForSeconds{0.5f}; }
//   }
//   StartCoroutine(Blink());

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace eng {

class Component;

struct WaitForSeconds {
    float seconds;
};
struct WaitForSecondsRealtime {
    float seconds;
};
struct WaitForEndOfFrame {};
struct NextFrame {};
struct WaitUntil {
    std::function<bool()> condition;
};

using RoutineId = std::uint64_t;

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    enum class Wait { NextFrame, Seconds, Realtime, EndOfFrame, Until, Child };

    struct Control {
        bool done = false;
    };

    struct promise_type {
        Wait wait = Wait::NextFrame;
        double until = 0.0;
        std::int64_t yieldFrame = 0;
        std::function<bool()> condition;
        std::shared_ptr<Control> child;
        Component* owner = nullptr;

        Routine get_return_object() { return Routine{Handle::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;

        std::suspend_always await_transform(WaitForSeconds w);
        std::suspend_always await_transform(WaitForSecondsRealtime w);
        std::suspend_always await_transform(WaitForEndOfFrame);
        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(WaitUntil w);
        // Runs another sequence under the same owner and waits for it to end.
        std::suspend_always await_transform(Routine child);
    };

    Routine() = default;
    explicit Routine(Handle h) : m_handle(h) {}
    Routine(Routine&& o) noexcept : m_handle(o.m_handle) { o.m_handle = nullptr; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    Handle release() {
        Handle h = m_handle;
        m_handle = nullptr;
        return h;
    }
    explicit operator bool() const { return static_cast<bool>(m_handle); }

private:
    Handle m_handle;
};

// Steps every running sequence; owned by the World.
class RoutineRunner {
public:
    enum class Phase { Frame, EndOfFrame };

    ~RoutineRunner();

    RoutineId start(Component* owner, Routine routine,
                    std::shared_ptr<Routine::Control> control = nullptr);
    void stop(RoutineId id);
    void stopAll(const Component* owner);
    bool isRunning(RoutineId id) const;
    std::size_t runningCount(const Component* owner) const;

    void step(Phase phase);
    // Frees the frames of stopped sequences; never called while one runs.
    void sweep();

private:
    struct Entry {
        RoutineId id;
        Component* owner;
        Routine::Handle handle;
        std::shared_ptr<Routine::Control> control;
        bool stopped = false;
    };
    bool due(Entry& e, Phase phase) const;
    void resume(std::size_t index);

    std::vector<Entry> m_entries;
    RoutineId m_nextId = 1;
    int m_depth = 0;
};

} // namespace eng
