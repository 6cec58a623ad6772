/*
 * Picks out the components of an object that accept animated colour and sprite changes, by
 * dynamic_cast over its component list, passing over empty slots and components already marked for
 * destruction.
 */
#include "engine/anim/AnimatedProperties.h"

#include "engine/scene/GameObject.h"

#include <vector>

namespace eng {

AnimatedProperties* findAnimatedProperties(const GameObject& object) {
    for (auto& c : object.components())
        if (c && !c->destroyPending())
            if (auto* p = dynamic_cast<AnimatedProperties*>(c.get())) return p;
    return nullptr;
}

void forEachAnimatedProperties(const GameObject& object,
                               const std::function<void(AnimatedProperties&)>& fn) {
    // Collected first: a setter may add components to the object.
    std::vector<AnimatedProperties*> found;
    for (auto& c : object.components())
        if (c && !c->destroyPending())
            if (auto* p = dynamic_cast<AnimatedProperties*>(c.get())) found.push_back(p);
    // These are plain pointers, so fn must not free a component still waiting its turn.
    for (AnimatedProperties* p : found)
        fn(*p);
}

} // namespace eng
