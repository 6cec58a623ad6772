#pragma once
// A token that lives exactly as long as a GameObject, for things that keep
// pointing at an object across frames (tweens, effects). A small component on
// the object holds it and lets go when the object is destroyed, however that
// happens: deferred destruction, a scene unload, the World going away. A
// holder of the weak token can tell a gone object from a live one without
// touching freed memory.

#include "engine/scene/Component.h"

#include <memory>

namespace eng {

class GameObject;

class ObjectWatch final : public Component {
public:
    ObjectWatch() = default;
    ~ObjectWatch() override;

    // Adds the watch on first use. An object already waiting for destruction
    // gets none and an expired token: it has nothing left to watch.
    static std::weak_ptr<void> token(GameObject& object);
    // The object (known by its token) still exists and neither it nor an
    // ancestor waits for destruction.
    static bool alive(const std::weak_ptr<void>& token, const GameObject* object);
    static bool goingAway(const GameObject& object);

    void OnDestroy() override { m_token.reset(); }

private:
    std::shared_ptr<int> m_token = std::make_shared<int>(0);
};

} // namespace eng
