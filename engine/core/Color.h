#pragma once
// Colours as authors write them: straight (not premultiplied) alpha, 0..1
// floats. The renderer premultiplies at submission, so tints and fades stay
// easy to tween while blending stays correct.

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string_view>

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

// The one reading of a colour from a file: [r, g, b] or [r, g, b, a] in 0..1,
// or "#RRGGBB" / "#RRGGBBAA" (the '#' may be left off, as colours copied out
// of paint tools often are). Anything else is nullopt, so the caller can say
// where the bad value was.
std::optional<Color> parseColor(const nlohmann::json& value);
// Exactly six or eight hexadecimal digits, no '#'.
std::optional<Color> parseHexColor(std::string_view digits);
// What parseColor accepts, for messages.
inline constexpr std::string_view kColorForms =
    "\"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b(, a)] in 0..1";

} // namespace eng
