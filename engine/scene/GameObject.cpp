/*
 * Keeps a tree of objects consistent as it is built, switched, moved and taken apart. Ownership
 * runs down through the lists of children and components, while plain m_parent pointers run up;
 * the scene is read from the topmost object, so scene(), isLive() and treeChanged() climb first.
 * Changes edit the flags and lists, then mark the scene's walk list stale, and only then notify
 * components, whose callbacks may change the tree again. Activation notices go out only in a scene
 * that has finished loading.
 */
#include "engine/scene/GameObject.h"

#include <algorithm>

#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

namespace eng {

// The slot table stores this object's address, so the object must stay where it was made; deleting
// the copy constructor rules out moves as well.
GameObject::GameObject(std::string name)
    : m_name(std::move(name)), m_id(handle_detail::acquire(*this)) {}

GameObject::~GameObject() {
    // Takes back the single count markDestroyPending() added, so handles can skip their climb
    // again once nothing is waiting.
    if (m_destroyPending) --s_destroyPending;
    releaseIds();
}

void GameObject::releaseIds() {
    // Before any member goes: a component's destructor that follows a
    // handle to this object or to a sibling component must find it gone,
    // not half torn down. Children free theirs as they go, after these.
    handle_detail::release(m_id);
    // Releasing an id twice does nothing the second time, because the first release changed the
    // slot's generation.
    for (auto& c : m_components) handle_detail::release(c->id());
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->m_parent)
        if (!o->m_activeSelf) return false;
    return true;
}

Scene* GameObject::scene() const {
    const GameObject* o = this;
    while (o->m_parent) o = o->m_parent;
    return o->m_scene;
}

namespace {
// With no scene, or one still loading, callers update flags and lists but send no activation
// notices.
bool isLive(const GameObject& o) {
    const Scene* s = o.scene();
    return s && !s->loading();
}
} // namespace

void GameObject::SetActive(bool active) {
    if (m_activeSelf == active) return;
    // Under an inactive parent the effective state is off both before and after, so the new flag
    // is stored and nobody is told.
    const bool parentActive = !m_parent || m_parent->activeInHierarchy();
    m_activeSelf = active;
    treeChanged();
    if (!parentActive || !isLive(*this)) return;
    propagateActivation(active);
}

// Call only when the effective state really changed. Components here hear first, then the
// children. An object waiting for destruction can be switched off but not on, and its subtree is
// then skipped too.
void GameObject::propagateActivation(bool nowActive) {
    // The object being switched has just changed its own flag, so only its
    // children are checked for theirs (below).
    if (m_destroyPending && nowActive) return;
    // Copied because a callback may add components and reallocate m_components. The copies are raw
    // pointers, so nothing listed may be freed before the loop ends.
    std::vector<Component*> comps;
    comps.reserve(m_components.size());
    for (auto& c : m_components) comps.push_back(c.get());
    for (Component* c : comps) {
        if (nowActive)
            c->notifyActivated();
        else
            c->notifyDeactivated();
    }
    std::vector<GameObject*> kids;
    for (auto& k : m_children) kids.push_back(k.get());
    // Children whose own flag is off do not change state with their parent.
    for (GameObject* k : kids)
        if (k->m_activeSelf) k->propagateActivation(nowActive);
}

// A new child has no components, so there is nobody to notify yet; attach() does that as each one
// arrives.
GameObject& GameObject::CreateChild(std::string name) {
    auto child = std::make_unique<GameObject>(std::move(name));
    child->m_parent = this;
    m_children.push_back(std::move(child));
    treeChanged();
    return *m_children.back();
}

std::unique_ptr<GameObject> GameObject::detachChild(GameObject* child) {
    auto it = std::find_if(m_children.begin(), m_children.end(),
                           [&](auto& p) { return p.get() == child; });
    if (it == m_children.end()) return nullptr;
    // Ownership is taken before the erase, leaving only an empty pointer to remove; the child
    // survives and passes to the caller.
    auto owned = std::move(*it);
    m_children.erase(it);
    treeChanged();
    owned->m_parent = nullptr;
    owned->transform().parentChanged();
    return owned;
}

void GameObject::SetParent(GameObject* newParent) {
    if (newParent == m_parent) return;
    // The climb starts at newParent itself, so an object cannot become its own parent either. For
    // A/B, A.SetParent(B) visits B, then A, and stops.
    for (GameObject* p = newParent; p; p = p->m_parent)
        if (p == this) return; // would make a cycle
    // Both are read before detaching, which cuts the link that they climb.
    Scene* oldScene = scene();
    const bool wasActive = activeInHierarchy();
    std::unique_ptr<GameObject> self;
    if (m_parent) {
        self = m_parent->detachChild(this);
    } else if (oldScene) {
        self = oldScene->ReleaseRoot(this);
    }
    if (!self) return;
    if (newParent) {
        self->m_parent = newParent;
        self->transform().parentChanged();
        newParent->m_children.push_back(std::move(self));
        treeChanged();
    } else if (oldScene) {
        oldScene->AdoptRoot(std::move(self));
    }
    // The object's own flag is untouched by a move, but its ancestors differ: an active object put
    // under an inactive parent is switched off here.
    const bool nowActive = activeInHierarchy();
    if (wasActive != nowActive && isLive(*this)) propagateActivation(nowActive);
    // Collected first: a component told may add components or children.
    std::vector<Component*> told;
    collectAll(told);
    for (Component* c : told) c->OnTransformParentChanged();
}

void GameObject::collectAll(std::vector<Component*>& out) {
    for (auto& c : m_components) out.push_back(c.get());
    for (auto& k : m_children) k->collectAll(out);
}

void GameObject::SetAsLastSibling() {
    // An object with neither parent nor scene falls back to its own child list, where it is not
    // found, so nothing moves.
    auto& list = m_parent ? m_parent->m_children
                          : (scene() ? scene()->mutableRoots() : m_children);
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == this; });
    if (it == list.end()) return;
    // Shifts the later siblings down one and keeps their order: moving B in A, B, C, D gives A, C,
    // D, B.
    std::rotate(it, it + 1, list.end());
    treeChanged();
}

// Empty steps are skipped, so "A//B/" equals "A/B" and "" returns this object. Among siblings with
// the same name the first one wins.
GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* node = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const GameObject* next = nullptr;
        for (auto& c : node->m_children)
            if (c->m_name == part) {
                next = c.get();
                break;
            }
        if (!next) return nullptr;
        node = next;
    }
    return const_cast<GameObject*>(node);
}

// Includes the topmost object's own name, whereas Find() starts below the object it is called on.
std::string GameObject::path() const {
    if (!m_parent) return m_name;
    return m_parent->path() + "/" + m_name;
}

void GameObject::attach(std::unique_ptr<Component> component) {
    component->m_gameObject = this;
    Component* c = component.get();
    m_components.push_back(std::move(component));
    treeChanged();
    if (activeInHierarchy() && isLive(*this) && !m_destroyPending) c->notifyActivated();
}

// Looks only at flags from here down; ancestors are the caller's concern. One inactive object
// hides its whole subtree.
void GameObject::collect(std::vector<Component*>& out) {
    if (!m_activeSelf) return;
    for (auto& c : m_components) out.push_back(c.get());
    for (auto& k : m_children) k->collect(out);
}

void GameObject::treeChanged() {
    // Objects outside any scene are not walked; adopting them counts as the change.
    if (Scene* s = scene()) s->changed();
}

} // namespace eng
