#pragma once
// Tweens: a value moved from a start to an end over time along an ease curve,
// and sequences that place tweens, waits and callbacks on one timeline.
//
//   eng::Tween::scale(dialog, {1, 1, 1}, 0.4f)
//       .from({0.35f, 0.35f, 1}).ease(eng::Ease::OutBack).id("popin");
//   eng::Tween t = eng::Tween::fade(icon, 0.0f, 1.0f).loops(-1, eng::LoopType::Yoyo);
//
//   auto s = eng::Sequence::create();
//   s.append(eng::Tween::moveLocal(coin, {0, 80, 0}, 0.3f).relative())
//    .appendInterval(0.2f)
//    .appendCallback([&] { collect(); });
//
// Timing. Tweens made during Update move in the same frame, after Update and
// before LateUpdate (the manager steps in a World frame hook); tweens made
// while the manager steps (from a tween's callback) first move in the next
// frame. The start value is read when the delay is over, unless from() gave
// one: from() also puts the value in place at once, so the first frame shows
// it. Time exactly at a loop boundary shows the next loop's start.
//
// Targets. A tween on a GameObject (or one that link()s to an object or a
// component) stops without calling back once that is being destroyed: its
// callbacks usually reach into it. The check goes through the target's id
// (engine/scene/Handle.h), never through a pointer that might dangle.
//
// Handles. Tween and Sequence are cheap shared handles. A handle to a tween
// that has finished or been killed stays valid and does nothing; its queries
// say so. Sequences own the tweens placed in them: those no longer answer to
// the manager (ids, kill by target) and only the sequence's settings count
// for them (time scale, unscaled time), their own delay shifting them on the
// timeline. Callbacks inside a sequence run when its time passes them
// forwards; a yoyo loop running backwards puts values back without calling.
// A placed tween whose object goes stays silent and the sequence plays on.
// Tweens need a World: made without one, they never run.

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/tween/Ease.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace eng {

class AnimationCurve;
class Component;
class GameObject;

namespace tween_detail {
class Core;
}

enum class LoopType {
    Restart,     // jump back to the start each loop
    Yoyo,        // run back and forth; the backward runs mirror the ease in time
    Incremental, // each loop continues from where the last ended
};

// Rotation tweens by default take the short way round (350 -> 10 turns 20
// degrees); Beyond360 turns exactly by the difference.
enum class RotateMode { Shortest, Beyond360 };

// A tween's name for kill / complete / pause: a number or a string. The two
// never match each other, so 5 and "5" are different ids.
class TweenId {
public:
    TweenId() = default;
    TweenId(int value) : m_value(static_cast<long long>(value)) {}
    TweenId(long long value) : m_value(value) {}
    TweenId(const char* value) : m_value(std::string(value)) {}
    TweenId(std::string value) : m_value(std::move(value)) {}
    TweenId(std::string_view value) : m_value(std::string(value)) {}

    bool empty() const { return std::holds_alternative<std::monostate>(m_value); }
    friend bool operator==(const TweenId&, const TweenId&) = default;

private:
    std::variant<std::monostate, long long, std::string> m_value;
};

// The part every tween and sequence shares: its place in the manager, its
// callbacks and play control. Copies refer to the same tween.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit operator bool() const { return static_cast<bool>(m_core); }

    // Control. All do nothing on an empty handle or a killed tween.
    void pause();
    void play();
    void togglePause();
    // Back to the start value (and, with includeDelay, the delay); plays on.
    void restart(bool includeDelay = true);
    // Stops where it is; with complete it first jumps to the end and reports it.
    void kill(bool complete = false);
    // Jumps to the end (of the current loop if it loops forever) and reports it.
    void complete();

    // Queries.
    bool isActive() const;   // not yet killed (auto-killed at the end by default)
    bool isPlaying() const;  // active, not paused and not finished
    bool isComplete() const; // reached its end
    bool hasStarted() const; // its delay is over
    float duration() const;  // one loop, seconds (speed-based: known once started)
    float elapsed() const;   // seconds played since the delay, over all loops
    int completedLoops() const;

protected:
    void setId(TweenId id);
    void setDelay(float seconds);
    void setLoops(int loops, LoopType type);
    void setUnscaled(bool unscaled);
    void setTimeScale(float scale);
    void setAutoKill(bool autoKill);
    void setLink(GameObject& object);
    void setLink(Component& component);
    void setOnStart(std::function<void()> fn);
    void setOnUpdate(std::function<void()> fn);
    void setOnStepComplete(std::function<void()> fn);
    void setOnComplete(std::function<void()> fn);
    void setOnKill(std::function<void()> fn);

    void setEase(Ease type);
    void setEase(Ease type, float overshoot, float period);
    void setEaseCurve(const AnimationCurve& curve);
    void setRelative(bool value);
    void setSpeedBased(bool value);
    void setRotateMode(RotateMode mode);
    void setFrom(float value);
    void setFrom(Vec2 value);
    void setFrom(Vec3 value);
    void setFrom(Color value);

    std::shared_ptr<tween_detail::Core> m_core;
    friend class Sequence;
    friend class Tween;
    template <class T> friend class TweenOf;
};

// Fluent settings shared by tweens and sequences; each returns the handle so
// calls chain. Settings are meant for before the tween starts; changing them
// later is allowed but only affects what has not happened yet.
template <class Self> class TweenSettings : public TweenHandle {
public:
    Self& id(TweenId value) { return setId(std::move(value)), self(); }
    Self& delay(float seconds) { return setDelay(seconds), self(); }
    // loops: -1 for ever. Each loop plays the whole duration.
    Self& loops(int count, LoopType type = LoopType::Restart) {
        return setLoops(count, type), self();
    }
    // Plays on unscaled time: it goes on while the game's time scale is 0.
    Self& unscaled(bool value = true) { return setUnscaled(value), self(); }
    Self& timeScale(float scale) { return setTimeScale(scale), self(); }
    // false keeps a finished tween so that restart() can play it again.
    Self& autoKill(bool value) { return setAutoKill(value), self(); }
    // Ties the tween's life to an object: it stops when the object goes, and
    // kill-by-target finds it. Tweens made on an object are linked already.
    Self& link(GameObject& object) { return setLink(object), self(); }
    // The same for a component whose members the callbacks use: it also
    // stops when just the component goes. Kill-by-target finds it by the
    // component's object.
    Self& link(Component& component) { return setLink(component), self(); }

    Self& onStart(std::function<void()> fn) { return setOnStart(std::move(fn)), self(); }
    Self& onUpdate(std::function<void()> fn) { return setOnUpdate(std::move(fn)), self(); }
    // After each loop, the last one included.
    Self& onStepComplete(std::function<void()> fn) {
        return setOnStepComplete(std::move(fn)), self();
    }
    Self& onComplete(std::function<void()> fn) { return setOnComplete(std::move(fn)), self(); }
    // When it is killed, which is also when a finished tween goes.
    Self& onKill(std::function<void()> fn) { return setOnKill(std::move(fn)), self(); }

private:
    Self& self() { return static_cast<Self&>(*this); }
};

// Settings of tweens that move a value.
template <class Self> class ValueSettings : public TweenSettings<Self> {
public:
    Self& ease(Ease type) { return this->setEase(type), me(); }
    // overshoot: Back's overshoot or Elastic's amplitude; period: Elastic's.
    Self& ease(Ease type, float overshoot, float period = 0.0f) {
        return this->setEase(type, overshoot, period), me();
    }
    // A designer's curve over time 0..1; its value is the fraction of the way.
    Self& ease(const AnimationCurve& curve) { return this->setEaseCurve(curve), me(); }
    // The end is an offset from the start value.
    Self& relative(bool value = true) { return this->setRelative(value), me(); }
    // The duration given is a speed in units (degrees) per second instead.
    Self& speedBased(bool value = true) { return this->setSpeedBased(value), me(); }
    Self& rotateMode(RotateMode mode) { return this->setRotateMode(mode), me(); }

private:
    Self& me() { return static_cast<Self&>(*this); }
};

template <class T> class TweenOf;

// Any tween, and the builders. The builders return a TweenOf<T>, which also
// knows its value type for from(); it converts to Tween for keeping.
class Tween : public ValueSettings<Tween> {
public:
    Tween() = default;
    template <class T> Tween(const TweenOf<T>& typed) { m_core = typed.m_core; }

    // Any value, through a getter and a setter.
    static TweenOf<float> to(std::function<float()> get, std::function<void(float)> set, float end,
                             float duration);
    static TweenOf<Vec2> to(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 end,
                            float duration);
    static TweenOf<Vec3> to(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end,
                            float duration);
    static TweenOf<Color> to(std::function<Color()> get, std::function<void(Color)> set, Color end,
                             float duration);

    // The transform of an object. Rotations are degrees about z.
    static TweenOf<Vec3> move(GameObject& object, Vec3 end, float duration); // world position
    static TweenOf<Vec3> moveLocal(GameObject& object, Vec3 end, float duration);
    static TweenOf<float> rotate(GameObject& object, float degrees, float duration); // world
    static TweenOf<float> rotateLocal(GameObject& object, float degrees, float duration);
    static TweenOf<Vec3> scale(GameObject& object, Vec3 end, float duration); // local scale

    // The colour of whatever draws the object (its AnimatedProperties); a
    // fade moves only alpha and keeps red, green and blue.
    static TweenOf<Color> color(GameObject& object, Color end, float duration);
    static TweenOf<float> fade(GameObject& object, float alpha, float duration);

    // A call after a delay, as a tween: it has an id and can be killed. The
    // call is its onComplete.
    static Tween delayedCall(float delay, std::function<void()> fn);

    Ease easeType() const;

    // For the tween module's own builders.
    static Tween wrap(std::shared_ptr<tween_detail::Core> core);
};

// A tween of a value of type T (float, Vec2, Vec3 or Color).
template <class T> class TweenOf : public ValueSettings<TweenOf<T>> {
public:
    TweenOf() = default;
    explicit TweenOf(const Tween& t) { this->m_core = t.m_core; }

    // The start value, put in place at once.
    TweenOf& from(T value) { return this->setFrom(value), *this; }
};

// Tweens, waits and callbacks on one timeline.
class Sequence : public TweenSettings<Sequence> {
public:
    Sequence() = default;
    static Sequence create();

    // At the end of the timeline.
    Sequence& append(const TweenHandle& tween);
    // At the same time as the last thing appended, inserted or prepended.
    Sequence& join(const TweenHandle& tween);
    Sequence& insert(float atTime, const TweenHandle& tween);
    Sequence& appendInterval(float seconds);
    // Moves everything later by seconds.
    Sequence& prependInterval(float seconds);
    Sequence& appendCallback(std::function<void()> fn);
    Sequence& insertCallback(float atTime, std::function<void()> fn);
    Sequence& prependCallback(std::function<void()> fn) {
        return insertCallback(0.0f, std::move(fn));
    }
};

// The tweens of the current World, by id or target. Each returns how many
// tweens it reached; tweens inside sequences answer only through them.
namespace tweens {
int kill(const TweenId& id, bool complete = false);
int complete(const TweenId& id);
int pause(const TweenId& id);
int play(const TweenId& id);
int restart(const TweenId& id);
int killTarget(const GameObject& target, bool complete = false);
int killAll(bool complete = false);
bool isTweening(const TweenId& id);
bool isTweening(const GameObject& target);
} // namespace tweens

} // namespace eng
