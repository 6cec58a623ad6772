// Scene files can name every framework component.

#include "game/framework/FrameworkComponents.h"

#include "engine/scene/ComponentRegistry.h"

#include <gtest/gtest.h>

TEST(FrameworkComponents, EveryComponentIsKnownByItsName) {
    // Fills the registry, so it has to run before any lookup by name.
    registerFrameworkComponents();
    for (const char* name : {"BaseUI", "ControlAnimation", "AnimatorHelper", "Animator_Effect_hide",
                             "AutoHide", "ShakeCamera", "HCTweenAlpha", "HCTweenSpriteAlpha",
                             "HCTweenTextAlpha", "HCTweenLocalPosition", "HCTweenPosition",
                             "HCTweenRectTranPosition", "HCTweenLocalRotation", "HCTweenScale",
                             "UICanvasAdptiveCom", "UguiAdp", "BgScaleAdp", "PPTextureManage"}) {
        auto c = eng::ComponentRegistry::create(name);
        // Stops at the first unknown name, since the next check dereferences the component. That
        // check goes the opposite way, from the object back to the name it was created by.
        ASSERT_NE(c, nullptr) << name;
        EXPECT_EQ(eng::ComponentRegistry::nameOf(*c), name);
    }
}
