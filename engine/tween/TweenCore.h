#pragma once
// Inside the tween module: the shared state behind Tween and Sequence
// handles. Game code uses Tween.h.
//
// A tween's time is the loop it is in and its position in that loop (delay
// not included), so that a tween looping for ever keeps its precision.
// advance() and moveBy() move it forward with callbacks; seek() puts it at
// any time without them (sequences use it to run children backwards and to
// rewind them). Callbacks may kill, complete or restart the tween they come
// from: each such jump bumps an epoch, and a pass that sees the epoch change
// stops at once.

#include "engine/anim/AnimationCurve.h"
#include "engine/scene/Handle.h"
#include "engine/tween/Tween.h"

#include <functional>
#include <memory>
#include <optional>

namespace eng::tween_detail {

class Core {
public:
    Core() = default;
    Core(const Core&) = delete;
    Core& operator=(const Core&) = delete;
    virtual ~Core() = default;

    // Settings.
    TweenId id;
    float delay = 0.0f;
    float duration = 0.0f;
    float timeScale = 1.0f;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    bool unscaled = false;
    bool autoKill = true;
    // What the tween is tied to: an object, and the component of it whose
    // members its callbacks reach when it was linked to one. Ids, not
    // pointers: either may go while the tween waits in the manager.
    ObjectId target;
    ComponentId component;
    bool linked = false;
    std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;

    // State.
    bool killed = false;
    bool paused = false;
    bool started = false;
    bool completed = false;
    bool nested = false; // owned by a sequence
    float delayElapsed = 0.0f;

    // True while the linked object and component (if any) are there and not
    // being destroyed.
    bool alive() const;
    bool infinite() const { return loops < 0; }
    // duration x loops; for tweens that loop for ever, one loop.
    float totalDuration() const;
    int loopIndex() const { return m_loop; }
    // Seconds played since the delay, over all loops.
    float elapsedTime() const;

    // One frame of the tween's own clock, delay first. For root tweens.
    void advance(float dt);
    // Moves forward to elapsed time t (t >= elapsed), with callbacks when
    // fire; nested tweens never auto-kill.
    void moveTo(float t, bool fire);
    void moveBy(float dt, bool fire);
    // Shows elapsed time t without callbacks.
    void seek(float t);

    void complete();
    void kill(bool complete);
    void restart(bool includeDelay);
    // Silently ends a tween whose target is gone.
    void drop() { killed = true; }

protected:
    // Reads start values; speed-based tweens fix their duration here.
    virtual void startup() {}
    // Shows time pos (0..duration) of loop number loop.
    virtual void render(float pos, int loop) = 0;
    // A new loop of a restarting or yoyo run begins (sequences reset their
    // callbacks).
    virtual void beginLoop(int /*loop*/) {}
    // Something jumped back in time: the next forward pass must not treat
    // anything as already passed (sequences).
    virtual void rewound() {}

    bool m_firing = true; // callbacks of nested items run
    unsigned m_epoch = 0;
    int m_loop = 0;
    float m_pos = 0.0f;

private:
    void ensureStarted(bool fire);
    // Runs fn; false when it killed the tween or made it jump.
    bool call(std::function<void()>& fn, unsigned epoch);
};

// The value behind a tween: float, Vec2, Vec3 or Color.
class ValueCore : public Core {
public:
    Ease ease = Ease::Linear;
    bool easeParams = false; // overshoot and period given, not the curve's own
    float overshoot = easing::kBackOvershoot;
    float period = 0.0f;
    std::optional<AnimationCurve> curve;
    bool relative = false;
    bool speedBased = false;
    bool shortestRotation = false;

    float easeAt(float t) const;
    // Sets the start value from outside; false when the type does not match.
    virtual bool setFrom(const void* value, int typeTag) = 0;
};

// Tag of each value type for from().
enum : int { kFloatTag = 1, kVec2Tag, kVec3Tag, kColorTag };

} // namespace eng::tween_detail
