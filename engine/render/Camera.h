#pragma once
// An orthographic camera on a GameObject: it looks down -z from its world
// position, turned by its world rotation. The reference canvas is
// 1080 x 1920 pixels at 100 pixels per unit, so orthographicSize 9.6 shows
// it whole on a 9:16 screen.
//
// Fields in scene files (all optional):
//   "orthographicSize": 9.6, "depth": 0, "backgroundColor": colour,
//   "clearFlags": "SolidColor" | "Nothing", "cullingMask": -1 or [layer, ...],
//   "viewport": rect (normalised)

#include "engine/render/Drawable.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"

#include <memory>
#include <vector>

namespace eng {

// One step of a camera's effect chain: draws the picture so far (source)
// into destination, a scratch target of the same size. Effects that are
// switched on join the chain of their camera and leave it when switched
// off; with none, the camera draws straight to its output.
class CameraEffect {
public:
    virtual ~CameraEffect() = default;
    virtual void renderImage(Renderer& renderer, RenderTarget& source,
                             RenderTarget& destination) = 0;
};

class Camera : public Component, public Drawable {
public:
    ~Camera() override;

    float orthographicSize() const { return m_size; }
    void setOrthographicSize(float halfHeight) { m_size = halfHeight; }
    int depth() const { return m_depth; }
    void setDepth(int depth) { m_depth = depth; }
    Color backgroundColor() const { return m_background; }
    void setBackgroundColor(Color c) { m_background = c; }
    bool clears() const { return m_clear; }
    void setClears(bool clear) { m_clear = clear; }
    std::uint32_t cullingMask() const { return m_mask; }
    void setCullingMask(std::uint32_t mask) { m_mask = mask; }
    Rect viewport() const { return m_viewport; }
    void setViewport(Rect normalised) { m_viewport = normalised; }
    // nullptr: the screen.
    const std::shared_ptr<RenderTarget>& targetTexture() const { return m_target; }
    void setTargetTexture(std::shared_ptr<RenderTarget> target) { m_target = std::move(target); }
    // Called with the camera's colour after it has drawn; empty for none.
    void setPostEffect(PostEffect effect) { m_postEffect = std::move(effect); }
    const PostEffect& postEffect() const { return m_postEffect; }
    // The chain runs after postEffect, by order (lowest first; ties in the
    // order they joined). Adding one already there moves it.
    void addEffect(CameraEffect* effect, int order);
    void removeEffect(CameraEffect* effect);
    std::size_t effectCount() const { return m_effects.size(); }

    CameraView view() const;

    // Screen pixels have their origin at the top-left, as touches do.
    Vec2 screenToWorld(Vec2 pixel, int screenWidth, int screenHeight) const;
    Vec2 worldToScreen(Vec2 world, int screenWidth, int screenHeight) const;

    // The enabled camera with the lowest depth, or nullptr.
    static Camera* main();

    void OnEnable() override;
    void OnDisable() override;
    void submit(Renderer& renderer) override { renderer.addCamera(view()); }
    void Deserialize(FieldReader& fields) override;

private:
    float m_size = 9.6f;
    int m_depth = 0;
    Color m_background = Color::black();
    bool m_clear = true;
    std::uint32_t m_mask = kAllLayers;
    Rect m_viewport{0, 0, 1, 1};
    std::shared_ptr<RenderTarget> m_target;
    PostEffect m_postEffect;
    struct ChainEntry {
        CameraEffect* effect;
        int order;
    };
    std::vector<ChainEntry> m_effects;
    // The last step draws into screen when given; true when it did.
    bool runEffects(RenderTarget& colour, RenderTarget* screen) const;
};

} // namespace eng
