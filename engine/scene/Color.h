#pragma once
// A colour as four floats in [0, 1], not premultiplied. The default is opaque
// white: the neutral tint for sprites, images and texts.

namespace eng {

struct Color {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
    friend bool operator==(Color, Color) = default;
};

} // namespace eng
