#pragma once
// The Animator component: runs an AnimatorController (AnimatorController.h)
// on its object, plays clips (AnimationClip.h) on the object and its
// children, and tells the object about clip events and clip ends.
//
//   auto& anim = machine.AddComponent<eng::Animator>();
//   anim.setController("Animations/Machine");
//   anim.Play("work");                        // from the start
//
// Scene fields: { "controller": "Animations/Machine", "speed": 1,
//                 "keepStateOnDisable": false, "unscaledTime": false }
//
// Timing. Animators step once a frame after Update and before LateUpdate (a
// World frame hook), on engine time unless unscaledTime. A step first takes a
// transition whose conditions hold, then moves the state's time by
// dt x speed x state speed (x its speed parameter), calling the clip's events
// it passes, then takes a transition whose exit time has come, and finally
// puts the clip's pose on the objects. Play() takes effect at the next step;
// advance(0) shows it at once.
//
// Events. An event fires when the state's time passes it (both ends included
// on the step right after Play, so an event at the start is not missed),
// once per loop; playing backwards fires them in reverse order. Each event
// goes to every AnimationEventListener component on the animator's object
// and to onEvent. A listener that calls Play() ends the step there: the rest
// belong to a state that is no longer playing.
//
// Clip end. A clip that does not loop stops on its last frame (first, when
// played backwards), isPlaying() turns false and normalizedTime() stays at
// 1 (0); a looping clip reports the end of every cycle and keeps playing.
//
// Switched off and on again, the animator starts its default state afresh
// (unless keepStateOnDisable), but a Play() made while it was off, or by
// another component's OnEnable, wins. Parameters keep their values.

#include "engine/anim/AnimatorController.h"
#include "engine/scene/Component.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

// Components on the animated object that want its clip events and ends.
class AnimationEventListener {
public:
    virtual ~AnimationEventListener() = default;
    virtual void OnAnimationEvent(const AnimationEvent& event) = 0;
    // The current state's clip came to its end (each cycle, for loops).
    virtual void OnAnimationClipEnd(const std::string& /*stateName*/) {}
};

class Animator : public Component {
public:
    Animator();
    ~Animator() override;

    // By resource path; false (and a logged error) when it cannot be read.
    bool setController(std::string_view resourcePath);
    void setController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* controller() const { return m_controller.get(); }

    // Plays a state from a normalised time (0 = start, 1 = end of a cycle; a
    // looping state counts whole cycles). An unknown name is logged and
    // changes nothing.
    void Play(std::string_view stateName, float normalizedTime = 0.0f);
    bool hasState(std::string_view stateName) const;

    float speed() const { return m_speed; }
    void setSpeed(float speed) { m_speed = speed; }

    void SetFloat(std::string_view name, float value);
    // 0 for a parameter never set and not in the controller.
    float GetFloat(std::string_view name) const;

    // A state is running and has not reached its end.
    bool isPlaying() const;
    float normalizedTime() const;
    const std::string& currentStateName() const;
    // The name of the current state's clip; empty without one.
    const std::string& currentClipName() const;
    bool isInState(std::string_view stateName) const { return currentStateName() == stateName; }

    // One step of dt seconds of the animator's own clock (before speeds).
    void advance(float dt);

    std::function<void(const AnimationEvent&)> onEvent;
    std::function<void(const std::string& stateName)> onClipEnd;

    bool unscaledTime = false;
    bool keepStateOnDisable = false;

    void Deserialize(FieldReader& fields) override;
    void OnEnable() override;
    void OnDisable() override;

    class System;

private:
    const AnimatorState* state() const;
    void startState(int index, float normalizedTime);
    void checkTransitions();
    bool conditionsHold(const AnimatorTransition& tr) const;
    float playbackRate() const;
    // Each returns false when a listener changed the state meanwhile.
    bool stepTime(float delta);
    bool fireForward(float from, float to, bool includeFrom);
    bool fireBackward(float from, float to, bool includeTo);
    bool deliver(const AnimationEvent& event);
    bool reportEnd();
    void resetParameters();

    std::shared_ptr<const AnimatorController> m_controller;
    std::vector<std::pair<std::string, float>> m_params;
    std::shared_ptr<System> m_system;
    int m_state = -1;
    float m_time = 0.0f; // seconds into the current cycle
    int m_cycle = 0;
    bool m_playing = false;
    bool m_justStarted = false;
    bool m_resetPending = true;
    unsigned m_serial = 0; // changes with every state start
    float m_speed = 1.0f;
};

// Registers "Animator" with the component registry for scene files.
void registerAnimatorComponents();

} // namespace eng
