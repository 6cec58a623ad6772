// Render targets and post effects, materials and shaders by name, batching,
// and surviving a lost context.

#include "engine/render/Material.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Shader.h"
#include "engine/res/Resources.h"
#include "tests/engine/EngineTestSupport.h"
#include "tests/render/RenderTestSupport.h"

#include <fstream>

namespace {
using namespace rendertest;
using eng::Color;

// ---- render targets and post effects ---------------------------------------

class RenderTargets : public GLTest {};

// World [-5, 5] covers 10 pixels, one unit each, so the red box fills the top-left 5 x 5 pixels of
// the inner target and must land in the same corner of the outer one. Red at (2, 8) would mean the
// picture came out upside down, red at (8, 2) that it was mirrored.
TEST_F(RenderTargets, TargetCanBeDrawnAsATexture) {
    auto inner = eng::RenderTarget::create(10, 10);
    auto outer = eng::RenderTarget::create(10, 10);
    // First pass: the top-left quarter red on blue.
    renderer->beginFrame(64, 64);
    renderer->addCamera(squareCamera(inner.get(), {0, 0, 1, 1}));
    renderer->submitQuad(nullptr, {}, box(-5, 0, 0, 5), {1, 0, 0, 1});
    renderer->endFrame();
    // Second pass draws the first as a sprite; v runs upward in targets.
    renderer->beginFrame(64, 64);
    renderer->addCamera(squareCamera(outer.get(), Color::black()));
    renderer->submitQuad(inner->texture().get(), {0, 0, 1, 1}, box(-5, -5, 5, 5), Color::white());
    renderer->endFrame();
    const auto px = outer->readPixels();
    EXPECT_TRUE(near(at(px, 10, 2, 2), {255, 0, 0, 255}));
    EXPECT_TRUE(near(at(px, 10, 8, 2), {0, 0, 255, 255}));
    EXPECT_TRUE(near(at(px, 10, 2, 8), {0, 0, 255, 255}));
}

// The effect gets the camera's own target with the sprites already in it, and what it leaves there
// is the final picture. The call counter is needed because the check inside the lambda would go
// unnoticed if the effect never ran.
TEST_F(RenderTargets, PostEffectSeesTheCameraColourAndChangesIt) {
    auto target = eng::RenderTarget::create(8, 8);
    int calls = 0;
    Rgba seen{};
    eng::CameraView cam = squareCamera(target.get(), Color::black());
    cam.postEffect = [&](eng::RenderTarget& colour) {
        ++calls;
        EXPECT_EQ(&colour, target.get());
        seen = at(colour.readPixels(), 8, 4, 4);
        // Greys the picture in place through a scratch target.
        auto scratch = eng::RenderTarget::create(colour.width(), colour.height());
        // Sampling a texture while drawing into it is undefined in GL, so the grey copy goes to
        // the scratch target first and the next blit brings it back.
        renderer->blit(*colour.texture(), scratch.get(), &eng::Material::grey());
        renderer->blit(*scratch->texture(), &colour);
    };
    renderer->beginFrame(64, 64);
    renderer->addCamera(cam);
    renderer->submitQuad(nullptr, {}, box(-5, -5, 5, 5), {1, 0, 0, 1});
    renderer->endFrame();

    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(near(seen, {255, 0, 0, 255}));
    EXPECT_TRUE(near(at(target->readPixels(), 8, 4, 4), {76, 76, 76, 255}));
    EXPECT_EQ(renderer->stats().postEffects, 1);
}

// With no target set, the effect gets a surface of the viewport's size, 64 x 32, and its result
// must return to that part of the screen. Red on top would mean the result was lost, green below
// that it spilled over.
TEST_F(RenderTargets, ScreenCameraEffectReachesItsViewportOnly) {
    // The screen is the 64 x 64 offscreen surface; the camera covers its top half.
    eng::CameraView cam;
    // The fields are x, y, width and height as fractions, with y counted from the bottom: 0.5 to 1
    // is the top half, rows 0 to 31 of the top-down pixels.
    cam.viewport = {0, 0.5f, 1, 0.5f};
    cam.background = {1, 0, 0, 1};
    int width = 0, height = 0;
    cam.postEffect = [&](eng::RenderTarget& colour) {
        width = colour.width();
        height = colour.height();
        auto green = solid(0, 255, 0);
        renderer->blit(*green, &colour);
    };
    renderer->setScreenColor({0, 0, 1, 1});
    renderer->beginFrame(64, 64);
    renderer->addCamera(cam);
    renderer->endFrame();
    const auto px = eng::readScreenPixels(64, 64);
    EXPECT_EQ(width, 64);
    EXPECT_EQ(height, 32);
    EXPECT_TRUE(near(at(px, 64, 32, 10), {0, 255, 0, 255}));
    EXPECT_TRUE(near(at(px, 64, 32, 50), {0, 0, 255, 255}));
}

// ---- materials and shaders --------------------------------------------------

class RenderMaterials : public GLTest {};

// The wanted greys match the usual luma weights: 0.299 x 255 is about 76 for red and 0.587 x 255
// about 150 for green. In the last row 0.299 x 128 is about 38, and the alpha stays 128.
TEST_F(RenderMaterials, GreyMaterialDesaturatesAndKeepsAlpha) {
    struct Case {
        Rgba texel; // premultiplied
        // Clear for the half-transparent row, because over opaque black the blended alpha would be
        // 255 and hide the material's own.
        Color background;
        Rgba want;
    };
    const Case cases[] = {
        {{255, 0, 0, 255}, Color::black(), {76, 76, 76, 255}},
        {{0, 255, 0, 255}, Color::black(), {150, 150, 150, 255}},
        {{255, 255, 255, 255}, Color::black(), {255, 255, 255, 255}},
        // Half-transparent red over nothing: grey of the premultiplied texel.
        {{128, 0, 0, 128}, Color::clear(), {38, 38, 38, 128}},
    };
    for (const Case& c : cases) {
        auto tex = solid(c.texel[0], c.texel[1], c.texel[2], c.texel[3]);
        const auto px = drawSquare(4, c.background, [&](eng::Renderer& r) {
            r.submitQuad(tex.get(), {}, box(-5, -5, 5, 5), Color::white(), &eng::Material::grey());
        });
        const Rgba got = at(px, 4, 2, 2);
        EXPECT_TRUE(near(got, c.want)) << "texel " << c.texel[0] << "," << c.texel[1];
        // Compared exactly, because near allows 2 per channel and would let a slight tint pass.
        EXPECT_EQ(got[0], got[1]);
        EXPECT_EQ(got[1], got[2]);
    }
}

// Covers the outcomes of asking for a shader by name: a built-in gives the one shared object, a
// missing file gives null and a logged name, a good file draws with its own code, and a broken one
// still gives a usable material.
TEST_F(RenderMaterials, ShadersByNameFromResources) {
    engtest::TempDir root;
    std::filesystem::create_directories(root / "Resources/Shaders");
    std::ofstream(root / "Resources/Shaders/Invert.frag") << R"(#version 300 es
precision mediump float;
uniform sampler2D uTexture;
uniform vec4 uMix;
in vec2 vTexCoord;
in vec4 vColor;
out vec4 fragColor;
void main() {
    vec4 t = texture(uTexture, vTexCoord) * vColor;
    fragColor = vec4((vec3(t.a) - t.rgb) * uMix.rgb, t.a);
})";
    std::ofstream(root / "Resources/Shaders/Broken.frag") << "#version 300 es\nnot glsl\n";
    const auto oldRoot = eng::Resources::root();
    eng::Resources::setRoot(root.path());
    LogCapture logs;

    EXPECT_EQ(eng::Material::shared("Grey"), &eng::Material::grey());
    EXPECT_EQ(eng::Material::shared("NoSuchShader"), nullptr);
    EXPECT_TRUE(logs.saw("NoSuchShader"));

    eng::Material invert(eng::Shader::find("Invert"));
    // Opaque red inverts to (1 - 1, 1 - 0, 1 - 0) = (0, 1, 1), and uMix halves the green: about
    // (0, 128, 255). An unset GL uniform is zero, which would leave the square black.
    invert.setVector("uMix", 1, 0.5f, 1, 1);
    auto red = solid(255, 0, 0);
    auto px = drawSquare(4, Color::black(), [&](eng::Renderer& r) {
        r.submitQuad(red.get(), {}, box(-5, -5, 5, 5), Color::white(), &invert);
    });
    EXPECT_TRUE(near(at(px, 4, 2, 2), {0, 128, 255, 255}));

    // A shader that does not compile is reported and draws as a plain sprite.
    const eng::Material* broken = eng::Material::shared("Broken");
    // Null stands for a name without a file. The log is read only after the draw, so compiling may
    // happen at either point.
    ASSERT_NE(broken, nullptr);
    px = drawSquare(4, Color::black(), [&](eng::Renderer& r) {
        r.submitQuad(red.get(), {}, box(-5, -5, 5, 5), Color::white(), broken);
    });
    EXPECT_TRUE(logs.saw("Broken"));
    EXPECT_TRUE(near(at(px, 4, 2, 2), {255, 0, 0, 255}));
    // The root is static state, so tests that run later would otherwise look in this temporary
    // directory.
    eng::Resources::setRoot(oldRoot);
}

// Both roots hold a shader named Flat, one writing red and one blue, so the pixel tells which file
// was compiled. The name must be looked up afresh once the root moves, while the pointer taken
// earlier stays valid and keeps its shader.
TEST_F(RenderMaterials, ShadersAreTheCurrentRootsAndOldMaterialsStayUsable) {
    const auto oldRoot = eng::Resources::root();
    engtest::TempDir a, b;
    for (auto [root, colour] :
         {std::pair{&a, "vec4(1.0, 0.0, 0.0, 1.0)"}, std::pair{&b, "vec4(0.0, 0.0, 1.0, 1.0)"}}) {
        std::filesystem::create_directories(*root / "Resources/Shaders");
        std::ofstream(*root / "Resources/Shaders/Flat.frag")
            << "#version 300 es\nprecision mediump float;\nout vec4 fragColor;\n"
               "void main() { fragColor = "
            << colour << "; }\n";
    }
    auto white = solid(255, 255, 255);
    const auto centre = [&](const eng::Material* m) {
        auto px = drawSquare(4, Color::black(), [&](eng::Renderer& r) {
            r.submitQuad(white.get(), {}, box(-5, -5, 5, 5), Color::white(), m);
        });
        return at(px, 4, 2, 2);
    };

    eng::Resources::setRoot(a.path());
    const eng::Material* fromA = eng::Material::shared("Flat");
    ASSERT_NE(fromA, nullptr);
    EXPECT_TRUE(near(centre(fromA), {255, 0, 0, 255}));

    eng::Resources::setRoot(b.path());
    const eng::Material* fromB = eng::Material::shared("Flat");
    ASSERT_NE(fromB, nullptr);
    EXPECT_TRUE(near(centre(fromB), {0, 0, 255, 255}));
    EXPECT_EQ(eng::Shader::find("Flat").get(), fromB->shader());
    // A sprite set up under the first root keeps drawing as it did.
    EXPECT_TRUE(near(centre(fromA), {255, 0, 0, 255}));
    // Built-in shaders are nobody's files and stay.
    EXPECT_EQ(eng::Material::shared("Grey"), &eng::Material::grey());
    eng::Resources::setRoot(oldRoot);
}

// ---- batching ---------------------------------------------------------------

// How many draw calls a frame of sprites from two atlases takes. The Null
// back end runs the same sorting and batching without a context.
TEST(RenderBatching, DrawCallsFollowTextureAndMaterialRuns) {
    auto atlasA = solid(255, 0, 0);
    auto atlasB = solid(0, 0, 255);
    enum class Mix { Grouped, Alternating, AlternatingSortedApart, GreyEveryTenth };
    struct Case {
        const char* what;
        Mix mix;
        int want;
    };
    // A run ends where texture or material changes between neighbours in sorted order. In the last
    // row the sprites 5, 15, up to 95 are grey: 10 grey runs between 11 plain ones make 21. The
    // quads do not overlap, yet alternating atlases at one order still cost 100 calls, since that
    // order is kept.
    const Case cases[] = {
        {"each atlas submitted in one run", Mix::Grouped, 2},
        {"atlases alternating at one order", Mix::Alternating, 100},
        {"alternating, but each atlas at its own order", Mix::AlternatingSortedApart, 2},
        {"a grey sprite splits its run", Mix::GreyEveryTenth, 21},
    };
    for (const Case& c : cases) {
        eng::Renderer r(eng::Renderer::Backend::Null);
        r.beginFrame(540, 960);
        eng::CameraView cam;
        r.addCamera(cam);
        for (int i = 0; i < 100; ++i) {
            eng::QuadDef q;
            const bool b = c.mix == Mix::Grouped ? i >= 50 : i % 2 == 1;
            q.texture = (c.mix == Mix::GreyEveryTenth || !b) ? atlasA.get() : atlasB.get();
            if (c.mix == Mix::AlternatingSortedApart) q.orderInLayer = b ? 1 : 0;
            if (c.mix == Mix::GreyEveryTenth && i % 10 == 5) q.material = &eng::Material::grey();
            const float x = static_cast<float>(i % 10) - 5, y = static_cast<float>(i / 10) - 5;
            q.corners = box(x, y, x + 1, y + 1);
            r.submit(q);
        }
        r.endFrame();
        EXPECT_EQ(r.stats().drawCalls, c.want) << c.what;
        // Guards the counts above, since dropping sprites would also save draw calls.
        EXPECT_EQ(r.stats().submissions, 100) << c.what;
    }
}

class RenderBatchingGL : public GLTest {};

// Rows alternate between the atlases, so as submitted the sprites form ten runs of ten;
// orderInLayer gathers the odd rows after the even ones and leaves two. The pixels then show that
// each sprite kept its place and texel.
TEST_F(RenderBatchingGL, TwoAtlasesTwoCallsEverySpriteDrawn) {
    // Two 2x1 "atlases"; every sprite is a one-texel region of one of them.
    const std::uint8_t a[] = {255, 0, 0, 255, 0, 255, 0, 255};
    const std::uint8_t b[] = {0, 0, 255, 255, 255, 255, 255, 255};
    auto atlasA = eng::Texture::fromPixels(2, 1, a, eng::Texture::Filter::Nearest);
    auto atlasB = eng::Texture::fromPixels(2, 1, b, eng::Texture::Filter::Nearest);
    const eng::UvRect left{0.1f, 0.9f, 0.4f, 0.1f}, right{0.6f, 0.9f, 0.9f, 0.1f};
    const auto px = drawSquare(100, Color::black(), [&](eng::Renderer& r) {
        for (int i = 0; i < 100; ++i) {
            const int col = i % 10, row = i / 10;
            const bool useB = row % 2 == 1;
            eng::QuadDef q;
            q.texture = useB ? atlasB.get() : atlasA.get();
            q.uv = col % 2 ? right : left;
            q.orderInLayer = useB ? 1 : 0;
            q.corners = box(col - 5.0f, row - 5.0f, col - 4.0f, row - 4.0f);
            r.submit(q);
        }
    });
    EXPECT_EQ(renderer->stats().drawCalls, 2);
    const Rgba want[2][2] = {{{255, 0, 0, 255}, {0, 255, 0, 255}},
                             {{0, 0, 255, 255}, {255, 255, 255, 255}}};
    // A sprite is 10 pixels wide. Row 0 is at the bottom of the world while pixels count from the
    // top, so its centre is y = 95 and that of row 9 is y = 5.
    for (int row = 0; row < 10; ++row)
        for (int col = 0; col < 10; ++col)
            EXPECT_TRUE(near(at(px, 100, col * 10 + 5, 95 - row * 10), want[row % 2][col % 2]))
                << "sprite " << row * 10 + col;
}

// ---- context loss -------------------------------------------------------------

// Phones drop the GL context when the game goes to the background; what
// was uploaded must come back by itself in the next one.
TEST(RenderContext, AShaderThatDoesNotCompileSaysSoInEveryContext) {
    // The shader file, texture and target are made once and used in two contexts in turn. A failed
    // compile must be reported again in the second, not just remembered.
    engtest::TempDir root;
    std::filesystem::create_directories(root / "Resources/Shaders");
    std::ofstream(root / "Resources/Shaders/Broken.frag") << "#version 300 es\nnot glsl\n";
    const auto oldRoot = eng::Resources::root();
    eng::Resources::setRoot(root.path());
    auto tex = solid(0, 200, 0);
    auto target = eng::RenderTarget::create(4, 4);
    for (int round = 0; round < 2; ++round) {
        std::string error;
        eng::GLContextDef def;
        def.width = 16;
        def.height = 16;
        def.offscreen = true;
        auto ctx = eng::GLContext::create(def, error);
        if (!ctx) GTEST_SKIP() << "no offscreen GL ES 3.0 context (" << error << ")";
        // New in each round, so the first context's message cannot satisfy the check in the
        // second.
        LogCapture logs;
        // Declared after ctx, so it is destroyed first, while its GL context still exists.
        eng::Renderer r;
        r.beginFrame(16, 16);
        r.addCamera(squareCamera(target.get(), Color::black()));
        r.submitQuad(tex.get(), {}, box(-5, -5, 5, 5), Color::white(),
                     eng::Material::shared("Broken"));
        r.endFrame();
        EXPECT_TRUE(logs.saw("Broken")) << "context " << round;
        EXPECT_TRUE(near(at(target->readPixels(), 4, 2, 2), {0, 200, 0, 255}))
            << "context " << round;
    }
    eng::Resources::setRoot(oldRoot);
}

// Texture and target are made before the first context and used in both, so the second needs their
// GL objects made again from what the engine kept. The grey of (0, 200, 0) is 0.587 x 200, about
// 117; green would mean the material was lost, black the texture.
TEST(RenderContext, TexturesAndShadersSurviveANewContext) {
    auto tex = solid(0, 200, 0);
    auto target = eng::RenderTarget::create(4, 4);
    for (int round = 0; round < 2; ++round) {
        std::string error;
        eng::GLContextDef def;
        def.width = 16;
        def.height = 16;
        def.offscreen = true;
        auto ctx = eng::GLContext::create(def, error);
        if (!ctx) GTEST_SKIP() << "no offscreen GL ES 3.0 context (" << error << ")";
        eng::Renderer r;
        r.beginFrame(16, 16);
        r.addCamera(squareCamera(target.get(), Color::black()));
        r.submitQuad(tex.get(), {}, box(-5, -5, 5, 5), Color::white(), &eng::Material::grey());
        r.endFrame();
        EXPECT_TRUE(near(at(target->readPixels(), 4, 2, 2), {117, 117, 117, 255}))
            << "context " << round;
    }
}

} // namespace
