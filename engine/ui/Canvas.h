#pragma once
// A UI canvas: the root of a tree of UI nodes, drawn over the world.
//
// A root canvas (one without a canvas above it) covers the screen. Its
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
    // Both draw over the world cameras; a camera canvas only remembers its
    // camera for code that asks (the window stack sets it).
    enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

    ~Canvas() override;

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    bool overrideSorting = false;
    // The camera of a ScreenSpaceCamera canvas; kept for the code that set
    // it, never followed here.
    Handle<Camera> worldCamera;

    bool isRootCanvas() const;
    Canvas& rootCanvas();
    // Screen pixels per canvas unit (of the root canvas).
    float scaleFactor() const;
    // The canvas's size in canvas units (of the root canvas).
    Vec2 size() const;
    // Applies the scaler and lays out the tree.
    void refresh();

    // The screen in window pixels, the space the finger is reported in. Set
    // by the application at start and on resize; until then the window's
    // size, or the reference portrait screen without a window.
    static void setScreenSize(Vec2 pixels);
    static Vec2 screenSize();
    // Window pixels (origin top-left, y down) to screen space (y up).
    static Vec2 screenFromWindow(Vec2 window);

    // Every enabled root canvas, back to front.
    static std::vector<Canvas*> rootCanvases();
    static void refreshAll();
    // All UI quads, back to front, into a sink.
    static void drawAll(UIRenderSink& sink);
    // Graphics under a screen point that take touches, front first.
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

} // namespace eng::ui
