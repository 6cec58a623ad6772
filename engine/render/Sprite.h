#pragma once
// A named rectangle of a texture: what SpriteRenderer and UI images draw.

#include "engine/render/RenderTypes.h"
#include "engine/render/Texture.h"

#include <memory>
#include <string>

namespace eng {

// 9-slice borders in texture pixels: the parts that keep their size when
// the sprite is stretched.
struct SpriteBorder {
    float left = 0.0f, bottom = 0.0f, right = 0.0f, top = 0.0f;
    bool empty() const { return left == 0 && bottom == 0 && right == 0 && top == 0; }
    friend bool operator==(SpriteBorder, SpriteBorder) = default;
};

struct Sprite {
    std::string name;
    std::shared_ptr<Texture> texture;
    // Pixels in the texture, origin at the image's top-left.
    int x = 0, y = 0, width = 0, height = 0;
    UvRect uv;
    // Normalised, from the bottom-left: (0.5, 0.5) is the centre.
    Vec2 pivot{0.5f, 0.5f};
    SpriteBorder border;
    float pixelsPerUnit = 100.0f;

    // World units at scale 1.
    Vec2 size() const { return {width / pixelsPerUnit, height / pixelsPerUnit}; }
};

} // namespace eng
