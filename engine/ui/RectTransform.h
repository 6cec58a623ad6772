#pragma once
// The rectangle of a UI node, placed inside its parent's rectangle.
//
// Anchors are fractions of the parent rectangle: equal anchors pin the node
// to a point of the parent (sizeDelta is then its size), apart anchors
// stretch it with the parent (sizeDelta is then what it adds to the anchored
// span). The pivot is the node's own point that sits at the anchored place
// and about which it scales and turns. Units are canvas units: 1080 across
// the reference portrait screen.
//
// The node's Transform carries the result, so tweens, scale pop-ins and
// rotations work on UI nodes as on any object: the local position is the
// anchor point plus anchoredPosition. A local position written from outside
// (a move tween, code that parks a dialog at (5000, 5000)) is taken over as
// the new anchoredPosition when the rectangle is next read or laid out.

#include <array>
#include <nlohmann/json_fwd.hpp>

#include "engine/render/RenderTypes.h"
#include "engine/scene/Component.h"
#include "engine/core/Math.h"

namespace eng::ui {

// All five values of a node's placement at once, for code that builds UI.
struct RectLayout {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100.0f, 100.0f};
    Vec2 anchoredPosition{};
};

class RectTransform : public Component {
public:
    enum class Axis { Horizontal, Vertical };

    Vec2 anchorMin() const { return m_anchorMin; }
    Vec2 anchorMax() const { return m_anchorMax; }
    Vec2 pivot() const { return m_pivot; }
    Vec2 sizeDelta() const { return m_sizeDelta; }
    Vec2 anchoredPosition() const;

    void setAnchorMin(Vec2 v);
    void setAnchorMax(Vec2 v);
    void setAnchors(Vec2 min, Vec2 max);
    void setPivot(Vec2 v);
    void setSizeDelta(Vec2 v);
    void setAnchoredPosition(Vec2 v);
    void setLayout(const RectLayout& layout);

    // Edges relative to the anchors: lower-left and upper-right corner
    // offsets, the way stretched panels are usually described.
    Vec2 offsetMin() const;
    Vec2 offsetMax() const;
    void setOffsetMin(Vec2 v);
    void setOffsetMax(Vec2 v);
    // Keeps the anchors and gives the node this size along one axis.
    void setSizeWithCurrentAnchors(Axis axis, float size);

    // The rectangle in the node's own space: (0, 0) is the pivot.
    Rect rect() const;
    // The parent's rectangle in the parent's space; empty at the origin when
    // the parent is not a UI node (a root canvas is laid out by its Canvas).
    Rect parentRect() const;
    RectTransform* parentRectTransform() const;

    // Corners in world space (screen pixels for a screen canvas):
    // bottom-left, top-left, top-right, bottom-right.
    std::array<Vec2, 4> worldCorners() const;
    // Axis-aligned bounds of the world corners.
    Rect worldBounds() const;
    // A world point in the node's own space; false when the node is squashed
    // flat (scale 0) and no point maps back.
    bool worldToLocal(Vec2 world, Vec2& local) const;
    // The same for a finger position as eng::Input reports it (window
    // pixels, y down), for nodes on a screen canvas.
    bool windowToLocal(Vec2 window, Vec2& local) const;
    bool containsWorldPoint(Vec2 world) const;

    // Writes the local position from the anchors for this node and every UI
    // node below it. Setters call it; a canvas calls it each frame so that
    // parents that changed size carry their children along.
    void layoutSubtree();

    void Deserialize(FieldReader& fields) override;
    void Awake() override { layoutSubtree(); }

private:
    void adoptExternalMove() const;
    void place();

    Vec2 m_anchorMin{0.5f, 0.5f};
    Vec2 m_anchorMax{0.5f, 0.5f};
    Vec2 m_pivot{0.5f, 0.5f};
    Vec2 m_sizeDelta{100.0f, 100.0f};
    mutable Vec2 m_anchoredPosition{};
    // The local position of the last placement: one that differs was
    // written by someone else.
    mutable Vec2 m_placedAt{};
};

// The node's rectangle, added when the node has none yet.
RectTransform& rectTransformOf(GameObject& object);

} // namespace eng::ui
