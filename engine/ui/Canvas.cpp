/*
 * Turns trees of UI nodes into ordered quads and finds the graphics under a touch. Enabled
 * canvases register in a shared list, from which rootCanvases() picks and sorts the roots;
 * refresh() fits a root to the screen or, in the world, lays out its tree. walk() then flattens a
 * root's tree into layers of items that carry inherited alpha, clipping and touchability. Drawing
 * runs those layers back to front through emit() into a sink or the renderer, while raycastAll()
 * runs them from the front. Both refresh first, so that the layers they read match the current
 * layout.
 */
#include "engine/ui/Canvas.h"

#include <SDL_video.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <nlohmann/json.hpp>

#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingLayer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIRenderSink.h"

namespace eng::ui {

// ---- the canvas list and the screen -----------------------------------------

namespace {

// Raw pointers that own nothing: OnEnable adds a canvas, and OnDisable, which the destructor also
// calls, takes it out before it can dangle.
std::vector<Canvas*>& enabledCanvases() {
    static std::vector<Canvas*> list;
    return list;
}

// Indexed by m_slot. It does not shrink; a freed slot is set to false and handed out again.
std::vector<bool>& slotsInUse() {
    static std::vector<bool> slots;
    return slots;
}

// Zero until setScreenSize is called; a size that is not positive in both directions counts as
// unset.
Vec2 g_screen{};

// Sibling indices from the scene down, persistent scene first: the order
// the renderer walks drawables in, which breaks ties between canvases.
std::vector<std::size_t> treeOrder(const GameObject& object) {
    // Built from the node upwards and reversed at the end, so that keys compare from the scene
    // down. The third child of the second root in the active scene gets {1, 1, 2}; its parent's
    // key {1, 1} is a prefix and sorts before it.
    std::vector<std::size_t> key;
    const GameObject* o = &object;
    for (; o->parent(); o = o->parent()) {
        const auto& sibs = o->parent()->children();
        for (std::size_t i = 0; i < sibs.size(); ++i)
            if (sibs[i].get() == o) key.push_back(i);
    }
    // 2 places objects of other scenes, or of none, after the persistent scene (0) and the active
    // one (1).
    std::size_t sceneIndex = 2, rootIndex = 0;
    if (const Scene* s = o->scene()) {
        if (World* w = World::current())
            sceneIndex = s == &w->persistentScene() ? 0 : (s == &w->activeScene() ? 1 : 2);
        const auto& roots = s->roots();
        for (std::size_t i = 0; i < roots.size(); ++i)
            if (roots[i].get() == o) rootIndex = i;
    }
    key.push_back(rootIndex);
    key.push_back(sceneIndex);
    std::reverse(key.begin(), key.end());
    return key;
}

} // namespace

void Canvas::setScreenSize(Vec2 pixels) { g_screen = pixels; }

Vec2 Canvas::screenSize() {
    // Each source is used only when both sides are positive, so callers can divide by the result
    // without a check.
    if (g_screen.x > 0 && g_screen.y > 0) return g_screen;
    if (SDL_Window* w = SDL_GL_GetCurrentWindow()) {
        int width = 0, height = 0;
        SDL_GetWindowSize(w, &width, &height);
        if (width > 0 && height > 0) return {static_cast<float>(width), static_cast<float>(height)};
    }
    return {1080.0f, 1920.0f};
}

// With a screen 1920 high, a window y of 100 becomes 1820.
Vec2 Canvas::screenFromWindow(Vec2 window) { return {window.x, screenSize().y - window.y}; }

// ---- scaler -----------------------------------------------------------------

float CanvasScaler::scaleFor(Vec2 screen) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
    // Keeps zero and negative sizes away from the divisions and logarithms below.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0)
        return 1.0f;
    // On a log scale, so that a screen twice as wide and half as tall with
    // an even match keeps the reference scale.
    const float w = std::log2(screen.x / referenceResolution.x);
    const float h = std::log2(screen.y / referenceResolution.y);
    const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Mixes the two logarithms and goes back to a factor. For 2160 x 960 against 1080 x 1920, w is
    // 1 and h is -1; a match of 0.5 gives 0, so the scale is 1, while a match of 0 gives 2.
    return std::exp2(w + (h - w) * m);
}

void CanvasScaler::Deserialize(FieldReader& f) {
    f.readEnum("uiScaleMode", uiScaleMode,
               {{"ConstantPixelSize", ScaleMode::ConstantPixelSize},
                {"ScaleWithScreenSize", ScaleMode::ScaleWithScreenSize}});
    f.read("referenceResolution", referenceResolution);
    f.read("matchWidthOrHeight", matchWidthOrHeight);
    f.read("scaleFactor", scaleFactor);
}

// ---- canvas -----------------------------------------------------------------

Canvas::~Canvas() { OnDisable(); }

// Only enabled canvases above count, so disabling a parent canvas turns a nested one into a root,
// with its own scaling and layout.
bool Canvas::isRootCanvas() const {
    for (GameObject* o = gameObject().parent(); o; o = o->parent())
        if (auto* c = o->GetComponent<Canvas>(); c && c->enabled()) return false;
    return true;
}

// Does not stop at the first canvas found: the last enabled one on the way up is the outermost.
// Without one above, the canvas is its own root.
Canvas& Canvas::rootCanvas() {
    Canvas* root = this;
    for (GameObject* o = gameObject().parent(); o; o = o->parent())
        if (auto* c = o->GetComponent<Canvas>(); c && c->enabled()) root = c;
    return *root;
}

namespace {

// Window pixels of a camera's output: its target's, or the screen's.
Vec2 outputSize(const Camera& camera) {
    if (const auto& t = camera.targetTexture())
        return {static_cast<float>(t->width()), static_cast<float>(t->height())};
    return Canvas::screenSize();
}

} // namespace

float Canvas::scaleFactor() const {
    const Canvas& root = rootCanvas();
    if (root.renderMode == RenderMode::WorldSpace) {
        const Camera* cam = root.eventCamera();
        if (!cam || cam->orthographicSize() <= 0) return 1.0f;
        const Affine2D m = root.transform().localToWorld();
        // Length of the canvas's x axis in the world, which takes the scale and leaves out the
        // rotation.
        const float worldPerUnit = std::sqrt(m.a * m.a + m.b * m.b);
        // An orthographic size is half the visible height, hence the 2. With 1000 output pixels, a
        // full-height viewport and size 5, a world unit is 100 pixels; a canvas scaled by 0.01
        // then has a factor of 1.
        const float pixelsPerWorld =
            outputSize(*cam).y * cam->viewport().height / (2.0f * cam->orthographicSize());
        const float s = worldPerUnit * pixelsPerWorld;
        return s > 0 ? s : 1.0f;
    }
    auto* scaler = root.gameObject().GetComponent<CanvasScaler>();
    // Without a scaler one canvas unit is one screen pixel.
    return scaler ? scaler->scaleFor(screenSize()) : 1.0f;
}

Vec2 Canvas::size() const {
    const Canvas& root = rootCanvas();
    if (root.renderMode == RenderMode::WorldSpace) {
        const Rect r = rectTransformOf(root.gameObject()).rect();
        return {r.width, r.height};
    }
    const Vec2 screen = screenSize();
    const float s = scaleFactor();
    // For a 1080 x 2400 screen, a 1080 x 1920 reference and a match of 1, the scale is 1.25 and
    // the size 864 x 1920.
    return {screen.x / s, screen.y / s};
}

Camera* Canvas::eventCamera() const {
    const Canvas& root = rootCanvas();
    if (root.renderMode != RenderMode::WorldSpace) return nullptr;
    // A camera that is set but inactive or disabled is passed over for the main one, just like an
    // unset one.
    if (Camera* c = root.worldCamera.get(); c && c->isActiveAndEnabled()) return c;
    return Camera::main();
}

bool Canvas::screenToWorld(Vec2 screenPoint, Vec2& world) const {
    if (!isWorldSpace()) {
        world = screenPoint;
        return true;
    }
    const Camera* cam = eventCamera();
    if (!cam) return false;
    const Vec2 out = outputSize(*cam);
    const int w = static_cast<int>(std::lround(out.x)), h = static_cast<int>(std::lround(out.y));
    // The camera call gets y measured from the top, so the point is flipped within the output's
    // height: y 300 of 1000 goes in as 700.
    world = cam->screenToWorld({screenPoint.x, out.y - screenPoint.y}, w, h);
    return true;
}

// Can be called repeatedly in a frame: layout, drawing and hit tests each call it instead of
// relying on an earlier call. For a root screen canvas it overwrites the node's scale, rotation
// and layout, so values set there by hand do not last.
void Canvas::refresh() {
    RectTransform& rt = rectTransformOf(gameObject());
    if (isRootCanvas() && renderMode == RenderMode::WorldSpace) {
        // Placed by its parents like any object; only its tree is laid out.
        rt.layoutSubtree();
    } else if (isRootCanvas()) {
        const Vec2 screen = screenSize();
        const float s = scaleFactor();
        transform().setLocalScale({s, s, 1.0f});
        transform().setLocalRotation(0.0f);
        // The size is divided by the same s that scales the node, so the two cancel out to the
        // screen in pixels: at s = 2 on 1080 x 1920 the layout is 540 x 960. The position is the
        // screen's centre, to go with the centred pivot.
        rt.setLayout({{0, 0}, {0, 0}, {0.5f, 0.5f}, {screen.x / s, screen.y / s},
                      {screen.x * 0.5f, screen.y * 0.5f}});
    } else {
        rt.layoutSubtree();
    }
}

void Canvas::refreshAll() {
    for (Canvas* c : rootCanvases()) c->refresh();
}

void Canvas::Awake() { rectTransformOf(gameObject()); }

void Canvas::OnEnable() {
    auto& list = enabledCanvases();
    // Guards against a second entry, which would draw and hit-test the canvas twice.
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
    if (m_slot < 0) {
        auto& slots = slotsInUse();
        auto free = std::find(slots.begin(), slots.end(), false);
        // Takes the lowest free slot: {true, false, true} gives 1. When none is free, the index
        // equals the size, which is where push_back puts the new one; it must be read before
        // push_back invalidates the iterator.
        m_slot = static_cast<int>(free - slots.begin());
        if (free == slots.end())
            slots.push_back(true);
        else
            *free = true;
    }
    refresh();
}

// May run twice, on disabling and again from the destructor: the second time the list has no entry
// and m_slot is already -1, so a slot that another canvas has since taken is not freed.
void Canvas::OnDisable() {
    auto& list = enabledCanvases();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    if (m_slot >= 0) {
        slotsInUse()[static_cast<std::size_t>(m_slot)] = false;
        m_slot = -1;
    }
}

// Not limited to root canvases, so process() is called once for each canvas that updates, not once
// per frame.
void Canvas::Update() { EventSystem::process(); }

void Canvas::LateUpdate() {
    // A nested canvas is laid out with its root's tree.
    if (isRootCanvas()) refresh();
}

// Returns a new list, so callers can go on working while canvases are enabled or disabled.
std::vector<Canvas*> Canvas::rootCanvases() {
    std::vector<Canvas*> roots;
    for (Canvas* c : enabledCanvases())
        if (c->isActiveAndEnabled() && c->isRootCanvas()) roots.push_back(c);
    std::vector<std::pair<std::vector<std::size_t>, Canvas*>> keyed;
    // Keys are computed once per canvas, since building one walks up the tree and searches the
    // siblings at each level.
    for (Canvas* c : roots) keyed.emplace_back(treeOrder(c->gameObject()), c);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        const bool aWorld = a.second->renderMode == RenderMode::WorldSpace;
        const bool bWorld = b.second->renderMode == RenderMode::WorldSpace;
        // True when only b is a world canvas, which puts the screen canvases first.
        if (aWorld != bWorld) return bWorld;
        if (a.second->sortingOrder != b.second->sortingOrder)
            return a.second->sortingOrder < b.second->sortingOrder;
        return a.first < b.first;
    });
    roots.clear();
    for (auto& k : keyed) roots.push_back(k.second);
    return roots;
}

void Canvas::Deserialize(FieldReader& f) {
    f.readEnum("renderMode", renderMode,
               {{"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay},
                {"ScreenSpaceCamera", RenderMode::ScreenSpaceCamera},
                {"WorldSpace", RenderMode::WorldSpace}});
    f.read("sortingOrder", sortingOrder);
    // Read after sortingOrder into the same field, so it wins where both are given.
    f.read("orderInLayer", sortingOrder);
    f.read("overrideSorting", overrideSorting);
    if (const nlohmann::json* v = f.take("sortingLayer")) {
        std::optional<int> value;
        if (v->is_number_integer())
            value = v->get<int>();
        else if (v->is_string())
            value = SortingLayer::value(v->get<std::string>());
        // An undefined name leaves value empty: that is reported and the field keeps what it had.
        if (value)
            sortingLayer = *value;
        else
            f.fail("sortingLayer", "a number or a defined sorting layer name");
    }
    // layerBit gives 0 for a number outside its range, which serves as the range check.
    if (f.read("layer", layer) && layerBit(layer) == 0) f.fail("layer", "a layer from 0 to 31");
}

// ---- draw lists -------------------------------------------------------------
//
// A root canvas's tree becomes layers: the canvas itself, then one per nested
// canvas that sorts on its own. Each layer lists its graphics back to front
// with what the nodes above them add (group alpha, touchability, clipping).

namespace {

// One graphic with the state its ancestors add, so that drawing and hit tests need not climb the
// tree again. clip has a meaning only when clipped is set.
struct DrawItem {
    Graphic* graphic = nullptr;
    float alpha = 1.0f;
    bool blocksRaycasts = true;
    bool clipped = false;
    Rect clip;
};

struct DrawLayer {
    int sortingOrder = 0;
    int sub = 0; // index among its root canvas's layers
    std::vector<DrawItem> items;
};

// Passed down by value in walk(), so what a node changes reaches its own subtree but not its
// siblings.
struct WalkState {
    float alpha = 1.0f;
    bool blocks = true;
    bool clipped = false;
    Rect clip;
};

Rect intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    // Rectangles that do not meet give zero size, not a negative one: x ranges 0 to 10 and 20 to
    // 30 give x 20 with width 0.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Edges count as overlapping, so a rectangle that merely touches the other is kept.
bool overlaps(const Rect& a, const Rect& b) {
    return a.x <= b.xMax() && b.x <= a.xMax() && a.y <= b.yMax() && b.y <= a.yMax();
}

bool inside(const Rect& r, Vec2 p) {
    return p.x >= r.x && p.x <= r.xMax() && p.y >= r.y && p.y <= r.yMax();
}

// Depth first, a node before its children, which yields back to front order within a layer. An
// inactive or dying node drops its whole subtree, whereas a disabled component only loses its own
// effect.
void walk(GameObject& o, WalkState st, std::size_t layer, std::vector<DrawLayer>& layers,
          const GameObject& root) {
    if (!o.activeSelf() || o.destroyPending()) return;
    // Gather first: reading a graphic's rectangle must not meet a component
    // list that is changing under the walk.
    std::vector<Graphic*> graphics;
    for (const auto& c : o.components()) {
        if (!c->enabled()) continue;
        // The root is left out because layersOf() has already made layer 0 for it; otherwise it
        // could open a second one.
        if (&o != &root)
            if (auto* nested = dynamic_cast<Canvas*>(c.get()); nested && nested->overrideSorting) {
                // The size before the push is the new layer's index and also its sub. layer is a
                // by-value parameter, so later siblings of this node stay in the layer above;
                // alpha and clipping still carry over into the new one.
                layers.push_back({nested->sortingOrder, static_cast<int>(layers.size()), {}});
                layer = layers.size() - 1;
            }
        if (auto* g = dynamic_cast<CanvasGroup*>(c.get())) {
            // Under a parent alpha of 0.5, a group of 0.5 gives 0.25, or 0.5 when it ignores
            // parent groups. Clipping has no such way out.
            st.alpha = (g->ignoreParentGroups ? 1.0f : st.alpha) * g->alpha;
            st.blocks = (g->ignoreParentGroups || st.blocks) && g->blocksRaycasts;
        } else if (auto* m = dynamic_cast<RectMask*>(c.get())) {
            const Rect r = m->clipRect();
            st.clip = st.clipped ? intersect(st.clip, r) : r;
            st.clipped = true;
        } else if (auto* gr = dynamic_cast<Graphic*>(c.get())) {
            graphics.push_back(gr);
        }
    }
    // Done after all components are seen, so a group, mask or nested canvas also applies to
    // graphics on its own node, whatever the component order.
    for (Graphic* g : graphics) {
        // emit() needs the RectTransform for its bounds, so a graphic without one is left out.
        if (!g->gameObject().GetComponent<RectTransform>()) continue;
        layers[layer].items.push_back({g, st.alpha, st.blocks, st.clipped, st.clip});
    }
    for (const auto& child : o.children()) walk(*child, st, layer, layers, root);
}

std::vector<DrawLayer> layersOf(Canvas& canvas) {
    std::vector<DrawLayer> layers;
    layers.push_back({canvas.sortingOrder, 0, {}});
    walk(canvas.gameObject(), {}, 0, layers, canvas.gameObject());
    return layers;
}

bool isWorld(const Canvas& c) { return c.renderMode == Canvas::RenderMode::WorldSpace; }

// Every layer of every root screen canvas, back to front.
std::vector<DrawLayer> screenLayers() {
    std::vector<DrawLayer> all;
    for (Canvas* c : Canvas::rootCanvases()) {
        if (isWorld(*c)) continue;
        c->refresh();
        for (auto& l : layersOf(*c)) all.push_back(std::move(l));
    }
    // Layers of all canvases are sorted together, so a nested one can pass other canvases: with A
    // at 0 holding a nested layer at 5, and B at 3, the order is A, B, nested. Being stable, the
    // sort keeps tree order among equals.
    std::stable_sort(all.begin(), all.end(), [](const DrawLayer& a, const DrawLayer& b) {
        return a.sortingOrder < b.sortingOrder;
    });
    return all;
}

// Keeps the root canvas next to each layer, because sorting layer, z, camera and culling layer are
// read from it, for nested layers too.
struct WorldLayer {
    Canvas* canvas = nullptr;
    DrawLayer layer;
};

// Every layer of every world canvas, back to front as the renderer sorts
// them: sorting layer, order in layer, further away first, tree order.
std::vector<WorldLayer> worldLayers() {
    std::vector<WorldLayer> all;
    for (Canvas* c : Canvas::rootCanvases()) { // tree order among equals
        if (!isWorld(*c)) continue;
        c->refresh();
        for (auto& l : layersOf(*c)) all.push_back({c, std::move(l)});
    }
    std::stable_sort(all.begin(), all.end(), [](const WorldLayer& a, const WorldLayer& b) {
        if (a.canvas->sortingLayer != b.canvas->sortingLayer)
            return a.canvas->sortingLayer < b.canvas->sortingLayer;
        if (a.layer.sortingOrder != b.layer.sortingOrder)
            return a.layer.sortingOrder < b.layer.sortingOrder;
        // A larger z is further away and comes first.
        return a.canvas->transform().position().z > b.canvas->transform().position().z;
    });
    return all;
}

// The front-most first of one layer's touchable graphics under a point of
// the space its nodes are in.
void hitsIn(const DrawLayer& layer, Vec2 point, std::vector<Graphic*>& hits) {
    // Items are stored back to front, hence the reverse walk.
    for (auto it = layer.items.rbegin(); it != layer.items.rend(); ++it) {
        const Graphic& g = *it->graphic;
        if (!g.raycastTarget() || !it->blocksRaycasts) continue;
        // The clip is in the same space as the point, so parts cut away by a mask take no touches.
        if (it->clipped && !inside(it->clip, point)) continue;
        if (g.hitTest(point)) hits.push_back(it->graphic);
    }
}

// The quads of one item in world space, ready for a sink.
void emit(const DrawItem& item, UIMesh& mesh, std::vector<UIQuad>& out) {
    const Graphic& g = *item.graphic;
    Color base = g.drawColor();
    // The group's alpha goes in here, once, and reaches each quad through base.
    base.a *= item.alpha;
    if (base.a <= 0.0f) return;
    const RectTransform& rt = g.rectTransform();
    if (item.clipped && !overlaps(rt.worldBounds(), item.clip)) return; // scrolled out of view
    // The mesh is the caller's buffer, reused from item to item, so the last item's quads must go
    // first.
    mesh.clear();
    g.buildMesh(mesh);
    const Affine2D m = g.transform().localToWorld();
    for (const MeshQuad& q : mesh) {
        UIQuad u;
        for (int i = 0; i < 4; ++i) {
            const Vec3 w = m.apply({q.position[i].x, q.position[i].y, 0.0f});
            u.position[i] = {w.x, w.y};
            u.uv[i] = q.uv[i];
        }
        // A quad with its own colour keeps its red, green and blue and takes only the alpha: 0.5
        // under a base alpha of 0.5 gives 0.25. Others are tinted by the whole base colour.
        u.color = q.ownColor ? q.color.withAlpha(q.color.a * base.a) : q.color * base;
        u.texture = q.texture;
        u.material = g.material();
        u.clipped = item.clipped;
        // Already in world space like the positions, so it is not transformed.
        u.clip = item.clip;
        out.push_back(u);
    }
}

} // namespace

void Canvas::drawAll(UIRenderSink& sink) {
    UIMesh mesh;
    std::vector<UIQuad> quads;
    for (const DrawLayer& layer : screenLayers()) {
        for (const DrawItem& item : layer.items) {
            // emit() appends, so the buffer is emptied for each item.
            quads.clear();
            emit(item, mesh, quads);
            for (const UIQuad& q : quads) sink.quad(q);
        }
    }
}

std::vector<Graphic*> Canvas::raycastAll(Vec2 point) {
    std::vector<Graphic*> hits;
    const auto layers = screenLayers();
    // Screen canvases go in before world ones, and each group from its last layer to its first,
    // which gives the front-first order callers rely on.
    for (auto l = layers.rbegin(); l != layers.rend(); ++l) hitsIn(*l, point, hits);
    const auto world = worldLayers();
    for (auto l = world.rbegin(); l != world.rend(); ++l) {
        // Only what the camera draws can be touched through it.
        const Camera* cam = l->canvas->eventCamera();
        if (!cam || !(cam->cullingMask() & layerBit(l->canvas->layer))) continue;
        const Vec2 out = outputSize(*cam);
        const Rect vp = cam->viewport();
        const float nx = point.x / out.x, ny = point.y / out.y;
        // screenToWorld also converts points outside the viewport, so they are turned away here.
        // With a viewport from x 0.5 and width 0.5 on a 1000 pixel output, only x from 500 to 1000
        // passes.
        if (nx < vp.x || nx > vp.x + vp.width || ny < vp.y || ny > vp.y + vp.height) continue;
        Vec2 w;
        if (l->canvas->screenToWorld(point, w)) hitsIn(l->layer, w, hits);
    }
    return hits;
}

// ---- the renderer -----------------------------------------------------------
//
// World cameras are authored to see every layer and can sit anywhere near
// the world origin, so the UI draws far away from it: each layer of each
// canvas in a place of its own, seen only by an overlay camera of its own.
// Camera depth then orders the canvases, and the world never sees the UI.

namespace {

constexpr float kRegionStep = 65536.0f; // exact in float; leaves 1/64 px at the far end

// slot + 1 keeps even the first canvas away from the world origin: slot 0, sub 0 lies at (65536,
// 0), and slot 1, sub 2 at (131072, 32768). Layers of one canvas are 16384 apart in y, so what one
// layer shows has to stay within that height.
Vec2 regionOrigin(int slot, int sub) {
    return {kRegionStep * static_cast<float>(slot + 1), kRegionStep * 0.25f * static_cast<float>(sub)};
}

// Batches quads into meshes that share the sort key and draw state of base;
// origin moves every position (the region of a screen canvas layer).
class RendererSink {
public:
    RendererSink(Renderer& r, Vec2 origin, const DrawDef& base)
        : m_renderer(r), m_origin(origin), m_base(base) {}
    // Sends the last batch, so the sink must go out of scope before the renderer does; with one
    // sink per layer, no batch spans two layers.
    ~RendererSink() { flush(); }

    void quad(const UIQuad& q) {
        // Only neighbouring quads are merged, which keeps the painting order. The limit stops a
        // mesh at 65532 vertices, or 16383 quads, so that each index fits in 16 bits. The flush
        // has to come before the new state is stored, because it sends the old one.
        if (!m_vertices.empty() &&
            (q.texture != m_texture || q.material != m_material || q.clipped != m_clipped ||
             !(q.clip == m_clip) || m_vertices.size() + 4 > 65532))
            flush();
        m_texture = q.texture;
        m_material = q.material;
        m_clipped = q.clipped;
        m_clip = q.clip;
        const auto base = static_cast<std::uint16_t>(m_vertices.size());
        for (int i = 0; i < 4; ++i)
            m_vertices.push_back({q.position[i] + m_origin, q.uv[i], q.color});
        // Two triangles sharing the diagonal from corner 0 to corner 2: base 4 gives 4, 5, 6 and
        // 4, 6, 7. The corners must therefore run around the quad.
        const std::uint16_t tri[6] = {base, static_cast<std::uint16_t>(base + 1),
                                      static_cast<std::uint16_t>(base + 2), base,
                                      static_cast<std::uint16_t>(base + 2),
                                      static_cast<std::uint16_t>(base + 3)};
        m_indices.insert(m_indices.end(), tri, tri + 6);
    }

    void flush() {
        if (m_vertices.empty()) return;
        MeshDef mesh;
        // Copies only the sort and draw fields of the DrawDef part; the mesh's own fields follow.
        static_cast<DrawDef&>(mesh) = m_base;
        mesh.texture = m_texture;
        mesh.material = m_material;
        mesh.clipped = m_clipped;
        // The clip moves with the vertices, or it would cut at the place the quads came from.
        mesh.clip = {m_clip.x + m_origin.x, m_clip.y + m_origin.y, m_clip.width, m_clip.height};
        mesh.vertices = m_vertices.data();
        mesh.vertexCount = m_vertices.size();
        mesh.indices = m_indices.data();
        mesh.indexCount = m_indices.size();
        // The mesh points into this sink's vectors, which are emptied right after, so the pointers
        // hold only until this call returns.
        m_renderer.submitMesh(mesh);
        m_vertices.clear();
        m_indices.clear();
    }

private:
    Renderer& m_renderer;
    Vec2 m_origin;
    DrawDef m_base;
    std::vector<Vertex> m_vertices;
    std::vector<std::uint16_t> m_indices;
    const Texture* m_texture = nullptr;
    const Material* m_material = nullptr;
    bool m_clipped = false;
    Rect m_clip;
};

} // namespace

void Canvas::submit(Renderer& renderer) {
    if (!isRootCanvas() || m_slot < 0) return; // nested canvases go with their root
    refresh();
    UIMesh mesh;
    std::vector<UIQuad> quads;
    if (renderMode == RenderMode::WorldSpace) {
        // World geometry as it is, sorted with the sprites by the renderer.
        DrawDef base;
        base.sortingLayer = sortingLayer;
        // One depth for the whole tree, so its nodes are not sorted apart by their own z.
        base.depth = transform().localToWorld().tz;
        base.layer = layer;
        for (const DrawLayer& l : layersOf(*this)) {
            base.orderInLayer = l.sortingOrder;
            // Made anew for each layer, since the sink copies base and would miss a later change
            // of orderInLayer.
            RendererSink sink(renderer, {}, base);
            for (const DrawItem& item : l.items) {
                quads.clear();
                emit(item, mesh, quads);
                for (const UIQuad& q : quads) sink.quad(q);
            }
        }
        return;
    }
    const Vec2 screen = screenSize();
    DrawDef base;
    base.layer = kLayer;
    for (const DrawLayer& l : layersOf(*this)) {
        const Vec2 origin = regionOrigin(m_slot, l.sub);
        CameraView view;
        // Centred on the layer's region with half the screen height as size, so one unit is one
        // pixel: for 1080 x 1920 the centre is origin + (540, 960) and the size 960.
        view.position = {origin.x + screen.x * 0.5f, origin.y + screen.y * 0.5f};
        view.orthographicSize = screen.y * 0.5f;
        // Clearing would wipe the world and the layers already drawn below this one.
        view.clear = false;
        view.cullingMask = layerBit(kLayer);
        // The clamp keeps depths between 67232 and 132767, so even a very negative order stays in
        // front of world cameras below that range. Orders beyond the limits end up equal.
        view.depth = kCameraDepth + std::clamp(l.sortingOrder, -32768, 32767);
        renderer.addCamera(view);
        RendererSink sink(renderer, origin, base);
        for (const DrawItem& item : l.items) {
            quads.clear();
            emit(item, mesh, quads);
            for (const UIQuad& q : quads) sink.quad(q);
        }
    }
}

// Any enabled canvas on the way up will do, as screenToWorld() finds the root itself. Without a
// canvas or a camera the point comes back unchanged.
Vec2 pointerInCanvasSpace(const GameObject& object, Vec2 screenPoint) {
    for (const GameObject* o = &object; o; o = o->parent())
        if (auto* c = o->GetComponent<Canvas>(); c && c->enabled()) {
            Vec2 w;
            return c->screenToWorld(screenPoint, w) ? w : screenPoint;
        }
    return screenPoint;
}

} // namespace eng::ui
