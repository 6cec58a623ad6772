// Toggles in a group, slider dragging, scroll view motion.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "tests/ui/UITestSupport.h"

namespace {

using eng::Vec2;
using eng::ui::RectTransform;

// ---- toggles ----------------------------------------------------------------

class UIToggle : public uitest::UIWorld {
protected:
    // Each toggle gets its state and group before its listener, so the set-up leaves the log empty
    // and the tests can compare it exactly. Only Tab0 starts on, which already satisfies the rule
    // of one on per group.
    UIToggle() {
        eng::GameObject& tabs = node("Tabs", uitest::at(0, 0, 900, 100));
        group = &tabs.AddComponent<eng::ui::ToggleGroup>();
        for (int i = 0; i < 3; ++i) {
            const std::string name = "Tab" + std::to_string(i);
            eng::ui::Image& back = image(tabs, name, uitest::at(-300.0f + 300.0f * i, 0, 280, 100));
            auto& check = image(back.gameObject(), "Check", uitest::stretch());
            // The check mark is stretched over the whole tab. As a raycast target it would lie in
            // front of the background that carries the Toggle.
            check.setRaycastTarget(false);
            auto& t = back.gameObject().AddComponent<eng::ui::Toggle>();
            t.setGraphic(&check);
            t.setIsOn(i == 0);
            t.setGroup(group);
            // The name is captured by value because the loop's string is gone after each pass,
            // while the listener lives on.
            t.onValueChanged.addListener([this, name](bool on) { log.push_back(name + (on ? " on" : " off")); });
            toggles.push_back(&t);
        }
        frame();
    }
    // Tab centres in screen pixels, with the screen's centre at (540, 960): i = 2 gives 840, the
    // middle of a tab covering x 700..980.
    Vec2 tabCentre(int i) const { return {540.0f - 300.0f + 300.0f * i, 960}; }
    std::vector<bool> states() const {
        std::vector<bool> s;
        for (auto* t : toggles) s.push_back(t->isOn());
        return s;
    }
    eng::ui::ToggleGroup* group = nullptr;
    std::vector<eng::ui::Toggle*> toggles;
    std::vector<std::string> log;
};

TEST_F(UIToggle, OneTabOfAGroupIsOnAtATime) {
    tap(tabCentre(2));
    EXPECT_EQ(states(), (std::vector<bool>{false, false, true}));
    // The exact comparison also fixes the order: the tab that loses its place reports before the
    // one that was tapped.
    EXPECT_EQ(log, (std::vector<std::string>{"Tab0 off", "Tab2 on"}));
    EXPECT_EQ(toggles[0]->graphic()->fade(), 0.0f);
    EXPECT_EQ(toggles[2]->graphic()->fade(), 1.0f);

    log.clear();
    // Neither a tap on the lit tab nor a call from code may leave the group with nothing on, and a
    // refused change reports nothing.
    tap(tabCentre(2));
    toggles[2]->setIsOn(false);
    EXPECT_EQ(states(), (std::vector<bool>{false, false, true})) << "one must stay on";
    EXPECT_TRUE(log.empty());

    // Skipping the notification does not skip the group: Tab2 still goes off, and neither toggle
    // reports.
    toggles[1]->setIsOnWithoutNotify(true);
    EXPECT_EQ(states(), (std::vector<bool>{false, true, false}));
    EXPECT_TRUE(log.empty());
}

TEST_F(UIToggle, AGroupThatAllowsSwitchingOffLetsTheLastOneGo) {
    group->allowSwitchOff = true;
    tap(tabCentre(0));
    EXPECT_EQ(states(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(log, (std::vector<std::string>{"Tab0 off"}));
}

TEST_F(UIToggle, ALoneToggleFlipsAndAnUnusableOneDoesNot) {
    // Out of the group, Tab1 flips both ways while Tab0 stays on, so the log holds no entry for
    // Tab0.
    toggles[1]->setGroup(nullptr);
    tap(tabCentre(1));
    tap(tabCentre(1));
    EXPECT_EQ(log, (std::vector<std::string>{"Tab1 on", "Tab1 off"}));
    // Two taps have left Tab1 off, so a tap that got through would show as on.
    toggles[1]->setInteractable(false);
    tap(tabCentre(1));
    EXPECT_FALSE(toggles[1]->isOn());
}

// ---- slider -----------------------------------------------------------------

class UISlider : public uitest::UIWorld {
protected:
    UISlider() {
        // A 400-wide track: x 340..740 on the screen.
        eng::GameObject& s = node("Slider", uitest::at(0, 0, 400, 40));
        s.AddComponent<eng::ui::Image>();
        eng::GameObject& fillArea = node(s, "Fill Area", uitest::stretch());
        eng::GameObject& fill = node(fillArea, "Fill", uitest::stretch());
        fill.AddComponent<eng::ui::Image>();
        eng::GameObject& slideArea = node(s, "Handle Slide Area", uitest::stretch());
        // Anchored to the left edge over the full height, 40 wide and centred on its anchor, so
        // the slider can place it by moving the anchor along x.
        eng::GameObject& handle = node(slideArea, "Handle", {{0, 0}, {0, 1}, {.5f, .5f}, {40, 0}, {0, 0}});
        handle.AddComponent<eng::ui::Image>();
        slider = &s.AddComponent<eng::ui::Slider>();
        slider->setFillRect(fill.GetComponent<RectTransform>());
        slider->setHandleRect(handle.GetComponent<RectTransform>());
        slider->setRange(0, 10);
        // Added after the range is set, so nothing from the set-up lands in the reported values.
        slider->onValueChanged.addListener([this](float v) { reported.push_back(v); });
        frame();
    }
    float handleCentreX() const {
        return slider->handleRect()->worldBounds().x + slider->handleRect()->worldBounds().width / 2;
    }
    eng::ui::Slider* slider = nullptr;
    std::vector<float> reported;
};

// At value 0 the handle covers x 320..360, so a press at 440 lands on the bare track: (440 - 340)
// / 400 = 0.25, or 2.5 of 10. Moving to 444 gives 0.26, or 2.6.
TEST_F(UISlider, PressingTheTrackJumpsAndDraggingFollowsTheFinger) {
    press({440, 960}); // a quarter along
    EXPECT_FLOAT_EQ(slider->value(), 2.5f);
    EXPECT_FLOAT_EQ(slider->fillRect()->anchorMax().x, 0.25f);
    EXPECT_NEAR(handleCentreX(), 440, 0.01f);

    // No drag threshold: the first few pixels already move it.
    moveTo({444, 960});
    EXPECT_FLOAT_EQ(slider->value(), 2.6f);
    moveTo({900, 900}); // past the end, and off the slider
    EXPECT_FLOAT_EQ(slider->value(), 10.0f);
    release({900, 900});
    EXPECT_FLOAT_EQ(reported.back(), 10.0f);
    EXPECT_NEAR(slider->fillRect()->worldBounds().width, 400, 0.01f);
}

// The handle covers x 520..560, so this press is on it, 10 right of its centre. That offset is
// kept for the whole drag: at 590 the centre belongs at 580, and 240 / 400 of the range is 6.
// Without the offset the value would be 6.25.
TEST_F(UISlider, TakingTheHandleOffCentreDoesNotMakeItJump) {
    slider->setValue(5); // handle centre at x 540
    press({550, 960});
    EXPECT_FLOAT_EQ(slider->value(), 5.0f);
    moveTo({590, 960});
    EXPECT_NEAR(slider->value(), 6.0f, 1e-4f);
    release({590, 960});
}

TEST_F(UISlider, WholeNumbersReversedAndUnusable) {
    slider->setWholeNumbers(true);
    // Counted from the right, x 440 is (740 - 440) / 400 = 0.75, or 7.5, which whole numbers round
    // to 8. The fill now grows from the right edge, so its left anchor moves to 1 - 0.8 = 0.2.
    slider->setDirection(eng::ui::Slider::Direction::RightToLeft);
    tap({440, 960}); // a quarter from the left is three quarters from the start
    EXPECT_FLOAT_EQ(slider->value(), 8.0f);
    EXPECT_FLOAT_EQ(slider->fillRect()->anchorMin().x, 0.2f);

    slider->setInteractable(false);
    // If the slider still took touches, this tap would set 1: 40 of 400 from the right end.
    tap({700, 960});
    EXPECT_FLOAT_EQ(slider->value(), 8.0f);
    slider->setValue(42);
    EXPECT_FLOAT_EQ(slider->value(), 10.0f) << "code still sets it, within the range";
}

// ---- scroll view ------------------------------------------------------------

// A 600 x 800 view (y 560..1360 on the screen) over a 3000-unit list.
class UIScrollView : public uitest::UIWorld {
protected:
    UIScrollView() {
        eng::GameObject& v = node("Scroll View", uitest::at(0, 0, 600, 800));
        v.AddComponent<eng::ui::Image>();
        scroll = &v.AddComponent<eng::ui::ScrollRect>();
        // Hung from the view's top edge by its own top edge, so y is 0 at the top and grows as the
        // list scrolls up, to 3000 - 800 = 2200 at the bottom.
        eng::GameObject& c = node(v, "Content", {{0, 1}, {1, 1}, {.5f, 1}, {0, 3000}, {0, 0}});
        content = c.GetComponent<RectTransform>();
        scroll->setContent(content);
        scroll->onValueChanged.addListener([this](Vec2 p) { reported.push_back(p); });
        frame();
    }
    float y() const { return content->anchoredPosition().y; }

    eng::ui::ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    std::vector<Vec2> reported;
};

TEST_F(UIScrollView, AFlingCoastsAndSlowsToAStop) {
    // 200 units in 10 frames: 1200 units a second.
    drag({540, 900}, {540, 1100}, 10);
    const float released = y();
    float speed = scroll->velocity().y;
    // The bound is below the finger's 1200 but still enough for the coasting check: at the decay
    // tested below, 800 units a second carries the list about 400 further.
    EXPECT_GT(speed, 800);
    float last = released;
    int frames = 0;
    // The frame limit, ten seconds at 60 frames a second, keeps a list that never stops from
    // hanging the test.
    while (scroll->velocity().y > 0 && frames < 600) {
        frame();
        ++frames;
        const float v = scroll->velocity().y;
        // The frame that ends the motion sets the speed to zero, so the decay ratio holds only for
        // the frames before it.
        if (v > 0) {
            // A second of coasting leaves 0.135 of the speed, which is a factor of about 0.967 for
            // each frame of 1/60 s.
            EXPECT_NEAR(v / speed, std::pow(0.135f, 1.0f / 60.0f), 1e-3f);
            EXPECT_GT(y(), last) << "still moving up";
        }
        last = y();
        speed = v;
    }
    EXPECT_LT(frames, 600) << "it stops";
    EXPECT_GT(y(), released + 300) << "it coasted";
    frame(5);
    EXPECT_EQ(y(), last) << "and stays stopped";
    ASSERT_FALSE(reported.empty());
    EXPECT_NEAR(reported.back().y, scroll->verticalNormalizedPosition(), 1e-5f);
}

TEST_F(UIScrollView, PulledPastTheTopItResistsAndSpringsBack) {
    press({540, 1000});
    for (int i = 1; i <= 10; ++i) moveTo({540, 1000.0f - 40.0f * i});
    // Pulling down past the top makes y negative, so the sign is turned to get the stretch. The
    // finger moves 400 in ten steps of 40.
    const float pulled = -y();
    EXPECT_GT(pulled, 50);
    EXPECT_LT(pulled, 400 - 10) << "the rubber band gives less than the finger moved";
    release({540, 600});

    // Elasticity 0.1 s: back within half a second, never past the top.
    for (int i = 0; i < 30; ++i) {
        frame();
        // A positive y would mean the spring had carried the list past its resting place into
        // normal scrolling.
        EXPECT_LE(y(), 0.5f);
    }
    EXPECT_NEAR(y(), 0, 1.0f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-3f);
}

TEST_F(UIScrollView, ClampedStopsAtTheEnds) {
    scroll->movementType = eng::ui::ScrollRect::MovementType::Clamped;
    drag({540, 1000}, {540, 700}, 6);
    EXPECT_EQ(y(), 0);
    scroll->setVerticalNormalizedPosition(0);
    drag({540, 700}, {540, 1200}, 6);
    // A second of frames gives any speed left from the drag time to act. The list must still rest
    // on its lower limit of 2200.
    frame(60);
    EXPECT_NEAR(y(), 2200, 0.01f);
}

TEST_F(UIScrollView, NormalizedPositionRunsFromBottomToTop) {
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-4f);
    scroll->setVerticalNormalizedPosition(0);
    EXPECT_NEAR(y(), 2200, 0.01f);
    scroll->setVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(y(), 1100, 0.01f);
    frame();
    ASSERT_FALSE(reported.empty());
    EXPECT_NEAR(reported.back().y, 0.5f, 1e-4f);

    // Shorter content than the view: it stays at the top.
    content->setSizeDelta({0, 300});
    frame(60);
    EXPECT_NEAR(y(), 0, 0.5f);
}

TEST_F(UIScrollView, RowsOutsideTheViewportAreClippedAway) {
    // The fixture adds only an Image and a ScrollRect to the view, so the mask has to come with
    // the scroll rect.
    ASSERT_NE(scroll->gameObject().GetComponent<eng::ui::RectMask>(), nullptr);
    image(content->gameObject(), "Row0", {{.5f, 1}, {.5f, 1}, {.5f, 1}, {600, 100}, {0, 0}});
    // Its top edge is 2000 below the list's top and the view is 800 high, so no part of it shows
    // and it must produce no quad.
    image(content->gameObject(), "Row20", {{.5f, 1}, {.5f, 1}, {.5f, 1}, {600, 100}, {0, -2000}});
    uitest::RecordingSink sink;
    eng::ui::Canvas::drawAll(sink);
    ASSERT_EQ(sink.quads.size(), 2u); // the view's background and the first row
    EXPECT_TRUE(sink.quads[1].clipped);
    // The view's own rectangle on the screen: 540 - 300 = 240 and 960 - 400 = 560.
    EXPECT_EQ(sink.quads[1].clip, (eng::Rect{240, 560, 600, 800}));
}

} // namespace
