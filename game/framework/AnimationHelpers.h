#pragma once
// Small components that sit on animated objects: they drive the object's
// Animator by state name, hide effects when they are done, and shake a
// camera. Placed at design time; they run on the per-frame and visibility
// notifications.
//
// Clip events reach them by name: an event called "anifinishEvent" ends a
// ControlAnimation run, "OnAnimationClipFinish" and "AnimationFunc1" call the
// AnimatorHelper's actions, "OnAnimationEnd" hides an Animator_Effect_hide.

#include "engine/anim/Animator.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Component.h"

#include <functional>
#include <string>

namespace eng {
class Camera;
}

namespace CommonWorkFlow {

// Plays named states of its object's Animator, and remembers how far a state
// had got when the object was hidden so that showing it again continues there.
class ControlAnimation : public eng::Component, public eng::AnimationEventListener {
public:
    void Awake() override;
    void Update() override;
    void OnEnable() override;
    void OnAnimationEvent(const eng::AnimationEvent& event) override;

    void init(std::function<void(int)> bk) { callBack = std::move(bk); }
    void play(const std::string& name);
    void play(const std::string& name, float speed);
    void changeSpeed(float speed);
    void pause() { changeSpeed(0.0f); }
    void resume() { changeSpeed(1.0f); }
    void rePlay() { changeSpeed(1.0f); }
    // Shows the state's first frame and holds it.
    void stopFirstFrame(const std::string& name);
    bool isPlaying(const std::string& name) const;
    // The end of a clip, sent by its event.
    void anifinishEvent();

    eng::Handle<eng::Animator> ani;
    bool isplayIng = false;
    float playTime = 0.0f;
    std::function<void(int)> callBack;
    std::string aniName;
};

enum class mAnimationStatue : int { PlayForward = 0, PlayBack = 1, Stop = 2 };

// Drives a state machine whose direction and speed come from the float
// parameter "snSpeed" (1 forward, -1 backward, 0 held).
class AnimatorHelper : public eng::Component, public eng::AnimationEventListener {
public:
    static constexpr const char* kSpeedParameter = "snSpeed";

    void Awake() override;
    void Deserialize(eng::FieldReader& fields) override;
    void OnAnimationEvent(const eng::AnimationEvent& event) override;

    void AnimationPlay(const std::string& animationName);
    void AnimationPlay();
    void AnimationPlayBack();
    void AnimsToBeginStart(const std::string& animationName);
    void AnimsToBeginStart();
    void AnimatorStopALL();
    void AnimatorStop(const std::string& animationName);
    void AnimatorHiddle();
    mAnimationStatue PlayingMode() const;
    void OnAnimationClipFinish();
    void AnimationFunc1();
    eng::Animator* CurentAnimator() const { return mAnimator.get(); }

    std::string manimationName;
    std::function<void()> OnAnimationFinish;
    std::function<void()> AnimationFunc_1;
    eng::Handle<eng::Animator> mAnimator;

private:
    bool ready();
    void playAt(const std::string& name, float speed);
    void showAtOnce(const std::string& name);
};

// An effect that hides its own object when its animation is over.
class Animator_Effect_hide : public eng::Component, public eng::AnimationEventListener {
public:
    void OnEnable() override;
    void OnDisable() override;
    void OnAnimationEvent(const eng::AnimationEvent& event) override;
    void OnAnimationClipEnd(const std::string& stateName) override;
    void OnAnimationEnd();
};

// Hides its object hideTime seconds after each time it appears.
class AutoHide : public eng::Component {
public:
    void OnEnable() override;
    void Deserialize(eng::FieldReader& fields) override;

    float hideTime = 4.0f;
};

// Shakes its camera by jittering the lower-left corner of the viewport.
class ShakeCamera : public eng::Component {
public:
    ~ShakeCamera() override;
    // The camera shaken last created.
    static inline ShakeCamera* ins = nullptr;

    void Awake() override;
    void Start() override;
    void Update() override;
    void Deserialize(eng::FieldReader& fields) override;

    // ID is accepted for callers that name the cause; every shake is alike.
    void shake(int ID = 0);

    bool isshakeCamera = false;
    float shakeLevel = 3.0f;
    float setShakeTime = 0.2f;
    float shakeFps = 45.0f;
    float fps = 45.0f;
    float shakeTime = 0.2f;
    float frameTime = 0.03f;
    float shakeDelta = 0.005f;
    eng::Handle<eng::Camera> selfCamera;
    eng::Rect changeRect{0.0f, 0.0f, 1.0f, 1.0f};

private:
    void resetTimers();
    void apply();
    void setLowerLeft(float left, float bottom);
    eng::Vec2 m_upperRight{1.0f, 1.0f};
};

} // namespace CommonWorkFlow
