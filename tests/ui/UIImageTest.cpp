// Image geometry: 9-slice corners, bar and pie fills, aspect and native size,
// and what the canvas hands the renderer for them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/render/Material.h"
#include "engine/ui/Image.h"
#include "tests/ui/UITestSupport.h"

namespace {

using eng::Vec2;
using eng::ui::Image;
using eng::ui::MeshQuad;
using eng::ui::UIMesh;

// A 100 x 60 pixel sprite with 10/20/30/15 px borders (left, bottom, right,
// top), in the middle of a 200 x 200 texture.
struct PanelSprite {
    std::shared_ptr<eng::Texture> texture;
    eng::Sprite sprite;
    PanelSprite() {
        std::vector<std::uint8_t> px(200 * 200 * 4, 255);
        texture = eng::Texture::fromPixels(200, 200, px.data());
        sprite.name = "panel";
        sprite.texture = texture;
        sprite.x = 50;
        sprite.y = 70;
        sprite.width = 100;
        sprite.height = 60;
        sprite.uv = {50 / 200.f, 130 / 200.f, 150 / 200.f, 70 / 200.f};
        sprite.border = {10, 20, 30, 15};
    }
};

float area(const MeshQuad& q) {
    float a = 0;
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = q.position[i], n = q.position[(i + 1) % 4];
        a += p.x * n.y - n.x * p.y;
    }
    return std::fabs(a) * 0.5f;
}

float totalArea(const UIMesh& m) {
    float a = 0;
    for (const auto& q : m) a += area(q);
    return a;
}

class UIImage : public uitest::UIWorld {
protected:
    PanelSprite panel;
};

TEST_F(UIImage, SlicedKeepsCornerSizesAndStretchesTheRest) {
    Image& img = image("Panel", uitest::at(0, 0, 400, 300));
    img.setSprite(&panel.sprite);
    img.type = Image::Type::Sliced;
    UIMesh mesh;
    img.buildMesh(mesh);
    ASSERT_EQ(mesh.size(), 9u);

    // Rectangle -200..200 x -150..150; columns cut at the borders.
    const float xs[4] = {-200, -190, 170, 200};
    const float ys[4] = {-150, -130, 135, 150};
    const auto& uv = panel.sprite.uv;
    const float span = uv.u1 - uv.u0;
    const float us[4] = {uv.u0, uv.u0 + span * 0.1f, uv.u0 + span * 0.7f, uv.u1};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            const MeshQuad& q = mesh[static_cast<std::size_t>(j * 3 + i)];
            EXPECT_FLOAT_EQ(q.position[0].x, xs[i]) << i << "," << j;
            EXPECT_FLOAT_EQ(q.position[0].y, ys[j]) << i << "," << j;
            EXPECT_FLOAT_EQ(q.position[2].x, xs[i + 1]) << i << "," << j;
            EXPECT_FLOAT_EQ(q.position[2].y, ys[j + 1]) << i << "," << j;
            EXPECT_NEAR(q.uv[0].x, us[i], 1e-6f);
            EXPECT_NEAR(q.uv[2].x, us[i + 1], 1e-6f);
            EXPECT_EQ(q.texture, panel.texture.get());
        }
    // The bottom-left corner shows exactly the sprite's bottom-left border
    // pixels: 10 across, 20 up from the sprite's bottom edge (v grows down).
    EXPECT_NEAR(mesh[0].uv[2].y, (130 - 20) / 200.f, 1e-6f);

    // Any size: the corners stay as they were.
    img.rectTransform().setSizeDelta({1000, 120});
    mesh.clear();
    img.buildMesh(mesh);
    EXPECT_FLOAT_EQ(mesh[0].position[2].x - mesh[0].position[0].x, 10);
    EXPECT_FLOAT_EQ(mesh[8].position[2].x - mesh[8].position[0].x, 30);
    EXPECT_FLOAT_EQ(mesh[8].position[2].y - mesh[8].position[0].y, 15);
}

TEST_F(UIImage, SlicedSqueezesBordersOnASmallRectangleAndCanSkipTheCentre) {
    Image& img = image("Pill", uitest::at(0, 0, 20, 300));
    img.setSprite(&panel.sprite);
    img.type = Image::Type::Sliced;
    img.fillCenter = false;
    UIMesh mesh;
    img.buildMesh(mesh);
    // Borders 10 + 30 squeezed into 20 keep their ratio; no centre column
    // is left, and no centre cell is drawn.
    float left = 0, right = 0;
    for (const auto& q : mesh) {
        const float w = q.position[2].x - q.position[0].x;
        if (q.position[0].x == -10) left = w;
        if (q.position[2].x == 10) right = w;
        EXPECT_GT(w, 0);
    }
    EXPECT_FLOAT_EQ(left, 5);
    EXPECT_FLOAT_EQ(right, 15);
    EXPECT_EQ(mesh.size(), 6u);
}

TEST_F(UIImage, BarFillsGrowFromTheirOrigin) {
    struct Case {
        Image::FillMethod method;
        int origin;
        float amount;
        float x0, y0, x1, y1; // drawn part of the -100..100 x -50..50 rectangle
    };
    const Case cases[] = {
        {Image::FillMethod::Horizontal, Image::Left, 0.5f, -100, -50, 0, 50},
        {Image::FillMethod::Horizontal, Image::Right, 0.25f, 50, -50, 100, 50},
        {Image::FillMethod::Vertical, Image::Bottom, 0.5f, -100, -50, 100, 0},
        {Image::FillMethod::Vertical, Image::Top, 0.1f, -100, 40, 100, 50},
    };
    Image& bar = image("Bar", uitest::at(0, 0, 200, 100));
    bar.setSprite(&panel.sprite);
    bar.type = Image::Type::Filled;
    for (const Case& c : cases) {
        bar.fillMethod = c.method;
        bar.fillOrigin = c.origin;
        bar.setFillAmount(c.amount);
        UIMesh mesh;
        bar.buildMesh(mesh);
        ASSERT_EQ(mesh.size(), 1u);
        EXPECT_NEAR(mesh[0].position[0].x, c.x0, 1e-4f);
        EXPECT_NEAR(mesh[0].position[0].y, c.y0, 1e-4f);
        EXPECT_NEAR(mesh[0].position[2].x, c.x1, 1e-4f);
        EXPECT_NEAR(mesh[0].position[2].y, c.y1, 1e-4f);
        // The texture is cut with the rectangle, not squeezed into it.
        const auto& uv = panel.sprite.uv;
        const float fx0 = (c.x0 + 100) / 200, fx1 = (c.x1 + 100) / 200;
        EXPECT_NEAR(mesh[0].uv[0].x, uv.u0 + (uv.u1 - uv.u0) * fx0, 1e-5f);
        EXPECT_NEAR(mesh[0].uv[2].x, uv.u0 + (uv.u1 - uv.u0) * fx1, 1e-5f);
    }
    // Out-of-range amounts clamp; an empty bar draws nothing.
    bar.setFillAmount(1.7f);
    EXPECT_EQ(bar.fillAmount(), 1.0f);
    bar.setFillAmount(-1);
    UIMesh none;
    bar.buildMesh(none);
    EXPECT_TRUE(none.empty());
}

TEST_F(UIImage, RadialFillCoversItsShareOfThePie) {
    Image& dial = image("Cooldown", uitest::at(0, 0, 200, 100));
    dial.type = Image::Type::Filled;
    dial.fillMethod = Image::FillMethod::Radial360;
    dial.fillOrigin = Image::RadialBottom;

    // A quarter from the bottom, clockwise (as a clock hand from 6 to 9):
    // exactly the bottom-left quadrant, whatever the aspect.
    dial.setFillAmount(0.25f);
    UIMesh mesh;
    dial.buildMesh(mesh);
    EXPECT_NEAR(totalArea(mesh), 200 * 100 * 0.25f, 0.5f);
    for (const auto& q : mesh)
        for (const Vec2& p : q.position) {
            EXPECT_LE(p.x, 1e-3f);
            EXPECT_LE(p.y, 1e-3f);
        }

    // Counter-clockwise the same quarter lies to the right.
    dial.fillClockwise = false;
    mesh.clear();
    dial.buildMesh(mesh);
    EXPECT_NEAR(totalArea(mesh), 200 * 100 * 0.25f, 0.5f);
    for (const auto& q : mesh)
        for (const Vec2& p : q.position) EXPECT_GE(p.x, -1e-3f);

    // Eighths fall on the diagonals, where angle and area agree.
    dial.fillClockwise = true;
    for (float amount : {0.125f, 0.625f, 1.0f}) {
        dial.setFillAmount(amount);
        mesh.clear();
        dial.buildMesh(mesh);
        EXPECT_NEAR(totalArea(mesh), 200 * 100 * amount, 0.5f) << amount;
    }

    // The hand sweeps by angle: at 0.9 it has turned 324 degrees clockwise
    // from straight down, and leaves the unit square at (0.727, -1).
    dial.setFillAmount(0.9f);
    mesh.clear();
    dial.buildMesh(mesh);
    const float r = (270.0f - 324.0f) * 3.14159265f / 180.0f;
    const Vec2 hand{std::cos(r) / std::fabs(std::sin(r)) * 100, -50};
    bool found = false;
    for (const auto& q : mesh)
        for (const Vec2& p : q.position)
            found = found || (std::fabs(p.x - hand.x) < 0.01f && std::fabs(p.y - hand.y) < 0.01f);
    EXPECT_TRUE(found) << "no corner at (" << hand.x << ", " << hand.y << ")";
}

TEST_F(UIImage, PreserveAspectFitsTheSpriteAroundThePivot) {
    Image& icon = image("Icon", {{.5f, .5f}, {.5f, .5f}, {.5f, 0}, {300, 300}, {0, 0}});
    icon.setSprite(&panel.sprite); // 100 x 60
    icon.preserveAspect = true;
    UIMesh mesh;
    icon.buildMesh(mesh);
    ASSERT_EQ(mesh.size(), 1u);
    EXPECT_FLOAT_EQ(mesh[0].position[0].x, -150);
    EXPECT_FLOAT_EQ(mesh[0].position[2].x, 150);
    EXPECT_FLOAT_EQ(mesh[0].position[0].y, 0); // the pivot at the bottom stays put
    EXPECT_FLOAT_EQ(mesh[0].position[2].y, 180);

    icon.setNativeSize();
    EXPECT_EQ(icon.rectTransform().sizeDelta(), (Vec2{100, 60}));
}

TEST_F(UIImage, CanvasHandsOverScreenQuadsWithTintAlphaGreyAndClip) {
    eng::GameObject& panelObj = node("Panel", uitest::at(0, 0, 400, 400));
    auto& group = panelObj.AddComponent<eng::ui::CanvasGroup>();
    group.alpha = 0.5f;
    Image& back = panelObj.AddComponent<Image>();
    back.setColor({1, 0, 0, 1});
    eng::GameObject& view = node(panelObj, "View", uitest::at(0, 0, 100, 100));
    view.AddComponent<eng::ui::RectMask>();
    Image& row = image(view, "Row", uitest::at(0, 80, 100, 100));
    row.setMaterial(&eng::Material::grey());
    row.setTint({0.5f, 0.5f, 0.5f, 1});
    image(view, "Hidden", uitest::at(0, 400, 100, 100)); // scrolled out of the view

    uitest::RecordingSink sink;
    eng::ui::Canvas::drawAll(sink);
    ASSERT_EQ(sink.quads.size(), 2u);
    const auto& b = sink.quads[0];
    EXPECT_EQ(b.position[0], (Vec2{340, 760}));
    EXPECT_EQ(b.position[2], (Vec2{740, 1160}));
    EXPECT_EQ(b.color, (eng::Color{1, 0, 0, 0.5f}));
    EXPECT_FALSE(b.clipped);
    const auto& r = sink.quads[1];
    EXPECT_EQ(r.material, &eng::Material::grey());
    EXPECT_EQ(r.color, (eng::Color{0.5f, 0.5f, 0.5f, 0.5f}));
    ASSERT_TRUE(r.clipped);
    EXPECT_EQ(r.clip, (eng::Rect{490, 910, 100, 100}));
}

} // namespace
