// World-space canvases: a canvas that is an object of the world, drawn by
// the world cameras among the sprites and touched through its camera.

#include "engine/render/Camera.h"
#include "engine/render/Drawable.h"
#include "engine/render/GLContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "tests/ui/UITestSupport.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <string>

namespace {

using eng::Vec2;
using eng::ui::Canvas;
using eng::ui::EventSystem;
using eng::ui::Image;

// A flat quad over a world rectangle at its object's world z, sorted like a
// sprite of the default layer.
class ZQuad : public eng::Component, public eng::Drawable {
public:
    ZQuad(eng::Rect area, eng::Color colour) : m_area(area), m_colour(colour) {}
    void submit(eng::Renderer& r) override {
        eng::QuadDef q;
        q.corners = {Vec2{m_area.x, m_area.y}, Vec2{m_area.xMax(), m_area.y},
                     Vec2{m_area.xMax(), m_area.yMax()}, Vec2{m_area.x, m_area.yMax()}};
        q.color = m_colour;
        q.depth = transform().position().z;
        r.submit(q);
    }

private:
    eng::Rect m_area;
    eng::Color m_colour;
};

// A row of the factory: a line object moved and scaled by the factory, with
// a world canvas on it at 0.01 (100 canvas units to one line unit).
class UIWorldCanvas : public uitest::UIWorld {
protected:
    UIWorldCanvas() {
        line = &world.CreateObject("Line");
        panel = &line->CreateChild("Panel");
        worldCanvas = &panel->AddComponent<Canvas>();
        worldCanvas->renderMode = Canvas::RenderMode::WorldSpace;
        // Enabled as a screen canvas first, it was laid over the screen.
        panel->transform().setLocalScale({0.01f, 0.01f, 1.0f});
        eng::ui::rectTransformOf(*panel).setLayout(uitest::at(0, 0, 1080, 480));
    }

    eng::Camera& camera(const char* name, Vec2 at, float halfHeight) {
        eng::GameObject& o = world.CreateObject(name);
        o.transform().setPosition({at.x, at.y, 0});
        auto& c = o.AddComponent<eng::Camera>();
        c.setOrthographicSize(halfHeight);
        return c;
    }

    eng::GameObject* line = nullptr;
    eng::GameObject* panel = nullptr;
    Canvas* worldCanvas = nullptr;
};

TEST_F(UIWorldCanvas, KeepsItsOwnPlacementAndSize) {
    line->transform().setPosition({1, -2, 0});
    panel->transform().setLocalPosition({0.5f, 0, 0});
    frame();
    // A screen canvas would have been moved to the screen and scaled to it.
    EXPECT_EQ(panel->transform().localPosition().x, 0.5f);
    EXPECT_EQ(panel->transform().localScale().x, 0.01f);
    EXPECT_EQ(worldCanvas->size(), (Vec2{1080, 480}));
    EXPECT_EQ(canvas->size(), (Vec2{1080, 1920})) << "the screen canvas is what it was";
}

TEST_F(UIWorldCanvas, TouchesGoThroughTheCameraThatShowsIt) {
    line->transform().setPosition({1, -2, 0});
    line->transform().setLocalScale({2, 2, 1});
    panel->transform().setLocalPosition({0.5f, 0, 0});
    // Canvas origin in the world (2, -2), 0.02 world units per canvas unit:
    // the plate covers world x 2..6, y -2..0.
    Image& plate = image(*panel, "Plate", uitest::at(100, 50, 200, 100));
    // The main camera: 100 px per unit, world (1, 0) at the screen's centre.
    camera("Main", {1, 0}, 9.6f);
    frame();
    EXPECT_FLOAT_EQ(worldCanvas->scaleFactor(), 2.0f) << "screen pixels per canvas unit";

    struct Case {
        Vec2 screen;
        bool hits;
    };
    for (const Case& c :
         {Case{{840, 860}, true}, Case{{645, 765}, true}, Case{{1035, 955}, true},
          Case{{635, 860}, false}, Case{{840, 965}, false}, Case{{840, 755}, false}})
        EXPECT_EQ(EventSystem::raycast(c.screen) == &plate, c.hits)
            << "at (" << c.screen.x << ", " << c.screen.y << ")";

    // Its own camera, 2 units further right and showing twice as much.
    eng::Camera& side = camera("Side", {3, 0}, 19.2f);
    side.setDepth(5);
    worldCanvas->worldCamera = &side;
    frame();
    EXPECT_FLOAT_EQ(worldCanvas->scaleFactor(), 1.0f);
    // 50 px per unit now: the plate's centre (4, -1) is at (590, 910).
    EXPECT_EQ(EventSystem::raycast({590, 910}), &plate);
    EXPECT_EQ(EventSystem::raycast({840, 860}), nullptr);

    // A camera that does not draw the canvas's layer does not touch it.
    worldCanvas->layer = 3;
    side.setCullingMask(eng::kAllLayers & ~eng::layerBit(3));
    EXPECT_EQ(EventSystem::raycast({590, 910}), nullptr);
    side.setCullingMask(eng::kAllLayers);
    EXPECT_EQ(EventSystem::raycast({590, 910}), &plate);

    // The screen canvas is in front of the world.
    Image& hud = image("Hud", uitest::at(590 - 540, 910 - 960, 40, 40));
    EXPECT_EQ(EventSystem::raycast({590, 910}), &hud);
}

TEST_F(UIWorldCanvas, AButtonOnItIsClickedWhereverItsRowHasMoved) {
    camera("Main", {0, 0}, 9.6f);
    eng::GameObject& node =
        image(*panel, "LevelButton", uitest::at(390, 150, 240, 160)).gameObject();
    auto& button = node.AddComponent<eng::ui::Button>();
    int clicks = 0;
    button.onClick.addListener([&] { ++clicks; });
    frame();
    // Canvas at the world origin: the button's centre (3.9, 1.5) is at
    // (930, 1110) on screen.
    tap({930, 1110});
    EXPECT_EQ(clicks, 1);
    tap({930, 1290});
    EXPECT_EQ(clicks, 1) << "above the button";

    // The factory scrolls the row up by 1.8 units and shrinks it.
    line->transform().setPosition({0, 1.8f, 0});
    line->transform().setLocalScale({0.5f, 0.5f, 1});
    frame();
    // Centre now (1.95, 2.55): (735, 1215).
    tap({930, 1110});
    EXPECT_EQ(clicks, 1) << "where it was";
    tap({735, 1215});
    EXPECT_EQ(clicks, 2);
}

TEST_F(UIWorldCanvas, DrawsWithTheWorldCamerasNotOverTheScreen) {
    camera("Main", {0, 0}, 9.6f);
    image(*panel, "Plate", uitest::stretch()).setColor({1, 0, 0, 1});
    image("Hud", uitest::at(0, 0, 100, 100));
    frame();

    // What the screen canvases draw does not include the world canvas.
    uitest::RecordingSink sink;
    Canvas::drawAll(sink);
    ASSERT_EQ(sink.quads.size(), 1u);
    EXPECT_EQ(sink.quads[0].position[0], (Vec2{490, 910}));

    eng::Renderer renderer(eng::Renderer::Backend::Null);
    renderer.renderWorld(world, 1080, 1920);
    // The world camera and the screen canvas's own: none for the world canvas.
    EXPECT_EQ(renderer.stats().cameras, 2);
    EXPECT_EQ(renderer.stats().drawCalls, 2) << "the plate in the world, the hud over it";
}

// ---- pixels -----------------------------------------------------------------

// A 100 x 100 screen over world [-5, 5]^2, 10 px per unit; the screen canvas
// counts in pixels.
class UIWorldCanvasPixels : public UIWorldCanvas {
protected:
    static constexpr int kSize = 100;

    void SetUp() override {
        eng::GLContextDef def;
        def.width = kSize;
        def.height = kSize;
        def.offscreen = true;
        std::string error;
        gl = eng::GLContext::create(def, error);
        if (!gl) GTEST_SKIP() << "no offscreen GL: " << error;
        Canvas::setScreenSize({kSize, kSize});
        scaler->uiScaleMode = eng::ui::CanvasScaler::ScaleMode::ConstantPixelSize;
        camera("Main", {0, 0}, 5.0f).setBackgroundColor(eng::Color::black());
    }

    std::array<int, 3> pixel(const std::vector<std::uint8_t>& px, int x, int yFromTop) const {
        const std::size_t i = (static_cast<std::size_t>(yFromTop) * kSize + x) * 4;
        return {px[i], px[i + 1], px[i + 2]};
    }

    std::unique_ptr<eng::GLContext> gl;
};

TEST_F(UIWorldCanvasPixels, ImageLandsWhereItsMovedScaledRowPutsIt) {
    // At z 5 among sprites at 4 and 6: the canvas's world z sorts it.
    line->transform().setPosition({1, -1, 5});
    line->transform().setLocalScale({0.5f, 0.5f, 1});
    // 0.005 units per canvas unit: the plate is world x 1..3, y -2..0, and
    // filled to three quarters from the left, x 1..2.5.
    Image& plate = image(*panel, "Plate", uitest::at(200, 0, 400, 400));
    plate.setColor({1, 0, 0, 1});
    plate.type = Image::Type::Filled;
    plate.setFillAmount(0.75f);
    // Sprites behind it (larger z) and in front of it.
    eng::GameObject& back = world.CreateObject("Back");
    back.transform().setPosition({0, 0, 6});
    back.AddComponent<ZQuad>(eng::Rect{0, -2, 2, 2}, eng::Color{0, 0, 1, 1});
    eng::GameObject& front = world.CreateObject("Front");
    front.transform().setPosition({0, 0, 4});
    front.AddComponent<ZQuad>(eng::Rect{2, -1, 1, 1}, eng::Color{0, 1, 0, 1});
    // A screen canvas image over one corner of the plate: pixels x 66..70,
    // rows 66..70 from the top.
    eng::ui::Image& hud = image("Hud", {{0, 0}, {0, 0}, {0, 0}, {4, 4}, {66, 30}});
    hud.setColor({1, 1, 1, 1});
    frame();

    eng::Renderer renderer;
    renderer.renderWorld(world, kSize, kSize);
    const auto px = eng::readScreenPixels(kSize, kSize);
    ASSERT_EQ(px.size(), static_cast<std::size_t>(kSize * kSize * 4));
    using P = std::array<int, 3>;
    EXPECT_EQ(pixel(px, 55, 55), (P{0, 0, 255})) << "the sprite behind, beside the plate";
    EXPECT_EQ(pixel(px, 64, 64), (P{255, 0, 0})) << "the plate over the sprite behind";
    EXPECT_EQ(pixel(px, 72, 55), (P{0, 255, 0})) << "the sprite in front over the plate";
    EXPECT_EQ(pixel(px, 72, 65), (P{255, 0, 0})) << "the plate";
    EXPECT_EQ(pixel(px, 78, 65), (P{0, 0, 0})) << "beyond its fill";
    EXPECT_EQ(pixel(px, 61, 45), (P{0, 0, 0})) << "above it";
    EXPECT_EQ(pixel(px, 68, 68), (P{255, 255, 255})) << "the screen canvas over the world";
}

} // namespace

namespace {

// A label of a world canvas keeps its letters in its box wherever the line
// stands: snapping the box to whole world units (which are many pixels)
// would move them by up to half a unit, i.e. 50 canvas units here.
TEST_F(UIWorldCanvas, TextStaysInItsBoxAtAnyWorldPosition) {
    std::string error;
    if (!eng::ui::TextResources::loadFonts(std::string(SW_ASSET_DIR) + "/Fonts", error))
        GTEST_SKIP() << "no fonts in the build: " << error;
    eng::ui::Text::setLanguage(1);
    camera("Main", {0, 0}, 9.6f);
    auto& label =
        node(*panel, "Label", uitest::at(103, 208, 110, 56)).AddComponent<eng::ui::Text>();
    label.setText("Lv.");
    label.fontSize = 40;
    label.alignment = eng::ui::Text::Anchor::MiddleCenter;
    for (float x : {0.0f, 0.37f, 0.5f, 0.81f}) {
        SCOPED_TRACE(x);
        line->transform().setPosition({x, 0.43f, 0});
        frame();
        eng::ui::UIMesh mesh;
        label.buildMesh(mesh);
        ASSERT_FALSE(mesh.empty());
        float lo = 1e9f, hi = -1e9f, bottom = 1e9f, top = -1e9f;
        for (const auto& q : mesh)
            for (const auto& p : q.position) {
                lo = std::min(lo, p.x);
                hi = std::max(hi, p.x);
                bottom = std::min(bottom, p.y);
                top = std::max(top, p.y);
            }
        const eng::Rect box = eng::ui::rectTransformOf(label.gameObject()).rect();
        EXPECT_NEAR((lo + hi) / 2, box.x + box.width / 2, 3.0f);
        EXPECT_NEAR((bottom + top) / 2, box.y + box.height / 2, 8.0f);
    }
}

} // namespace
