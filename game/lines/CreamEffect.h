#pragma once
// Two small components of the line's animation objects.
//
// CreamEffect sits on every ice-cream animation object: a super ice cream
// (made while the mysterious gift runs) shows a glow, a copy of the template
// "supperCreamTr" (a resource path) made on first use and then only shown
// and hidden.
//
// MyAnimationEvent sits on the machine-building animation: once the build
// clip "makeMachine_1" has run it rests in "makeMachine_1daiji". addAniEvent
// adds a cue 0.05 s into the build clip that switches to the resting state
// at once (for a build that should not be watched).

#include <string>

#include "engine/anim/Animator.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace CommonWorkFlow {
class ControlAnimation;
}

class CreamEffect : public eng::Component {
public:
    void Deserialize(eng::FieldReader& fields) override;

    void setSuperCream(bool b);
    bool isSupperCream() const { return supperCream; }

    bool supperCream = false;
    std::string supperCreamTr;
    eng::Handle<eng::GameObject> supperCreamClone;
};

class MyAnimationEvent : public eng::Component, public eng::AnimationEventListener {
public:
    static constexpr const char* buildState = "makeMachine_1";
    static constexpr const char* restState = "makeMachine_1daiji";
    static constexpr float autoEventTime = 0.05f;

    void Awake() override;
    void OnAnimationEvent(const eng::AnimationEvent& event) override;

    void addAniEvent();
    void anifinishEvent();
    void addAutoEvent();

    eng::Handle<CommonWorkFlow::ControlAnimation> ani;
};
