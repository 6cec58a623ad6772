// Tween handles, the shared timing of tweens and sequences, and the value
// tweens.
//
// Sections:
//   1. Core timing (delay, loops, callbacks, complete / kill / restart)
//   2. Value tweens (float, Vec2, Vec3, Color)
//   3. Sequences
//   4. Handles and builders

#include "engine/anim/AnimatedProperties.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenCore.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace eng::tween_detail {

// ---------------------------------------------------------------------------
// 1. Core timing
// ---------------------------------------------------------------------------

namespace {
// A loop of almost no length repeated for ever must not hang a frame.
constexpr int kMaxLoopsPerStep = 10000;
} // namespace

bool Core::alive() const {
    // A tween without a link has nothing to outlive and counts as alive for good. With a component
    // link both the object and the component must still be found.
    if (!linked) return true;
    return lookupLive(target) && (!component || lookupLive(component));
}

float Core::totalDuration() const {
    // A tween that loops for ever reports the length of one loop, so callers that need a finite
    // end, such as seek(), work within that.
    return infinite() ? duration : duration * static_cast<float>(loops);
}

float Core::elapsedTime() const {
    // The delay is not included. After the last loop m_pos stays at duration, so a finished tween
    // reports its full length.
    return static_cast<float>(m_loop) * duration + m_pos;
}

namespace {
// Runs a callback kept in a slot that the callback may itself reassign or
// clear. It runs from a local while a marker holds the slot (should it come
// round to itself meanwhile, it finds the marker, which does nothing), and
// goes back unless something else was put there. Moving a std::function does
// not allocate; a copy does for any callback too big to be held inline, and
// these run every frame.
void runFromSlot(std::function<void()>& slot) {
    struct Running {
        void operator()() const {}
    };
    // Putting the callback back in a destructor also covers a callback that leaves by an
    // exception. The slot must outlive the call, because it is examined and perhaps written
    // afterwards.
    struct PutBack {
        std::function<void()>& slot;
        std::function<void()> fn;
        ~PutBack() {
            if (slot.target<Running>()) slot = std::move(fn);
        }
    } taken{slot, std::move(slot)};
    // A moved-from std::function has an unspecified value, so the marker is assigned explicitly
    // before the call.
    slot = Running{};
    taken.fn();
}
} // namespace

// Returns whether the caller may go on. A callback may kill, seek, complete or restart its own
// tween; each of these on a started tween changes m_epoch or killed, and the caller must then stop
// without touching the newer state. An empty callback just reports the current state.
bool Core::call(std::function<void()>& fn, unsigned epoch) {
    if (fn) runFromSlot(fn);
    return !killed && m_epoch == epoch;
}

void Core::ensureStarted(bool fire) {
    if (started) return;
    // Set before startup() and onStart run, so that code they call cannot start the tween a second
    // time.
    started = true;
    startup();
    if (fire && onStart) {
        // A local copy keeps the function alive if the callback replaces onStart while it runs.
        auto copy = onStart;
        copy();
    }
}

void Core::advance(float dt) {
    // Children of a sequence are moved by the sequence through moveTo() and seek(), so time given
    // to them directly is ignored.
    if (killed || paused || nested) return;
    if (!alive()) {
        drop();
        return;
    }
    if (dt < 0.0f) dt = 0.0f;
    if (delayElapsed < delay) {
        delayElapsed += dt;
        if (delayElapsed < delay) return;
        // The part of the step beyond the delay goes into the tween. With a delay of 0.5, 0.4
        // already waited and a step of 0.25, the tween moves by 0.15. Because nothing starts
        // before this point, the start value is read after the delay, not when the tween is made.
        dt = delayElapsed - delay;
        delayElapsed = delay;
    }
    moveBy(dt, true);
}

void Core::moveTo(float t, bool fire) {
    // Only ever moves forward; going back is the job of seek(). A child that has not started is
    // moved even by 0, so that it starts and shows its first value.
    if (!started || t > elapsedTime()) moveBy(std::max(0.0f, t - elapsedTime()), fire);
}

void Core::moveBy(float dt, bool fire) {
    // Inside a sequence a tween whose object went stays where it is and says
    // nothing more; the sequence plays on.
    if (killed || !alive()) return;
    // The number identifies this run. Setters and callbacks may re-enter the tween, and seek(),
    // complete() and kill() each raise m_epoch, so after anything that calls out a changed number
    // means this run is outdated and must return.
    const unsigned epoch = m_epoch;
    const bool wasStarted = started;
    ensureStarted(fire);
    if (killed || m_epoch != epoch) return;
    if (completed && wasStarted) return;
    // A sequence reads this while rendering to decide whether its children and callbacks may fire.
    m_firing = fire;

    int steps = 0;
    bool finished = false;
    if (duration <= 0.0f) {
        // Without length there is nothing to divide the step by: the tween goes straight to its
        // last loop, renders once and counts as one step. An endless one renders again on every
        // move and never finishes.
        m_loop = infinite() ? 0 : loops - 1;
        m_pos = 0.0f;
        render(0.0f, m_loop);
        if (killed || m_epoch != epoch) return;
        steps = 1;
        finished = !infinite();
    } else {
        float rem = dt;
        for (int guard = 0; guard < kMaxLoopsPerStep; ++guard) {
            // One pass per loop touched. With duration 1, m_pos 0.75 and a step of 0.5, the first
            // pass uses 0.25 to render the loop's end and the second renders the next loop at
            // 0.25. If the pass limit is reached, the time still left is dropped.
            const float room = duration - m_pos;
            if (rem < room) {
                m_pos += rem;
                render(m_pos, m_loop);
                break;
            }
            rem -= room;
            m_pos = duration;
            // The exact end is rendered before the next loop begins, so a sequence runs its last
            // children and callbacks even when a step jumps across the boundary.
            render(duration, m_loop);
            if (killed || m_epoch != epoch) return;
            ++steps;
            if (!infinite() && m_loop + 1 >= loops) {
                finished = true;
                break;
            }
            ++m_loop;
            m_pos = 0.0f;
            beginLoop(m_loop);
            // The step ended exactly on the boundary, so the new loop still has to show its first
            // position.
            if (rem <= 0.0f) {
                render(0.0f, m_loop);
                break;
            }
        }
        if (killed || m_epoch != epoch) return;
    }
    m_firing = true;
    // Set before the callbacks, so they already see the tween as complete, and set in silent moves
    // too.
    if (finished) completed = true;
    if (!fire) return;
    if (!call(onUpdate, epoch)) return;
    // One onUpdate per move, but one onStepComplete per loop finished: a step that ends three
    // loops calls it three times. onComplete follows, and the automatic kill comes last so that
    // onKill is heard after it.
    for (int i = 0; i < steps; ++i)
        if (!call(onStepComplete, epoch)) return;
    if (!finished) return;
    if (!call(onComplete, epoch)) return;
    // Nested tweens are kept, because a looping or rewinding sequence still has to seek them.
    if (autoKill && !nested) kill(false);
}

// Jumps to a time counted from the start of the first loop, delay excluded, and calls none of the
// tween's own callbacks, not even onStart. Raising m_epoch makes a moveBy() further up the stack
// give way to the new position.
void Core::seek(float t) {
    if (!alive()) return;
    ++m_epoch;
    if (!started) {
        started = true;
        startup();
    }
    const float total = totalDuration();
    t = std::clamp(t, 0.0f, total);
    if (duration <= 0.0f) {
        m_loop = infinite() ? 0 : loops - 1;
        m_pos = 0.0f;
    } else {
        m_loop = static_cast<int>(t / duration);
        // The cap keeps the very end inside the last loop. With 3 loops of 2 seconds, t = 6 gives
        // loop 3, capped to 2, and m_pos becomes 2, the end of the last loop rather than the start
        // of a fourth.
        if (!infinite()) m_loop = std::min(m_loop, loops - 1);
        m_pos = t - static_cast<float>(m_loop) * duration;
    }
    m_firing = false;
    render(m_pos, m_loop);
    m_firing = true;
    // A tween of length 0 is not marked complete here. Otherwise t >= total would hold for it even
    // at 0, and a child rewound by its sequence would never play again.
    completed = !infinite() && t >= total && duration > 0.0f;
}

void Core::complete() {
    if (killed || completed) return;
    const bool wasStarted = started;
    // A tween that has not begun still needs its start value and onStart before it can show its
    // end.
    ensureStarted(true);
    if (killed || (completed && wasStarted)) return;
    const unsigned epoch = ++m_epoch;
    m_firing = false;
    // An endless tween has no last loop, so it finishes the one it is in.
    const int last = infinite() ? m_loop : loops - 1;
    if (duration <= 0.0f) {
        m_loop = last;
        m_pos = 0.0f;
        render(0.0f, last);
    } else {
        if (last != m_loop) {
            // Loops in between are skipped without onUpdate or onStepComplete. beginLoop() lets a
            // sequence reset its children before it is rendered to its end.
            m_loop = last;
            beginLoop(last);
        }
        m_pos = duration;
        render(duration, last);
    }
    m_firing = true;
    if (killed || m_epoch != epoch) return;
    completed = true;
    if (!call(onComplete, epoch)) return;
    if (autoKill && !nested) kill(false);
}

void Core::kill(bool completeFirst) {
    if (killed) return;
    if (completeFirst) complete();
    // complete() may already have killed the tween through autoKill or a callback; without this
    // second check onKill would run twice.
    if (killed) return;
    // Set before onKill runs, so a callback that kills the same tween again returns at once.
    killed = true;
    ++m_epoch;
    if (onKill) {
        auto copy = onKill;
        copy();
    }
}

void Core::restart(bool includeDelay) {
    if (killed) return;
    paused = false;
    if (includeDelay) delayElapsed = 0.0f;
    // Before the start there is no position to rewind; clearing the pause and the delay is enough.
    if (!started) return;
    // startup() does not run again, so the tween repeats from the start value it took the first
    // time, even if the object has since moved.
    seek(0.0f);
    completed = false;
    // Seeking back to 0 does not re-arm a sequence callback placed at time 0; this hook does.
    rewound();
}

// ---------------------------------------------------------------------------
// 2. Value tweens
// ---------------------------------------------------------------------------

float ValueCore::easeAt(float t) const {
    // A custom curve wins over the named ease, which is why both setEase() overloads clear it.
    if (curve) return curve->Evaluate(t);
    return easeParams ? easing::evaluate(ease, t, overshoot, period) : easing::evaluate(ease, t);
}

namespace {

// These overloads give the four value types one set of operations, so that ValueTween is written
// only once.
float add(float a, float b) {
    return a + b;
}
Vec2 add(Vec2 a, Vec2 b) {
    return a + b;
}
Vec3 add(Vec3 a, Vec3 b) {
    return a + b;
}
// Nothing here clamps the channels, so an ease that leaves 0..1 can carry a colour past its end
// values.
Color add(Color a, Color b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}
float sub(float a, float b) {
    return a - b;
}
Vec2 sub(Vec2 a, Vec2 b) {
    return a - b;
}
Vec3 sub(Vec3 a, Vec3 b) {
    return a - b;
}
Color sub(Color a, Color b) {
    return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a};
}
float mul(float a, float s) {
    return a * s;
}
Vec2 mul(Vec2 a, float s) {
    return a * s;
}
Vec3 mul(Vec3 a, float s) {
    return a * s;
}
Color mul(Color a, float s) {
    return {a.r * s, a.g * s, a.b * s, a.a * s};
}
// Distance as speed-based tweens measure it; for a colour, alpha counts like the other channels.
float length(float a) {
    return std::fabs(a);
}
float length(Vec2 a) {
    return std::sqrt(a.x * a.x + a.y * a.y);
}
float length(Vec3 a) {
    return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
}
float length(Color a) {
    return std::sqrt(a.r * a.r + a.g * a.g + a.b * a.b + a.a * a.a);
}

// Ties each value type to its tag. setFrom() receives an untyped pointer and relies on the tag
// before casting it.
template <class T> constexpr int tagOf();
template <> constexpr int tagOf<float>() {
    return kFloatTag;
}
template <> constexpr int tagOf<Vec2>() {
    return kVec2Tag;
}
template <> constexpr int tagOf<Vec3>() {
    return kVec3Tag;
}
template <> constexpr int tagOf<Color>() {
    return kColorTag;
}

// Difference of two angles brought into (-180, 180].
float shortestTurn(float degrees) {
    // fmod keeps the sign, so one correction either way is enough: 270 becomes -90, -350 becomes
    // 10 and -180 becomes 180.
    float d = std::fmod(degrees, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

// Keeps a start value and a change, and renders start + change * ease. Both are fixed in
// startup(), so options that shape the path only count if they are set before the tween starts.
template <class T> class ValueTween final : public ValueCore {
public:
    ValueTween(std::function<T()> g, std::function<void(T)> s, T endValue)
        : m_get(std::move(g)), m_set(std::move(s)), m_endArg(endValue) {}

    bool setFrom(const void* value, int typeTag) override {
        if (typeTag != tagOf<T>()) return false;
        m_start = *static_cast<const T*>(value);
        m_hasFrom = true;
        // The value is applied at once, so the target already stands there during a delay.
        if (alive() && m_set) m_set(m_start);
        return true;
    }

    void setSpeed(float unitsPerSecond) { m_speed = unitsPerSecond; }

protected:
    void startup() override {
        // An explicit from value wins over the getter. If the getter is missing or the linked
        // object is gone, the start is a default value.
        if (!m_hasFrom) m_start = (alive() && m_get) ? m_get() : T{};
        T end = relative ? add(m_start, m_endArg) : m_endArg;
        if constexpr (std::is_same_v<T, float>) {
            // From 350 to 10 the difference of -340 becomes +20, so the end is 370 and the turn
            // runs through 360. A relative turn is left alone, so 720 still means two full turns.
            if (shortestRotation && !relative) end = m_start + shortestTurn(end - m_start);
        }
        m_change = sub(end, m_start);
        if (speedBased) {
            const float dist = length(m_change);
            // Ten units at speed 5 last 2 seconds. moveBy() reads duration only after startup(),
            // so the new length counts from the first step. A speed of 0 or less gives length 0,
            // which is a jump.
            duration = m_speed > 0.0f ? dist / m_speed : 0.0f;
        }
    }

    void render(float pos, int loop) override {
        // The setters built for objects hold plain pointers, so they must not be called once the
        // linked object is gone.
        if (!m_set || !alive()) return;
        float t = duration > 0.0f ? pos / duration : 1.0f;
        // Time is mirrored before easing, so the way back retraces the same values. A tween of
        // length 0 whose last loop is odd therefore lands on its start.
        if (loopType == LoopType::Yoyo && loop % 2 == 1) t = 1.0f - t;
        T v = add(m_start, mul(m_change, easeAt(t)));
        // Each finished loop adds one whole change: from 0 to 10, halfway through loop 2 of a
        // linear tween gives 5 + 20 = 25.
        if (loopType == LoopType::Incremental) v = add(v, mul(m_change, static_cast<float>(loop)));
        m_set(v);
    }

private:
    std::function<T()> m_get;
    std::function<void(T)> m_set;
    // As the caller gave it: the end value, or an offset from the start when relative is set.
    T m_endArg{};
    T m_start{};
    T m_change{};
    bool m_hasFrom = false;
    // Units per second, read only when speedBased is set.
    float m_speed = 0.0f;
};

// A tween that moves nothing: waits and delayed calls.
class IdleCore final : public Core {
protected:
    // Core still runs the delay, loops and callbacks; there is simply no value to write.
    void render(float, int) override {}
};

// ---------------------------------------------------------------------------
// 3. Sequences
// ---------------------------------------------------------------------------

class SequenceCore final : public Core {
public:
    // One entry on the timeline: a child tween, or a callback if tween is null. The builders have
    // already added the child's own delay to start, because moveTo() does not look at it.
    struct Item {
        float start = 0.0f; // where the child's own time 0 lies
        std::shared_ptr<Core> tween;
        std::function<void()> callback;
        bool fired = false;
        // Covers all loops of the child; a callback has no length.
        float end() const { return tween ? start + tween->totalDuration() : start; }
    };

    // Where join() puts the next tween.
    float lastPlaced = 0.0f;

    // Refusing edits after the start also keeps items from being reallocated while forward() or
    // backward() walks it.
    bool editable(const char* what) const {
        if (started || killed) {
            log::error(std::string("sequence: ") + what + " after it started is ignored");
            return false;
        }
        return true;
    }

    void place(Item item) {
        // Kept in time order, ties in the order placed, so that a forward
        // pass meets things as the timeline does.
        auto at = std::upper_bound(items.begin(), items.end(), item.start,
                                   [](float s, const Item& i) { return s < i.start; });
        // Must come before the insert, which moves the tween out of item.
        duration = std::max(duration, item.end());
        items.insert(at, std::move(item));
    }

    void shift(float seconds) {
        // Adding the same amount everywhere keeps the time order, so no new sort is needed.
        for (auto& i : items)
            i.start += seconds;
        duration += seconds;
    }

    std::vector<Item> items;

protected:
    void render(float pos, int loop) override {
        // On odd Yoyo loops the timeline runs backward: in a 4 second sequence, pos 1 means
        // timeline time 3. The comparison with the last rendered time then picks the direction.
        // Equal times count as forward, so things placed at 0 start on the very first render.
        const float seqPos = (loopType == LoopType::Yoyo && loop % 2 == 1) ? duration - pos : pos;
        if (seqPos >= m_seqTime)
            forward(seqPos);
        else
            backward(seqPos);
    }

    void beginLoop(int loop) override {
        if (loopType == LoopType::Yoyo) {
            // Backward runs leave every child at its start; a forward run
            // calls everything again.
            if (loop % 2 == 0)
                for (auto& i : items)
                    i.fired = false;
            return;
        }
        // Restart and Incremental behave alike for a sequence: every started child returns to its
        // start and plays again.
        rewindAll();
    }

    void rewound() override {
        for (auto& i : items)
            i.fired = false;
        m_seqTime = 0.0f;
    }

private:
    void rewindAll() {
        // Last to first, so that when several children drive the same property the earliest one
        // writes last and leaves its own start value behind.
        for (auto it = items.rbegin(); it != items.rend(); ++it) {
            it->fired = false;
            // A child that never started is skipped, because seek() would start it and fix its
            // start value too early.
            if (it->tween && it->tween->started) it->tween->seek(0.0f);
        }
        m_seqTime = 0.0f;
    }

    void forward(float seqPos) {
        const unsigned epoch = m_epoch;
        for (auto& item : items) {
            // The items are sorted by start, so nothing after this one is due either.
            if (item.start > seqPos) break;
            if (item.tween) {
                // The child gets time on its own clock. Time past its end is harmless: moveBy()
                // stops at the end and ignores a child that is already complete.
                item.tween->moveTo(seqPos - item.start, m_firing);
            } else if (!item.fired) {
                // Marked before the call, so a callback that re-enters the sequence is not run
                // twice. In a silent move, such as complete(), it is marked but never called.
                item.fired = true;
                if (m_firing && item.callback) runFromSlot(item.callback);
            }
            // A child's setter or a callback may have killed or moved the whole sequence; the
            // remaining items and m_seqTime then belong to that newer state.
            if (killed || m_epoch != epoch) return;
        }
        m_seqTime = seqPos;
    }

    void backward(float seqPos) {
        const float from = m_seqTime;
        for (auto it = items.rbegin(); it != items.rend(); ++it) {
            if (!it->tween) {
                // Callbacks are not called on the way back, only armed again for the next forward
                // pass.
                if (it->start > seqPos) it->fired = false;
                continue;
            }
            // Only children whose span the run passes through: a child that
            // ended before seqPos must not override the one after it.
            if (!it->tween->started || it->start > from || it->end() < seqPos) continue;
            // A time before the child's start is clamped to 0 by seek(). Going back from 5 to 1, a
            // child that starts at 2 is put at its own start.
            it->tween->seek(seqPos - it->start);
        }
        m_seqTime = seqPos;
    }

    // The timeline time last rendered, already mirrored for Yoyo, which the next render compares
    // with to find its direction.
    float m_seqTime = 0.0f;
};

} // namespace

// Builders reach the value types through these.
std::shared_ptr<Core> makeIdle() {
    return std::make_shared<IdleCore>();
}
std::shared_ptr<Core> makeSequence() {
    return std::make_shared<SequenceCore>();
}
SequenceCore* asSequence(Core* c) {
    // Gives null for an empty handle or a tween that is not a sequence, so the builders need one
    // check for both.
    return dynamic_cast<SequenceCore*>(c);
}

template <class T>
std::shared_ptr<ValueCore> makeValue(std::function<T()> get, std::function<void(T)> set, T end) {
    return std::make_shared<ValueTween<T>>(std::move(get), std::move(set), end);
}

void setSpeed(ValueCore& core, float speed) {
    // The value type is hidden behind ValueCore, so each is tried in turn; at most one cast
    // succeeds.
    if (auto* f = dynamic_cast<ValueTween<float>*>(&core)) f->setSpeed(speed);
    if (auto* v = dynamic_cast<ValueTween<Vec2>*>(&core)) v->setSpeed(speed);
    if (auto* v = dynamic_cast<ValueTween<Vec3>*>(&core)) v->setSpeed(speed);
    if (auto* c = dynamic_cast<ValueTween<Color>*>(&core)) c->setSpeed(speed);
}

} // namespace eng::tween_detail

// ---------------------------------------------------------------------------
// 4. Handles and builders
// ---------------------------------------------------------------------------

namespace eng {

using tween_detail::Core;
using tween_detail::ValueCore;

namespace {

// Starts managing a new tween in the current World.
template <class Ptr> Ptr manage(Ptr core) {
    // Without a manager the core is still returned, so its handle can be configured and
    // controlled, but nothing advances it.
    if (auto* m = TweenManager::current())
        m->add(core);
    else
        log::warn("tween made without a World: it will not run");
    return core;
}

void linkTo(Core& core, GameObject& object) {
    core.target = object.id();
    // Clears an earlier component link, which alive() would otherwise go on checking.
    core.component = {};
    core.linked = true;
}

void linkTo(Core& core, Component& component) {
    core.target = component.gameObject().id();
    core.component = component.id();
    core.linked = true;
}

// The getter and setter of an object tween hold a plain pointer to the object. The link made here
// is what stops them from being called after the object is gone, since ValueTween asks alive()
// before either.
template <class T>
TweenOf<T> objectTween(GameObject& object, std::function<T()> get, std::function<void(T)> set,
                       T end, float duration, bool shortest = false) {
    auto core = tween_detail::makeValue<T>(std::move(get), std::move(set), end);
    core->duration = duration;
    core->shortestRotation = shortest;
    linkTo(*core, object);
    return TweenOf<T>(Tween::wrap(manage(std::move(core))));
}

ValueCore* valueOf(Core* c) {
    // Null for sequences, idle tweens and empty handles, so the options for eases and values
    // quietly do nothing there.
    return dynamic_cast<ValueCore*>(c);
}

} // namespace

// Handles -------------------------------------------------------------------

namespace {
bool controllable(const std::shared_ptr<Core>& c) {
    // A tween placed in a sequence follows the sequence's clock, so pausing or killing it through
    // its own handle has no effect.
    return c && !c->nested && !c->killed;
}
} // namespace

void TweenHandle::pause() {
    if (controllable(m_core)) m_core->paused = true;
}
void TweenHandle::play() {
    if (controllable(m_core)) m_core->paused = false;
}
void TweenHandle::togglePause() {
    if (controllable(m_core)) m_core->paused = !m_core->paused;
}
void TweenHandle::restart(bool includeDelay) {
    if (controllable(m_core)) m_core->restart(includeDelay);
}
void TweenHandle::kill(bool complete) {
    if (controllable(m_core)) m_core->kill(complete);
}
void TweenHandle::complete() {
    if (controllable(m_core)) m_core->complete();
}

bool TweenHandle::isActive() const {
    // A finished tween that is not killed automatically still counts as active and can be
    // restarted.
    return m_core && !m_core->killed;
}
bool TweenHandle::isPlaying() const {
    return isActive() && !m_core->paused && !m_core->completed;
}
bool TweenHandle::isComplete() const {
    return m_core && m_core->completed;
}
bool TweenHandle::hasStarted() const {
    return m_core && m_core->started;
}
float TweenHandle::duration() const {
    return m_core ? m_core->duration : 0.0f;
}
float TweenHandle::elapsed() const {
    return m_core ? m_core->elapsedTime() : 0.0f;
}
int TweenHandle::completedLoops() const {
    if (!m_core) return 0;
    // An endless tween ended by complete() has a loop count of -1, so the lower bound makes it
    // report 1.
    return m_core->completed ? std::max(1, m_core->loops) : m_core->loopIndex();
}

void TweenHandle::setId(TweenId id) {
    if (m_core) m_core->id = std::move(id);
}
void TweenHandle::setDelay(float seconds) {
    if (m_core) m_core->delay = std::max(0.0f, seconds);
}
void TweenHandle::setLoops(int loops, LoopType type) {
    if (!m_core) return;
    // Any negative count means for ever and 0 becomes 1. Core relies on this when it takes loops -
    // 1 as the last loop.
    m_core->loops = loops < 0 ? -1 : std::max(1, loops);
    m_core->loopType = type;
}
void TweenHandle::setUnscaled(bool unscaled) {
    if (m_core) m_core->unscaled = unscaled;
}
void TweenHandle::setTimeScale(float scale) {
    // Negative scales become 0, which holds the tween still rather than running it backward.
    if (m_core) m_core->timeScale = std::max(0.0f, scale);
}
void TweenHandle::setAutoKill(bool autoKill) {
    if (m_core) m_core->autoKill = autoKill;
}
void TweenHandle::setLink(GameObject& object) {
    if (m_core) linkTo(*m_core, object);
}

void TweenHandle::setLink(Component& component) {
    if (m_core) linkTo(*m_core, component);
}
void TweenHandle::setOnStart(std::function<void()> fn) {
    if (m_core) m_core->onStart = std::move(fn);
}
void TweenHandle::setOnUpdate(std::function<void()> fn) {
    if (m_core) m_core->onUpdate = std::move(fn);
}
void TweenHandle::setOnStepComplete(std::function<void()> fn) {
    if (m_core) m_core->onStepComplete = std::move(fn);
}
void TweenHandle::setOnComplete(std::function<void()> fn) {
    if (m_core) m_core->onComplete = std::move(fn);
}
void TweenHandle::setOnKill(std::function<void()> fn) {
    if (m_core) m_core->onKill = std::move(fn);
}

// Tween builders ------------------------------------------------------------

Tween Tween::wrap(std::shared_ptr<tween_detail::Core> core) {
    Tween t;
    t.m_core = std::move(core);
    return t;
}

namespace {
// No link is set here, so the tween counts as alive until setLink() names an object. Whatever get
// and set capture must last that long.
template <class T>
TweenOf<T> valueTween(std::function<T()> get, std::function<void(T)> set, T end, float duration) {
    auto core = tween_detail::makeValue<T>(std::move(get), std::move(set), end);
    core->duration = duration;
    return TweenOf<T>(Tween::wrap(manage(std::move(core))));
}
} // namespace

TweenOf<float> Tween::to(std::function<float()> get, std::function<void(float)> set, float end,
                         float duration) {
    return valueTween<float>(std::move(get), std::move(set), end, duration);
}
TweenOf<Vec2> Tween::to(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 end,
                        float duration) {
    return valueTween<Vec2>(std::move(get), std::move(set), end, duration);
}
TweenOf<Vec3> Tween::to(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end,
                        float duration) {
    return valueTween<Vec3>(std::move(get), std::move(set), end, duration);
}
TweenOf<Color> Tween::to(std::function<Color()> get, std::function<void(Color)> set, Color end,
                         float duration) {
    return valueTween<Color>(std::move(get), std::move(set), end, duration);
}

TweenOf<Vec3> Tween::move(GameObject& object, Vec3 end, float duration) {
    GameObject* o = &object;
    return objectTween<Vec3>(
        object, [o] { return o->transform().position(); },
        [o](Vec3 v) { o->transform().setPosition(v); }, end, duration);
}

TweenOf<Vec3> Tween::moveLocal(GameObject& object, Vec3 end, float duration) {
    GameObject* o = &object;
    return objectTween<Vec3>(
        object, [o] { return o->transform().localPosition(); },
        [o](Vec3 v) { o->transform().setLocalPosition(v); }, end, duration);
}

// The last argument asks for the shortest turn: from 10 to 350 the object turns by -20, not by
// 340. setRotateMode() can change this before the start.
TweenOf<float> Tween::rotate(GameObject& object, float degrees, float duration) {
    GameObject* o = &object;
    return objectTween<float>(
        object, [o] { return o->transform().rotation(); },
        [o](float v) { o->transform().setRotation(v); }, degrees, duration, true);
}

TweenOf<float> Tween::rotateLocal(GameObject& object, float degrees, float duration) {
    GameObject* o = &object;
    return objectTween<float>(
        object, [o] { return o->transform().localRotation(); },
        [o](float v) { o->transform().setLocalRotation(v); }, degrees, duration, true);
}

TweenOf<Vec3> Tween::scale(GameObject& object, Vec3 end, float duration) {
    GameObject* o = &object;
    return objectTween<Vec3>(
        object, [o] { return o->transform().localScale(); },
        [o](Vec3 v) { o->transform().setLocalScale(v); }, end, duration);
}

TweenOf<Color> Tween::color(GameObject& object, Color end, float duration) {
    GameObject* o = &object;
    return objectTween<Color>(
        object,
        [o] {
            // One component supplies the start colour, while the setter writes the same colour to
            // each one it visits.
            auto* p = findAnimatedProperties(*o);
            return p ? p->animatedColor() : Color{};
        },
        [o](Color c) {
            forEachAnimatedProperties(*o, [&](AnimatedProperties& p) { p.setAnimatedColor(c); });
        },
        end, duration);
}

TweenOf<float> Tween::fade(GameObject& object, float alpha, float duration) {
    GameObject* o = &object;
    return objectTween<float>(
        object,
        [o] {
            auto* p = findAnimatedProperties(*o);
            return p ? p->animatedColor().a : 1.0f;
        },
        [o](float a) {
            forEachAnimatedProperties(*o, [&](AnimatedProperties& p) {
                // Reads each component's colour back first, so components with different colours
                // keep them and only alpha changes.
                Color c = p.animatedColor();
                c.a = a;
                p.setAnimatedColor(c);
            });
        },
        alpha, duration);
}

Tween Tween::delayedCall(float delay, std::function<void()> fn) {
    auto core = tween_detail::makeIdle();
    core->delay = std::max(0.0f, delay);
    // The function is the tween's onComplete, so killing the tween first cancels the call and
    // completing it early makes the call at once. No object is linked, so the call does not depend
    // on one unless the caller adds a link.
    core->onComplete = std::move(fn);
    return wrap(manage(std::move(core)));
}

Ease Tween::easeType() const {
    auto* v = valueOf(m_core.get());
    return v ? v->ease : Ease::Linear;
}

void TweenHandle::setEase(Ease type) {
    if (auto* v = valueOf(m_core.get())) {
        v->ease = type;
        v->easeParams = false;
        v->curve.reset();
    }
}

void TweenHandle::setEase(Ease type, float overshoot, float period) {
    if (auto* v = valueOf(m_core.get())) {
        v->ease = type;
        v->easeParams = true;
        v->overshoot = overshoot;
        v->period = period;
        v->curve.reset();
    }
}

void TweenHandle::setEaseCurve(const AnimationCurve& curve) {
    // The named ease stays stored but has no effect until setEase() removes the curve.
    if (auto* v = valueOf(m_core.get())) v->curve = curve;
}

void TweenHandle::setRelative(bool value) {
    if (auto* v = valueOf(m_core.get())) v->relative = value;
}

void TweenHandle::setSpeedBased(bool value) {
    if (auto* v = valueOf(m_core.get())) {
        // The number given as duration becomes the speed: a move made with 5 then runs at 5 units
        // per second. It is taken only when the option is first switched on, because startup()
        // later overwrites duration with the computed length, which must not be read as a speed.
        if (value && !v->speedBased) tween_detail::setSpeed(*v, v->duration);
        v->speedBased = value;
    }
}

void TweenHandle::setRotateMode(RotateMode mode) {
    // Only float tweens look at this flag, and only when they start.
    if (auto* v = valueOf(m_core.get())) v->shortestRotation = mode == RotateMode::Shortest;
}

namespace {
template <class T> void applyFrom(Core* core, const T& value, int tag) {
    auto* v = valueOf(core);
    if (!v) return;
    // The change has already been computed from the old start value, so a new one would come too
    // late.
    if (v->started) {
        log::warn("tween: from() after the tween started is ignored");
        return;
    }
    if (!v->setFrom(&value, tag)) log::error("tween: from() value of the wrong type is ignored");
}
} // namespace

void TweenHandle::setFrom(float value) {
    applyFrom(m_core.get(), value, tween_detail::kFloatTag);
}
void TweenHandle::setFrom(Vec2 value) {
    applyFrom(m_core.get(), value, tween_detail::kVec2Tag);
}
void TweenHandle::setFrom(Vec3 value) {
    applyFrom(m_core.get(), value, tween_detail::kVec3Tag);
}
void TweenHandle::setFrom(Color value) {
    applyFrom(m_core.get(), value, tween_detail::kColorTag);
}

// Sequences -----------------------------------------------------------------

Sequence Sequence::create() {
    Sequence s;
    // The sequence is handed to the manager while still empty, so it has to be filled before its
    // first step; after that editable() refuses changes.
    s.m_core = manage(tween_detail::makeSequence());
    return s;
}

namespace {

// Takes a tween out of the manager's hands for a sequence; false when it
// cannot be placed.
bool adopt(Core* seq, const std::shared_ptr<Core>& child) {
    if (!child) {
        log::error("sequence: an empty tween handle is ignored");
        return false;
    }
    // A child belongs to one timeline and must still be fresh, because the sequence decides when
    // it starts and reads its start value. A sequence placed inside itself would render without
    // end.
    if (child.get() == seq || child->nested || child->killed || child->started) {
        log::error("sequence: a tween already running, killed or placed is ignored");
        return false;
    }
    if (child->infinite()) {
        log::warn("sequence: a tween looping for ever plays once inside a sequence");
        // Without a finite length the child would have no end on the timeline.
        child->loops = 1;
    }
    if (auto* v = valueOf(child.get()); v && v->speedBased) {
        log::warn("sequence: a speed-based tween keeps its duration as given inside a sequence");
        // Its real length is known only once it starts, but place() needs the end now to extend
        // the sequence.
        v->speedBased = false;
    }
    // From here on advance() and the child's own handle controls leave it alone, and only the
    // sequence moves it.
    child->nested = true;
    return true;
}

} // namespace

Sequence& Sequence::append(const TweenHandle& tween) {
    auto* s = tween_detail::asSequence(m_core.get());
    // adopt() comes last because it changes the child: if the sequence refuses the edit, the tween
    // stays free and runs on its own.
    if (!s || !s->editable("append") || !adopt(s, tween.m_core)) return *this;
    // Saved before place() extends duration. With duration 2, a child of 1 second and a delay of
    // 0.5 starts at 2.5 and ends the sequence at 3.5, while a following join() counts from 2.
    s->lastPlaced = s->duration;
    s->place({s->duration + tween.m_core->delay, tween.m_core, {}, false});
    return *this;
}

Sequence& Sequence::join(const TweenHandle& tween) {
    auto* s = tween_detail::asSequence(m_core.get());
    if (!s || !s->editable("join") || !adopt(s, tween.m_core)) return *this;
    // lastPlaced stays as it is, so several joins in a row line up with the same tween.
    s->place({s->lastPlaced + tween.m_core->delay, tween.m_core, {}, false});
    return *this;
}

Sequence& Sequence::insert(float atTime, const TweenHandle& tween) {
    auto* s = tween_detail::asSequence(m_core.get());
    if (!s || !s->editable("insert") || !adopt(s, tween.m_core)) return *this;
    atTime = std::max(0.0f, atTime);
    // A join() after this starts beside the inserted tween, not beside the last appended one.
    s->lastPlaced = atTime;
    s->place({atTime + tween.m_core->delay, tween.m_core, {}, false});
    return *this;
}

Sequence& Sequence::appendInterval(float seconds) {
    auto* s = tween_detail::asSequence(m_core.get());
    if (!s || !s->editable("appendInterval")) return *this;
    s->lastPlaced = s->duration;
    // A pause is only extra length with no item of its own; the next append() starts after it.
    s->duration += std::max(0.0f, seconds);
    return *this;
}

Sequence& Sequence::prependInterval(float seconds) {
    auto* s = tween_detail::asSequence(m_core.get());
    if (!s || !s->editable("prependInterval")) return *this;
    s->shift(std::max(0.0f, seconds));
    // A join() after this starts at 0, alongside the new pause.
    s->lastPlaced = 0.0f;
    return *this;
}

Sequence& Sequence::appendCallback(std::function<void()> fn) {
    auto* s = tween_detail::asSequence(m_core.get());
    if (!s || !s->editable("appendCallback")) return *this;
    s->lastPlaced = s->duration;
    // A callback has no length, so a tween appended next starts at the same time and, by the order
    // of ties, comes after it.
    s->place({s->duration, nullptr, std::move(fn), false});
    return *this;
}

Sequence& Sequence::insertCallback(float atTime, std::function<void()> fn) {
    auto* s = tween_detail::asSequence(m_core.get());
    if (!s || !s->editable("insertCallback")) return *this;
    atTime = std::max(0.0f, atTime);
    s->lastPlaced = atTime;
    // A time beyond the current end makes the sequence longer, so the callback is still reached.
    s->place({atTime, nullptr, std::move(fn), false});
    return *this;
}

// Manager shortcuts ---------------------------------------------------------

namespace tweens {
namespace {
template <class F> int withManager(F f) {
    auto* m = TweenManager::current();
    // Outside a World there is nothing to act on, so the shortcuts return 0 and isTweening()
    // returns false.
    return m ? f(*m) : 0;
}
} // namespace

int kill(const TweenId& id, bool complete) {
    return withManager([&](TweenManager& m) { return m.kill(id, complete); });
}
int complete(const TweenId& id) {
    return withManager([&](TweenManager& m) { return m.complete(id); });
}
int pause(const TweenId& id) {
    return withManager([&](TweenManager& m) { return m.pause(id); });
}
int play(const TweenId& id) {
    return withManager([&](TweenManager& m) { return m.play(id); });
}
int restart(const TweenId& id) {
    return withManager([&](TweenManager& m) { return m.restart(id); });
}
int killTarget(const GameObject& target, bool complete) {
    return withManager([&](TweenManager& m) { return m.killTarget(target, complete); });
}
int killAll(bool complete) {
    return withManager([&](TweenManager& m) { return m.killAll(complete); });
}
bool isTweening(const TweenId& id) {
    return withManager([&](TweenManager& m) { return m.isTweening(id) ? 1 : 0; }) != 0;
}
bool isTweening(const GameObject& target) {
    return withManager([&](TweenManager& m) { return m.isTweening(target) ? 1 : 0; }) != 0;
}
} // namespace tweens

} // namespace eng
