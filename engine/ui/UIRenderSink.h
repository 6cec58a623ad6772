#pragma once
// What the UI hands to whoever draws it. The UI never touches GL: every
// visible image and text becomes quads, in the order they must be drawn
// (back to front), and the renderer turns them into batches.
//
// Space: screen pixels of the window the finger reports in, origin at the
// bottom-left, y up. The renderer maps them with an orthographic projection
// over (0, 0) .. (screen width, screen height) after the world cameras.
// Quads of a world-space canvas are in world units instead; they never
// reach a sink through Canvas::drawAll.

#include <array>

#include "engine/core/Color.h"
#include "engine/render/RenderTypes.h"
#include "engine/core/Math.h"

namespace eng {
class Material;
class Texture;
} // namespace eng

namespace eng::ui {

struct UIQuad {
    // Bottom-left, bottom-right, top-right, top-left of the untransformed
    // quad. Turned, scaled or pie-cut quads keep this order, and a triangle
    // repeats its last corner. Draw as the triangles (0, 1, 2) and (0, 2, 3).
    std::array<Vec2, 4> position{};
    std::array<Vec2, 4> uv{};
    // Straight alpha; the renderer premultiplies.
    Color color;
    // nullptr: no texture (a flat colour; sample white).
    const Texture* texture = nullptr;
    // nullptr: the standard sprite material. The grey look of unusable
    // controls arrives as the renderer's grey material.
    const Material* material = nullptr;
    // Scissor in screen pixels (y up) when set: scroll views clip their
    // rows to the viewport.
    bool clipped = false;
    Rect clip;
};

class UIRenderSink {
public:
    virtual ~UIRenderSink() = default;
    virtual void quad(const UIQuad& q) = 0;
};

} // namespace eng::ui
