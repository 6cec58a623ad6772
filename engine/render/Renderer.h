#pragma once
// The sprite renderer: everything on screen goes through here as textured
// quads or small meshes, so UI, particles and text need no GL of their own.
//
// Using it
// --------
//   Drawing code implements Drawable::submit(Renderer&) and submits there:
//
//     void MyImage::submit(eng::Renderer& r) {
//         eng::QuadDef q;
//         q.texture = sprite->texture.get();   // nullptr: plain colour
//         q.uv = sprite->uv;
//         q.corners = {bl, br, tr, tl};         // world space
//         q.color = {1, 1, 1, 0.5f};            // straight alpha, tints the texture
//         q.material = &eng::Material::grey();  // nullptr: the sprite material
//         q.sortingLayer = 1;  q.orderInLayer = 3;
//         r.submit(q);
//     }
//
//   or submitQuad(...) with the same values as arguments, or submitMesh for
//   triangles (9-slices, radial fills, glyph runs).
//
//   Textures: Texture::fromPixels(w, h, rgbaPremultiplied) (glyph atlases,
//   update() for new glyphs), atlas sprites through SpriteAtlas, camera
//   output through RenderTarget::texture().
//
// Order
// -----
//   A frame is drawn back to front by sortingLayer, then orderInLayer, then
//   depth (world z: larger is further away and drawn first), then
//   submission order. Each camera draws the submissions on its culling
//   layers (QuadDef::layer, a bit of CameraView::cullingMask) that overlap
//   its view. Cameras draw in order of depth, lowest first.
//
// Batching
// --------
//   Consecutive submissions (in that order) that share a texture, a
//   material and a clip rectangle become one draw call. Keep a screen's
//   sprites in few atlases and group them by order to keep the count low;
//   stats() says how many calls the last frame made. A clip rectangle
//   (DrawDef::clipped) is a scissor in world space, for scroll views.
//
// Colour
// ------
//   Colours are given with straight alpha and premultiplied on submission;
//   textures hold premultiplied pixels; blending is premultiplied
//   (one, one-minus-source-alpha) everywhere. A texel with alpha 0 and
//   non-zero rgb therefore adds light: glows need no blend mode of their
//   own. A colour whose alpha is 0 makes a submission invisible, and it is
//   dropped.
//
// Frames
// ------
//   Application drives it: beginFrame, collect(world) (cameras and
//   drawables), endFrame (sort, batch, upload, draw). Only frames that are
//   drawn are collected, so headless runs that take no pictures never
//   submit anything. The Null back end does all of it but the GL calls
//   (post effects run too, their blits counted): batching and effect chains
//   can be tested and measured without a context.

#include "engine/render/Material.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Texture.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace eng {

class World;

// Draw state shared by quads and meshes.
struct DrawDef {
    const Texture* texture = nullptr;   // nullptr: plain colour (a white texel)
    const Material* material = nullptr; // nullptr: Material::sprite()
    int sortingLayer = 0;               // see SortingLayer
    int orderInLayer = 0;               // -32768..32767
    float depth = 0.0f;                 // world z
    int layer = 0;                      // culling layer, 0..31
    bool clipped = false;               // draw only inside clip (world space)
    Rect clip;
};

struct QuadDef : DrawDef {
    UvRect uv;
    // Bottom-left, bottom-right, top-right, top-left, in world space.
    std::array<Vec2, 4> corners{};
    Color color = Color::white();
};

struct MeshDef : DrawDef {
    const Vertex* vertices = nullptr;
    std::size_t vertexCount = 0;
    const std::uint16_t* indices = nullptr; // triangles
    std::size_t indexCount = 0;
};

// Runs after a camera has drawn, with the colour it drew. It may change the
// target in place (Renderer::blit through its own targets and back); the
// result is what reaches the camera's output.
using PostEffect = std::function<void(RenderTarget& colour)>;
// The same for a screen camera whose picture is opaque: it may draw its
// last step straight into the camera's part of the screen (a screen region,
// RenderTarget::screenRegion) instead of back into colour, saving the copy
// onto the screen. True when it did; false leaves the copy to the renderer.
using PostEffectToScreen = std::function<bool(RenderTarget& colour, RenderTarget& screen)>;

// What one camera draws; Camera components make these from their transform.
struct CameraView {
    Vec2 position;
    float rotation = 0.0f;         // degrees
    float orthographicSize = 9.6f; // half the visible height, world units
    Rect viewport{0, 0, 1, 1};     // normalised part of the output
    bool clear = true;
    Color background = Color::black();
    std::uint32_t cullingMask = kAllLayers;
    int depth = 0;
    RenderTarget* target = nullptr; // nullptr: the screen
    PostEffect postEffect;
    PostEffectToScreen postEffectToScreen; // used instead of postEffect when it can be
};

struct RenderStats {
    int drawCalls = 0; // sprite batches
    int cameras = 0;
    int submissions = 0; // quads and meshes
    int vertices = 0;
    int postEffects = 0;
    int blits = 0;
};

class Renderer {
public:
    enum class Backend { GL, Null };

    // A GL renderer needs a live GLContext for its whole life.
    explicit Renderer(Backend backend = Backend::GL);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The renderer made last and still alive, or nullptr (pure logic runs).
    static Renderer* current();
    Backend backend() const { return m_backend; }

    // ---- a frame ----
    // The screen's size in pixels (the default framebuffer).
    void beginFrame(int screenWidth, int screenHeight);
    void addCamera(const CameraView& view);
    // Cameras and drawables of the world's persistent and active scenes.
    void collect(World& world);
    void endFrame();
    // beginFrame + collect + endFrame.
    void renderWorld(World& world, int screenWidth, int screenHeight);

    // The screen's colour under everything (no camera, or cameras that do
    // not clear).
    void setScreenColor(Color c) { m_screenColor = c; }

    // ---- submission (between beginFrame and endFrame) ----
    void submit(const QuadDef& quad);
    void submitQuad(const Texture* texture, UvRect uv, const std::array<Vec2, 4>& corners,
                    Color color, const Material* material = nullptr, int sortingLayer = 0,
                    int orderInLayer = 0);
    void submitMesh(const MeshDef& mesh);

    // ---- for post effects ----
    enum class Blend { Replace, Add };
    // Draws source over the whole of destination (nullptr: the screen)
    // through a pass of material (nullptr: a plain copy), replacing what was
    // there or adding to it. A pass whose shader does not compile copies.
    void blit(const Texture& source, RenderTarget* destination, const Material* material = nullptr,
              int pass = 0, Blend blend = Blend::Replace);

    // From inside a post effect: draws this frame's submissions on
    // view.cullingMask into target over what is there (no clear, no
    // effects), with view's camera placement over the whole target.
    void drawOver(const CameraView& view, RenderTarget& target);

    // Scratch targets for effects: one of exactly that size, from the pool
    // when one is free. Give it back with releaseTemporary when done; free
    // ones that go unused for a few frames are dropped, so an effect that
    // is switched off keeps no memory.
    std::shared_ptr<RenderTarget> temporary(int width, int height);
    void releaseTemporary(std::shared_ptr<RenderTarget>& target);
    // Sizes asked of temporary() since the frame began, in order.
    const std::vector<std::array<int, 2>>& temporaryRequests() const { return m_requests; }
    std::size_t pooledTemporaries() const { return m_pool.size(); }

    // Figures of the last endFrame.
    const RenderStats& stats() const { return m_stats; }

    // A 1x1 white texel: what untextured submissions sample.
    static const Texture& whiteTexture();

private:
    struct Item;
    struct SortEntry;
    struct Batch;
    struct GpuState;

    void push(const DrawDef& def, std::uint32_t vertexStart, std::uint32_t vertexCount,
              std::uint32_t indexStart, std::uint32_t indexCount, float minX, float minY,
              float maxX, float maxY);
    void sortItems();
    void buildBatches(const CameraView& view, float aspect);
    void drawCamera(const CameraView& view);
    void drawBatches(const float* viewProjection, int viewportX, int viewportY, int viewportW,
                     int viewportH);
    enum class Compose { Over, Replace, Add };
    void composite(const Texture& source, int x, int y, int w, int h, Compose mode,
                   const Material* material, int pass);
    void trimPool();
    void ensureGpu();
    void restoreState();

    Backend m_backend;
    int m_screenW = 0;
    int m_screenH = 0;
    bool m_inFrame = false;
    Color m_screenColor = Color::black();
    std::vector<CameraView> m_cameras;

    // The frame's geometry, in submission order.
    struct GpuVertex {
        float x, y, u, v;
        std::uint32_t rgba;
    };
    std::vector<GpuVertex> m_vertices;
    std::vector<std::uint32_t> m_meshIndices;
    std::vector<Rect> m_clips;
    std::vector<Item> m_items;
    std::vector<SortEntry> m_order;
    std::vector<SortEntry> m_scratch;
    bool m_inOrder = true;

    // One camera's draw list.
    std::vector<std::uint32_t> m_indices;
    std::vector<Batch> m_batches;

    std::unique_ptr<GpuState> m_gpu;
    std::shared_ptr<RenderTarget> m_postTarget;
    std::shared_ptr<RenderTarget> m_screenRegion;
    struct Pooled {
        std::shared_ptr<RenderTarget> target;
        int idleFrames = 0;
    };
    std::vector<Pooled> m_pool;
    std::vector<std::array<int, 2>> m_requests;
    RenderStats m_stats;
    RenderStats m_building;
    Renderer* m_previous = nullptr;
};

} // namespace eng
