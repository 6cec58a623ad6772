/*
 * Places a UI node by turning anchors, pivot, sizeDelta and anchoredPosition into the x and y of
 * its Transform. The size is not stored: rect() works it out from the parent's rect(), which does
 * the same up to the topmost UI node. Setters first take over a position written from outside,
 * then change fields, then run layoutSubtree(), which places the node and the UI nodes below it.
 * m_placedAt holds the x and y last written or taken over, and comparing it with the Transform
 * reveals an outside move. The world and hit-test queries go through the Transform's matrix.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

namespace eng::ui {
namespace {

struct Placement {
    Vec2 anchorPoint;
    Vec2 size;
};

Vec2 lerp(Vec2 a, Vec2 b, Vec2 t) { return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y}; }

// Finds the anchored span inside the parent, then the pivot's point in that span and the node's
// size. In a parent from -540 to 540, anchors 0 and 1 with sizeDelta -40 and pivot 0.5 give a
// width of 1080 - 40 = 1040 and an anchor point at 0.
Placement placementIn(const Rect& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
                      Vec2 sizeDelta) {
    const Vec2 lo{parent.x, parent.y};
    const Vec2 hi{parent.xMax(), parent.yMax()};
    const Vec2 aMin = lerp(lo, hi, anchorMin);
    const Vec2 aMax = lerp(lo, hi, anchorMax);
    return {lerp(aMin, aMax, pivot), aMax - aMin + sizeDelta};
}

} // namespace

RectTransform* RectTransform::parentRectTransform() const {
    GameObject* p = gameObject().parent();
    return p ? p->GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::parentRect() const {
    if (RectTransform* p = parentRectTransform()) return p->rect();
    return {};
}

// Recurses through the parents until one has no RectTransform; there parentRect() is empty, so the
// size is sizeDelta alone. The pivot lies at (0, 0): size 100 with pivot 0.5 starts at -50.
Rect RectTransform::rect() const {
    const Placement pl = placementIn(parentRect(), m_anchorMin, m_anchorMax, m_pivot, m_sizeDelta);
    return {-m_pivot.x * pl.size.x, -m_pivot.y * pl.size.y, pl.size.x, pl.size.y};
}

// Turns an outside move back into an anchoredPosition using the current anchors and pivot, so it
// must run before any of these change. It is const because getters need it too, hence the mutable
// fields.
void RectTransform::adoptExternalMove() const {
    const Vec3 local = transform().localPosition();
    if (local.x == m_placedAt.x && local.y == m_placedAt.y) return;
    const Placement pl = placementIn(parentRect(), m_anchorMin, m_anchorMax, m_pivot, m_sizeDelta);
    m_anchoredPosition = Vec2{local.x, local.y} - pl.anchorPoint;
    m_placedAt = {local.x, local.y};
}

Vec2 RectTransform::anchoredPosition() const {
    adoptExternalMove();
    return m_anchoredPosition;
}

// Takes over an outside move first, or the write below would undo it. Only x and y are replaced; z
// keeps its value.
void RectTransform::place() {
    adoptExternalMove();
    const Placement pl = placementIn(parentRect(), m_anchorMin, m_anchorMax, m_pivot, m_sizeDelta);
    const Vec2 at = pl.anchorPoint + m_anchoredPosition;
    Vec3 local = transform().localPosition();
    local.x = at.x;
    local.y = at.y;
    transform().setLocalPosition(local);
    m_placedAt = at;
}

void RectTransform::layoutSubtree() {
    place();
    // An explicit stack: panels nest deep enough in list rows that the walk
    // should not depend on the call stack.
    std::vector<GameObject*> pending;
    for (auto& c : gameObject().children()) pending.push_back(c.get());
    while (!pending.empty()) {
        GameObject* o = pending.back();
        pending.pop_back();
        auto* rt = o->GetComponent<RectTransform>();
        // UI nodes further down, below such a plain object, are not reached from here.
        if (!rt) continue; // a plain object ends the UI subtree
        rt->place();
        for (auto& c : o->children()) pending.push_back(c.get());
    }
}

// Keeps anchoredPosition, so the node moves and resizes with its anchors. In a parent 1080 wide,
// centred on 0, lowering anchorMin.x from 0.5 to 0 turns a width of 100 into 540 + 100 = 640.
void RectTransform::setAnchorMin(Vec2 v) {
    adoptExternalMove();
    m_anchorMin = v;
    layoutSubtree();
}

void RectTransform::setAnchorMax(Vec2 v) {
    adoptExternalMove();
    m_anchorMax = v;
    layoutSubtree();
}

void RectTransform::setAnchors(Vec2 min, Vec2 max) {
    adoptExternalMove();
    m_anchorMin = min;
    m_anchorMax = max;
    layoutSubtree();
}

void RectTransform::setPivot(Vec2 v) {
    adoptExternalMove();
    m_pivot = v;
    layoutSubtree();
}

void RectTransform::setSizeDelta(Vec2 v) {
    adoptExternalMove();
    m_sizeDelta = v;
    layoutSubtree();
}

void RectTransform::setAnchoredPosition(Vec2 v) {
    // Marks a pending outside move as seen. Otherwise place() would find it afterwards and
    // overwrite v with it.
    adoptExternalMove();
    m_anchoredPosition = v;
    layoutSubtree();
}

// Changes all five values before one layout pass, so no half-changed placement is ever written.
void RectTransform::setLayout(const RectLayout& l) {
    adoptExternalMove();
    m_anchorMin = l.anchorMin;
    m_anchorMax = l.anchorMax;
    m_pivot = l.pivot;
    m_sizeDelta = l.sizeDelta;
    m_anchoredPosition = l.anchoredPosition;
    layoutSubtree();
}

// With sizeDelta -40, pivot 0.5 and anchoredPosition 0 this gives 20, and offsetMax() gives -20: a
// margin of 20 on both sides.
Vec2 RectTransform::offsetMin() const {
    const Vec2 p = anchoredPosition();
    return {p.x - m_sizeDelta.x * m_pivot.x, p.y - m_sizeDelta.y * m_pivot.y};
}

Vec2 RectTransform::offsetMax() const {
    const Vec2 p = anchoredPosition();
    return {p.x + m_sizeDelta.x * (1.0f - m_pivot.x), p.y + m_sizeDelta.y * (1.0f - m_pivot.y)};
}

void RectTransform::setOffsetMin(Vec2 v) {
    const Vec2 move = v - offsetMin();
    m_sizeDelta = m_sizeDelta - move;
    m_anchoredPosition = m_anchoredPosition +
                         Vec2{move.x * (1.0f - m_pivot.x), move.y * (1.0f - m_pivot.y)};
    layoutSubtree();
}

void RectTransform::setOffsetMax(Vec2 v) {
    const Vec2 move = v - offsetMax();
    m_sizeDelta = m_sizeDelta + move;
    m_anchoredPosition = m_anchoredPosition + Vec2{move.x * m_pivot.x, move.y * m_pivot.y};
    layoutSubtree();
}

// Solves size = anchored span + sizeDelta for sizeDelta. Size 1000 across a full 1080 span gives
// -80.
void RectTransform::setSizeWithCurrentAnchors(Axis axis, float size) {
    const Rect parent = parentRect();
    adoptExternalMove();
    if (axis == Axis::Horizontal)
        m_sizeDelta.x = size - parent.width * (m_anchorMax.x - m_anchorMin.x);
    else
        m_sizeDelta.y = size - parent.height * (m_anchorMax.y - m_anchorMin.y);
    layoutSubtree();
}

std::array<Vec2, 4> RectTransform::worldCorners() const {
    adoptExternalMove();
    const Rect r = rect();
    const Affine2D m = transform().localToWorld();
    auto at = [&](float x, float y) {
        const Vec3 w = m.apply({x, y, 0.0f});
        return Vec2{w.x, w.y};
    };
    return {at(r.x, r.y), at(r.x, r.yMax()), at(r.xMax(), r.yMax()), at(r.xMax(), r.y)};
}

Rect RectTransform::worldBounds() const {
    const auto c = worldCorners();
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vec2& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool RectTransform::worldToLocal(Vec2 world, Vec2& local) const {
    const Affine2D m = transform().localToWorld();
    // A zero determinant means there is no inverse; local is then left untouched.
    if (m.a * m.d - m.b * m.c == 0.0f) return false;
    const Vec3 l = m.inverse().apply({world.x, world.y, 0.0f});
    local = {l.x, l.y};
    return true;
}

bool RectTransform::windowToLocal(Vec2 window, Vec2& local) const {
    return worldToLocal(Canvas::screenFromWindow(window), local);
}

// Tests in the node's own space, so rotation and scale count. Points on the edges are inside.
bool RectTransform::containsWorldPoint(Vec2 world) const {
    Vec2 l;
    if (!worldToLocal(world, l)) return false;
    const Rect r = rect();
    return l.x >= r.x && l.x <= r.xMax() && l.y >= r.y && l.y <= r.yMax();
}

// Only fills the fields; the Transform is not written until layoutSubtree() runs, as Awake() does.
void RectTransform::Deserialize(FieldReader& f) {
    f.read("anchorMin", m_anchorMin);
    f.read("anchorMax", m_anchorMax);
    f.read("pivot", m_pivot);
    f.read("sizeDelta", m_sizeDelta);
    f.read("anchoredPosition", m_anchoredPosition);
}

RectTransform& rectTransformOf(GameObject& object) {
    if (auto* rt = object.GetComponent<RectTransform>()) return *rt;
    return object.AddComponent<RectTransform>();
}

} // namespace eng::ui
