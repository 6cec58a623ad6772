#pragma once
// The reward burst of the main screen: five bank notes pop out of one point
// and, as each note's animation reaches its moment, a group of coins flies
// from there to a counter (money, diamonds, profit), with a glow at the
// start. The caller is told once for every coin that arrives.
//
// Template fields of GatherAnimationController: "coinCopy" (paths of the
// five relays, each with an AnimationManager and an Animator), "coinCopyObj"
// (paths of the twelve flying objects), "glow" (path of the ParticleEmitter).
// Left out, they are the AnimationManagers under "Notes", the children of
// "Coins" and the emitter on "glow", in tree order.
//
// A relay plays one bank-note state ("bankonte_ani", "bankonte_ani_1" ...
// "bankonte_ani_4"); its clip's events "AnimationCoinCallBack1" ...
// "AnimationCoinCallBack5" and "AnimationCallBack" reach the relay's
// callbacks of those names.

#include <array>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Math.h"
#include "engine/scene/ObjectRef.h"
#include "game/framework/Callback.h"

namespace eng {
class ParticleEmitter;
}

class AnimationManager : public eng::Component, public eng::AnimationEventListener {
public:
    void Awake() override;
    void OnAnimationEvent(const eng::AnimationEvent& event) override;

    // Plays one state of the relay's animator from its start.
    void play(const std::string& stateName);

    void AnimationCallBack();
    void AnimationCoinCallBack1();
    void AnimationCoinCallBack2();
    void AnimationCoinCallBack3();
    void AnimationCoinCallBack4();
    void AnimationCoinCallBack5();

    eng::Handle<eng::Animator> _animation;
    CommonWorkFlow::Callback<> _callback;
    CommonWorkFlow::Callback<> _callCoinback1;
    CommonWorkFlow::Callback<> _callCoinback2;
    CommonWorkFlow::Callback<> _callCoinback3;
    CommonWorkFlow::Callback<> _callCoinback4;
    CommonWorkFlow::Callback<> _callCoinback5;
};

class GatherAnimationController : public eng::Component {
public:
    static constexpr int kRelays = 5;
    static constexpr int kCoins = 12;
    static constexpr int kGroups = 5;

    void Deserialize(eng::FieldReader& fields) override;
    void Awake() override;

    // The burst towards endPos (the world position of the target counter;
    // screen pixels on a screen canvas). animationType is not used.
    // callBack runs once for every coin that arrives.
    void PlayAnimation(eng::Vec3 endPos, int animationType, CommonWorkFlow::Callback<> callBack);
    // Sends group g (0..4) of coins to endPos.
    void ShowCoinAnimation(eng::Vec3 endPos, int group);

    // Indexes into coinCopyObj of each group, and its flight time.
    static const std::vector<int>& groupCoins(int group);
    static float flightTime(int group);

    std::vector<eng::ObjectRef<AnimationManager>> coinCopy;
    std::vector<eng::ObjectRef<eng::GameObject>> coinCopyObj;
    eng::ObjectRef<eng::ParticleEmitter> glow;
    CommonWorkFlow::Callback<> finishCallBack;
    eng::Handle<eng::ParticleEmitter> particle;
    int _callbackType = 0;

    static constexpr eng::Vec3 kGlowParked{5000.0f, 5000.0f, 0.0f};
    static constexpr eng::Vec3 kCoinParked{4000.0f, 4000.0f, 4000.0f};

private:
    void arrive(int coin);
    void stopGlow();
    // Where each coin starts its flight (local, as the template placed it).
    std::array<eng::Vec3, kCoins> m_start{};
};
