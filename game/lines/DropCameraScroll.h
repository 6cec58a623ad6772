#pragma once
// Lets a scroll view of the interface drive the factory camera's height: the
// further the content is scrolled, the lower the camera stands, easing out
// towards the top of the range.
//
// Template fields: "scrollRect" (path of the scroll view; the one on the same
// object when absent), "mainCamera" (path; the main camera when absent),
// "MaxTop", "NormalTop".

#include "engine/core/Math.h"
#include "engine/scene/ObjectRef.h"

namespace eng {
class Camera;
namespace ui {
class ScrollRect;
}
} // namespace eng

class DropCameraScroll : public eng::Component {
public:
    void Deserialize(eng::FieldReader& fields) override;
    void Start() override;
    void OnDestroy() override;

    // Places the camera for the content's current scroll.
    void onScroll();

    // ---- fields, in declaration order ----
    eng::ObjectRef<eng::ui::ScrollRect> scrollRect;
    float tempMin = 0.0f, tempMax = 0.0f;
    float D_value = 24542.0f;
    float MaxTop = 97.0f;
    float NormalTop = 0.0f;
    float D_value_top = 0.0f;
    eng::Vec3 _caneraVec{};
    eng::ObjectRef<eng::Camera> mainCamera;

private:
    int m_listener = 0;
};
