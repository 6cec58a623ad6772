#pragma once
// Reading render values from scene and prefab fields, shared by the
// components that draw. Colours are read by FieldReader (engine/core/Color.h
// lists their forms).
//   rect:   [x, y, width, height] or {"x":..,"y":..,"width":..,"height":..}
//   sorting layer: its number or a defined name (SortingLayer)

#include "engine/core/FieldReader.h"
#include "engine/render/RenderTypes.h"

namespace eng {

// Like FieldReader::read: true when present and a rect, an error when present
// and not one.
bool readRect(FieldReader& fields, std::string_view key, Rect& out);
bool readSortingLayer(FieldReader& fields, std::string_view key, int& out);

} // namespace eng
