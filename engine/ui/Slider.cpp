/*
 * Maps a pointer position along a track to a value in a range, and mirrors that value in the
 * anchors of a fill and a handle. Presses and drags become a fraction of the track, which
 * setNormalizedValue turns into a value. Every setter ends in set, which clamps, stores, redraws
 * and then notifies, so listeners see anchors that already match. Direction is reduced to an axis
 * and a reversed flag, applied alike when drawing and when reading the pointer.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace eng::ui {
namespace {
// Returns a reference so callers can assign to the chosen component; axis 0 is x, anything else y.
float& along(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
float along(const Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
} // namespace

int Slider::axis() const {
    return (m_direction == Direction::LeftToRight || m_direction == Direction::RightToLeft) ? 0 : 1;
}

bool Slider::reversed() const {
    return m_direction == Direction::RightToLeft || m_direction == Direction::TopToBottom;
}

void Slider::setDirection(Direction d) {
    m_direction = d;
    updateVisuals();
}

void Slider::setRange(float min, float max) {
    m_min = min;
    m_max = max;
    set(m_value, true);
    // Needed even after set, which returns early if the value still fits: 5 in 0..10 widened to
    // 0..20 stays 5, yet its fraction drops from 0.5 to 0.25.
    updateVisuals();
}

void Slider::setWholeNumbers(bool on) {
    m_wholeNumbers = on;
    set(m_value, true);
    updateVisuals();
}

float Slider::clampValue(float v) const {
    // The bounds are ordered first because std::clamp requires lo <= hi, while a range may run
    // downwards.
    const float lo = std::min(m_min, m_max), hi = std::max(m_min, m_max);
    v = std::clamp(v, lo, hi);
    return m_wholeNumbers ? std::round(v) : v;
}

void Slider::setValue(float v) { set(v, true); }
void Slider::setValueWithoutNotify(float v) { set(v, false); }

void Slider::set(float v, bool notify) {
    const float c = clampValue(v);
    // Compared after clamping, so pushing past an end already reached neither redraws nor
    // notifies.
    if (c == m_value) return;
    m_value = c;
    updateVisuals();
    if (notify) onValueChanged.invoke(m_value);
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero; it shows as the start. A downward range works: 7.5 in
    // 10..0 gives -2.5 / -10 = 0.25.
    if (m_max == m_min) return 0.0f;
    return std::clamp((m_value - m_min) / (m_max - m_min), 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float n) { setValue(m_min + (m_max - m_min) * n); }

RectTransform* Slider::fillRect() const { return m_fill.get(*this); }
void Slider::setFillRect(RectTransform* rt) {
    m_fill.set(rt);
    updateVisuals();
}
RectTransform* Slider::handleRect() const { return m_handle.get(*this); }
void Slider::setHandleRect(RectTransform* rt) {
    m_handle.set(rt);
    updateVisuals();
}

void Slider::updateVisuals() {
    const int a = axis();
    const float n = normalizedValue();
    if (RectTransform* fill = fillRect()) {
        // The fill spans its parent fully across the axis and partly along it. At n = 0.25 it
        // covers 0 to 0.25, or 0.75 to 1 when reversed.
        Vec2 lo{0, 0}, hi{1, 1};
        if (reversed())
            along(lo, a) = 1.0f - n;
        else
            along(hi, a) = n;
        fill->setAnchors(lo, hi);
    }
    if (RectTransform* handle = handleRect()) {
        Vec2 lo = handle->anchorMin(), hi = handle->anchorMax();
        // Both anchors meet at one point along the axis, while those across it keep their authored
        // values.
        along(lo, a) = along(hi, a) = reversed() ? 1.0f - n : n;
        handle->setAnchors(lo, hi);
    }
}

// Prefers the handle's parent, then the fill's, because their anchors are fractions of that
// parent's rectangle; the slider's own rectangle is the fallback.
RectTransform* Slider::track() const {
    for (RectTransform* part : {handleRect(), fillRect()})
        if (part)
            if (GameObject* p = part->gameObject().parent())
                if (auto* rt = p->GetComponent<RectTransform>()) return rt;
    return gameObject().GetComponent<RectTransform>();
}

void Slider::updateDrag(const PointerEventData& e) {
    RectTransform* t = track();
    if (!t) return;
    Vec2 local;
    if (!t->worldToLocal(pointerInCanvasSpace(gameObject(), e.position), local)) return;
    const Rect r = t->rect();
    const int a = axis();
    const float size = a == 0 ? r.width : r.height;
    if (size <= 0) return;
    const float start = a == 0 ? r.x : r.y;
    // With a track from -100, 200 wide, a finger at 60 and a grab offset of 10 give (50 + 100) /
    // 200 = 0.75, or 0.25 after reversal.
    float n = (along(local - m_grabOffset, a) - start) / size;
    n = std::clamp(n, 0.0f, 1.0f);
    setNormalizedValue(reversed() ? 1.0f - n : n);
}

void Slider::OnPointerDown(PointerEventData& e) {
    if (!isActiveAndEnabled() || !isInteractable()) return;
    Selectable::OnPointerDown(e);
    // Cleared on each press, so a press on the bare track centres the handle under the finger
    // instead of reusing the last grab.
    m_grabOffset = {};
    // Taking the handle itself keeps it under the finger where it was
    // taken, instead of jumping its centre there.
    RectTransform* handle = handleRect();
    RectTransform* t = track();
    const Vec2 at = pointerInCanvasSpace(gameObject(), e.position);
    if (handle && t && handle->containsWorldPoint(at)) {
        Vec2 finger, centre;
        const Rect hr = handle->rect();
        const Vec3 c = handle->transform().localToWorld().apply(
            {hr.x + hr.width * 0.5f, hr.y + hr.height * 0.5f, 0.0f});
        // Both points are taken in the track's space, the one updateDrag subtracts the offset in.
        // Returning without updateDrag leaves the value alone until the finger moves.
        if (t->worldToLocal(at, finger) && t->worldToLocal({c.x, c.y}, centre))
            m_grabOffset = finger - centre;
        return;
    }
    updateDrag(e);
}

void Slider::OnDrag(PointerEventData& e) {
    if (!isActiveAndEnabled() || !isInteractable()) return;
    updateDrag(e);
}

void Slider::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Deserialize stores the value unclamped, so it is brought into range here, without notifying
    // listeners.
    m_value = clampValue(m_value);
    updateVisuals();
}

void Slider::Deserialize(FieldReader& f) {
    Selectable::Deserialize(f);
    f.readEnum("direction", m_direction,
               {{"LeftToRight", Direction::LeftToRight},
                {"RightToLeft", Direction::RightToLeft},
                {"BottomToTop", Direction::BottomToTop},
                {"TopToBottom", Direction::TopToBottom}});
    f.read("minValue", m_min);
    f.read("maxValue", m_max);
    f.read("wholeNumbers", m_wholeNumbers);
    f.read("value", m_value);
    std::string path;
    f.read("fillRect", path);
    if (!path.empty()) m_fill.setPath(path);
    path.clear();
    f.read("handleRect", path);
    if (!path.empty()) m_handle.setPath(path);
}

} // namespace eng::ui
