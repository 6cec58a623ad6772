#pragma once
// A UI canvas: the root of a tree of UI nodes, drawn over the world or, as
// a world-space canvas, inside it.
//
// A root screen canvas (one without a canvas above it) covers the screen. Its
// CanvasScaler turns screen pixels into canvas units: with the reference
// 1080 x 1920 and a width-or-height match of 0, a taller phone keeps 1080
// units across and gets more height; a match of 1 keeps 1920 units of
// height; values between mix the two on a log scale. The canvas node's
// Transform is placed so that world space under it is screen pixels (origin
// bottom-left, y up), which is also what hit tests and the renderer use.
//
// Order. Canvases draw by sortingOrder (higher in front), equal orders in
// tree order; within a canvas, nodes draw in tree order (later siblings in
// front). A nested canvas with overrideSorting draws its subtree at its own
// sortingOrder; without it, it is an ordinary node of the canvas above.
// Touches test the same order from the front.
//
// World space. A WorldSpace root canvas is an ordinary object of the world:
// it keeps the Transform and the RectTransform size it was given (a scale of
// 0.01 makes 100 canvas units one world unit) and moves with its parents.
// Its graphics are submitted as world geometry and drawn by every world
// camera that sees its culling layer, sorted like sprites: by sortingLayer,
// then sortingOrder as the order in layer, then the canvas's world z (the
// whole tree shares it), then tree order. A nested canvas with
// overrideSorting uses its own sortingOrder as the order in layer. Touches
// reach it through worldCamera, or the main camera when that is unset:
// screen point to world through the camera, then world to canvas. Screen
// canvases are in front of every world canvas for touches, as they are on
// screen. Choose the mode before the canvas is first enabled, as files do:
// enabled as a screen canvas, it is laid over the screen.
//
// Each frame the canvas lays out its tree in LateUpdate, after game code
// moved things, and hands the finger to the EventSystem in Update.

#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "engine/render/Drawable.h"
#include "engine/scene/Component.h"
#include "engine/core/Math.h"

namespace eng {
class Camera;
}

namespace eng::ui {

class Graphic;
class UIRenderSink;

class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1080.0f, 1920.0f};
    // 0: match the width, 1: match the height.
    float matchWidthOrHeight = 0.0f;
    // For ConstantPixelSize.
    float scaleFactor = 1.0f;

    // Screen pixels per canvas unit on a screen of this size.
    float scaleFor(Vec2 screenSize) const;

    void Deserialize(FieldReader& fields) override;
};

class Canvas : public Component, public Drawable {
public:
    // The screen modes draw over the world cameras; a camera canvas only
    // remembers its camera for code that asks (the window stack sets it).
    // WorldSpace: see the top of this file.
    enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

    ~Canvas() override;

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    // Screen canvases: the draw order among canvases. World space: the order
    // in layer ("orderInLayer" is read as the same field).
    int sortingOrder = 0;
    bool overrideSorting = false;
    // World space only: the sorting layer (a number, or a name in files) and
    // the culling layer the cameras see it on.
    int sortingLayer = 0;
    int layer = 0;
    // The camera of a ScreenSpaceCamera canvas, kept for the code that set
    // it; for a WorldSpace canvas the camera that takes its touches (unset:
    // the main camera).
    Handle<Camera> worldCamera;

    bool isRootCanvas() const;
    Canvas& rootCanvas();
    const Canvas& rootCanvas() const { return const_cast<Canvas*>(this)->rootCanvas(); }
    // Whether the tree this canvas belongs to lives in the world.
    bool isWorldSpace() const { return rootCanvas().renderMode == RenderMode::WorldSpace; }
    // Screen pixels per canvas unit (of the root canvas). For a world canvas
    // as its camera shows it, 1 without a camera.
    float scaleFactor() const;
    // The canvas's size in canvas units (of the root canvas).
    Vec2 size() const;
    // Applies the scaler and lays out the tree.
    void refresh();

    // The camera touches of a world canvas go through; nullptr for screen
    // canvases, and when there is no camera at all.
    Camera* eventCamera() const;
    // A screen point (pixels, y up) in the space this canvas's nodes are
    // placed in, which is what hit tests and drag handlers compare with
    // world corners. Screen canvases: the point itself. World canvases:
    // through the event camera (whether or not its viewport shows the
    // point); false without one.
    bool screenToWorld(Vec2 screenPoint, Vec2& world) const;

    // The screen in window pixels, the space the finger is reported in. Set
    // by the application at start and on resize; until then the window's
    // size, or the reference portrait screen without a window.
    static void setScreenSize(Vec2 pixels);
    static Vec2 screenSize();
    // Window pixels (origin top-left, y down) to screen space (y up).
    static Vec2 screenFromWindow(Vec2 window);

    // Every enabled root canvas, back to front: the screen canvases by
    // sortingOrder, then the world canvases (which the renderer sorts among
    // the world's sprites instead).
    static std::vector<Canvas*> rootCanvases();
    static void refreshAll();
    // All quads of the screen canvases, back to front, into a sink.
    static void drawAll(UIRenderSink& sink);
    // Graphics under a screen point that take touches, front first: those
    // of the screen canvases, then those of the world canvases.
    static std::vector<Graphic*> raycastAll(Vec2 screenPoint);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;
    void submit(Renderer& renderer) override;
    void Deserialize(FieldReader& fields) override;

    // Renderer culling layer of the UI; world cameras need not exclude it.
    static constexpr int kLayer = 31;
    // Overlay cameras draw after world cameras of lower depth.
    static constexpr int kCameraDepth = 100000;

private:
    int m_slot = -1; // where this canvas lives for the renderer, see submit
};

// A finger position (PointerEventData::position) in the space of the nodes
// of the canvas above object, for handlers that compare it with rectangles
// (drags on sliders and scroll views); unchanged outside a world canvas.
Vec2 pointerInCanvasSpace(const GameObject& object, Vec2 screenPoint);

} // namespace eng::ui
