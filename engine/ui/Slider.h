#pragma once
// A value between minValue and maxValue, shown by a fill rectangle that
// grows along the slider and a handle that sits at the value, and set by
// pressing or dragging along it (when interactable). The slider takes the
// drag at once, without the drag threshold, so it works inside scroll views.
//
// The fill's and the handle's anchors are driven; their parents' rectangles
// are the track the value maps onto.

#include <nlohmann/json_fwd.hpp>

#include "engine/ui/Selectable.h"

namespace eng::ui {

class RectTransform;

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Direction direction() const { return m_direction; }
    void setDirection(Direction d);
    float minValue() const { return m_min; }
    float maxValue() const { return m_max; }
    void setRange(float min, float max);
    bool wholeNumbers() const { return m_wholeNumbers; }
    void setWholeNumbers(bool on);

    float value() const { return m_value; }
    // Clamped to the range (and rounded with wholeNumbers); reports a change.
    void setValue(float v);
    void setValueWithoutNotify(float v);
    float normalizedValue() const;
    void setNormalizedValue(float n);

    RectTransform* fillRect() const;
    void setFillRect(RectTransform* rt);
    RectTransform* handleRect() const;
    void setHandleRect(RectTransform* rt);

    Signal<float> onValueChanged;

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnEnable() override;
    // The fill and handle a file names exist by now.
    void Start() override { updateVisuals(); }
    void Deserialize(FieldReader& fields) override;

private:
    void set(float v, bool notify);
    float clampValue(float v) const;
    void updateVisuals();
    void updateDrag(const PointerEventData& e);
    RectTransform* track() const;
    int axis() const;
    bool reversed() const;

    Direction m_direction = Direction::LeftToRight;
    float m_min = 0.0f, m_max = 1.0f;
    bool m_wholeNumbers = false;
    float m_value = 0.0f;
    UIRef<RectTransform> m_fill, m_handle;
    Vec2 m_grabOffset{}; // where on the handle the finger took it
};

} // namespace eng::ui
