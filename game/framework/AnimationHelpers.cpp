/*
 * Plays Animator states by name, hides finished effects and jitters a camera's viewport.
 * ControlAnimation samples the clip's position every frame while a run is on, and OnEnable()
 * resumes from that sample. AnimatorHelper sends its play, play-back and single-state stop calls
 * through playAt(), where the sign of the speed parameter is the direction. Clip events arrive in
 * OnAnimationEvent() and are matched by name. ShakeCamera works apart from these: shake() only
 * raises a flag, and Update() does the timing and moves the viewport.
 */
#include "game/framework/AnimationHelpers.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"

#include <nlohmann/json.hpp>

namespace CommonWorkFlow {

// ---- ControlAnimation ------------------------------------------------------

void ControlAnimation::Awake() {
    ani = GetComponent<eng::Animator>();
}

void ControlAnimation::Update() {
    // Sampling ends with the run, so playTime keeps its last value after anifinishEvent() or
    // stopFirstFrame().
    if (isplayIng && ani) playTime = ani->normalizedTime();
}

void ControlAnimation::OnEnable() {
    // Only a state that had already run picks up where it was; one asked for
    // while hidden waits for the next play().
    if (ani && !aniName.empty() && playTime > 0.0f) ani->Play(aniName, playTime);
}

void ControlAnimation::OnAnimationEvent(const eng::AnimationEvent& event) {
    if (event.name == "anifinishEvent") anifinishEvent();
}

void ControlAnimation::play(const std::string& name) {
    isplayIng = true;
    aniName = name;
    if (ani && gameObject().activeInHierarchy()) ani->Play(name, 0.0f);
}

void ControlAnimation::play(const std::string& name, float speed) {
    // play(name) itself sets no speed. After pause() or stopFirstFrame() has set 0, it takes this
    // overload, changeSpeed() or resume() to set another.
    changeSpeed(speed);
    play(name);
}

void ControlAnimation::changeSpeed(float speed) {
    if (ani) ani->setSpeed(speed);
}

void ControlAnimation::stopFirstFrame(const std::string& name) {
    if (ani) ani->Play(name, 0.0f);
    isplayIng = false;
    changeSpeed(0.0f);
}

bool ControlAnimation::isPlaying(const std::string& name) const {
    return ani && ani->currentClipName() == name;
}

void ControlAnimation::anifinishEvent() {
    // Cleared before the callback, so a callback that calls play() starts a new run whose flag is
    // not wiped afterwards.
    isplayIng = false;
    if (callBack) callBack(0);
}

// ---- AnimatorHelper --------------------------------------------------------

void AnimatorHelper::Awake() {
    mAnimator = GetComponent<eng::Animator>();
    // Speed 0 holds the state machine still until one of the play calls sets a direction.
    if (mAnimator) mAnimator->SetFloat(kSpeedParameter, 0.0f);
}

void AnimatorHelper::Deserialize(eng::FieldReader& f) {
    f.read("manimationName", manimationName);
}

void AnimatorHelper::OnAnimationEvent(const eng::AnimationEvent& event) {
    if (event.name == "OnAnimationClipFinish")
        OnAnimationClipFinish();
    else if (event.name == "AnimationFunc1")
        AnimationFunc1();
}

bool AnimatorHelper::ready() {
    // Searches again while the handle is empty, so a call made before Awake() can still find the
    // Animator.
    if (!mAnimator) mAnimator = GetComponent<eng::Animator>();
    return mAnimator.get() != nullptr;
}

void AnimatorHelper::playAt(const std::string& name, float speed) {
    if (!ready()) return;
    // Written before any of the returns below, so a clip still moving in this state only changes
    // direction or speed and does not restart.
    mAnimator->SetFloat(kSpeedParameter, speed);
    if (!mAnimator->isInState(name)) {
        // Backwards into a state starts from its last frame, so a panel
        // can close with the clip it opened with.
        mAnimator->Play(name, speed < 0.0f ? 1.0f : 0.0f);
        return;
    }
    // Already in the state: carry on from where it is. A clip that came to
    // rest at one end is woken when the new direction leads away from it.
    if (mAnimator->isPlaying() || speed == 0.0f) return;
    const float t = mAnimator->normalizedTime();
    // After opening forwards to t = 1, a speed of -1 passes the second test and the clip runs back
    // from 1. Another forward call at t = 1 passes neither test, so the finished clip stays at
    // rest.
    if ((speed > 0.0f && t < 1.0f) || (speed < 0.0f && t > 0.0f)) mAnimator->Play(name, t);
}

void AnimatorHelper::showAtOnce(const std::string& name) {
    if (!ready()) return;
    // Running backwards from time 0 leaves the clip nowhere to go, so it stays on its first frame.
    // PlayingMode() reports PlayBack afterwards. The zero-length advance evaluates the state
    // without moving its time.
    mAnimator->SetFloat(kSpeedParameter, -1.0f);
    mAnimator->Play(name, 0.0f);
    mAnimator->advance(0.0f);
}

void AnimatorHelper::AnimationPlay(const std::string& animationName) {
    playAt(animationName, 1.0f);
}
void AnimatorHelper::AnimationPlay() {
    playAt(manimationName, 1.0f);
}
void AnimatorHelper::AnimationPlayBack() {
    playAt(manimationName, -1.0f);
}
void AnimatorHelper::AnimsToBeginStart(const std::string& animationName) {
    showAtOnce(animationName);
}
void AnimatorHelper::AnimsToBeginStart() {
    showAtOnce(manimationName);
}

void AnimatorHelper::AnimatorStopALL() {
    if (ready()) mAnimator->SetFloat(kSpeedParameter, 0.0f);
}

void AnimatorHelper::AnimatorStop(const std::string& animationName) {
    // With speed 0, a clip already in this state is held where it is, while any other state is
    // left for the first frame of this one.
    playAt(animationName, 0.0f);
}

void AnimatorHelper::AnimatorHiddle() {
    if (ready()) mAnimator->setEnabled(false);
}

mAnimationStatue AnimatorHelper::PlayingMode() const {
    const float s = mAnimator ? mAnimator->GetFloat(kSpeedParameter) : 0.0f;
    if (s > 0.0f) return mAnimationStatue::PlayForward;
    if (s < 0.0f) return mAnimationStatue::PlayBack;
    return mAnimationStatue::Stop;
}

void AnimatorHelper::OnAnimationClipFinish() {
    if (OnAnimationFinish) OnAnimationFinish();
}

void AnimatorHelper::AnimationFunc1() {
    if (AnimationFunc_1) AnimationFunc_1();
}

// ---- Animator_Effect_hide --------------------------------------------------

void Animator_Effect_hide::OnEnable() {
    auto* anim = GetComponent<eng::Animator>();
    // Shown again, the effect starts from its beginning rather than from the frame where it was
    // hidden.
    if (anim && !anim->currentStateName().empty()) anim->Play(anim->currentStateName(), 0.0f);
}

void Animator_Effect_hide::OnDisable() {
    // Also runs when a parent is hidden. Switching off the object itself means that showing the
    // parent again does not bring the effect back; it has to be activated on its own.
    gameObject().SetActive(false);
}

void Animator_Effect_hide::OnAnimationEvent(const eng::AnimationEvent& event) {
    if (event.name == "OnAnimationEnd") OnAnimationEnd();
}

void Animator_Effect_hide::OnAnimationClipEnd(const std::string& /*stateName*/) {
    // A looping effect reports every cycle; only a clip that has stopped is over.
    auto* anim = GetComponent<eng::Animator>();
    if (anim && !anim->isPlaying()) OnAnimationEnd();
}

void Animator_Effect_hide::OnAnimationEnd() {
    gameObject().SetActive(false);
}

// ---- AutoHide --------------------------------------------------------------

void AutoHide::OnEnable() {
    // Hiding the object earlier stops the timer with it.
    Invoke([this] { gameObject().SetActive(false); }, hideTime);
}

void AutoHide::Deserialize(eng::FieldReader& f) {
    f.read("hideTime", hideTime);
}

// ---- ShakeCamera -----------------------------------------------------------

ShakeCamera::~ShakeCamera() {
    if (ins == this) ins = nullptr;
}

void ShakeCamera::Awake() {
    ins = this;
    selfCamera = GetComponent<eng::Camera>();
    changeRect = {0.0f, 0.0f, 1.0f, 1.0f};
    // Taken from the full viewport, this corner stays at (1, 1) as the fixed point for
    // setLowerLeft().
    m_upperRight = {changeRect.xMax(), changeRect.yMax()};
}

// The corner moves and the opposite edges stay exactly where they were, so
// the view is whole again after a shake.
void ShakeCamera::setLowerLeft(float left, float bottom) {
    // Width and height make up for the moved corner: left 0.01 and bottom -0.005 give 0.99 by
    // 1.005, so the right and top edges remain at 1.
    changeRect = {left, bottom, m_upperRight.x - left, m_upperRight.y - bottom};
}

void ShakeCamera::Start() {
    fps = shakeFps;
    shakeTime = setShakeTime;
    frameTime = 0.03f;
    shakeDelta = 0.005f;
}

void ShakeCamera::Deserialize(eng::FieldReader& f) {
    f.read("shakeLevel", shakeLevel);
    f.read("setShakeTime", setShakeTime);
    f.read("shakeFps", shakeFps);
}

void ShakeCamera::shake(int /*ID*/) {
    // A call during a running shake does not lengthen it, because shakeTime is refilled only when
    // the shake ends.
    isshakeCamera = true;
}

void ShakeCamera::resetTimers() {
    fps = shakeFps;
    shakeTime = setShakeTime;
    frameTime = 0.03f;
    shakeDelta = 0.005f;
}

void ShakeCamera::apply() {
    if (selfCamera) selfCamera->setViewport(changeRect);
}

void ShakeCamera::Update() {
    if (!isshakeCamera || shakeTime <= 0.0f) return;
    const float dt = eng::Time::deltaTime();
    shakeTime -= dt;
    if (shakeTime <= 0.0f) {
        setLowerLeft(0.0f, 0.0f);
        apply();
        isshakeCamera = false;
        // Refills shakeTime for the next shake; left at or below 0, it would make the check at the
        // top of Update() turn every later one away.
        resetTimers();
        return;
    }
    frameTime += dt;
    // At 45 fps the step is about 0.022 s. frameTime starts at 0.03, so a shake moves the view on
    // its first frame unless that frame already ends it. With 0.0167 s frames it then moves on
    // every second one.
    if (frameTime > 1.0f / fps) {
        frameTime = 0.0f;
        // With shakeLevel 3, random values from 0 to 1 give offsets from -0.005 to 0.01 of the
        // screen, drawn separately for each axis.
        const float left = shakeDelta * (shakeLevel * eng::Random::value() - 1.0f);
        const float bottom = shakeDelta * (shakeLevel * eng::Random::value() - 1.0f);
        setLowerLeft(left, bottom);
        apply();
    }
}

} // namespace CommonWorkFlow
