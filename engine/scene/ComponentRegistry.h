#pragma once
// Component types by name, so scene and prefab files can name them.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"

namespace eng {

class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    static void add(std::string name, Factory factory);
    template <class T> static void add(std::string name) {
        add(std::move(name), [] { return std::make_unique<T>(); });
    }
    static std::unique_ptr<Component> create(std::string_view name);
    static bool has(std::string_view name);
    static std::vector<std::string> names();
};

} // namespace eng
