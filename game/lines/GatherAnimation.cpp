/*
 * Plays a reward burst in which animation events, not timers, decide when coins leave.
 * PlayAnimation starts the glow, stores the caller's callback and starts a clip on each relay;
 * when a clip raises its coin event, the relay invokes the slot filled for it, which leads to
 * ShowCoinAnimation for one group. Each coin then tweens to the target and ends in arrive, which
 * notifies the caller and parks the coin. Awake has to run before a burst, because it records the
 * start positions and the emitter handle that the later steps read.
 */
#include "game/lines/GatherAnimation.h"

#include "engine/core/Log.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "game/core/GameMgr.h"

// ---- the relays -------------------------------------------------------------

void AnimationManager::Awake() { _animation = GetComponent<eng::Animator>(); }

void AnimationManager::play(const std::string& stateName) {
    if (eng::Animator* a = _animation.get())
        a->Play(stateName);
    else
        eng::log::warn("AnimationManager on '" + gameObject().name() + "' has no Animator");
}

// Clip events arrive here by name, and a name outside these six is ignored. The match is exact, so
// renaming an event in a clip silently stops its coins from flying.
void AnimationManager::OnAnimationEvent(const eng::AnimationEvent& e) {
    if (e.name == "AnimationCallBack")
        AnimationCallBack();
    else if (e.name == "AnimationCoinCallBack1")
        AnimationCoinCallBack1();
    else if (e.name == "AnimationCoinCallBack2")
        AnimationCoinCallBack2();
    else if (e.name == "AnimationCoinCallBack3")
        AnimationCoinCallBack3();
    else if (e.name == "AnimationCoinCallBack4")
        AnimationCoinCallBack4();
    else if (e.name == "AnimationCoinCallBack5")
        AnimationCoinCallBack5();
}

void AnimationManager::AnimationCallBack() { _callback.invoke(); }
void AnimationManager::AnimationCoinCallBack1() { _callCoinback1.invoke(); }
void AnimationManager::AnimationCoinCallBack2() { _callCoinback2.invoke(); }
void AnimationManager::AnimationCoinCallBack3() { _callCoinback3.invoke(); }
void AnimationManager::AnimationCoinCallBack4() { _callCoinback4.invoke(); }
void AnimationManager::AnimationCoinCallBack5() { _callCoinback5.invoke(); }

// ---- the burst --------------------------------------------------------------

const std::vector<int>& GatherAnimationController::groupCoins(int group) {
    // The groups split indexes 0 to 11 without overlap: 3 + 3 + 1 + 2 + 3 = 12, which is kCoins. A
    // fully wired burst therefore ends in twelve arrivals. Changing a group means keeping its
    // indexes below kCoins, since they also index m_start.
    static const std::array<std::vector<int>, kGroups> groups{
        std::vector<int>{0, 1, 2}, std::vector<int>{3, 4, 5}, std::vector<int>{6},
        std::vector<int>{7, 8}, std::vector<int>{9, 10, 11}};
    static const std::vector<int> none;
    // An unknown group yields the empty list, so ShowCoinAnimation moves nothing. Both lists are
    // static because the result is returned by reference.
    return group >= 0 && group < kGroups ? groups[static_cast<std::size_t>(group)] : none;
}

// The last group, coins 9 to 11, flies in half the time of the others.
float GatherAnimationController::flightTime(int group) { return group == 4 ? 0.2f : 0.4f; }

void GatherAnimationController::Deserialize(eng::FieldReader& f) {
    eng::readRefs(f, "coinCopy", coinCopy);
    eng::readRefs(f, "coinCopyObj", coinCopyObj);
    eng::readRef(f, "glow", glow);
}

void GatherAnimationController::Awake() {
    // Without wiring in the file, the parts are found where the template
    // keeps them.
    if (coinCopy.empty())
        if (eng::GameObject* notes = gameObject().Find("Notes"))
            for (const auto& c : notes->children())
                if (auto* relay = c->GetComponent<AnimationManager>()) coinCopy.emplace_back(relay);
    // Child order matters here: a coin's position in the list decides its group, so reordering the
    // children changes which coins fly together.
    if (coinCopyObj.empty())
        if (eng::GameObject* coins = gameObject().Find("Coins"))
            for (const auto& c : coins->children()) coinCopyObj.emplace_back(c.get());
    if (!glow.isSet())
        if (eng::GameObject* g = gameObject().Find("glow"))
            glow.set(g->GetComponent<eng::ParticleEmitter>());
    // A wrong count only warns. The loops below and in PlayAnimation check the list sizes, so a
    // partial template still plays with the parts it has.
    if (coinCopy.size() != kRelays || coinCopyObj.size() != kCoins)
        eng::log::warn("GatherAnimationController on '" + gameObject().name() + "' has " +
                       std::to_string(coinCopy.size()) + " relays and " +
                       std::to_string(coinCopyObj.size()) + " coins instead of 5 and 12");

    // Coins wait out of sight until their group flies, and start each
    // flight where the template placed them.
    for (std::size_t i = 0; i < coinCopyObj.size() && i < kCoins; ++i)
        if (eng::GameObject* coin = coinCopyObj[i].get()) {
            // The start must be read before the coin is parked, or each flight would begin at the
            // parking spot. It is kept in local space, while parking uses a world position.
            m_start[i] = coin->transform().localPosition();
            coin->transform().setPosition(kCoinParked);
        }
    particle = glow.get();
    if (eng::ParticleEmitter* p = particle.get()) p->transform().setLocalPosition(kGlowParked);
}

void GatherAnimationController::PlayAnimation(eng::Vec3 endPos, int /*animationType*/,
                                              CommonWorkFlow::Callback<> callBack) {
    // Without an emitter the burst runs the same, just without a glow.
    if (eng::ParticleEmitter* p = particle.get()) {
        p->transform().setLocalPosition({0.0f, 0.0f, 0.0f});
        p->Play();
        // Frame-counted, like the game's other timed jobs; the handle keeps a
        // burst destroyed meanwhile from being reached.
        auto stop = [self = eng::Handle<GatherAnimationController>(this)] {
            if (auto* c = self.get()) c->stopGlow();
        };
        if (GameMgr* game = GameMgr::getInst())
            game->mLogicScheduler.Schedule(stop, p->settings().duration);
        else
            Invoke(stop, p->settings().duration); // a screen shown without the game
    }
    // Replaces the callback of any earlier burst, so coins still in the air report to the new
    // caller.
    finishCallBack = std::move(callBack);

    for (int k = 0; k < kRelays && k < static_cast<int>(coinCopy.size()); ++k) {
        AnimationManager* relay = coinCopy[static_cast<std::size_t>(k)].get();
        if (!relay) continue;
        // Relay 0 plays the state without a suffix; relay 3, for example, plays "bankonte_ani_3".
        relay->play(k == 0 ? "bankonte_ani" : "bankonte_ani_" + std::to_string(k));
        // Each relay's clip names its own coin callback: relay k sends group k.
        CommonWorkFlow::Callback<> show(
            [self = eng::Handle<GatherAnimationController>(this), endPos, k] {
                if (auto* c = self.get()) c->ShowCoinAnimation(endPos, k);
            });
        // Slot k belongs to relay k, so relay 2 gets its callback in _callCoinback3, and its clip
        // has to raise "AnimationCoinCallBack3" to send coin 6. Assigning the slot overwrites the
        // one from an earlier burst, so a group not yet sent then goes to the new endPos.
        CommonWorkFlow::Callback<>* slots[kRelays] = {&relay->_callCoinback1, &relay->_callCoinback2,
                                                      &relay->_callCoinback3, &relay->_callCoinback4,
                                                      &relay->_callCoinback5};
        *slots[k] = show;
    }
}

void GatherAnimationController::ShowCoinAnimation(eng::Vec3 endPos, int group) {
    _callbackType = group;
    const eng::Vec3 target{endPos.x, endPos.y, 0.0f};
    for (const int i : groupCoins(group)) {
        // A coin missing from the template is skipped without an arrival, so the caller gets fewer
        // than twelve calls.
        if (i >= static_cast<int>(coinCopyObj.size())) continue;
        eng::GameObject* coin = coinCopyObj[static_cast<std::size_t>(i)].get();
        if (!coin) continue;
        // A coin still flying for an earlier burst flies again from the
        // start; both flights arrive and are counted.
        coin->transform().setLocalPosition(m_start[static_cast<std::size_t>(i)]);
        // Unscaled time keeps the coins moving when the game is slowed or paused, and the link
        // ties the tween to this component, whose pointer the completion callback captures.
        eng::Tween::move(*coin, target, flightTime(group))
            .ease(eng::Ease::InCubic)
            .unscaled()
            .link(*this)
            .onComplete([this, i] { arrive(i); });
    }
}

void GatherAnimationController::arrive(int coin) {
    // The callback of the latest burst, also for coins of an earlier one.
    finishCallBack.invoke();
    // Parking comes after the callback, so the coin is still at the counter while the caller
    // reacts. The callback runs even if the coin object itself is gone.
    if (eng::GameObject* o = coinCopyObj[static_cast<std::size_t>(coin)].get())
        o->transform().setPosition(kCoinParked);
}

void GatherAnimationController::stopGlow() {
    if (eng::ParticleEmitter* p = particle.get()) {
        p->Stop();
        p->transform().setLocalPosition(kGlowParked);
    }
}
