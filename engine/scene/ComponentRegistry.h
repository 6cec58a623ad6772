#pragma once
// Component types by name, so scene and prefab files can name them.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/scene/Component.h"

namespace eng {

class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    static void add(std::string name, Factory factory);
    template <class T> static void add(std::string name) {
        nameByType()[typeid(T)] = name;
        add(std::move(name), [] { return std::make_unique<T>(); });
    }
    // The registered name of a component's type; empty when not registered.
    static std::string nameOf(const Component& c);
    static std::string nameOf(const std::type_info& type);
    static std::unique_ptr<Component> create(std::string_view name);
    static bool has(std::string_view name);
    static std::vector<std::string> names();

private:
    static std::unordered_map<std::type_index, std::string>& nameByType();
};

} // namespace eng
