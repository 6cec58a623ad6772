#pragma once
// Draws one sprite at its GameObject: the sprite's size in world units
// (pixels / pixelsPerUnit) placed by its pivot, then the object's world
// transform. Flipping mirrors about the pivot.
//
// Fields in scene files (all optional):
//   "sprite": "Atlas/name" or "name", "color": colour, "flipX", "flipY",
//   "sortingLayer": number or name, "orderInLayer": number,
//   "material": shader name ("Grey"), "layer": culling layer 0..31

#include "engine/anim/AnimatedProperties.h"
#include "engine/render/Drawable.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"

#include <array>

namespace eng {

class SpriteRenderer : public Component, public Drawable, public AnimatedProperties {
public:
    const Sprite* sprite() const { return m_sprite; }
    void setSprite(const Sprite* sprite) { m_sprite = sprite; }
    Color color() const { return m_color; }
    void setColor(Color c) { m_color = c; }

    // Clips and colour tweens reach the tint and the sprite here.
    Color animatedColor() const override { return m_color; }
    void setAnimatedColor(Color c) override { m_color = c; }
    void setAnimatedSprite(std::string_view name) override;
    bool flipX() const { return m_flipX; }
    void setFlipX(bool flip) { m_flipX = flip; }
    bool flipY() const { return m_flipY; }
    void setFlipY(bool flip) { m_flipY = flip; }
    int sortingLayer() const { return m_sortingLayer; }
    void setSortingLayer(int value) { m_sortingLayer = value; }
    int orderInLayer() const { return m_orderInLayer; }
    void setOrderInLayer(int order) { m_orderInLayer = order; }
    // nullptr: Material::sprite().
    const Material* material() const { return m_material; }
    void setMaterial(const Material* material) { m_material = material; }
    int layer() const { return m_layer; }
    void setLayer(int layer) { m_layer = layer; }

    // Bottom-left, bottom-right, top-right, top-left in world space, before
    // flipping; false without a sprite.
    bool worldCorners(std::array<Vec2, 4>& out) const;

    void submit(Renderer& renderer) override;
    void Deserialize(FieldReader& fields) override;

private:
    const Sprite* m_sprite = nullptr;
    Color m_color = Color::white();
    bool m_flipX = false;
    bool m_flipY = false;
    int m_sortingLayer = 0;
    int m_orderInLayer = 0;
    const Material* m_material = nullptr;
    int m_layer = 0;
};

} // namespace eng
