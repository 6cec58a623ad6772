// Fitting the layout to phones, tall phones and tablets, and the grey look.

#include "game/framework/Adaptation.h"

#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/engine/EngineTestSupport.h"

#include <gtest/gtest.h>

using namespace CommonWorkFlow;

namespace {

// The device size override and the canvas screen size are static, so they outlive a test's world.
// The destructor puts both back to zero, or a tablet size set in one test would still be in force
// in the next.
class FrameworkAdaptation : public engtest::WorldTest {
protected:
    ~FrameworkAdaptation() override {
        DeviceUtil::overrideWidth = DeviceUtil::overrideHeight = 0;
        eng::ui::Canvas::setScreenSize({0, 0});
    }
};

TEST_F(FrameworkAdaptation, CanvasPanelsAndBackgroundsFollowTheScreenClass) {
    struct Case {
        int w, h;
        float match;
        float bgScale;
        bool column; // wide panels become a centred 1080 column
    };
    // The tall phone's 1.2193 lies just above the plain height ratio 2340 / 1920 = 1.21875.
    // Doubled, as the checks below do it, that is 2.4386 against 2.4375, a gap slightly over the
    // 1e-3 tolerance, so the two figures are not interchangeable.
    for (Case c : {Case{1080, 1920, 0.5f, 1.0f, false}, Case{1080, 2340, 0.5f, 1.2193f, false},
                   Case{1536, 2048, 1.0f, 1.0f, true}}) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        // A world per case keeps the canvas and adapters of the previous screen size out of this
        // one.
        eng::World w;
        DeviceUtil::overrideWidth = c.w;
        DeviceUtil::overrideHeight = c.h;
        eng::ui::Canvas::setScreenSize({static_cast<float>(c.w), static_cast<float>(c.h)});
        w.CreateObject("start").AddComponent<DeviceUtil>();

        auto& canvasObj = w.CreateObject("Canvas");
        auto& scaler = canvasObj.AddComponent<eng::ui::CanvasScaler>();
        canvasObj.AddComponent<eng::ui::Canvas>();
        canvasObj.AddComponent<UICanvasAdptiveCom>();
        // Checked before a frame has run, so the adapter has to set the match while it is being
        // added; the scaler therefore goes on the object first.
        EXPECT_FLOAT_EQ(scaler.matchWidthOrHeight, c.match);

        auto& panel = canvasObj.CreateChild("shop");
        auto& rt = eng::ui::rectTransformOf(panel);
        rt.setLayout({{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}); // full screen
        panel.AddComponent<UguiAdp>();

        auto& bg = w.CreateObject("bg");
        // Starting from 2 instead of 1 shows that the adapter multiplies the authored scale and
        // does not replace it.
        bg.transform().setLocalScale({2, 2, 1});
        bg.AddComponent<BgScaleAdp>();
        w.frame(1.0f / 60.0f);

        EXPECT_NEAR(bg.transform().localScale().x, 2 * c.bgScale, 1e-3f);
        EXPECT_NEAR(bg.transform().localScale().y, 2 * c.bgScale, 1e-3f);
        const eng::Vec2 size = canvasObj.GetComponent<eng::ui::Canvas>()->size();
        const eng::Rect r = rt.rect();
        EXPECT_FLOAT_EQ(r.height, size.y);
        if (c.column) {
            // With both x anchors at 0.5 the width no longer follows the parent, while y from 0 to
            // 1 still stretches to full height.
            EXPECT_EQ(rt.anchorMin(), (eng::Vec2{0.5f, 0.0f}));
            EXPECT_EQ(rt.anchorMax(), (eng::Vec2{0.5f, 1.0f}));
            EXPECT_FLOAT_EQ(r.width, 1080.0f);
            // The canvas must be wider than the column, otherwise a 1080 width would prove
            // nothing.
            EXPECT_GT(size.x, 1080.0f);
            const eng::Rect b = rt.worldBounds();
            EXPECT_NEAR(b.x + b.width / 2, c.w / 2.0f, 0.5f);
        } else {
            EXPECT_FLOAT_EQ(r.width, size.x);
        }
    }
}

TEST_F(FrameworkAdaptation, WithoutDeviceUtilTheCanvasScreenDecides) {
    // Only the canvas knows the screen here, and 1536x2048 must still give the tablet match of 1.
    eng::ui::Canvas::setScreenSize({1536, 2048});
    auto& canvasObj = world.CreateObject("Canvas");
    auto& scaler = canvasObj.AddComponent<eng::ui::CanvasScaler>();
    canvasObj.AddComponent<UICanvasAdptiveCom>();
    EXPECT_FLOAT_EQ(scaler.matchWidthOrHeight, 1.0f);
}

TEST_F(FrameworkAdaptation, GreyLookAndItsUndo) {
    auto& o = world.CreateObject("button");
    auto& image = o.AddComponent<eng::ui::Image>();
    ImageGrey::OnImageGrey(&image);
    EXPECT_TRUE(image.greyed());
    image.setMaterial(nullptr);
    EXPECT_FALSE(image.greyed());

    auto& label = o.CreateChild("caption").AddComponent<eng::ui::Text>();
    ImageGrey::OnTextGrey(&label);
    ASSERT_NE(label.material(), nullptr);
    EXPECT_EQ(label.material(), ImageGrey::texMat()); // one material for every text
    EXPECT_NE(label.material(), ImageGrey::mat());
    EXPECT_EQ(label.material()->shader(), ImageGrey::ShaderGrey().get());

    auto& sprite = world.CreateObject("line").AddComponent<eng::SpriteRenderer>();
    ImageGrey::OnSpriteGrey(&sprite);
    EXPECT_EQ(sprite.material(), &eng::Material::grey());
    // The material is cleared so that the renderer variant has to set the grey one itself.
    sprite.setMaterial(nullptr);
    ImageGrey::OnRendererGrey(&sprite);
    EXPECT_EQ(sprite.material(), &eng::Material::grey());

    // A missing target is accepted and ignored by these three helpers.
    ImageGrey::OnImageGrey(nullptr);
    ImageGrey::OnTextGrey(nullptr);
    ImageGrey::OnSpriteGrey(nullptr);
}

} // namespace
