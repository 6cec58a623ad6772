#pragma once
// Behaviour attached to a GameObject. The World calls the notifications in a
// fixed order: Awake when the object is first active, OnEnable / OnDisable as
// it is switched, Start before its first Update, OnDestroy at deferred
// destruction; the application notifications reach every live component.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/FieldReader.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Routine.h"

namespace eng {

class GameObject;
class Transform;
struct SourceFields;

class Component {
public:
    Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    GameObject& gameObject() const {
        SW_ASSERT(m_gameObject != nullptr, "component used before it is on an object: add it "
                                           "with GameObject::AddComponent first");
        return *m_gameObject;
    }
    bool hasGameObject() const { return m_gameObject != nullptr; }
    // Names this component for as long as it exists; keep it (or a Handle)
    // instead of a pointer across frames.
    ComponentId id() const { return m_id; }
    Transform& transform() const;

    bool enabled() const { return m_enabled; }
    void setEnabled(bool value);
    bool isActiveAndEnabled() const;

    template <class T> T* GetComponent() const;

    // Timed sequences of this component.
    RoutineId StartCoroutine(Routine routine);
    void StopCoroutine(RoutineId id);
    void StopAllCoroutines();
    // Calls fn after delay seconds of engine time.
    RoutineId Invoke(std::function<void()> fn, float delay);
    // Calls fn after delay seconds, then every rate seconds.
    RoutineId InvokeRepeating(std::function<void()> fn, float delay, float rate);

    // Field values from a scene or prefab file. Read every key through the
    // reader: a key left unread is reported as unknown, a wrong value as an
    // error naming the file, the node and the key, and the load refuses.
    virtual void Deserialize(FieldReader& fields);
    // The fields a component built from a file was read from, with where
    // its references sit in them; nullptr for one made in code.
    const SourceFields* source() const { return m_source.get(); }
    // For the builder.
    void keepSource(std::unique_ptr<SourceFields> source);

    // Notifications; overriding is optional.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The base versions mark the component so the frame walk passes it by
    // from then on (a type overrides them or it does not): an override must
    // not call these.
    virtual void Update() { m_noUpdate = true; }
    virtual void LateUpdate() { m_noLateUpdate = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // After GameObject::SetParent moved this component's object or one of
    // its ancestors (and after any activation change that caused), so what
    // depends on the ancestors can be worked out again.
    virtual void OnTransformParentChanged() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

    bool awoken() const { return m_awoken; }
    bool started() const { return m_started; }
    bool destroyPending() const { return m_destroyPending; }

private:
    friend class GameObject;
    friend class World;

    void notifyActivated();
    void notifyDeactivated();

    GameObject* m_gameObject = nullptr;
    std::unique_ptr<SourceFields> m_source;
    ComponentId m_id;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_onEnableCalled = false;
    bool m_destroyPending = false;
    bool m_noUpdate = false;
    bool m_noLateUpdate = false;
};

} // namespace eng
