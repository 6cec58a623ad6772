/*
 * Holds one process-wide list of layer names and turns a name into its signed distance from
 * "Default". Values are worked out at each lookup, so numbers fetched before a call to define are
 * not updated by it.
 */
#include "engine/render/SortingLayer.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace eng {
namespace {
std::vector<std::string>& table() {
    static std::vector<std::string> t{"Default"};
    return t;
}
} // namespace

void SortingLayer::define(std::vector<std::string> backToFront) {
    if (std::find(backToFront.begin(), backToFront.end(), "Default") == backToFront.end())
        backToFront.insert(backToFront.begin(), "Default");
    table() = std::move(backToFront);
}

const std::vector<std::string>& SortingLayer::names() {
    return table();
}

std::optional<int> SortingLayer::value(std::string_view name) {
    const auto& t = table();
    const auto it = std::find(t.begin(), t.end(), name);
    if (it == t.end()) return std::nullopt;
    // define keeps "Default" in the list, so this search succeeds. With Background, Default, UI
    // the results are -1, 0 and 1.
    const auto def = std::find(t.begin(), t.end(), "Default");
    return static_cast<int>(it - def);
}

int SortingLayer::valueOrDefault(std::string_view name) {
    if (auto v = value(name)) return *v;
    log::warn("no sorting layer \"" + std::string(name) + "\"");
    return 0;
}

} // namespace eng
