#pragma once
// The tweens of one World. The first use on a World makes its manager and
// hooks it into the World's frame, so that tweens move after Update and
// before LateUpdate; the manager goes with its World.

#include "engine/tween/Tween.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace eng {

class World;

class TweenManager {
public:
    TweenManager() = default;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;
    ~TweenManager();

    static TweenManager& of(World& world);
    // The current World's manager; nullptr when there is no World.
    static TweenManager* current();

    // One frame; the World hook passes Time::deltaTime and unscaledDeltaTime.
    void step(float dt, float unscaledDt);

    int kill(const TweenId& id, bool complete = false);
    int complete(const TweenId& id);
    int pause(const TweenId& id);
    int play(const TweenId& id);
    int restart(const TweenId& id);
    int killTarget(const GameObject& target, bool complete = false);
    int killAll(bool complete = false);
    bool isTweening(const TweenId& id) const;
    bool isTweening(const GameObject& target) const;
    // Tweens not yet killed, sequences counting as one.
    std::size_t activeCount() const;

    void add(std::shared_ptr<tween_detail::Core> core);

private:
    template <class Pred, class Act> int forEach(Pred pred, Act act);

    std::vector<std::shared_ptr<tween_detail::Core>> m_active;
    // Made while stepping; they join after the step.
    std::vector<std::shared_ptr<tween_detail::Core>> m_pending;
    bool m_stepping = false;
};

} // namespace eng
