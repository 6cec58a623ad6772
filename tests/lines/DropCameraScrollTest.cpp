// The scroll view that drives the factory camera: the camera stands at the
// top of its range with the content at rest and comes down along a parabola
// as the content scrolls.

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/lines/DropCameraScroll.h"

#include <gtest/gtest.h>

TEST(DropCameraScroll, TheCameraFollowsTheContentOnAParabolaFromTheTop) {
    eng::World world;
    auto& cam = world.CreateObject("FactoryCamera").AddComponent<eng::Camera>();
    auto& view = world.CreateObject("ScrollView");
    view.AddComponent<eng::ui::RectTransform>();
    auto& scroll = view.AddComponent<eng::ui::ScrollRect>();
    auto& content = view.CreateChild("Content").AddComponent<eng::ui::RectTransform>();
    scroll.setContent(&content);
    auto& drop = view.AddComponent<DropCameraScroll>();
    drop.mainCamera.set(&cam);
    drop.NormalTop = 10.0f;
    world.frame(1.0f / 60.0f);
    ASSERT_EQ(scroll.onValueChanged.listenerCount(), 1u);

    struct Case {
        float anchoredY, cameraY;
    };
    // MaxTop 97: the range is 87 above NormalTop, and a = y / 24542.
    for (const Case c : {Case{0.0f, 97.0f}, Case{12271.0f, 10.0f + 87.0f * 0.75f},
                         Case{24542.0f, 10.0f}}) {
        SCOPED_TRACE(c.anchoredY);
        content.setAnchoredPosition({0.0f, c.anchoredY});
        scroll.onValueChanged.invoke({0.0f, 0.0f});
        EXPECT_NEAR(cam.transform().position().y, c.cameraY, 1e-3f);
        EXPECT_FLOAT_EQ(cam.transform().position().x, 0.0f);
    }
}
