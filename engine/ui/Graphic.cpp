/*
 * Holds the shared behaviour of drawn elements, and the clip and group modifiers that act on a
 * subtree. Questions about the surroundings, such as the owning canvas or the combined group
 * alpha, are answered by walking up the parents on each call, with nothing cached, so moving a
 * node needs no update here.
 */
#include "engine/ui/Graphic.h"

#include <nlohmann/json.hpp>

#include "engine/render/Material.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace eng::ui {

// Compares addresses: only the shared grey material itself counts.
bool Graphic::greyed() const { return m_material && m_material == &Material::grey(); }

Color Graphic::drawColor() const {
    Color c = m_color * m_tint;
    c.a *= m_fade;
    return c;
}

RectTransform& Graphic::rectTransform() const { return rectTransformOf(gameObject()); }

// A disabled canvas is skipped and the search goes on to an outer one.
Canvas* Graphic::canvas() const {
    for (GameObject* o = &gameObject(); o; o = o->parent())
        if (auto* c = o->GetComponent<Canvas>(); c && c->enabled()) return c;
    return nullptr;
}

bool Graphic::hitTest(Vec2 world) const { return rectTransform().containsWorldPoint(world); }

void Graphic::Awake() { rectTransformOf(gameObject()); }

void Graphic::Deserialize(FieldReader& f) {
    f.read("color", m_color);
    f.read("raycastTarget", m_raycastTarget);
    std::string material;
    f.read("material", material);
    // Without a name the current material stays.
    if (!material.empty()) m_material = Material::shared(material);
}

Rect RectMask::clipRect() const {
    auto* rt = gameObject().GetComponent<RectTransform>();
    return rt ? rt->worldBounds() : Rect{};
}

void CanvasGroup::Deserialize(FieldReader& f) {
    f.read("alpha", alpha);
    f.read("interactable", interactable);
    f.read("blocksRaycasts", blocksRaycasts);
    f.read("ignoreParentGroups", ignoreParentGroups);
}

namespace {
// Visits groups from the node outwards. A group that ignores its parents still counts itself, and
// so do the others on its node; only the nodes above are left out. Disabled groups neither count
// nor stop the walk.
template <class F> void eachGroup(const GameObject& object, F&& f) {
    for (const GameObject* o = &object; o; o = o->parent()) {
        bool stop = false;
        for (const auto& c : o->components()) {
            auto* g = dynamic_cast<const CanvasGroup*>(c.get());
            if (!g || !g->enabled()) continue;
            f(*g);
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) return;
    }
}
} // namespace

// Alpha 0.5 under a parent of 0.2 gives 0.1, or 0.5 if the inner group ignores its parents. With
// no groups the result is 1.
float CanvasGroup::alphaOf(const GameObject& object) {
    float a = 1.0f;
    eachGroup(object, [&](const CanvasGroup& g) { a *= g.alpha; });
    return a;
}

bool CanvasGroup::interactableOf(const GameObject& object) {
    bool on = true;
    eachGroup(object, [&](const CanvasGroup& g) { on = on && g.interactable; });
    return on;
}

// One group that says no is enough to let touches through the whole subtree below it.
bool CanvasGroup::blocksRaycastsOf(const GameObject& object) {
    bool on = true;
    eachGroup(object, [&](const CanvasGroup& g) { on = on && g.blocksRaycasts; });
    return on;
}

} // namespace eng::ui
