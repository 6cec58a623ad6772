// What reaches the pixels: placement through cameras, premultiplied colour,
// draw order, clipping, meshes and flipping.

#include "engine/render/Material.h"
#include "engine/render/Screenshot.h"
#include "tests/engine/EngineTestSupport.h"
#include "tests/render/RenderTestSupport.h"

namespace {
using namespace rendertest;
using eng::Color;

// ---- placement --------------------------------------------------------------

class RenderPlacement : public GLTest {};

TEST_F(RenderPlacement, QuadLandsWhereTheCameraLooks) {
    // Camera at (2, 1), half height 5, on a 100 x 100 target: world x 3..4
    // is pixels 60..70, world y 1..2 is rows 40..50 from the top.
    auto target = eng::RenderTarget::create(100, 100);
    // The order holds for each frame in these tests: begin, add cameras, submit, end. The target
    // is read only after endFrame().
    renderer->beginFrame(64, 64);
    eng::CameraView cam = squareCamera(target.get(), Color::black());
    cam.position = {2, 1};
    renderer->addCamera(cam);
    renderer->submitQuad(nullptr, {}, box(3, 1, 4, 2), Color::white());
    renderer->endFrame();
    const auto px = target->readPixels();

    // The two white samples sit just inside opposite corners of the square and the four black ones
    // just outside its sides, so a shift of a few pixels or a flipped y fails.
    EXPECT_TRUE(near(at(px, 100, 61, 41), {255, 255, 255, 255}));
    EXPECT_TRUE(near(at(px, 100, 68, 48), {255, 255, 255, 255}));
    for (auto [x, y] : {std::pair{58, 45}, std::pair{72, 45}, std::pair{65, 38}, std::pair{65, 52}})
        EXPECT_TRUE(near(at(px, 100, x, y), {0, 0, 0, 255})) << "at " << x << "," << y;
}

TEST_F(RenderPlacement, ViewportAndRotation) {
    // The camera draws only into the right half; turned 90 degrees
    // anticlockwise, its right is world +y.
    auto target = eng::RenderTarget::create(100, 50);
    renderer->beginFrame(64, 64);
    eng::CameraView cam;
    cam.orthographicSize = 5;
    // x, y, width and height as fractions of the target: columns 50 to 99 over the full height.
    cam.viewport = {0.5f, 0, 0.5f, 1};
    cam.rotation = 90;
    cam.background = Color::black();
    cam.target = target.get();
    renderer->addCamera(cam);
    renderer->submitQuad(nullptr, {}, box(0, 2, 2, 4), Color{0, 1, 0, 1});
    renderer->endFrame();
    const auto px = target->readPixels();

    // Left half untouched by the camera: the target's initial transparent black.
    EXPECT_TRUE(near(at(px, 100, 25, 25), {0, 0, 0, 0}));
    // The right half is 50 px for 10 units; world y 2..4 is 10..20 px right
    // of its centre (75), world x 0..2 is 0..10 rows below it (25).
    EXPECT_TRUE(near(at(px, 100, 90, 30), {0, 255, 0, 255}));
    EXPECT_TRUE(near(at(px, 100, 90, 20), {0, 0, 0, 255}));
    EXPECT_TRUE(near(at(px, 100, 80, 25), {0, 0, 0, 255}));
    EXPECT_TRUE(near(at(px, 100, 60, 25), {0, 0, 0, 255}));
}

TEST_F(RenderPlacement, CullingMaskAndViewBounds) {
    // The control: the helper's camera does show a quad on layer 3, so when the same quad is
    // missing below, the mask is the reason.
    const auto px = drawSquare(40, Color::black(), [](eng::Renderer& r) {
        eng::QuadDef q;
        q.corners = box(-5, -5, 5, 5);
        q.layer = 3; // not seen: the camera below sees layer 0 only
        q.color = {1, 0, 0, 1};
        r.submit(q);
    });
    EXPECT_TRUE(near(at(px, 40, 20, 20), {255, 0, 0, 255}));

    auto target = eng::RenderTarget::create(40, 40);
    renderer->beginFrame(64, 64);
    eng::CameraView cam = squareCamera(target.get(), Color::black());
    cam.cullingMask = eng::layerBit(0);
    renderer->addCamera(cam);
    eng::QuadDef hidden;
    hidden.corners = box(-5, -5, 5, 5);
    hidden.layer = 3;
    renderer->submit(hidden);
    renderer->submitQuad(nullptr, {}, box(20, 20, 21, 21), Color::white()); // out of view
    renderer->endFrame();
    // Neither quad costs a draw call: one is dropped by its layer and the other because it lies
    // wholly outside the view, which ends at 5.
    EXPECT_EQ(renderer->stats().drawCalls, 0);
    EXPECT_TRUE(near(at(target->readPixels(), 40, 20, 20), {0, 0, 0, 255}));
}

TEST_F(RenderPlacement, ClipRectangleLimitsDrawing) {
    const auto px = drawSquare(100, Color::black(), [](eng::Renderer& r) {
        eng::QuadDef q;
        q.corners = box(-5, 0, 5, 5);
        q.clipped = true;
        // x, y, width and height, in world units: x from -5 to 0 and y from -5 to 5. The quad
        // fills only the upper half, so just the upper left quarter turns white.
        q.clip = {-5, -5, 5, 10}; // the left half of the view
        r.submit(q);
        // Same texture and material, but no clip: a batch of its own.
        r.submitQuad(nullptr, {}, box(-5, -5, 5, 0), {1, 0, 0, 1});
    });
    EXPECT_TRUE(near(at(px, 100, 20, 25), {255, 255, 255, 255}));
    EXPECT_TRUE(near(at(px, 100, 80, 25), {0, 0, 0, 255}));
    EXPECT_TRUE(near(at(px, 100, 20, 75), {255, 0, 0, 255}));
    EXPECT_TRUE(near(at(px, 100, 80, 75), {255, 0, 0, 255}));
    // Clipping is part of what separates batches; merged into one, the red quad would lose its
    // right half as well.
    EXPECT_EQ(renderer->stats().drawCalls, 2);
}

TEST_F(RenderPlacement, MeshWithVertexColours) {
    const auto px = drawSquare(100, Color::black(), [](eng::Renderer& r) {
        // Red along the bottom edge and blue along the top, so the colour also shows which way up
        // the mesh lands.
        const eng::Vertex v[4] = {{{-5, -5}, {0, 0}, {1, 0, 0, 1}},
                                  {{5, -5}, {0, 0}, {1, 0, 0, 1}},
                                  {{5, 5}, {0, 0}, {0, 0, 1, 1}},
                                  {{-5, 5}, {0, 0}, {0, 0, 1, 1}}};
        const std::uint16_t idx[6] = {0, 1, 2, 2, 3, 0};
        eng::MeshDef m;
        m.vertices = v;
        m.vertexCount = 4;
        m.indices = idx;
        m.indexCount = 6;
        r.submitMesh(m);
    });
    // The colours blend over the height, so a row near the edge is not quite pure: row 98 is 1.5
    // rows from the bottom and has about 4 of 255 of the blue. The tolerance of 8 covers that.
    EXPECT_TRUE(near(at(px, 100, 50, 98), {255, 0, 0, 255}, 8));
    EXPECT_TRUE(near(at(px, 100, 50, 1), {0, 0, 255, 255}, 8));
}

TEST_F(RenderPlacement, BadMeshIsRefused) {
    LogCapture logs;
    const auto px = drawSquare(20, Color::black(), [](eng::Renderer& r) {
        const eng::Vertex v[3] = {{{-5, -5}, {}, {}}, {{5, -5}, {}, {}}, {{5, 5}, {}, {}}};
        // Index 7 is past the three vertices. One bad index refuses the whole mesh, with a log
        // message and no submission.
        const std::uint16_t idx[3] = {0, 1, 7};
        eng::MeshDef m;
        m.vertices = v;
        m.vertexCount = 3;
        m.indices = idx;
        m.indexCount = 3;
        r.submitMesh(m);
    });
    EXPECT_TRUE(logs.saw("out of range"));
    EXPECT_EQ(renderer->stats().submissions, 0);
    // This pixel lies inside the triangle that the three vertices span, so it would be covered if
    // the mesh were drawn with its index ignored.
    EXPECT_TRUE(near(at(px, 20, 15, 15), {0, 0, 0, 255}));
}

// ---- colour -----------------------------------------------------------------

class RenderColour : public GLTest {};

TEST_F(RenderColour, TintAndAlphaArePremultiplied) {
    struct Case {
        const char* what;
        Color background;
        Rgba texel; // premultiplied
        Color tint; // straight
        Rgba want;
    };
    // The tint is premultiplied, multiplied with the texel, and laid over the background, of which
    // 1 - alpha remains. Third case: texel (0, 0, 128, 128) at half tint is (0, 0, 64, 64); white
    // keeps 255 - 64 = 191, and blue gets 191 + 64 = 255. In the last case alpha is 0, so the
    // background stays whole and the texel's 100 of red is added to it.
    const Case cases[] = {
        {"half-alpha tint over black",
         Color::black(),
         {255, 255, 255, 255},
         {1, 0, 0, 0.5f},
         {128, 0, 0, 255}},
        {"half-alpha tint over nothing stays premultiplied",
         Color::clear(),
         {255, 255, 255, 255},
         {1, 0, 0, 0.5f},
         {128, 0, 0, 128}},
        {"half-transparent texel, half tint, over white",
         Color::white(),
         {0, 0, 128, 128},
         {1, 1, 1, 0.5f},
         {191, 191, 255, 255}},
        {"colour tint multiplies",
         Color::black(),
         {255, 128, 255, 255},
         {0.5f, 1, 0, 1},
         {128, 128, 0, 255}},
        {"fully transparent tint draws nothing",
         Color::bytes(0, 0, 100),
         {255, 255, 255, 255},
         {1, 1, 1, 0},
         {0, 0, 100, 255}},
        {"zero-alpha texel adds light",
         Color::bytes(0, 0, 100),
         {100, 0, 0, 0},
         Color::white(),
         {100, 0, 100, 255}},
    };
    for (const Case& c : cases) {
        auto tex = solid(c.texel[0], c.texel[1], c.texel[2], c.texel[3]);
        const auto px = drawSquare(8, c.background, [&](eng::Renderer& r) {
            r.submitQuad(tex.get(), {}, box(-5, -5, 5, 5), c.tint);
        });
        EXPECT_TRUE(near(at(px, 8, 4, 4), c.want)) << c.what;
    }
}

TEST_F(RenderColour, PngAlphaFlagIsHonoured) {
    // One pixel of 50% blue, stored straight as ordinary PNGs are.
    engtest::TempDir dir;
    std::string error;
    // The false says that the values given are straight, so blue stays at 255 beside alpha 128 in
    // the file.
    ASSERT_TRUE(eng::writePng(dir / "blue.png", 1, 1, {0, 0, 255, 128}, false, error)) << error;
    for (auto [premultiplied, want] :
         {std::pair{false, Rgba{0, 0, 128, 128}}, std::pair{true, Rgba{0, 0, 255, 128}}}) {
        // The flag tells the loader how to read the same file: as straight colour it multiplies
        // blue down to 128, as premultiplied it leaves 255 alone.
        auto tex = eng::Texture::fromPng(dir / "blue.png", premultiplied);
        ASSERT_TRUE(tex);
        // Over a clear background nothing mixes in, so the target shows the texture's own values.
        const auto px = drawSquare(4, Color::clear(), [&](eng::Renderer& r) {
            r.submitQuad(tex.get(), {}, box(-5, -5, 5, 5), Color::white());
        });
        EXPECT_TRUE(near(at(px, 4, 2, 2), want)) << "premultiplied file: " << premultiplied;
    }
}

// ---- order ------------------------------------------------------------------

class RenderSorting : public GLTest {};

TEST_F(RenderSorting, LayerThenOrderThenDepthThenSubmission) {
    struct Draw {
        int sortingLayer, orderInLayer;
        float depth;
    };
    struct Case {
        const char* what;
        Draw red, green; // red is submitted first
        bool redOnTop;
    };
    // In the cases that test one key against a lesser one, the lesser key points the other way, so
    // only the right precedence gives the wanted colour. Red is submitted first, so red on top can
    // never be the result of submission order.
    const Case cases[] = {
        {"sorting layer beats order", {1, -10, 0}, {0, 10, 0}, true},
        {"sorting layer beats order (other way)", {0, 10, 0}, {1, -10, 0}, false},
        {"order beats depth", {0, 1, 5}, {0, 0, -5}, true},
        {"nearer depth on top", {0, 0, 0}, {0, 0, 1}, true},
        {"further depth below", {0, 0, 2}, {0, 0, 1}, false},
        {"ties: later submission on top", {0, 3, 1}, {0, 3, 1}, false},
        {"negative layers and orders", {-2, 0, 0}, {-3, 100, 0}, true},
    };
    for (const Case& c : cases) {
        const auto px = drawSquare(8, Color::black(), [&](eng::Renderer& r) {
            for (auto [d, color] :
                 {std::pair{c.red, Color{1, 0, 0, 1}}, std::pair{c.green, Color{0, 1, 0, 1}}}) {
                eng::QuadDef q;
                q.corners = box(-5, -5, 5, 5);
                q.color = color;
                q.sortingLayer = d.sortingLayer;
                q.orderInLayer = d.orderInLayer;
                q.depth = d.depth;
                r.submit(q);
            }
        });
        // Both quads are opaque and cover the whole view, so the centre pixel shows the one drawn
        // last and nothing of the other.
        const Rgba want = c.redOnTop ? Rgba{255, 0, 0, 255} : Rgba{0, 255, 0, 255};
        EXPECT_TRUE(near(at(px, 8, 4, 4), want)) << c.what;
    }
}

TEST_F(RenderSorting, CamerasDrawInDepthOrder) {
    // Two cameras onto one target: the higher depth draws last and, not
    // clearing, over the first.
    auto target = eng::RenderTarget::create(10, 10);
    renderer->beginFrame(64, 64);
    // Added before the back camera although it must draw after it, so that depth and not the order
    // of adding decides.
    eng::CameraView front = squareCamera(target.get(), Color::black());
    front.depth = 5;
    // If this camera cleared, its black would wipe out the blue that the back camera leaves in the
    // left half.
    front.clear = false;
    front.cullingMask = eng::layerBit(1);
    eng::CameraView back = squareCamera(target.get(), Color{0, 0, 1, 1});
    back.depth = -1;
    back.cullingMask = eng::layerBit(0);
    renderer->addCamera(front);
    renderer->addCamera(back);
    eng::QuadDef q;
    q.corners = box(0, -5, 5, 5); // right half, seen by the front camera only
    q.layer = 1;
    q.color = {1, 1, 0, 1};
    renderer->submit(q);
    renderer->endFrame();
    const auto px = target->readPixels();
    // The left half is still the back camera's clear colour, which shows that it ran first and
    // that the front camera kept it.
    EXPECT_TRUE(near(at(px, 10, 2, 5), {0, 0, 255, 255}));
    EXPECT_TRUE(near(at(px, 10, 8, 5), {255, 255, 0, 255}));
    EXPECT_EQ(renderer->stats().cameras, 2);
}

} // namespace
