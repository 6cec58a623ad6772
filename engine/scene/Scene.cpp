/*
 * Owns the root objects of a scene and finds objects by path; adding or releasing a root calls
 * changed(), so that the world's walk list gets rebuilt.
 */
#include "engine/scene/Scene.h"

#include <algorithm>

namespace eng {

GameObject& Scene::CreateRoot(std::string name) {
    auto o = std::make_unique<GameObject>(std::move(name));
    return AdoptRoot(std::move(o));
}

GameObject& Scene::AdoptRoot(std::unique_ptr<GameObject> object) {
    object->m_parent = nullptr;
    object->transform().parentChanged();
    object->m_scene = this;
    m_roots.push_back(std::move(object));
    changed();
    return *m_roots.back();
}

// Gives null when object is not a root here; otherwise the caller owns the result, and dropping it
// destroys the object.
std::unique_ptr<GameObject> Scene::ReleaseRoot(GameObject* object) {
    auto it = std::find_if(m_roots.begin(), m_roots.end(),
                           [&](auto& p) { return p.get() == object; });
    if (it == m_roots.end()) return nullptr;
    auto owned = std::move(*it);
    m_roots.erase(it);
    owned->m_scene = nullptr;
    changed();
    return owned;
}

// For "/UI/Title" the first part is "UI" and the rest, "Title", is searched below it; roots
// sharing a name are tried in turn.
GameObject* Scene::Find(std::string_view path) const {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    const auto slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (auto& r : m_roots) {
        if (r->name() != first) continue;
        if (slash == std::string_view::npos) return r.get();
        if (auto* found = r->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

void Scene::collect(std::vector<Component*>& out) const {
    for (auto& r : m_roots) r->collect(out);
}

} // namespace eng
