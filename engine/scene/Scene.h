#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/GameObject.h"

namespace eng {

// A named set of root objects. The World keeps the active scene and one
// persistent scene for objects that survive scene changes.
class Scene {
public:
    explicit Scene(std::string name) : m_name(std::move(name)) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return m_name; }

    GameObject& CreateRoot(std::string name);
    // Takes ownership of an existing root (used to move objects between scenes).
    GameObject& AdoptRoot(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> ReleaseRoot(GameObject* object);

    const std::vector<std::unique_ptr<GameObject>>& roots() const { return m_roots; }
    // "Root" or "Root/Child/..." from the scene's roots.
    GameObject* Find(std::string_view path) const;

    void collect(std::vector<Component*>& out) const;
    std::vector<std::unique_ptr<GameObject>>& mutableRoots() { return m_roots; }

    // While a scene is being built in the background its components are
    // created but not awoken.
    bool loading() const { return m_loading; }
    void setLoading(bool loading) { m_loading = loading; }

private:
    friend class GameObject;
    friend class World;

    // Counts changes to which components the world walks and in what order
    // (objects and components added, removed, moved or switched on and off),
    // so that the world rebuilds its walk list only after one.
    void changed() { ++m_revision; }
    std::uint64_t revision() const { return m_revision; }

    std::string m_name;
    bool m_loading = false;
    std::uint64_t m_revision = 0;
    std::vector<std::unique_ptr<GameObject>> m_roots;
};

} // namespace eng
