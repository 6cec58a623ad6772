#include "game/lines/DropCameraScroll.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

void DropCameraScroll::Deserialize(eng::FieldReader& fields) {
    eng::readRef(fields, "scrollRect", scrollRect);
    eng::readRef(fields, "mainCamera", mainCamera);
    fields.read("MaxTop", MaxTop);
    fields.read("NormalTop", NormalTop);
}

void DropCameraScroll::Start() {
    if (!scrollRect.get()) scrollRect.set(GetComponent<eng::ui::ScrollRect>());
    if (!mainCamera.get()) mainCamera.set(eng::Camera::main());
    // The scroll range the content was laid out for, in canvas units.
    tempMin = D_value = 24542.0f;
    tempMax = eng::ui::Canvas::screenSize().y;
    D_value_top = MaxTop - NormalTop;
    auto* scroll = scrollRect.get();
    if (!scroll) {
        eng::log::error("node '" + gameObject().path() +
                        "', component DropCameraScroll, key 'scrollRect': no scroll view to follow");
        return;
    }
    m_listener = scroll->onValueChanged.addListener([this](eng::Vec2) { onScroll(); });
}

void DropCameraScroll::OnDestroy() {
    if (auto* scroll = scrollRect.get(); scroll && m_listener) scroll->onValueChanged.removeListener(m_listener);
    m_listener = 0;
}

void DropCameraScroll::onScroll() {
    auto* scroll = scrollRect.get();
    auto* cam = mainCamera.get();
    if (!scroll || !cam) return;
    auto* content = scroll->content();
    if (!content) return;
    const float a = content->anchoredPosition().y / D_value;
    cam->transform().setPosition({_caneraVec.x, NormalTop + D_value_top * (1.0f - a * a), _caneraVec.z});
}
