// UI built from a file, and drawn by the real renderer over a world camera.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/render/Camera.h"
#include "engine/render/GLContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/UI.h"
#include "tests/ui/UITestSupport.h"

namespace {

using eng::Vec2;

// A panel with one of each widget under test. Fields such as targetGraphic, group, fillRect and
// content name other nodes by a path from the node that holds the component, with ".." for its
// parent. Several point to children that come later in the file, so they cannot be resolved until
// those nodes exist. Colours appear in two forms, as a hex string and as an array of fractions.
constexpr const char* kPanel = R"({
  "name": "ShopPanel",
  "components": [ { "type": "RectTransform", "fields": { "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] } },
                  { "type": "Image", "fields": { "color": "FFF3E4FF" } },
                  { "type": "ToggleGroup" } ],
  "children": [
    { "name": "CloseButton",
      "components": [ { "type": "RectTransform", "fields": { "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
                                                             "sizeDelta": [120, 120], "anchoredPosition": [-20, -20] } },
                      { "type": "Image" },
                      { "type": "Button", "fields": { "targetGraphic": "Icon", "interactable": false,
                                                      "colors": { "disabled": [0.5, 0.5, 0.5, 1], "fadeDuration": 0 } } } ],
      "children": [ { "name": "Icon", "components": [ { "type": "RectTransform", "fields": { "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] } },
                                                      { "type": "Image", "fields": { "raycastTarget": false } } ] },
                    { "name": "Text", "components": [ { "type": "Text", "fields": { "text": "X", "fontSize": 48, "alignment": "MiddleCenter" } } ] } ] },
    { "name": "BonusTab",
      "components": [ { "type": "RectTransform", "fields": { "anchoredPosition": [-200, 500] } },
                      { "type": "Image" }, { "type": "Toggle", "fields": { "group": "..", "graphic": "Check" } } ],
      "children": [ { "name": "Check", "components": [ { "type": "Image" } ] } ] },
    { "name": "BoostTab",
      "components": [ { "type": "RectTransform", "fields": { "anchoredPosition": [200, 500] } },
                      { "type": "Image" }, { "type": "Toggle", "fields": { "group": "..", "graphic": "Check" } } ],
      "children": [ { "name": "Check", "components": [ { "type": "Image" } ] } ] },
    { "name": "Volume",
      "components": [ { "type": "RectTransform", "fields": { "sizeDelta": [400, 40] } },
                      { "type": "Slider", "fields": { "maxValue": 100, "value": 30, "wholeNumbers": true, "fillRect": "Fill Area/Fill" } } ],
      "children": [ { "name": "Fill Area", "components": [ { "type": "RectTransform", "fields": { "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] } } ],
                      "children": [ { "name": "Fill", "components": [ { "type": "RectTransform" }, { "type": "Image", "fields": { "type": "Filled", "fillMethod": "Radial360", "fillAmount": 0.25 } } ] } ] } ] },
    { "name": "BonusScroll",
      "components": [ { "type": "RectTransform", "fields": { "sizeDelta": [600, 800], "anchoredPosition": [0, -400] } },
                      { "type": "ScrollRect", "fields": { "movementType": "Clamped", "content": "Viewport/BonusContent", "viewport": "Viewport" } } ],
      "children": [ { "name": "Viewport", "components": [ { "type": "RectTransform", "fields": { "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] } } ],
                      "children": [ { "name": "BonusContent", "components": [ { "type": "RectTransform" } ] } ] } ] }
  ]
})";

// Works on the canvas that UIWorld provides; the tests hang the panel from the file below it.
class UIFromFile : public uitest::UIWorld {
protected:
    // The file names its components by type, so the types must be registered before instantiate()
    // looks them up; the constructor runs ahead of every test body.
    UIFromFile() { eng::ui::registerUIComponents(); }
};

TEST_F(UIFromFile, APanelFileBuildsWorkingWidgets) {
    std::string error;
    // Builds the tree under the canvas. On failure the result is null and error holds the reason,
    // which the assertion prints.
    eng::GameObject* panel =
        eng::SceneFile::instantiate(nlohmann::json::parse(kPanel), canvasObject, nullptr, error);
    ASSERT_NE(panel, nullptr) << error;
    frame();

    auto* back = panel->GetComponent<eng::ui::Image>();
    // The hex string is read as red, green, blue, alpha: FFF3E4FF is FF, F3, E4 and fully opaque.
    EXPECT_EQ(back->color(), eng::Color::bytes(0xFF, 0xF3, 0xE4));

    // The close button: top-right corner, greyed through its icon.
    auto* close = panel->Find("CloseButton")->GetComponent<eng::ui::Button>();
    // Anchor and pivot both sit in the top-right corner, so the right edge is at 1080 - 20 = 1060
    // and the left one 120 further in, at 940, which is 1080 - 140. The height works the same way
    // from 1920.
    EXPECT_EQ(close->gameObject().GetComponent<eng::ui::RectTransform>()->worldBounds(),
              (eng::Rect{1080 - 140, 1920 - 140, 120, 120}));
    auto* icon = panel->Find("CloseButton/Icon")->GetComponent<eng::ui::Image>();
    EXPECT_EQ(close->targetGraphic(), icon);
    // One frame is enough for the disabled tint because the file sets fadeDuration to 0.
    EXPECT_EQ(icon->tint(), (eng::Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(close->caption()->text(), "X");
    EXPECT_EQ(close->caption()->alignment, eng::ui::Text::Anchor::MiddleCenter);

    // Two tabs in the panel's group: the group switched the first one on.
    auto* bonus = panel->Find("BonusTab")->GetComponent<eng::ui::Toggle>();
    auto* boost = panel->Find("BoostTab")->GetComponent<eng::ui::Toggle>();
    EXPECT_EQ(bonus->group(), panel->GetComponent<eng::ui::ToggleGroup>());
    EXPECT_TRUE(bonus->isOn());
    // The middle of BoostTab: the canvas centre (540, 960) plus the tab's offset (200, 500).
    tap({540 + 200, 960 + 500});
    EXPECT_TRUE(boost->isOn());
    EXPECT_FALSE(bonus->isOn());
    // The check mark of the tab that went off is hidden through its fade value.
    EXPECT_EQ(bonus->graphic()->fade(), 0.0f);

    auto* volume = panel->Find("Volume")->GetComponent<eng::ui::Slider>();
    EXPECT_EQ(volume->value(), 30.0f);
    // The slider moves the fill by its anchor: 30 out of 100 puts the right anchor at 0.3.
    EXPECT_FLOAT_EQ(volume->fillRect()->anchorMax().x, 0.3f);
    auto* fill = panel->Find("Volume/Fill Area/Fill")->GetComponent<eng::ui::Image>();
    EXPECT_EQ(fill->type, eng::ui::Image::Type::Filled);
    EXPECT_EQ(fill->fillMethod, eng::ui::Image::FillMethod::Radial360);
    // Still the 0.25 from the file, although the slider stands at 0.3: the slider sizes the fill's
    // rectangle and leaves the image's own fill amount alone.
    EXPECT_EQ(fill->fillAmount(), 0.25f);

    auto* scroll = panel->Find("BonusScroll")->GetComponent<eng::ui::ScrollRect>();
    EXPECT_EQ(scroll->content(), panel->Find("BonusScroll/Viewport/BonusContent")->GetComponent<eng::ui::RectTransform>());
    // The file lists no mask on the viewport, so this one was added while the scroll view was set
    // up.
    EXPECT_NE(panel->Find("BonusScroll/Viewport")->GetComponent<eng::ui::RectMask>(), nullptr);
    EXPECT_EQ(scroll->movementType, eng::ui::ScrollRect::MovementType::Clamped);
}

TEST_F(UIFromFile, ReferencesToDestroyedNodesReadEmpty) {
    std::string error;
    eng::GameObject* panel =
        eng::SceneFile::instantiate(nlohmann::json::parse(kPanel), canvasObject, nullptr, error);
    ASSERT_NE(panel, nullptr) << error;
    frame();
    auto* close = panel->Find("CloseButton")->GetComponent<eng::ui::Button>();
    // Proves that the path was resolved first; otherwise the null check after the destruction
    // would pass for the wrong reason.
    ASSERT_NE(close->targetGraphic(), nullptr);
    world.Destroy(*panel->Find("CloseButton/Icon"));
    frame();
    // The reference has to notice that its node is gone and give null, not the old address.
    EXPECT_EQ(close->targetGraphic(), nullptr);
    frame(); // and the widget copes
}

// ---- drawn by the renderer --------------------------------------------------

// A world camera that sees every layer, a half-transparent white panel over
// the left half and an opaque blue one clipped to the top-right quarter.
class UIOnScreen : public uitest::UIWorld {
protected:
    // A tenth of 1080 by 1920 in both directions, so the shape of the screen is kept and one pixel
    // covers ten canvas units.
    static constexpr int kW = 108, kH = 192;
    void build() {
        // Set before frame() lays out the canvas, so that the layout fits the small picture.
        eng::ui::Canvas::setScreenSize({kW, kH});
        eng::GameObject& cam = world.CreateObject("Main Camera");
        auto& camera = cam.AddComponent<eng::Camera>();
        camera.setBackgroundColor(eng::Color::black());
        // Anchors from 0 to half the width with no extra size: the veil covers pixel columns 0 to
        // 53 over the full height.
        image("Veil", {{0, 0}, {0.5f, 1}, {.5f, .5f}, {0, 0}, {0, 0}}).setColor({1, 1, 1, 0.5f});
        // Columns 54 to 107 and the upper 96 rows. The node has no graphic of its own, it just
        // clips what is below it.
        eng::GameObject& view = node("View", {{0.5f, 0.5f}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}});
        view.AddComponent<eng::ui::RectMask>();
        // Much larger than the view and even than the screen, so any missing clip shows up in the
        // pixels.
        image(view, "Blue", uitest::at(0, 0, 2000, 4000)).setColor({0, 0, 1, 1});
        frame();
    }
};

TEST_F(UIOnScreen, OnlyTheOverlayCameraDrawsTheUI) {
    build();
    // The null backend still counts cameras and draw calls, so this test needs no graphics
    // context.
    eng::Renderer renderer(eng::Renderer::Backend::Null);
    renderer.renderWorld(world, kW, kH);
    // The camera made in build() and the overlay camera that draws the UI.
    EXPECT_EQ(renderer.stats().cameras, 2);
    // One batch per texture-and-clip run; a world camera drawing the UI too
    // would double them.
    EXPECT_EQ(renderer.stats().drawCalls, 2);
}

TEST_F(UIOnScreen, PixelsShowTheVeilOnceAndTheClippedPanel) {
    std::string error;
    eng::GLContextDef def;
    def.width = kW;
    def.height = kH;
    def.offscreen = true;
    auto gl = eng::GLContext::create(def, error);
    // A machine that cannot create an offscreen context skips the test instead of failing it.
    if (!gl) GTEST_SKIP() << "no offscreen GL: " << error;
    build();
    // Created after the context, which must be there before the renderer makes GL calls, and gl
    // stays alive to the end of the test.
    eng::Renderer renderer;
    renderer.renderWorld(world, kW, kH);
    const auto px = eng::readScreenPixels(kW, kH);
    ASSERT_EQ(px.size(), static_cast<std::size_t>(kW * kH * 4));
    // Reads red, green and blue of one pixel, with rows counted from the top and four bytes per
    // pixel. For at(20, 150) the index is (150 * 108 + 20) * 4 = 64880. Alpha is left out.
    auto at = [&](int x, int yFromTop) {
        const std::size_t i = (static_cast<std::size_t>(yFromTop) * kW + x) * 4;
        return std::array<int, 3>{px[i], px[i + 1], px[i + 2]};
    };
    // Half white over black, once: 128 (twice would be 191).
    const auto veil = at(20, 150);
    EXPECT_NEAR(veil[0], 128, 3);
    // Blue is checked beside red because the blue panel would reach this far without its clip.
    EXPECT_NEAR(veil[2], 128, 3);
    // Column 80 lies right of 54 and row 40 above 96, so the point is inside the view; row 150
    // below is outside it and shows the camera's black background.
    EXPECT_EQ(at(80, 40), (std::array<int, 3>{0, 0, 255})) << "inside the view";
    EXPECT_EQ(at(80, 150), (std::array<int, 3>{0, 0, 0})) << "clipped below the view";
}

} // namespace
