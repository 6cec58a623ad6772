#pragma once
// Reading widget fields from scene and prefab files. Private to engine/ui.
// A missing or malformed field keeps the value the widget already has, so a
// file only names what differs from the defaults.

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Color.h"
#include "engine/core/Math.h"

namespace eng::ui::json {

inline void read(const nlohmann::json& f, const char* key, Vec2& out) {
    auto it = f.find(key);
    if (it == f.end() || !it->is_array() || it->size() < 2) return;
    if (!(*it)[0].is_number() || !(*it)[1].is_number()) return;
    out = {(*it)[0].get<float>(), (*it)[1].get<float>()};
}

inline void read(const nlohmann::json& f, const char* key, float& out) {
    auto it = f.find(key);
    if (it != f.end() && it->is_number()) out = it->get<float>();
}

inline void read(const nlohmann::json& f, const char* key, int& out) {
    auto it = f.find(key);
    if (it != f.end() && it->is_number()) out = it->get<int>();
}

inline void read(const nlohmann::json& f, const char* key, bool& out) {
    auto it = f.find(key);
    if (it != f.end() && it->is_boolean()) out = it->get<bool>();
}

inline void read(const nlohmann::json& f, const char* key, std::string& out) {
    auto it = f.find(key);
    if (it != f.end() && it->is_string()) out = it->get<std::string>();
}

inline int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// [r, g, b] or [r, g, b, a] in 0..1, or "RRGGBB" / "RRGGBBAA" (a leading '#'
// is allowed), the way artists copy colours out of their tools.
inline void read(const nlohmann::json& f, const char* key, Color& out) {
    auto it = f.find(key);
    if (it == f.end()) return;
    if (it->is_array() && it->size() >= 3) {
        Color c{};
        float* ch[4] = {&c.r, &c.g, &c.b, &c.a};
        for (std::size_t i = 0; i < 4 && i < it->size(); ++i) {
            if (!(*it)[i].is_number()) return;
            *ch[i] = (*it)[i].get<float>();
        }
        out = c;
        return;
    }
    if (!it->is_string()) return;
    std::string_view s = it->get_ref<const std::string&>();
    if (!s.empty() && s[0] == '#') s.remove_prefix(1);
    if (s.size() != 6 && s.size() != 8) return;
    float v[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < s.size() / 2; ++i) {
        const int hi = hexDigit(s[2 * i]), lo = hexDigit(s[2 * i + 1]);
        if (hi < 0 || lo < 0) return;
        v[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {v[0], v[1], v[2], v[3]};
}

// Enumerations by name ("Sliced") or by number.
template <class E>
void readEnum(const nlohmann::json& f, const char* key, E& out,
              std::initializer_list<std::pair<const char*, E>> names) {
    auto it = f.find(key);
    if (it == f.end()) return;
    if (it->is_number_integer()) {
        const int v = it->get<int>();
        for (auto& [n, e] : names)
            if (static_cast<int>(e) == v) out = e;
        return;
    }
    if (!it->is_string()) return;
    const auto& s = it->get_ref<const std::string&>();
    for (auto& [n, e] : names)
        if (s == n) out = e;
}

} // namespace eng::ui::json
