#pragma once
// A scroll view: a content rectangle dragged by the finger inside a
// viewport that clips it.
//
// The content follows the finger along the enabled axes. Released, it keeps
// its speed and slows down (inertia: the speed is multiplied by
// decelerationRate every second, so 0.135 loses seven eighths in a second).
// Elastic ends let the content be pulled past its edges with growing
// resistance and spring it back within about 5 x elasticity seconds; Clamped
// stops it at the edges; Unrestricted has no edges. Motion runs on unscaled
// time, so lists scroll while the game is paused or sped up.
//
// normalizedPosition is 0 at the left/bottom end and 1 at the right/top end.
// The viewport (the scroll view's own node unless a file names another)
// gets a RectMask if it has none: rows scrolled out of it are neither drawn
// nor touchable.

#include <nlohmann/json_fwd.hpp>

#include "engine/scene/Component.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UICommon.h"

namespace eng::ui {

class RectTransform;

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    bool horizontal = false;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;

    RectTransform* content() const;
    void setContent(RectTransform* rt);
    RectTransform* viewport() const;
    void setViewport(RectTransform* rt);

    Vec2 velocity() const { return m_velocity; }
    void setVelocity(Vec2 v) { m_velocity = v; }
    void stopMovement() { m_velocity = {}; }
    bool dragging() const { return m_dragging; }

    Vec2 normalizedPosition() const;
    void setNormalizedPosition(Vec2 p);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void setHorizontalNormalizedPosition(float v) { setNormalizedAxis(v, 0); }
    void setVerticalNormalizedPosition(float v) { setNormalizedAxis(v, 1); }

    // The normalized position whenever the content moved.
    Signal<Vec2> onValueChanged;

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

    // The viewport a file names exists by now.
    void Start() override;
    void OnDisable() override;
    void LateUpdate() override;
    void Deserialize(FieldReader& fields) override;

private:
    struct Bounds {
        Vec2 min, max;
        Vec2 size() const { return max - min; }
    };
    void updateBounds() const;
    Vec2 calculateOffset(Vec2 delta) const;
    void setContentPosition(Vec2 p);
    void setNormalizedAxis(float value, int axis);
    bool localCursor(Vec2 screen, Vec2& out) const;
    void reportIfMoved();

    UIRef<RectTransform> m_content, m_viewport;
    bool m_viewportSet = false;
    mutable Bounds m_view, m_contentBounds;
    Vec2 m_velocity{};
    bool m_dragging = false;
    Vec2 m_cursorStart{}, m_contentStart{};
    Vec2 m_prevPosition{};
    Bounds m_prevView{}, m_prevContent{};
    bool m_hasPrev = false;
};

} // namespace eng::ui
