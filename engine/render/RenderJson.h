#pragma once
// Reading render values from scene and prefab fields, shared by the
// components that draw.
//   colour: [r, g, b] or [r, g, b, a] in 0..1, {"r":..,"g":..,"b":..,"a":..},
//           or "#RRGGBB" / "#RRGGBBAA"
//   rect:   [x, y, width, height] or {"x":..,"y":..,"width":..,"height":..}

#include "engine/render/RenderTypes.h"

#include <nlohmann/json_fwd.hpp>

namespace eng {

Color readColor(const nlohmann::json& value, Color fallback);
Rect readRect(const nlohmann::json& value, Rect fallback);

} // namespace eng
