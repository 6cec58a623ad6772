/*
 * Keeps two tables: factories by name, used to create components, and names by type, used to look
 * a component's name up again. The template form of add fills both; the plain form fills just the
 * first, so its types have no nameOf.
 */
#include "engine/scene/ComponentRegistry.h"

#include <map>

namespace eng {
namespace {
std::map<std::string, ComponentRegistry::Factory, std::less<>>& table() {
    // Built on first use, so registrations made during static initialisation find it ready.
    // std::less<> lets a string_view be looked up without making a string.
    static std::map<std::string, ComponentRegistry::Factory, std::less<>> t;
    return t;
}
} // namespace

void ComponentRegistry::add(std::string name, Factory factory) {
    // Registering a name again replaces its factory.
    table()[std::move(name)] = std::move(factory);
}

std::unique_ptr<Component> ComponentRegistry::create(std::string_view name) {
    auto it = table().find(name);
    if (it == table().end()) return nullptr;
    return it->second();
}

bool ComponentRegistry::has(std::string_view name) { return table().find(name) != table().end(); }

std::unordered_map<std::type_index, std::string>& ComponentRegistry::nameByType() {
    static std::unordered_map<std::type_index, std::string> m;
    return m;
}

std::string ComponentRegistry::nameOf(const Component& c) {
    // typeid of a polymorphic reference gives the object's actual type, not Component.
    auto it = nameByType().find(typeid(c));
    return it == nameByType().end() ? std::string() : it->second;
}

std::string ComponentRegistry::nameOf(const std::type_info& type) {
    auto it = nameByType().find(type);
    return it == nameByType().end() ? std::string() : it->second;
}

std::vector<std::string> ComponentRegistry::names() {
    std::vector<std::string> out;
    for (auto& [k, v] : table()) out.push_back(k);
    return out;
}

} // namespace eng
