#pragma once
// Small value types shared by the renderer's public headers.

#include "engine/core/Color.h"
#include "engine/core/Math.h"

#include <cstdint>

namespace eng {

// Texture coordinates of a quad's bottom-left (u0, v0) and top-right
// (u1, v1) corners. Images have v = 0 at their top row, so an atlas sprite
// has v0 > v1; render targets have v = 0 at the bottom.
struct UvRect {
    float u0 = 0.0f, v0 = 0.0f, u1 = 1.0f, v1 = 1.0f;
    friend bool operator==(UvRect, UvRect) = default;
};

// Axis-aligned rectangle, min corner and size.
struct Rect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    friend bool operator==(Rect, Rect) = default;
};

// A vertex of a submitted mesh, in world space with a straight-alpha colour.
struct Vertex {
    Vec2 position;
    Vec2 uv;
    Color color;
};

// Camera culling layers are bits 0..31; a drawable sits on one of them.
constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
constexpr std::uint32_t layerBit(int layer) {
    return (layer >= 0 && layer < 32) ? (1u << layer) : 0u;
}

} // namespace eng
