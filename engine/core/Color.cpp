/*
 * Turns hex strings and JSON number arrays into a Color, with nullopt for input of any other form.
 * Strings go through parseHexColor(), which scales bytes to 0..1, while array numbers are used as
 * they are.
 */
#include "engine/core/Color.h"

#include <nlohmann/json.hpp>

namespace eng {
namespace {
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
} // namespace

std::optional<Color> parseHexColor(std::string_view s) {
    if (s.size() != 6 && s.size() != 8) return std::nullopt;
    // Starts at 255 so that six digits, which fill only three entries, give an opaque colour.
    std::uint8_t v[4] = {255, 255, 255, 255};
    for (std::size_t i = 0; i < s.size() / 2; ++i) {
        const int hi = hexDigit(s[2 * i]), lo = hexDigit(s[2 * i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        // "80" gives 8 * 16 + 0 = 128.
        v[i] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    return Color::bytes(v[0], v[1], v[2], v[3]);
}

std::optional<Color> parseColor(const nlohmann::json& v) {
    if (v.is_string()) {
        std::string_view s = v.get_ref<const std::string&>();
        if (!s.empty() && s[0] == '#') s.remove_prefix(1);
        return parseHexColor(s);
    }
    if (!v.is_array() || v.size() < 3 || v.size() > 4) return std::nullopt;
    float ch[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < v.size(); ++i) {
        // 0..1 only: [255, 128, 0] is the usual slip and would draw white.
        if (!v[i].is_number()) return std::nullopt;
        const double x = v[i].get<double>();
        // Written as a negated range so that NaN, which fails both comparisons, is refused too.
        if (!(x >= 0.0 && x <= 1.0)) return std::nullopt;
        ch[i] = static_cast<float>(x);
    }
    return Color{ch[0], ch[1], ch[2], ch[3]};
}

} // namespace eng
