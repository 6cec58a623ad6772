#pragma once
// Colours as authors write them: straight (not premultiplied) alpha, 0..1
// floats. The renderer premultiplies at submission, so tints and fades stay
// easy to tween while blending stays correct.

#include <cstdint>

namespace eng {

struct Color {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color bytes(std::uint8_t r, std::uint8_t g, std::uint8_t b,
                                 std::uint8_t a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }

    Color withAlpha(float alpha) const { return {r, g, b, alpha}; }

    // RGBA8 premultiplied, R in the lowest byte (the order of the vertex
    // colour and of texture rows in memory).
    std::uint32_t premultipliedRGBA8() const {
        const float ca = clamp01(a);
        const auto q = [](float v) { return static_cast<std::uint32_t>(v * 255.0f + 0.5f); };
        return q(clamp01(r) * ca) | (q(clamp01(g) * ca) << 8) | (q(clamp01(b) * ca) << 16) |
               (q(ca) << 24);
    }

    friend Color operator*(Color x, Color y) {
        return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
    }
    friend bool operator==(Color, Color) = default;

private:
    static float clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
};

} // namespace eng
