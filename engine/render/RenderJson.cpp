#include "engine/render/RenderJson.h"

#include <cstdlib>
#include <nlohmann/json.hpp>

namespace eng {
namespace {
float number(const nlohmann::json& v, float fallback) {
    return v.is_number() ? v.get<float>() : fallback;
}
} // namespace

Color readColor(const nlohmann::json& v, Color fallback) {
    if (v.is_array() && v.size() >= 3) {
        return {number(v[0], fallback.r), number(v[1], fallback.g), number(v[2], fallback.b),
                v.size() > 3 ? number(v[3], fallback.a) : 1.0f};
    }
    if (v.is_object()) {
        return {number(v.value("r", nlohmann::json()), fallback.r),
                number(v.value("g", nlohmann::json()), fallback.g),
                number(v.value("b", nlohmann::json()), fallback.b),
                number(v.value("a", nlohmann::json()), 1.0f)};
    }
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        if (s.size() != 7 && s.size() != 9) return fallback;
        if (s[0] != '#') return fallback;
        char* end = nullptr;
        const unsigned long x = std::strtoul(s.c_str() + 1, &end, 16);
        if (*end != '\0') return fallback;
        if (s.size() == 7) return Color::bytes((x >> 16) & 0xFF, (x >> 8) & 0xFF, x & 0xFF);
        return Color::bytes((x >> 24) & 0xFF, (x >> 16) & 0xFF, (x >> 8) & 0xFF, x & 0xFF);
    }
    return fallback;
}

Rect readRect(const nlohmann::json& v, Rect fallback) {
    if (v.is_array() && v.size() == 4)
        return {number(v[0], fallback.x), number(v[1], fallback.y), number(v[2], fallback.width),
                number(v[3], fallback.height)};
    if (v.is_object())
        return {number(v.value("x", nlohmann::json()), fallback.x),
                number(v.value("y", nlohmann::json()), fallback.y),
                number(v.value("width", nlohmann::json()), fallback.width),
                number(v.value("height", nlohmann::json()), fallback.height)};
    return fallback;
}

} // namespace eng
