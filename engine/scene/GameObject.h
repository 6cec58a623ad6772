#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace eng {

class Scene;

// A node of the scene tree. It owns its children and its components.
class GameObject {
public:
    explicit GameObject(std::string name);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    const std::string& name() const { return m_name; }
    // Names this object for as long as it exists; keep it (or a Handle)
    // instead of a pointer across frames.
    ObjectId id() const { return m_id; }
    void setName(std::string name) { m_name = std::move(name); }

    Transform& transform() { return m_transform; }
    const Transform& transform() const { return m_transform; }

    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    GameObject* parent() const { return m_parent; }
    Scene* scene() const;
    const std::vector<std::unique_ptr<GameObject>>& children() const { return m_children; }

    // Creates a child at the end of the child list.
    GameObject& CreateChild(std::string name);
    // Moves this object under another parent (nullptr: becomes a root of its scene).
    void SetParent(GameObject* newParent);
    // Moves this object to the end of its parent's (or scene's) list: drawn last.
    void SetAsLastSibling();
    // Finds a descendant by "A/B/C"; nullptr when any step is missing.
    GameObject* Find(std::string_view path) const;
    // Path from the scene root, "Root/A/B".
    std::string path() const;

    template <class T, class... Args> T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        attach(std::move(owned));
        return ref;
    }
    Component& AddComponent(std::unique_ptr<Component> component) {
        Component& ref = *component;
        attach(std::move(component));
        return ref;
    }

    template <class T> T* GetComponent() const {
        for (auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T> T* GetComponentInChildren() const {
        if (auto* t = GetComponent<T>()) return t;
        for (auto& child : m_children)
            if (auto* t = child->GetComponentInChildren<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

    bool destroyPending() const { return m_destroyPending; }
    // Whether any object anywhere waits for destruction: while none does,
    // a handle need not climb the hierarchy to learn its target is live.
    static bool anyDestroyPending() { return s_destroyPending > 0; }

private:
    friend class Scene;
    friend class World;
    friend class Component;

    void attach(std::unique_ptr<Component> component);
    void propagateActivation(bool nowActive);
    void collect(std::vector<Component*>& out);
    // Every component here and below, active or not.
    void collectAll(std::vector<Component*>& out);
    std::unique_ptr<GameObject> detachChild(GameObject* child);
    // Tells the scene holding this object that the walk list is out of date.
    void treeChanged();

    void releaseIds();

    std::string m_name;
    ObjectId m_id;
    Transform m_transform{*this};
    bool m_activeSelf = true;
    bool m_destroyPending = false;
    void markDestroyPending() {
        if (m_destroyPending) return;
        m_destroyPending = true;
        ++s_destroyPending;
    }
    static inline std::size_t s_destroyPending = 0;
    GameObject* m_parent = nullptr;
    Scene* m_scene = nullptr;
    std::vector<std::unique_ptr<GameObject>> m_children;
    std::vector<std::unique_ptr<Component>> m_components;
};

template <class T> T* Component::GetComponent() const {
    return m_gameObject->GetComponent<T>();
}

} // namespace eng
