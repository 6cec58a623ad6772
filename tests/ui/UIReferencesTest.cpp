// Widgets and the event system hold other nodes across frames; what they
// hold may be destroyed under them, even in the middle of a click.

#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Toggle.h"
#include "tests/ui/UITestSupport.h"

namespace {

using eng::Vec2;
using eng::ui::Button;
using eng::ui::Image;

class UIReferences : public uitest::UIWorld {
protected:
    UIReferences() {
        Image& img = image("Buy", uitest::at(0, 0, 300, 120));
        button = &img.gameObject().AddComponent<Button>();
        // The look goes on a separate badge, as a file may name one.
        badge = &image("Badge", uitest::at(0, 400, 100, 100));
        button->setTargetGraphic(badge);
        button->onClick.addListener([this] { ++clicks; });
        frame();
    }
    Button* button = nullptr;
    Image* badge = nullptr;
    int clicks = 0;
    const Vec2 centre{540, 960};
};

TEST_F(UIReferences, WidgetsLetGoOfAComponentDestroyedOnANodeThatStays) {
    Image& check = image("Check", uitest::at(0, -400, 50, 50));
    auto& group = node("Group", uitest::at(0, 0, 10, 10)).AddComponent<eng::ui::ToggleGroup>();
    group.allowSwitchOff = true;
    auto& toggle = image("Toggle", uitest::at(0, 700, 100, 100))
                       .gameObject()
                       .AddComponent<eng::ui::Toggle>();
    toggle.setGraphic(&check);
    toggle.setGroup(&group);
    frame();
    ASSERT_EQ(button->targetGraphic(), badge);

    eng::GameObject& badgeNode = badge->gameObject();
    world.Destroy(*badge);
    world.Destroy(check);
    world.Destroy(group);
    frame(3); // the widgets' Update looks at their targets every frame
    EXPECT_EQ(button->targetGraphic(), nullptr);
    EXPECT_EQ(toggle.graphic(), nullptr);
    EXPECT_EQ(toggle.group(), nullptr);
    EXPECT_TRUE(badgeNode.activeInHierarchy()) << "only the component went";
    toggle.setIsOn(true); // shows a check mark it no longer has
    EXPECT_TRUE(toggle.isOn());
}

struct MidClickCase {
    const char* name;
    std::function<void(eng::World&, Button&, Image& badge)> destroy;
    int clicks;
};

TEST_F(UIReferences, SomethingDestroyedBetweenPressAndReleaseIsNotTouched) {
    const MidClickCase cases[] = {
        {"its target graphic", [](eng::World& w, Button&, Image& g) { w.Destroy(g); }, 1},
        {"the button", [](eng::World& w, Button& b, Image&) { w.Destroy(b); }, 0},
        {"the button's node",
         [](eng::World& w, Button& b, Image&) { w.Destroy(b.gameObject()); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh button and badge for each case, placed like the fixture's.
        Image& img = image("Sell", uitest::at(0, 0, 300, 120));
        img.gameObject().SetAsLastSibling();
        auto& b = img.gameObject().AddComponent<Button>();
        Image& g = image("Tag", uitest::at(0, 400, 100, 100));
        b.setTargetGraphic(&g);
        int n = 0;
        b.onClick.addListener([&n] { ++n; });
        // Some of these go in the case: the clean-up holds them by handle.
        const eng::Handle<eng::GameObject> nodes[] = {img.gameObject(), g.gameObject()};
        frame();

        press(centre);
        c.destroy(world, b, g);
        frame(); // freed at the end of this frame
        release(centre);
        frame(3);
        EXPECT_EQ(n, c.clicks);
        if (c.clicks) {
            EXPECT_EQ(b.targetGraphic(), nullptr); // b is still there in this case
        }
        for (const auto& o : nodes)
            if (o) world.Destroy(*o);
        frame();
    }
}

TEST_F(UIReferences, AButtonMayDestroyItselfOrItsNodeFromItsOwnClick) {
    for (const bool wholeNode : {false, true}) {
        SCOPED_TRACE(wholeNode ? "node" : "button");
        Image& img = image("Close", uitest::at(0, 0, 300, 120));
        img.gameObject().SetAsLastSibling();
        auto& b = img.gameObject().AddComponent<Button>();
        int n = 0;
        b.onClick.addListener([&, wholeNode] {
            ++n;
            if (wholeNode)
                world.Destroy(b.gameObject());
            else
                world.Destroy(b);
        });
        frame();
        tap(centre);
        EXPECT_EQ(n, 1);
        tap(centre);
        EXPECT_EQ(n, 1);
        if (!wholeNode) world.Destroy(img.gameObject());
        frame();
    }
    // The image left behind by the button still took the tap; once the node
    // had gone, the tap reached the button behind it.
    EXPECT_EQ(clicks, 1);
}

} // namespace
