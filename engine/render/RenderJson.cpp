/*
 * Turns JSON fields into render values. Both readers take the field, build the result in a local
 * and assign it to out only once the whole value is valid, so a missing or rejected field leaves
 * the caller's value alone.
 */
#include "engine/render/RenderJson.h"

#include "engine/render/SortingLayer.h"

#include <nlohmann/json.hpp>
#include <optional>

namespace eng {

bool readRect(FieldReader& fields, std::string_view key, Rect& out) {
    const nlohmann::json* v = fields.take(key);
    if (!v) return false;
    // Starting from the current values lets {"width": 0.5} on 0, 0, 1, 1 give 0, 0, 0.5, 1.
    float n[4] = {out.x, out.y, out.width, out.height};
    bool ok = false;
    if (v->is_array() && v->size() == 4) {
        ok = true;
        for (std::size_t i = 0; i < 4; ++i) {
            ok = ok && (*v)[i].is_number();
            if (ok) n[i] = (*v)[i].get<float>();
        }
    } else if (v->is_object()) {
        // Named sides may be left out (they keep their value); others may not be there.
        static const char* const kNames[] = {"x", "y", "width", "height"};
        ok = true;
        std::size_t known = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            auto it = v->find(kNames[i]);
            if (it == v->end()) continue;
            ++known;
            ok = ok && it->is_number();
            if (ok) n[i] = it->get<float>();
        }
        // Unmatched names make the object larger than the known count: {"x": 0, "w": 1} has 1 of 2
        // and is rejected. An empty object passes and changes nothing.
        ok = ok && known == v->size();
    }
    if (!ok) {
        fields.fail(key, "[x, y, width, height] or {\"x\", \"y\", \"width\", \"height\"} numbers");
        return false;
    }
    out = {n[0], n[1], n[2], n[3]};
    return true;
}

bool readSortingLayer(FieldReader& fields, std::string_view key, int& out) {
    const nlohmann::json* layer = fields.take(key);
    if (!layer) return false;
    std::optional<int> value;
    if (layer->is_number_integer())
        value = layer->get<int>();
    else if (layer->is_string())
        value = SortingLayer::value(layer->get<std::string>());
    if (!value) {
        fields.fail(key, "a number or a defined sorting layer name");
        return false;
    }
    out = *value;
    return true;
}

} // namespace eng
