/*
 * Collects quads and meshes for a frame, sorts them back to front, and draws them once per camera
 * in as few GL calls as their order allows. Submissions append vertices, an item and a sort key to
 * shared per-frame arrays, which beginFrame empties and endFrame consumes. endFrame uploads the
 * vertices once, then for each camera culls the sorted items into an index list and draws its
 * batches, running any post effect before moving on. Effects call back into the renderer to blit,
 * borrow scratch targets or draw more submissions, so the code around them rebinds the GL state it
 * needs.
 */
#include "engine/render/Renderer.h"

// Sections:
//   1. per-frame records and sort keys
//   2. construction and the GL objects
//   3. submission
//   4. the frame: sort, per-camera batches, drawing
//   5. blits and compositing
//   6. walking the world

#include "engine/core/Log.h"
#include "engine/render/Drawable.h"
#include "engine/render/Gl.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>

namespace eng {

// ---- 1. per-frame records and sort keys ------------------------------------

namespace {
// Head of a chain of renderers linked through m_previous.
Renderer* g_current = nullptr;
// Stands in for indexStart on a quad: its six indices follow from its first vertex, so none are
// stored.
constexpr std::uint32_t kQuad = 0xFFFFFFFFu;

// Packs the drawing order into one integer, so that sorting compares a single number: layer in the
// top 16 bits, order in the next 16, reversed depth in the low 32. Layer 1, order 3, depth 0 gives
// 0x8001, 0x8003 and 0x7FFFFFFF. At depth 1 the low part is 0x407FFFFF, which is smaller and so
// drawn earlier. Layers and orders outside -32768..32767 are clamped to the nearest end.
std::uint64_t sortKey(int sortingLayer, int orderInLayer, float depth) {
    const auto biased16 = [](int v) {
        return static_cast<std::uint64_t>(std::clamp(v, -32768, 32767) + 32768);
    };
    // The test is true for -0 too; left alone, its bits would map to 0x7FFFFFFF, one below the
    // 0x80000000 of +0.
    if (depth == 0.0f) depth = 0.0f; // -0 and +0 sort together
    std::uint32_t bits = std::bit_cast<std::uint32_t>(depth);
    // Order-preserving map of floats onto unsigned integers, then reversed:
    // further away (larger z) comes first.
    bits = (bits & 0x80000000u) ? ~bits : (bits | 0x80000000u);
    return (biased16(sortingLayer) << 48) | (biased16(orderInLayer) << 32) | ~bits;
}

// Column-major 3x3: world to normalised device coordinates.
void viewProjection(const CameraView& v, float aspect, float out[9]) {
    // buildBatches uses the same fallback of 1; the two must agree, or culling would drop things
    // that are in view.
    const float hh = v.orthographicSize > 0 ? v.orthographicSize : 1.0f;
    const float hw = hh * aspect;
    const float r = v.rotation * 3.14159265358979f / 180.0f;
    const float c = std::cos(r), s = std::sin(r);
    const float cx = v.position.x, cy = v.position.y;
    // Moves the camera to the origin, undoes its rotation, then divides by the half extents.
    // Unrotated at the origin with size 10 and aspect 2, hw is 20 and the world point (20, 10)
    // lands on (1, 1).
    out[0] = c / hw;
    out[1] = -s / hh;
    out[2] = 0;
    out[3] = s / hw;
    out[4] = c / hh;
    out[5] = 0;
    out[6] = -(c * cx + s * cy) / hw;
    out[7] = -(-s * cx + c * cy) / hh;
    out[8] = 1;
}

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
};

// Rounds the edges and takes the size from their difference, so viewports that share an edge leave
// no gap or overlap. Two halves of a 101 pixel width become 0..51 and 51..101; rounding the widths
// alone would give 51 twice.
PixelRect viewportPixels(const Rect& vp, int width, int height) {
    const auto px = [](float f, int size) { return static_cast<int>(std::lround(f * size)); };
    PixelRect r;
    r.x = px(vp.x, width);
    r.y = px(vp.y, height);
    r.w = px(vp.x + vp.width, width) - r.x;
    r.h = px(vp.y + vp.height, height) - r.y;
    return r;
}
} // namespace

// One submission. Texture and material are borrowed pointers that endFrame still follows, so both
// must outlive the frame.
struct Renderer::Item {
    const Texture* texture;
    const Material* material;
    std::uint32_t vertexStart;
    std::uint32_t vertexCount;
    std::uint32_t indexStart; // into m_meshIndices, or kQuad
    std::uint32_t indexCount;
    // A single bit, or 0 for a layer outside 0..31, which no culling mask can match.
    std::uint32_t layerMask;
    int clip; // into m_clips, or -1
    // World-space bounds, compared with a camera's view in buildBatches.
    float minX, minY, maxX, maxY;
};

struct Renderer::SortEntry {
    std::uint64_t key;
    std::uint32_t item; // submission order breaks ties
};

// A run of m_indices drawn by one call; first and count are in indices, not bytes.
struct Renderer::Batch {
    const Texture* texture;
    const Material* material;
    int clip;
    std::uint32_t first;
    std::uint32_t count;
};

// ---- 2. construction and the GL objects ------------------------------------

struct Renderer::GpuState {
    std::uint32_t epoch = 0;
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLuint blitVao = 0, blitVbo = 0;

    // Deletes the names only in the context that made them. In a later context the same numbers
    // could belong to other objects.
    ~GpuState() {
        if (!gl::live() || epoch != gl::epoch()) return;
        const GLuint arrays[] = {vao, blitVao};
        const GLuint buffers[] = {vbo, ibo, blitVbo};
        glDeleteVertexArrays(2, arrays);
        glDeleteBuffers(3, buffers);
    }
};

// Falls back to the Null back end when no context is live, so later code can test m_backend alone
// before making GL calls.
Renderer::Renderer(Backend backend) : m_backend(backend) {
    if (m_backend == Backend::GL && !gl::live()) {
        log::warn("renderer made without a GL context; drawing nothing");
        m_backend = Backend::Null;
    }
    m_previous = g_current;
    g_current = this;
}

// Hands the current role back to whichever renderer held it when this one was made; one that is
// not current leaves the role alone.
Renderer::~Renderer() {
    if (g_current == this) g_current = m_previous;
}

Renderer* Renderer::current() {
    return g_current;
}

// Made on the first call and kept until the program ends. Because it is one shared object,
// untextured submissions have equal texture pointers and can share a batch.
const Texture& Renderer::whiteTexture() {
    static const std::uint32_t white = 0xFFFFFFFFu;
    static const std::shared_ptr<Texture> t = Texture::fromPixels(1, 1, &white);
    return *t;
}

namespace {
// Must match GpuVertex: position at byte 0, uv at 8, colour at 16, 20 bytes in all. GL records the
// layout in the bound vertex array and takes the data from the bound array buffer, so bind both
// before calling.
void vertexLayout() {
    constexpr GLsizei stride = sizeof(float) * 4 + sizeof(std::uint32_t);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8));
    glEnableVertexAttribArray(2);
    // GL_TRUE scales the colour bytes from 0..255 to 0..1 for the shader.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(16));
}
} // namespace

// Makes the GL objects on first use and again whenever the context epoch has changed. Call it
// before anything that reads m_gpu, restoreState included.
void Renderer::ensureGpu() {
    if (m_gpu && m_gpu->epoch == gl::epoch()) return;
    if (m_gpu) m_gpu->epoch = 0; // names of a lost context: forget, never delete
    m_gpu = std::make_unique<GpuState>();
    m_gpu->epoch = gl::epoch();
    GpuState& g = *m_gpu;
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    // The vertex array remembers this binding, so it has to be bound before the index buffer is.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    vertexLayout();

    glGenVertexArrays(1, &g.blitVao);
    glGenBuffers(1, &g.blitVbo);
    glBindVertexArray(g.blitVao);
    glBindBuffer(GL_ARRAY_BUFFER, g.blitVbo);
    // The two full-target quads blits draw, for v running down and up. They
    // never change: rewriting a buffer a queued draw still reads stalls the
    // pipeline, once per pass of every effect.
    const GpuVertex quads[8] = {{-1, -1, 0, 1, 0xFFFFFFFFu}, {1, -1, 1, 1, 0xFFFFFFFFu},
                                {-1, 1, 0, 0, 0xFFFFFFFFu},  {1, 1, 1, 0, 0xFFFFFFFFu},
                                {-1, -1, 0, 0, 0xFFFFFFFFu}, {1, -1, 1, 0, 0xFFFFFFFFu},
                                {-1, 1, 0, 1, 0xFFFFFFFFu},  {1, 1, 1, 1, 0xFFFFFFFFu}};
    glBufferData(GL_ARRAY_BUFFER, sizeof quads, quads, GL_STATIC_DRAW);
    vertexLayout();
    glBindVertexArray(0);
    gl::checkErrors("renderer setup");
}

// The baseline the sprite path draws with: premultiplied blending, no scissor, texture unit 0, the
// sprite vertex array. It leaves the framebuffer, viewport and program as they are, so callers set
// those themselves.
void Renderer::restoreState() {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(m_gpu->vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_gpu->vbo);
}

// ---- 3. submission ----------------------------------------------------------

void Renderer::beginFrame(int screenWidth, int screenHeight) {
    m_screenW = screenWidth;
    m_screenH = screenHeight;
    m_inFrame = true;
    // Clearing a vector keeps its capacity, so frames of similar size reuse the same memory.
    m_cameras.clear();
    m_vertices.clear();
    m_meshIndices.clear();
    m_clips.clear();
    m_items.clear();
    m_order.clear();
    m_inOrder = true;
    // Counted apart from m_stats, so stats() keeps showing the last finished frame while this one
    // is built.
    m_building = {};
    m_requests.clear();
}

// The view is copied, but its target is a raw pointer that must stay valid until endFrame.
void Renderer::addCamera(const CameraView& view) {
    m_cameras.push_back(view);
}

// Records an item whose vertices, and indices if it is a mesh, the caller has already appended.
void Renderer::push(const DrawDef& def, std::uint32_t vertexStart, std::uint32_t vertexCount,
                    std::uint32_t indexStart, std::uint32_t indexCount, float minX, float minY,
                    float maxX, float maxY) {
    int clip = -1;
    if (def.clipped) {
        // Compares with the latest clip only. Rectangles A, A, B, A get indices 0, 0, 1, 2:
        // neighbours can share a batch, and a repeat further on costs just another entry.
        if (m_clips.empty() || !(m_clips.back() == def.clip)) m_clips.push_back(def.clip);
        clip = static_cast<int>(m_clips.size()) - 1;
    }
    const auto index = static_cast<std::uint32_t>(m_items.size());
    // Nulls are replaced here, so batching and drawing can follow both pointers without a test.
    m_items.push_back(Item{def.texture ? def.texture : &whiteTexture(),
                           def.material ? def.material : &Material::sprite(), vertexStart,
                           vertexCount, indexStart, indexCount, layerBit(def.layer), clip, minX,
                           minY, maxX, maxY});
    const std::uint64_t key = sortKey(def.sortingLayer, def.orderInLayer, def.depth);
    // Equal keys still count as in order, because submission order settles ties.
    if (!m_order.empty() && key < m_order.back().key) m_inOrder = false;
    m_order.push_back(SortEntry{key, index});
    ++m_building.submissions;
    m_building.vertices += static_cast<int>(vertexCount);
}

void Renderer::submit(const QuadDef& q) {
    if (!m_inFrame) {
        log::warn("quad submitted outside a frame");
        return;
    }
    const std::uint32_t rgba = q.color.premultipliedRGBA8();
    // Returning before any vertex is added keeps the arrays free of geometry that no item refers
    // to.
    if (rgba == 0) return; // fully transparent and adds nothing
    const auto base = static_cast<std::uint32_t>(m_vertices.size());
    const auto& c = q.corners;
    const UvRect& uv = q.uv;
    m_vertices.push_back({c[0].x, c[0].y, uv.u0, uv.v0, rgba});
    m_vertices.push_back({c[1].x, c[1].y, uv.u1, uv.v0, rgba});
    m_vertices.push_back({c[2].x, c[2].y, uv.u1, uv.v1, rgba});
    m_vertices.push_back({c[3].x, c[3].y, uv.u0, uv.v1, rgba});
    // All four corners are needed, since a rotated quad can have its extremes at any of them.
    const float minX = std::min({c[0].x, c[1].x, c[2].x, c[3].x});
    const float maxX = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
    const float minY = std::min({c[0].y, c[1].y, c[2].y, c[3].y});
    const float maxY = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
    // Six is the number of indices buildBatches will generate for the quad.
    push(q, base, 4, kQuad, 6, minX, minY, maxX, maxY);
}

// Shorthand for submit; depth, culling layer and clipping keep the DrawDef defaults.
void Renderer::submitQuad(const Texture* texture, UvRect uv, const std::array<Vec2, 4>& corners,
                          Color color, const Material* material, int sortingLayer,
                          int orderInLayer) {
    QuadDef q;
    q.texture = texture;
    q.uv = uv;
    q.corners = corners;
    q.color = color;
    q.material = material;
    q.sortingLayer = sortingLayer;
    q.orderInLayer = orderInLayer;
    submit(q);
}

// Checks the whole mesh before appending anything, so a rejected one leaves the frame untouched.
void Renderer::submitMesh(const MeshDef& m) {
    if (!m_inFrame) {
        log::warn("mesh submitted outside a frame");
        return;
    }
    if (!m.vertices || m.vertexCount == 0 || !m.indices || m.indexCount < 3) return;
    // Indices count from the mesh's own first vertex. Once the base is added, one that is too
    // large would reach another submission's vertices or run past the buffer.
    for (std::size_t i = 0; i < m.indexCount; ++i)
        if (m.indices[i] >= m.vertexCount) {
            log::warn("mesh index out of range; mesh not drawn");
            return;
        }
    const auto base = static_cast<std::uint32_t>(m_vertices.size());
    float minX = m.vertices[0].position.x, maxX = minX;
    float minY = m.vertices[0].position.y, maxY = minY;
    for (std::size_t i = 0; i < m.vertexCount; ++i) {
        const Vertex& v = m.vertices[i];
        m_vertices.push_back(
            {v.position.x, v.position.y, v.uv.x, v.uv.y, v.color.premultipliedRGBA8()});
        minX = std::min(minX, v.position.x);
        maxX = std::max(maxX, v.position.x);
        minY = std::min(minY, v.position.y);
        maxY = std::max(maxY, v.position.y);
    }
    const auto start = static_cast<std::uint32_t>(m_meshIndices.size());
    // Drops an incomplete last triangle: 8 indices become 6. A partial one in a batch would shift
    // the triangles of whatever follows it.
    const std::size_t triangles = m.indexCount / 3 * 3;
    // Still relative to the mesh, but widened to 32 bits; buildBatches adds the vertex start,
    // which may exceed 16 bits.
    m_meshIndices.insert(m_meshIndices.end(), m.indices, m.indices + triangles);
    push(m, base, static_cast<std::uint32_t>(m.vertexCount), start,
         static_cast<std::uint32_t>(triangles), minX, minY, maxX, maxY);
}

// ---- 4. the frame -----------------------------------------------------------

void Renderer::sortItems() {
    // Most frames arrive in order (tree order, few layers); sorting them
    // again would be the largest cost of a frame.
    if (m_inOrder) return;
    // A stable radix sort on the key: entries are in submission order, so
    // ties stay in it. Keys of a frame share most of their bytes (one depth,
    // a few layers), and a byte that is the same everywhere costs no pass.
    const std::size_t n = m_order.size();
    // One pass fills the histograms for all eight bytes. They stay valid through the sort, as
    // moving entries does not change how often a byte value occurs.
    std::array<std::array<std::uint32_t, 256>, 8> counts{};
    for (const SortEntry& e : m_order)
        for (int b = 0; b < 8; ++b)
            ++counts[b][(e.key >> (8 * b)) & 0xFF];
    m_scratch.resize(n);
    SortEntry* from = m_order.data();
    SortEntry* to = m_scratch.data();
    for (int b = 0; b < 8; ++b) {
        auto& c = counts[b];
        // Looking at the first entry is enough: if its byte value occurs n times, all entries
        // share it. The list cannot be empty here, because m_inOrder turns false only from the
        // second entry on.
        if (c[(from[0].key >> (8 * b)) & 0xFF] == n) continue;
        std::uint32_t sum = 0;
        // Turns counts into starting positions: 3, 0, 2 becomes 0, 3, 3.
        for (auto& slot : c) {
            const std::uint32_t k = slot;
            slot = sum;
            sum += k;
        }
        // Walking forward keeps entries with equal bytes in their previous order, which preserves
        // the work of the lower-byte passes.
        for (std::size_t i = 0; i < n; ++i)
            to[c[(from[i].key >> (8 * b)) & 0xFF]++] = from[i];
        std::swap(from, to);
    }
    // After an odd number of passes the result sits in m_scratch and has to be copied back.
    if (from != m_order.data()) std::copy(from, from + n, m_order.data());
}

void Renderer::buildBatches(const CameraView& view, float aspect) {
    // Both lists are shared by all cameras and by drawOver, so a list must be drawn before the
    // next one is built.
    m_indices.clear();
    m_batches.clear();
    const float hh = view.orthographicSize > 0 ? view.orthographicSize : 1.0f;
    const float hw = hh * aspect;
    const float r = view.rotation * 3.14159265358979f / 180.0f;
    const float ac = std::fabs(std::cos(r)), as = std::fabs(std::sin(r));
    // Half extents of the upright box around the rotated view. At 90 degrees the cosine is 0 and
    // the sine 1, so ex becomes hh and ey becomes hw.
    const float ex = ac * hw + as * hh, ey = as * hw + ac * hh;
    const float vx0 = view.position.x - ex, vx1 = view.position.x + ex;
    const float vy0 = view.position.y - ey, vy1 = view.position.y + ey;

    // An upper bound: six per item covers the quads, and the second term covers the meshes.
    m_indices.reserve(m_items.size() * 6 + m_meshIndices.size());
    Batch* batch = nullptr;
    for (const SortEntry& e : m_order) {
        const Item& it = m_items[e.item];
        if (!(it.layerMask & view.cullingMask)) continue;
        // Tests boxes, so with a rotated camera or item something just outside the view may be
        // kept; GL clips it.
        if (it.maxX < vx0 || it.minX > vx1 || it.maxY < vy0 || it.minY > vy1) continue;
        // Compares with the last item kept, so culled items in between do not split a batch.
        if (!batch || batch->texture != it.texture || batch->material != it.material ||
            batch->clip != it.clip) {
            m_batches.push_back(Batch{it.texture, it.material, it.clip,
                                      static_cast<std::uint32_t>(m_indices.size()), 0});
            // Fetched again after each push_back, which may move the vector's storage.
            batch = &m_batches.back();
        }
        const std::uint32_t b = it.vertexStart;
        if (it.indexStart == kQuad) {
            // Corners 0, 1, 2 and 2, 3, 0: two triangles sharing a diagonal.
            const std::uint32_t quad[6] = {b, b + 1, b + 2, b + 2, b + 3, b};
            m_indices.insert(m_indices.end(), quad, quad + 6);
        } else {
            for (std::uint32_t i = 0; i < it.indexCount; ++i)
                m_indices.push_back(b + m_meshIndices[it.indexStart + i]);
        }
        batch->count += it.indexCount;
    }
}

void Renderer::endFrame() {
    if (!m_inFrame) return;
    // Cleared before drawing, so a post effect that tries to submit is refused and cannot grow the
    // arrays already uploaded.
    m_inFrame = false;
    sortItems();
    // Cameras of equal depth keep the order in which they were added.
    std::stable_sort(m_cameras.begin(), m_cameras.end(),
                     [](const CameraView& a, const CameraView& b) { return a.depth < b.depth; });

    if (m_backend == Backend::GL) {
        ensureGpu();
        restoreState();
        glBindBuffer(GL_ARRAY_BUFFER, m_gpu->vbo);
        // The cameras and drawOver all read this one upload; only indices are sent again for each
        // draw list.
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(m_vertices.size() * sizeof(GpuVertex)),
                     m_vertices.empty() ? nullptr : m_vertices.data(), GL_STREAM_DRAW);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, m_screenW, m_screenH);
        // The packed colour has red in its lowest byte and alpha in its highest.
        const std::uint32_t c = m_screenColor.premultipliedRGBA8();
        glClearColor((c & 0xFF) / 255.0f, ((c >> 8) & 0xFF) / 255.0f, ((c >> 16) & 0xFF) / 255.0f,
                     (c >> 24) / 255.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    for (const CameraView& view : m_cameras)
        drawCamera(view);
    if (m_backend == Backend::GL) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glBindVertexArray(0);
        gl::checkErrors("frame");
    }
    trimPool();
    m_stats = m_building;
}

// Draws one camera's batches into its target, the screen, or m_postTarget when a screen camera has
// an effect, then runs the effect and brings the picture to the screen.
void Renderer::drawCamera(const CameraView& view) {
    RenderTarget* out = view.target;
    const int outW = out ? out->width() : m_screenW;
    const int outH = out ? out->height() : m_screenH;
    const PixelRect vp = viewportPixels(view.viewport, outW, outH);
    // A viewport that rounds to no pixels is skipped before it counts in the stats; it would also
    // make the aspect divide by zero.
    if (vp.w <= 0 || vp.h <= 0) return;
    const float aspect = static_cast<float>(vp.w) / static_cast<float>(vp.h);
    buildBatches(view, aspect);
    ++m_building.cameras;
    m_building.drawCalls += static_cast<int>(m_batches.size());

    // A screen camera with an effect draws into a target of its own first,
    // so the effect sees only this camera's picture.
    const bool viaPost = view.postEffect && !out;
    // One target serves each such camera in turn, which works because its picture is on the screen
    // before the next camera starts.
    if (viaPost) {
        if (!m_postTarget)
            m_postTarget = RenderTarget::create(vp.w, vp.h);
        else
            m_postTarget->resize(vp.w, vp.h);
    }
    // An opaque picture covers what is under it: no blending to pay for,
    // and the last step of an effect chain may draw straight onto the screen.
    const bool opaque = view.clear && view.background.a >= 1.0f;
    // Drawing straight to the screen skips the blend in composite, so it is allowed only if
    // nothing beneath should show through.
    const bool toScreen = viaPost && opaque && view.postEffectToScreen;
    const auto runEffect = [&]() -> bool { // true: the screen has the picture
        ++m_building.postEffects;
        if (!toScreen) {
            view.postEffect(viaPost ? *m_postTarget : *out);
            return false;
        }
        if (!m_screenRegion)
            m_screenRegion = RenderTarget::screenRegion(vp.x, vp.y, vp.w, vp.h);
        else
            m_screenRegion->moveScreenRegion(vp.x, vp.y, vp.w, vp.h);
        return view.postEffectToScreen(*m_postTarget, *m_screenRegion);
    };
    // Effects still run here, so the blits, scratch targets and drawOver calls they make are
    // counted.
    if (m_backend == Backend::Null) {
        if (view.postEffect) runEffect();
        return;
    }
    GLuint framebuffer = 0;
    PixelRect dst = vp;
    if (viaPost) {
        framebuffer = m_postTarget->glFramebuffer();
        // The private target holds just this viewport, so drawing starts at 0, 0; the screen
        // offset comes back in composite.
        dst = {0, 0, vp.w, vp.h};
    } else if (out) {
        framebuffer = out->glFramebuffer();
    }
    // Framebuffer 0 is the screen, so going on after a failure would draw an offscreen picture
    // there.
    if ((viaPost || out) && !framebuffer) return;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(dst.x, dst.y, dst.w, dst.h);
    // The private target is cleared even if the camera does not clear, because it may hold an
    // earlier picture. It then starts transparent, so what is on the screen shows through when
    // blended.
    if (view.clear || viaPost) {
        const std::uint32_t c = view.clear ? view.background.premultipliedRGBA8() : 0u;
        // glClear ignores the viewport; the scissor keeps it from wiping the rest of the output.
        glEnable(GL_SCISSOR_TEST);
        glScissor(dst.x, dst.y, dst.w, dst.h);
        glClearColor((c & 0xFF) / 255.0f, ((c >> 8) & 0xFF) / 255.0f, ((c >> 16) & 0xFF) / 255.0f,
                     (c >> 24) / 255.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
    }
    float vpm[9];
    viewProjection(view, aspect, vpm);
    drawBatches(vpm, dst.x, dst.y, dst.w, dst.h);

    if (view.postEffect) {
        const bool onScreen = runEffect();
        restoreState();
        if (viaPost && !onScreen) {
            // The effect may have left one of its own targets bound, and restoreState does not
            // touch the framebuffer.
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            composite(*m_postTarget->texture(), vp.x, vp.y, vp.w, vp.h,
                      opaque ? Compose::Replace : Compose::Over, nullptr, 0);
        }
    }
}

// Relies on the vertices endFrame uploaded and on the sorted list. It overwrites m_batches, which
// is harmless inside an effect because the camera's own batches are already drawn.
void Renderer::drawOver(const CameraView& view, RenderTarget& target) {
    // Taken from the whole target; the view's viewport and target are not used.
    const float aspect = static_cast<float>(target.width()) / static_cast<float>(target.height());
    buildBatches(view, aspect);
    m_building.drawCalls += static_cast<int>(m_batches.size());
    if (m_backend == Backend::Null) return;
    const GLuint framebuffer = target.isScreen() ? 0 : target.glFramebuffer();
    if (!target.isScreen() && !framebuffer) return;
    ensureGpu();
    restoreState();
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    // The offset places a screen region within the screen; other targets start out with 0, 0.
    const int x = target.screenX(), y = target.screenY();
    glViewport(x, y, target.width(), target.height());
    float vpm[9];
    viewProjection(view, aspect, vpm);
    drawBatches(vpm, x, y, target.width(), target.height());
}

// Draws m_batches into the bound framebuffer. The caller sets the viewport, which must match the
// one passed in, and the blending.
void Renderer::drawBatches(const float* vpm, int vx, int vy, int vw, int vh) {
    if (m_batches.empty()) return;
    glBindVertexArray(m_gpu->vao);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_gpu->ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(m_indices.size() * sizeof(std::uint32_t)),
                 m_indices.data(), GL_STREAM_DRAW);

    // These mirror the GL state to skip repeated changes; clip -1 matches the scissor being off on
    // entry.
    const Material* material = nullptr;
    const Texture* texture = nullptr;
    int clip = -1;
    bool usable = false;
    for (const Batch& b : m_batches) {
        if (b.material != material) {
            material = b.material;
            const Material* m = material;
            GLuint program = m->shader() ? m->shader()->glProgram() : 0;
            if (!program) { // a broken shader draws as a plain sprite
                m = &Material::sprite();
                program = m->shader()->glProgram();
            }
            // False when even the sprite shader has no program; batches are then skipped until the
            // material changes.
            usable = program != 0;
            if (usable) {
                glUseProgram(program);
                glUniformMatrix3fv(m->shader()->viewProjectionLocation(), 1, GL_FALSE, vpm);
                m->applyUniforms();
            }
        }
        if (!usable) continue;
        if (b.texture != texture) {
            texture = b.texture;
            glBindTexture(GL_TEXTURE_2D, texture->glName());
        }
        if (!texture->glName()) continue; // unreadable image: reported when loaded
        if (b.clip != clip) {
            clip = b.clip;
            if (clip < 0) {
                glDisable(GL_SCISSOR_TEST);
            } else {
                const Rect& r = m_clips[static_cast<std::size_t>(clip)];
                // Projects the four corners and takes the box around them, as GL scissors are
                // upright: under a rotated camera the clip grows to that box. In a 200 pixel wide
                // viewport at 0, nx 0.5 gives pixel 150.
                float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
                for (const Vec2 p : {Vec2{r.x, r.y}, Vec2{r.xMax(), r.y}, Vec2{r.x, r.yMax()},
                                     Vec2{r.xMax(), r.yMax()}}) {
                    const float nx = vpm[0] * p.x + vpm[3] * p.y + vpm[6];
                    const float ny = vpm[1] * p.x + vpm[4] * p.y + vpm[7];
                    const float px = vx + (nx + 1.0f) * 0.5f * vw;
                    const float py = vy + (ny + 1.0f) * 0.5f * vh;
                    x0 = std::min(x0, px), x1 = std::max(x1, px);
                    y0 = std::min(y0, py), y1 = std::max(y1, py);
                }
                // Kept within the viewport so a clip cannot let drawing spill into a neighbouring
                // camera's area.
                const int sx = std::max(vx, static_cast<int>(std::lround(x0)));
                const int sy = std::max(vy, static_cast<int>(std::lround(y0)));
                const int ex = std::min(vx + vw, static_cast<int>(std::lround(x1)));
                const int ey = std::min(vy + vh, static_cast<int>(std::lround(y1)));
                glEnable(GL_SCISSOR_TEST);
                // A clip wholly outside gives a negative size, which glScissor rejects; 0 draws
                // nothing.
                glScissor(sx, sy, std::max(0, ex - sx), std::max(0, ey - sy));
            }
        }
        // GL wants a byte offset into the index buffer, hence 4 bytes per index.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.count), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<std::uintptr_t>(b.first) * 4));
    }
    glDisable(GL_SCISSOR_TEST);
}

// ---- 5. blits and compositing ----------------------------------------------

void Renderer::composite(const Texture& source, int x, int y, int w, int h, Compose mode,
                         const Material* material, int pass) {
    // Draws source over the given rectangle of whichever framebuffer the caller has bound.
    const Material* m = material ? material : Material::shared("Blit");
    const Shader* shader = m->shader(pass);
    GLuint program = shader ? shader->glProgram() : 0;
    // Falls back to a plain copy, with the pass reset because the number belonged to the other
    // material.
    if (!program) {
        m = Material::shared("Blit");
        pass = 0;
        shader = m->shader();
        program = shader->glProgram();
    }
    const GLuint tex = source.glName();
    if (!program || !tex) return;
    glViewport(x, y, w, h);
    glDisable(GL_SCISSOR_TEST);
    if (mode == Compose::Replace) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, mode == Compose::Add ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    }
    glUseProgram(program);
    // The quad's corners are already in device coordinates.
    static const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    glUniformMatrix3fv(shader->viewProjectionLocation(), 1, GL_FALSE, identity);
    m->applyUniforms(pass);
    // Follows applyUniforms so that the source ends up on unit 0 whatever unit was active before.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, tex);
    glBindVertexArray(m_gpu->blitVao);
    // Vertices 0..3 put v = 1 at the bottom, for images stored top row first; 4..7 put v = 0
    // there, for bottom-up sources.
    glDrawArrays(GL_TRIANGLE_STRIP, source.rowsBottomUp() ? 4 : 0, 4);
    ++m_building.blits;
    restoreState();
}

void Renderer::blit(const Texture& source, RenderTarget* destination, const Material* material,
                    int pass, Blend blend) {
    if (m_backend == Backend::Null) {
        ++m_building.blits;
        return;
    }
    ensureGpu();
    const bool screen = !destination || destination->isScreen();
    const GLuint framebuffer = screen ? 0 : destination->glFramebuffer();
    // As in drawCamera, 0 for an offscreen target must not fall through to the screen.
    if (!screen && !framebuffer) return;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    const int x = destination ? destination->screenX() : 0;
    const int y = destination ? destination->screenY() : 0;
    const int w = destination ? destination->width() : m_screenW;
    const int h = destination ? destination->height() : m_screenH;
    composite(source, x, y, w, h, blend == Blend::Add ? Compose::Add : Compose::Replace, material,
              pass);
}

std::shared_ptr<RenderTarget> Renderer::temporary(int width, int height) {
    // Recorded as asked, before the size is raised to at least 1.
    m_requests.push_back({width, height});
    for (auto it = m_pool.begin(); it != m_pool.end(); ++it)
        if (it->target->width() == width && it->target->height() == height) {
            // A pooled target still holds its last picture, so an effect must clear or cover it.
            auto t = std::move(it->target);
            m_pool.erase(it);
            return t;
        }
    return RenderTarget::create(std::max(1, width), std::max(1, height));
}

// Takes the caller's pointer by reference and leaves it empty either way, so the caller cannot go
// on drawing into a target that has been pooled.
void Renderer::releaseTemporary(std::shared_ptr<RenderTarget>& target) {
    if (!target) return;
    // Only targets nobody else holds can be handed out again.
    if (target.use_count() == 1) m_pool.push_back(Pooled{std::move(target), 0});
    target.reset();
}

void Renderer::trimPool() {
    // An effect asks for the same sizes every frame; a few idle frames mean
    // it was switched off or the screen changed size.
    constexpr int kIdleFrames = 3;
    // A target in use is not in the pool and does not age. One returned at 0 reads 1 after that
    // frame, 2 and 3 after two idle frames, and is dropped at 4 after the third.
    for (Pooled& p : m_pool)
        ++p.idleFrames;
    std::erase_if(m_pool, [](const Pooled& p) { return p.idleFrames > kIdleFrames; });
}

// ---- 6. walking the world ---------------------------------------------------

namespace {
// Visits an object's components before its children, so with equal keys a child draws over its
// parent.
void walk(const GameObject& o, Renderer& r) {
    // Stops at the whole subtree, which is why activeSelf is enough: any inactive ancestor has
    // already ended the walk.
    if (!o.activeSelf() || o.destroyPending()) return;
    for (const auto& c : o.components()) {
        if (!c->enabled() || !c->awoken() || c->destroyPending()) continue;
        if (auto* d = dynamic_cast<Drawable*>(c.get())) d->submit(r);
    }
    for (const auto& child : o.children())
        walk(*child, r);
}
} // namespace

void Renderer::collect(World& world) {
    // The persistent scene goes first, so at equal keys the active scene draws on top of it.
    for (Scene* s : {&world.persistentScene(), &world.activeScene()})
        for (const auto& root : s->roots())
            walk(*root, *this);
}

void Renderer::renderWorld(World& world, int screenWidth, int screenHeight) {
    beginFrame(screenWidth, screenHeight);
    collect(world);
    endFrame();
}

} // namespace eng
