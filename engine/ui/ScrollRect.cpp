/*
 * Scrolls a content rectangle inside a viewport by changing the content's anchoredPosition.
 * updateBounds() measures both in the viewport's space, and calculateOffset() tells from these
 * cached bounds how far the content is off its edges. The drag handlers move the content while the
 * finger is down; LateUpdate() then measures the finger's speed, and after release it glides or
 * springs the content. Each frame with a positive time step ends in reportIfMoved(), which fires
 * onValueChanged and keeps the position that the next speed is measured from. The bounds go stale
 * as soon as the content moves, so they are refreshed before they are used.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace eng::ui {
namespace {

// Lets the code below loop over both axes: 0 is x, anything else is y.
float& at(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
float at(const Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }

// Pulling past an edge moves the content less the further it is pulled:
// never more than the viewport's size however far the finger goes.
float rubberDelta(float overStretch, float viewSize) {
    // Keeps the division below away from a view without size.
    if (viewSize <= 0) return 0;
    // The result keeps the sign of overStretch. A stretch of 1000 in a view of 1000 gives 1 -
    // 1/1.55, about 355 units.
    return (1.0f - 1.0f / (std::fabs(overStretch) * 0.55f / viewSize + 1.0f)) * viewSize *
           (overStretch < 0 ? -1.0f : 1.0f);
}

// A critically damped spring towards target, reaching it in about
// 5 x smoothTime without overshooting.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // An elasticity of 0 would otherwise divide by zero; with this floor the content snaps back
    // almost at once.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    // The polynomial stands in for e^x, so decay is close to e^-x and stays between 0 and 1
    // however long the frame was.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // True when the step reached or passed the target, from either side. Landing on the target and
    // dropping the speed stops the spring from swinging past.
    if ((target - current > 0.0f) == (out > target)) {
        out = target;
        velocity = 0.0f;
    }
    return out;
}

} // namespace

RectTransform* ScrollRect::content() const { return m_content.get(*this); }
void ScrollRect::setContent(RectTransform* rt) { m_content.set(rt); }

// Falls back to this node's own rectangle when the set viewport cannot be found. Null is still
// possible if the node has no RectTransform, so callers check.
RectTransform* ScrollRect::viewport() const {
    if (m_viewportSet)
        if (RectTransform* v = m_viewport.get(*this)) return v;
    return gameObject().GetComponent<RectTransform>();
}

void ScrollRect::setViewport(RectTransform* rt) {
    m_viewportSet = true;
    m_viewport.set(rt);
}

void ScrollRect::Start() {
    RectTransform* v = viewport();
    if (!v) v = &rectTransformOf(gameObject());
    if (!v->gameObject().GetComponent<RectMask>()) v->gameObject().AddComponent<RectMask>();
}

// Refreshes m_view and m_contentBounds, both in the viewport's own space. They are mutable so that
// const queries can refresh them. Without a viewport both are empty; without content the content
// bounds equal the view, which leaves nothing to scroll.
void ScrollRect::updateBounds() const {
    RectTransform* v = viewport();
    RectTransform* c = content();
    m_view = {};
    m_contentBounds = {};
    if (!v) return;
    const Rect vr = v->rect();
    m_view = {{vr.x, vr.y}, {vr.xMax(), vr.yMax()}};
    if (!c) {
        m_contentBounds = m_view;
        return;
    }
    // The content's corners as the viewport sees them.
    Bounds b{{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()},
             {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()}};
    for (const Vec2& w : c->worldCorners()) {
        Vec2 l;
        // With the viewport squashed flat no corner maps back, so each one counts as lying at the
        // viewport's pivot.
        if (!v->worldToLocal(w, l)) l = {};
        b.min = {std::min(b.min.x, l.x), std::min(b.min.y, l.y)};
        b.max = {std::max(b.max.x, l.x), std::max(b.max.y, l.y)};
    }
    // Content shorter than the view behaves as if it filled the view from
    // its pivot: a short list stays at its top instead of floating about.
    const Vec2 pivot = c->pivot();
    for (int a = 0; a < 2; ++a) {
        const float excess = at(m_view.size(), a) - at(b.size(), a);
        if (excess > 0) {
            // A list 400 tall in a view of 1000 has an excess of 600. With pivot y = 1 all of it
            // goes below, so the top edge stays where it is.
            at(b.min, a) -= excess * at(pivot, a);
            at(b.max, a) += excess * (1.0f - at(pivot, a));
        }
    }
    m_contentBounds = b;
}

// Returns what must be added so that the content, once moved by delta, covers the view again; zero
// means it is within its edges. For a view from 0 to 1000 and content from -500 to 1000, a delta
// of -100 puts the top at 900 and the result is +100. Uses the cached bounds, so updateBounds()
// must come first.
Vec2 ScrollRect::calculateOffset(Vec2 delta) const {
    Vec2 offset{};
    if (movementType == MovementType::Unrestricted) return offset;
    const Vec2 min = m_contentBounds.min + delta, max = m_contentBounds.max + delta;
    if (horizontal) {
        // The left end wins when both are off.
        if (min.x > m_view.min.x)
            offset.x = m_view.min.x - min.x;
        else if (max.x < m_view.max.x)
            offset.x = m_view.max.x - max.x;
    }
    if (vertical) {
        // The top end wins when both are off: lists read from the top.
        if (max.y < m_view.max.y)
            offset.y = m_view.max.y - max.y;
        else if (min.y > m_view.min.y)
            offset.y = m_view.min.y - min.y;
    }
    return offset;
}

// Holds the axes that are switched off at their present value. An unchanged position returns early
// and saves a layout of the whole content.
void ScrollRect::setContentPosition(Vec2 p) {
    RectTransform* c = content();
    if (!c) return;
    const Vec2 now = c->anchoredPosition();
    if (!horizontal) p.x = now.x;
    if (!vertical) p.y = now.y;
    if (p == now) return;
    c->setAnchoredPosition(p);
    updateBounds();
}

bool ScrollRect::localCursor(Vec2 screen, Vec2& out) const {
    RectTransform* v = viewport();
    return v && v->worldToLocal(pointerInCanvasSpace(v->gameObject(), screen), out);
}

// Drops the leftover speed of a fling, so a gliding list halts before any drag begins.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { m_velocity = {}; }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!isActiveAndEnabled() || !content()) return;
    updateBounds();
    // When the point cannot be mapped, m_dragging stays false and OnDrag() ignores the gesture.
    if (!localCursor(e.position, m_cursorStart)) return;
    m_contentStart = content()->anchoredPosition();
    m_dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!m_dragging || !isActiveAndEnabled() || !content()) return;
    Vec2 cursor;
    if (!localCursor(e.position, cursor)) return;
    updateBounds();
    // Measured from the start of the drag rather than the last event, so errors do not add up and
    // the content returns when the finger does.
    Vec2 p = m_contentStart + (cursor - m_cursorStart);
    const Vec2 offset = calculateOffset(p - content()->anchoredPosition());
    // Puts the content exactly on its edge. Clamped stops there; Elastic then gives back a reduced
    // part of the pull: 1000 too far in a view of 1000 ends about 355 past the edge.
    p = p + offset;
    if (movementType == MovementType::Elastic)
        for (int a = 0; a < 2; ++a)
            if (at(offset, a) != 0) at(p, a) -= rubberDelta(at(offset, a), at(m_view.size(), a));
    setContentPosition(p);
}

// Leaves m_velocity alone: the speed gathered during the drag becomes the fling.
void ScrollRect::OnEndDrag(PointerEventData&) { m_dragging = false; }

void ScrollRect::OnDisable() {
    m_dragging = false;
    m_velocity = {};
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content();
    if (!c) return;
    updateBounds();
    const float dt = Time::unscaledDeltaTime();
    // Without elapsed time there is no speed to measure, and 1 / dt below would divide by zero.
    if (dt <= 0) return;
    const Vec2 offset = calculateOffset({});
    // During a drag OnDrag() alone sets the position.
    if (!m_dragging && (offset != Vec2{} || m_velocity != Vec2{})) {
        Vec2 p = c->anchoredPosition();
        for (int a = 0; a < 2; ++a) {
            if (movementType == MovementType::Elastic && at(offset, a) != 0) {
                float speed = at(m_velocity, a);
                // The target is the present position plus the offset, which is the nearest edge.
                // Any fling speed on this axis enters the spring, so the content runs on past the
                // edge before it returns.
                at(p, a) = smoothDamp(at(p, a), at(p, a) + at(offset, a), speed, elasticity, dt);
                if (std::fabs(speed) < 1.0f) speed = 0;
                at(m_velocity, a) = speed;
            } else if (inertia) {
                // The power makes the slowdown independent of frame rate: two steps of half a
                // second multiply by about 0.367 each, the same 0.135 as one full second.
                at(m_velocity, a) *= std::pow(decelerationRate, dt);
                // Speeds below one unit per second become 0, or the decay would go on without end.
                if (std::fabs(at(m_velocity, a)) < 1.0f) at(m_velocity, a) = 0;
                at(p, a) += at(m_velocity, a) * dt;
            } else {
                at(m_velocity, a) = 0;
            }
        }
        if (movementType == MovementType::Clamped) {
            // Checks the new position before it is written, so the content is never placed beyond
            // its edge, even for a frame.
            const Vec2 clampOffset = calculateOffset(p - c->anchoredPosition());
            p = p + clampOffset;
        }
        setContentPosition(p);
    }
    if (m_dragging && inertia && m_hasPrev) {
        // Speed of the finger, smoothed over a few frames so one jerky
        // frame before the release does not decide the fling.
        const Vec2 now = (c->anchoredPosition() - m_prevPosition) * (1.0f / dt);
        // At 60 frames a second k is 1/6. The cap of 1 keeps frames longer than 0.1 s from
        // overshooting the measured speed.
        const float k = std::min(1.0f, dt * 10.0f);
        m_velocity = m_velocity + (now - m_velocity) * k;
    }
    // Must come after the speed is measured, because it overwrites m_prevPosition.
    reportIfMoved();
}

void ScrollRect::reportIfMoved() {
    RectTransform* c = content();
    if (!c) return;
    updateBounds();
    const Vec2 p = c->anchoredPosition();
    // A resized view or content counts as a move too, since it changes the normalized position.
    const bool moved = !m_hasPrev || p != m_prevPosition || m_view.min != m_prevView.min ||
                       m_view.max != m_prevView.max || m_contentBounds.min != m_prevContent.min ||
                       m_contentBounds.max != m_prevContent.max;
    const bool first = !m_hasPrev;
    m_prevPosition = p;
    m_prevView = m_view;
    m_prevContent = m_contentBounds;
    m_hasPrev = true;
    // The first call only records a starting point. The state is stored before listeners run, so
    // content moved by a listener is reported on the next frame.
    if (moved && !first) onValueChanged.invoke(normalizedPosition());
}

Vec2 ScrollRect::normalizedPosition() const {
    updateBounds();
    Vec2 n{};
    for (int a = 0; a < 2; ++a) {
        const float hidden = at(m_contentBounds.size(), a) - at(m_view.size(), a);
        // Nothing is hidden, so there is nothing to divide by: the result is 1 if the content
        // starts below the view's lower edge, otherwise 0.
        if (hidden <= 0.001f)
            at(n, a) = at(m_view.min, a) > at(m_contentBounds.min, a) ? 1.0f : 0.0f;
        else
            at(n, a) = (at(m_view.min, a) - at(m_contentBounds.min, a)) / hidden;
    }
    return n;
}

void ScrollRect::setNormalizedPosition(Vec2 p) {
    setNormalizedAxis(p.x, 0);
    setNormalizedAxis(p.y, 1);
}

// The reverse of normalizedPosition(): finds where the content's lower edge must lie and shifts it
// there. The value is not clamped, and an axis switched off for dragging moves as well. Listeners
// hear of it from the next reportIfMoved().
void ScrollRect::setNormalizedAxis(float value, int a) {
    RectTransform* c = content();
    if (!c) return;
    updateBounds();
    const float hidden = at(m_contentBounds.size(), a) - at(m_view.size(), a);
    const float wantedMin = at(m_view.min, a) - value * hidden;
    Vec2 p = c->anchoredPosition();
    const float move = wantedMin - at(m_contentBounds.min, a);
    // Tiny differences are skipped, which leaves the speed running and avoids a layout.
    if (std::fabs(move) > 0.01f) {
        at(p, a) += move;
        c->setAnchoredPosition(p);
        at(m_velocity, a) = 0;
        updateBounds();
    }
}

void ScrollRect::Deserialize(FieldReader& f) {
    f.read("horizontal", horizontal);
    f.read("vertical", vertical);
    f.readEnum("movementType", movementType,
               {{"Unrestricted", MovementType::Unrestricted},
                {"Elastic", MovementType::Elastic},
                {"Clamped", MovementType::Clamped}});
    f.read("elasticity", elasticity);
    f.read("inertia", inertia);
    f.read("decelerationRate", decelerationRate);
    std::string path;
    f.read("content", path);
    if (!path.empty()) m_content.setPath(path);
    // The string is reused; clearing it keeps the content's path from being taken for the
    // viewport's.
    path.clear();
    f.read("viewport", path);
    if (!path.empty()) {
        m_viewportSet = true;
        m_viewport.setPath(path);
    }
}

} // namespace eng::ui
