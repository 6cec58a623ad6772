#include "engine/tween/ObjectWatch.h"

#include "engine/scene/GameObject.h"

namespace eng {

ObjectWatch::~ObjectWatch() = default;

bool ObjectWatch::goingAway(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent())
        if (o->destroyPending()) return true;
    return false;
}

std::weak_ptr<void> ObjectWatch::token(GameObject& object) {
    // Adding a component to an object that is being torn down could disturb
    // the walk over its components; such an object is as good as gone.
    if (goingAway(object)) return {};
    auto* watch = object.GetComponent<ObjectWatch>();
    if (!watch) watch = &object.AddComponent<ObjectWatch>();
    return watch->m_token;
}

bool ObjectWatch::alive(const std::weak_ptr<void>& token, const GameObject* object) {
    // The token first: only a live token makes the pointer safe to follow.
    if (token.expired()) return false;
    return object && !goingAway(*object);
}

} // namespace eng
