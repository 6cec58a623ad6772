#pragma once
// Anything a canvas draws (images, texts), plus the two modifiers that act
// on a whole subtree: RectMask (clip to a rectangle, hit-test inside it
// only) and CanvasGroup (fade, make inert, let touches through).

#include <array>
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "engine/anim/AnimatedProperties.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Component.h"
#include "engine/core/Math.h"

namespace eng {
class Material;
class Texture;
} // namespace eng

namespace eng::ui {

class Canvas;
class RectTransform;

// Geometry of one graphic in its RectTransform's own space; corners in the
// order of UIQuad (bottom-left, bottom-right, top-right, top-left).
struct MeshQuad {
    std::array<Vec2, 4> position{};
    std::array<Vec2, 4> uv{};
    Color color;                      // multiplies the graphic's colour
    const Texture* texture = nullptr; // nullptr: flat colour
    // The colour stands as it is and takes only the graphic's alpha (a
    // text's outline and shadow).
    bool ownColor = false;
};
using UIMesh = std::vector<MeshQuad>;

class Graphic : public Component, public AnimatedProperties {
public:
    Color color() const { return m_color; }
    void setColor(Color c) { m_color = c; }

    // Clips and colour tweens reach the colour (and an image's sprite) here.
    Color animatedColor() const override { return m_color; }
    void setAnimatedColor(Color c) override { m_color = c; }
    void setAnimatedSprite(std::string_view) override {}

    // Whether touches stop at this graphic. Off for decorations over buttons
    // (shines, badges) so the button under them still gets the finger.
    bool raycastTarget() const { return m_raycastTarget; }
    void setRaycastTarget(bool on) { m_raycastTarget = on; }

    // nullptr: the renderer's standard material. The grey look of unusable
    // controls is Material::grey(); clearing it restores the normal look.
    const Material* material() const { return m_material; }
    void setMaterial(const Material* m) { m_material = m; }
    bool greyed() const;

    // The state look a widget lays over its graphic (pressed, disabled).
    // It multiplies the colour when drawn, so the colour set by game code
    // stays what it was when the widget changes state.
    Color tint() const { return m_tint; }
    void setTint(Color c) { m_tint = c; }

    // Shown or faded by the widget that owns it (a toggle's check mark)
    // without switching its node off; multiplies the alpha when drawn.
    float fade() const { return m_fade; }
    void setFade(float alpha) { m_fade = alpha; }

    // Colour as drawn before the canvas groups' alpha: colour x tint x fade.
    Color drawColor() const;

    RectTransform& rectTransform() const;
    // The nearest canvas above (or on) this node; nullptr outside a canvas.
    Canvas* canvas() const;

    // Whether a world point falls on the graphic (its rectangle by default).
    virtual bool hitTest(Vec2 world) const;
    // Appends the graphic's quads in its own space.
    virtual void buildMesh(UIMesh& out) const = 0;

    void Awake() override;
    void Deserialize(FieldReader& fields) override;

private:
    Color m_color;
    Color m_tint;
    float m_fade = 1.0f;
    bool m_raycastTarget = true;
    const Material* m_material = nullptr;
};

// Clips the graphics below it to its rectangle, and only lets touches reach
// them inside it: the viewport of a scroll view.
class RectMask : public Component {
public:
    // World-space bounds of this node's rectangle.
    Rect clipRect() const;
};

// Alpha, touchability and usability for a whole subtree: a panel fading
// out, a list made inert while it scrolls into place.
class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    // Stop here when combining with the groups above.
    bool ignoreParentGroups = false;

    void Deserialize(FieldReader& fields) override;

    // Combined over the active, enabled groups from object up.
    static float alphaOf(const GameObject& object);
    static bool interactableOf(const GameObject& object);
    static bool blocksRaycastsOf(const GameObject& object);
};

} // namespace eng::ui
