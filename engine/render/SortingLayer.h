#pragma once
// Named sorting layers, back to front. A layer's value is its distance from
// "Default", so code can use plain numbers (Default = 0, one step further
// forward = 1) and scene files can use names.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class SortingLayer {
public:
    // Back to front; "Default" is added at the back when missing.
    static void define(std::vector<std::string> backToFront);
    static const std::vector<std::string>& names();
    static std::optional<int> value(std::string_view name);
    // The value, or 0 with a warning.
    static int valueOrDefault(std::string_view name);
};

} // namespace eng
