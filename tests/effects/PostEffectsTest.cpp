// The camera effects: how they join and leave the camera's chain, the sizes
// of the bloom's levels, what reaches the shaders, the pictures they make
// on a real context, and what happens when a shader cannot be used.

#include "game/effects/PostEffects.h"

#include "engine/render/Screenshot.h"
#include "engine/render/Shader.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/res/Resources.h"
#include "tests/engine/EngineTestSupport.h"
#include "tests/render/RenderTestSupport.h"

#include <cmath>

namespace {
using namespace rendertest;
using eng::Color;
using Size = std::array<int, 2>;

// The game's shaders for the whole suite.
class ShaderRoot {
public:
    ShaderRoot() : m_old(eng::Resources::root()) { eng::Resources::setRoot(SW_ASSET_DIR); }
    ~ShaderRoot() { eng::Resources::setRoot(m_old); }

private:
    std::filesystem::path m_old;
};

// ---- the chain, without a context -------------------------------------------

class EffectChain : public ::testing::Test {
protected:
    void SetUp() override { setPicture(1080, 1920); }
    void setPicture(int w, int h) {
        target = eng::RenderTarget::create(w, h);
        camera->setTargetTexture(target);
    }
    const eng::RenderStats& frame() {
        renderer.renderWorld(world, 540, 960);
        return renderer.stats();
    }
    // What the effects asked of the pool, without the chain's own scratch
    // pictures of the camera's size.
    std::vector<Size> levels() const {
        std::vector<Size> out;
        for (const Size& s : renderer.temporaryRequests())
            if (s != Size{target->width(), target->height()}) out.push_back(s);
        return out;
    }

    engtest::FreshClocks clocks;
    ShaderRoot shaders;
    eng::Renderer renderer{eng::Renderer::Backend::Null};
    eng::World world;
    eng::GameObject& cameraObject = world.CreateObject("FactoryCamera");
    eng::Camera* camera = &cameraObject.AddComponent<eng::Camera>();
    std::shared_ptr<eng::RenderTarget> target;
};

TEST_F(EffectChain, SwitchedOffEffectsCostNothingAndKeepNoPictures) {
    auto& bloom = cameraObject.AddComponent<BloomEffect>();
    auto& blur = cameraObject.AddComponent<RadialBlurEffect2>();
    bloom.setEnabled(false);
    blur.setEnabled(false);
    EXPECT_EQ(frame().postEffects, 0);
    EXPECT_EQ(renderer.stats().blits, 0);
    EXPECT_TRUE(renderer.temporaryRequests().empty());

    bloom.setEnabled(true);
    blur.setEnabled(true);
    EXPECT_EQ(frame().postEffects, 1);
    EXPECT_GT(renderer.stats().blits, 0);
    EXPECT_GT(renderer.pooledTemporaries(), 0u);

    // The end of a super acceleration: the next frames are plain again and
    // the scratch pictures are let go.
    bloom.setEnabled(false);
    blur.setEnabled(false);
    for (int i = 0; i < 5; ++i)
        frame();
    EXPECT_EQ(renderer.stats().postEffects, 0);
    EXPECT_EQ(renderer.stats().blits, 0);
    EXPECT_EQ(renderer.pooledTemporaries(), 0u);
    EXPECT_EQ(camera->effectCount(), 0u);
}

TEST_F(EffectChain, BloomHalvesThePictureUntilItsLevelsRunOutOrGetTooSmall) {
    struct Case {
        int w, h, iterations;
        std::vector<Size> levels;
    };
    const Case cases[] = {
        {1080, 1920, 4, {{540, 960}, {270, 480}, {135, 240}, {67, 120}}},
        {1080, 1920, 1, {{540, 960}}},
        // A short picture stops once a level is under 4 rows high.
        {64, 12, 4, {{32, 6}, {16, 3}}},
        {1080,
         1920,
         16,
         {{540, 960},
          {270, 480},
          {135, 240},
          {67, 120},
          {33, 60},
          {16, 30},
          {8, 15},
          {4, 7},
          {2, 3}}},
    };
    auto& bloom = cameraObject.AddComponent<BloomEffect>();
    for (const Case& c : cases) {
        setPicture(c.w, c.h);
        bloom.iterations = c.iterations;
        const auto& stats = frame();
        EXPECT_EQ(levels(), c.levels) << c.w << "x" << c.h << " iterations " << c.iterations;
        // Down through every level, back up all but the smallest, then onto the scene.
        const int n = static_cast<int>(c.levels.size());
        EXPECT_EQ(stats.blits, n + (n - 1) + 1) << c.w << "x" << c.h;
        for (const auto& slot : bloom.textures)
            EXPECT_EQ(slot, nullptr);
    }
}

TEST_F(EffectChain, EffectsApplyInTheOrderTheySitOnTheCamera) {
    auto& bloom = cameraObject.AddComponent<BloomEffect>();
    auto& blur = cameraObject.AddComponent<RadialBlurEffect2>();
    // Switched on in the other order, they still run bloom first.
    bloom.setEnabled(false);
    blur.setEnabled(false);
    blur.setEnabled(true);
    bloom.setEnabled(true);
    frame();
    const std::vector<Size> want = {{540, 960}, {270, 480}, {135, 240},
                                    {67, 120},  {270, 480}, {270, 480}};
    EXPECT_EQ(levels(), want);

    blur.downSampleFactor = 0;
    bloom.setEnabled(false);
    frame();
    // At full size the blur's pictures are the camera's size, like the chain's own.
    EXPECT_EQ(renderer.temporaryRequests(), (std::vector<Size>(3, Size{1080, 1920})));
}

TEST_F(EffectChain, BloomHandsItsShaderTheThresholdKneeAndLinearIntensity) {
    struct Case {
        float threshold, soft, intensity;
        std::array<float, 4> filter;
        float linear;
    };
    const Case cases[] = {
        {1.0f, 0.5f, 1.0f, {1.0f, 0.5f, 1.0f, 0.25f / 0.50001f}, 1.0f},
        {0.8f, 0.0f, 0.5f, {0.8f, 0.8f, 0.0f, 25000.0f}, 0.21404f},
        {0.85f, 0.5f, 0.55f, {0.85f, 0.425f, 0.85f, 0.25f / 0.42501f}, 0.26327f},
    };
    auto& bloom = cameraObject.AddComponent<BloomEffect>();
    for (const Case& c : cases) {
        bloom.threshold = c.threshold;
        bloom.softThreshold = c.soft;
        bloom.intensity = c.intensity;
        frame();
        ASSERT_NE(bloom.material(), nullptr);
        const auto f = bloom.material()->vectorValue("_Filter");
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(f[i], c.filter[i], 1e-3f * std::max(1.0f, c.filter[i])) << i;
        EXPECT_NEAR(bloom.material()->floatValue("_Intensity"), c.linear, 1e-4f);
    }
}

TEST_F(EffectChain, MissingShaderPassesThePictureThroughAndSaysSoOnce) {
    auto& bloom = cameraObject.AddComponent<BloomEffect>();
    auto& blur = cameraObject.AddComponent<RadialBlurEffect2>();
    bloom.bloomShader = "NoSuchBloom";
    blur.shader = "NoSuchBlur";
    LogCapture logs;
    for (int i = 0; i < 3; ++i) {
        frame();
        EXPECT_EQ(renderer.stats().blits, 2); // one plain copy each
    }
    EXPECT_EQ(bloom.material(), nullptr);
    EXPECT_EQ(blur._Material(), nullptr);
    ASSERT_EQ(logs.messages.size(), 2u);
    EXPECT_TRUE(logs.saw("NoSuchBloom"));
    EXPECT_TRUE(logs.saw("NoSuchBlur"));
}

TEST(WaterWaveMesh, RowsRiseAndFallWithTimeAlongXAndZ) {
    const std::vector<eng::Vec3> base = {{0, 0, 0}, {1, 2, 0}, {0.5f, -1, 2}};
    struct Case {
        float t, scale;
        bool multiply;
    };
    for (const Case& c : {Case{0, 0.5f, false}, Case{1.3f, 0.5f, false}, Case{2.0f, 0.25f, true},
                          Case{-0.7f, 1.0f, true}}) {
        std::vector<eng::Vec3> out;
        WaterWave::wave(base, out, c.t, c.scale, c.multiply);
        ASSERT_EQ(out.size(), base.size());
        for (std::size_t i = 0; i < base.size(); ++i) {
            const auto [x, y, z] = base[i];
            const float want = c.multiply
                                   ? y + c.scale * std::sin(c.t + x + z)
                                   : y + c.scale * std::sin(c.t + x) + c.scale * std::sin(c.t + z);
            EXPECT_FLOAT_EQ(out[i].x, x);
            EXPECT_FLOAT_EQ(out[i].y, want) << "t " << c.t << " vertex " << i;
            EXPECT_FLOAT_EQ(out[i].z, z);
        }
    }
}

TEST(WaterWaveMesh, GridCoversTheSpriteAboutItsPivot) {
    auto tex = solid(255, 255, 255, 255, 4, 4);
    eng::Sprite sprite;
    sprite.texture = tex;
    sprite.width = 200;
    sprite.height = 100;
    sprite.pivot = {0.5f, 0.0f};
    sprite.uv = {0, 0, 1, 1};
    WaterWave w;
    w.build(sprite, 4, 2);
    ASSERT_EQ(w.baseVertex.size(), 15u);
    EXPECT_FLOAT_EQ(w.baseVertex.front().x, -1.0f);
    EXPECT_FLOAT_EQ(w.baseVertex.front().y, 0.0f);
    EXPECT_FLOAT_EQ(w.baseVertex.back().x, 1.0f);
    EXPECT_FLOAT_EQ(w.baseVertex.back().y, 1.0f);
    EXPECT_FLOAT_EQ(w.mesh.back().uv.x, 1.0f);
    EXPECT_FLOAT_EQ(w.mesh.back().uv.y, 1.0f);
}

// ---- pictures on a real context ------------------------------------------------

class EffectPictures : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        if (IsSkipped()) return;
        target = eng::RenderTarget::create(64, 64);
        camera = &cameraObject.AddComponent<eng::Camera>();
        camera->setOrthographicSize(5.0f); // world [-5, 5] on 64 px
        camera->setBackgroundColor(Color::black());
        camera->setTargetTexture(target);
    }
    eng::SpriteRenderer& square(eng::Color color, float x, float y, float size) {
        auto& o = world.CreateObject("square");
        o.transform().setLocalPosition({x, y, 0});
        auto& s = o.AddComponent<eng::SpriteRenderer>();
        s.setSprite(&whiteSprite);
        s.setColor(color);
        o.transform().setLocalScale({size, size, 1});
        return s;
    }
    std::vector<std::uint8_t> draw() {
        renderer->renderWorld(world, 64, 64);
        return target->readPixels();
    }
    // World x, y to target pixel column, row (top-down).
    static int px(float world) { return static_cast<int>((world + 5.0f) / 10.0f * 64.0f); }
    static int row(float world) { return 63 - px(world); }

    ShaderRoot shaders;
    std::shared_ptr<eng::Texture> white = solid(255, 255, 255);
    eng::Sprite whiteSprite = [this] {
        eng::Sprite s;
        s.texture = white;
        s.width = s.height = 100; // one unit
        s.uv = {0, 0, 1, 1};
        return s;
    }();
    eng::World world;
    eng::GameObject& cameraObject = world.CreateObject("FactoryCamera");
    eng::Camera* camera = nullptr;
    std::shared_ptr<eng::RenderTarget> target;
};

TEST_F(EffectPictures, BloomGlowsAroundBrightPartsOnly) {
    square({1, 1, 1, 1}, -2.5f, 0, 2);         // bright: x -3.5 .. -1.5
    square({0.4f, 0.4f, 0.4f, 1}, 2.5f, 0, 2); // dim: x 1.5 .. 3.5
    const auto plain = draw();
    auto& bloom = cameraObject.AddComponent<BloomEffect>();
    bloom.threshold = 0.8f;
    bloom.intensity = 1.0f;
    const auto glow = draw();
    const int y = row(0);
    // Just outside the bright square light spills out; beside the dim one it does not.
    EXPECT_TRUE(near(at(plain, 64, px(-1.2f), y), {0, 0, 0, 255}));
    EXPECT_GT(at(glow, 64, px(-1.2f), y)[0], 8);
    EXPECT_TRUE(near(at(glow, 64, px(3.8f), y), {0, 0, 0, 255}, 3));
    EXPECT_TRUE(near(at(glow, 64, px(2.5f), y), at(plain, 64, px(2.5f), y), 3));
    // Far from both it stays dark.
    EXPECT_TRUE(near(at(glow, 64, px(0), row(4.5f)), {0, 0, 0, 255}, 3));

    bloom.debug = true;
    const auto onlyBloom = draw();
    EXPECT_LT(at(onlyBloom, 64, px(-2.5f), y)[0], 250); // the glow, not the scene under it
    EXPECT_GT(at(onlyBloom, 64, px(-2.5f), y)[0], 30);
}

TEST_F(EffectPictures, RadialBlurStreaksOutwardsByItsFactors) {
    square({1, 1, 1, 1}, -1.5f, 0, 2); // a bright block left of the centre: x -2.5 .. -0.5
    const auto plain = draw();
    auto& blur = cameraObject.AddComponent<RadialBlurEffect2>();
    blur.blurFactor = 3.0f;
    blur.lerpFactor = 1.0f;
    const auto streaked = draw();
    const int y = row(0);
    // Light is drawn out past the block's outer edge, away from the centre...
    EXPECT_TRUE(near(at(plain, 64, px(-2.8f), y), {0, 0, 0, 255}));
    EXPECT_GT(at(streaked, 64, px(-2.8f), y)[0], 10);
    // ...and not across the centre.
    EXPECT_TRUE(near(at(streaked, 64, px(0.5f), y), {0, 0, 0, 255}, 3));

    blur.lerpFactor = 0.0f;
    const auto mixedOut = draw();
    for (float x : {-2.8f, -1.5f, 0.5f})
        EXPECT_TRUE(near(at(mixedOut, 64, px(x), y), at(plain, 64, px(x), y), 2)) << x;
}

TEST_F(EffectPictures, ShaderTheDeviceCannotRunShowsThePlainPictureOnce) {
    eng::Shader::registerSource("CannotRun.pass0", "", "#version 300 es\nnot a shader\n");
    eng::Shader::registerSource("CannotRun.pass1", "", "#version 300 es\nnot a shader\n");
    square({1, 0, 0, 1}, 0, 0, 4);
    square({0, 0, 1, 1}, -4, 4, 1);
    const auto plain = draw();
    auto& blur = cameraObject.AddComponent<RadialBlurEffect2>();
    auto& bloom = cameraObject.AddComponent<BloomEffect>();
    blur.shader = "CannotRun";
    bloom.bloomShader = "CannotRun";
    LogCapture logs;
    auto shown = draw();
    shown = draw();
    EXPECT_EQ(shown, plain);
    EXPECT_EQ(blur._Material(), nullptr);
    EXPECT_EQ(bloom.material(), nullptr);
    // The compiler's report, then one notice per effect; the second frame adds nothing.
    const auto said = logs.messages.size();
    draw();
    EXPECT_EQ(logs.messages.size(), said);
    EXPECT_TRUE(logs.saw("not supported"));
}

TEST_F(EffectPictures, DepthOfFieldBlursAllButItsTarget) {
    // Two white blocks, edges at x = -1 and x = 1 (crossing at column px).
    auto& blurred = square({1, 1, 1, 1}, -3, 0, 4);
    auto& sharp = square({1, 1, 1, 1}, 3, 0, 4);
    auto& dof = cameraObject.AddComponent<FastDOFPostEffect>();
    dof.setEnabled(false);
    dof.blurSize = 2.0f;
    dof.target.set(&sharp.gameObject());
    dof.setEnabled(true);
    const auto px1 = draw();
    const int y = row(0);
    const auto lit = [&](float x) { return at(px1, 64, px(x), y)[0]; };
    // The blurred block's edge is soft on both sides; the target keeps its
    // hard edge.
    EXPECT_GT(lit(-0.85f), 10);
    EXPECT_LT(lit(-1.15f), 245);
    EXPECT_EQ(lit(1.15f), 255);
    EXPECT_EQ(lit(4.5f), 255);
    // The target's sprite is back on its own layer once the effect is off.
    dof.setEnabled(false);
    EXPECT_EQ(sharp.layer(), 0);
    EXPECT_EQ(blurred.layer(), 0);
    EXPECT_TRUE(camera->cullingMask() & eng::layerBit(FastDOFPostEffect::kSharpLayer));
    // A camera that never drew that layer does not start to.
    camera->setCullingMask(eng::layerBit(0));
    dof.setEnabled(true);
    dof.setEnabled(false);
    EXPECT_EQ(camera->cullingMask(), eng::layerBit(0));
}

TEST_F(EffectPictures, ScreenCameraChainEndsOnItsPartOfTheScreen) {
    // The camera covers the top half of the 64 x 64 screen; its effects'
    // last step draws there directly.
    camera->setTargetTexture(nullptr);
    camera->setViewport({0, 0.5f, 1, 0.5f});
    camera->setBackgroundColor({1, 0, 0, 1});
    auto& sharp = square({1, 1, 1, 1}, 0, 0, 2);
    auto& blur = cameraObject.AddComponent<RadialBlurEffect2>();
    blur.lerpFactor = 0.0f;
    auto& dof = cameraObject.AddComponent<FastDOFPostEffect>();
    dof.setEnabled(false);
    dof.target.set(&sharp.gameObject());
    dof.setEnabled(true);
    renderer->setScreenColor({0, 0, 1, 1});
    renderer->beginFrame(64, 64);
    renderer->collect(world);
    renderer->endFrame();
    const auto px = eng::readScreenPixels(64, 64);
    // World [-5, 5] across 64 px and [-2.5, 2.5] down the 32 rows of the top half.
    EXPECT_TRUE(near(at(px, 64, 32, 16), {255, 255, 255, 255}));
    EXPECT_TRUE(near(at(px, 64, 4, 4), {255, 0, 0, 255}, 3));
    EXPECT_TRUE(near(at(px, 64, 32, 48), {0, 0, 255, 255}));
    EXPECT_EQ(renderer->stats().postEffects, 1);
}

} // namespace
