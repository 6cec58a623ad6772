/*
 * Builds one textured quad for a sprite. The sprite's size and pivot give four local corners, the
 * object's world transform places them, and submit hands the result to the Renderer with its tint,
 * material and sorting values. worldCorners takes the same path but leaves out flipping and
 * drawing.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/render/RenderJson.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/scene/GameObject.h"

namespace eng {
namespace {
// Local corners of a sprite about its pivot, optionally mirrored.
std::array<Vec2, 4> localCorners(const Sprite& s, bool flipX, bool flipY) {
    const Vec2 size = s.size();
    // With width 2 and pivot.x 0.25, x runs from -0.5 to 1.5. Flipped, x0 becomes 0.5 and x1
    // becomes -1.5, so the pivot stays at 0.
    float x0 = -s.pivot.x * size.x, x1 = x0 + size.x;
    float y0 = -s.pivot.y * size.y, y1 = y0 + size.y;
    if (flipX) {
        x0 = -x0;
        x1 = -x1;
    }
    if (flipY) {
        y0 = -y0;
        y1 = -y1;
    }
    return {Vec2{x0, y0}, Vec2{x1, y0}, Vec2{x1, y1}, Vec2{x0, y1}};
}
} // namespace

bool SpriteRenderer::worldCorners(std::array<Vec2, 4>& out) const {
    if (!m_sprite) return false;
    const Affine2D m = transform().localToWorld();
    const auto local = localCorners(*m_sprite, false, false);
    for (int i = 0; i < 4; ++i) {
        const Vec3 p = m.apply({local[i].x, local[i].y, 0});
        out[i] = {p.x, p.y};
    }
    return true;
}

void SpriteRenderer::submit(Renderer& renderer) {
    // A sprite without a texture is skipped here, although worldCorners still reports its corners.
    if (!m_sprite || !m_sprite->texture) return;
    const Affine2D m = transform().localToWorld();
    // Mirrored corners keep their texture coordinates, which is the flip.
    const auto local = localCorners(*m_sprite, m_flipX, m_flipY);
    QuadDef q;
    for (int i = 0; i < 4; ++i)
        q.corners[i] = {m.a * local[i].x + m.c * local[i].y + m.tx,
                        m.b * local[i].x + m.d * local[i].y + m.ty};
    q.texture = m_sprite->texture.get();
    q.uv = m_sprite->uv;
    q.color = m_color;
    q.material = m_material;
    q.sortingLayer = m_sortingLayer;
    q.orderInLayer = m_orderInLayer;
    // All four corners share one depth, the z translation of the world transform.
    q.depth = m.tz;
    q.layer = m_layer;
    renderer.submit(q);
}

void SpriteRenderer::setAnimatedSprite(std::string_view name) {
    // An unknown name keeps the current sprite, whereas Deserialize stores the lookup's result
    // even when it is null.
    if (const Sprite* sp = SpriteAtlas::findSprite(std::string(name))) m_sprite = sp;
}

void SpriteRenderer::Deserialize(FieldReader& f) {
    std::string name;
    if (f.read("sprite", name)) m_sprite = SpriteAtlas::findSprite(name);
    f.read("color", m_color);
    f.read("flipX", m_flipX);
    f.read("flipY", m_flipY);
    readSortingLayer(f, "sortingLayer", m_sortingLayer);
    f.read("orderInLayer", m_orderInLayer);
    if (f.read("material", name)) m_material = Material::shared(name);
    f.read("layer", m_layer);
}

} // namespace eng
