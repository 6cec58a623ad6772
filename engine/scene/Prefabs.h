#pragma once
// Templates by resource path ("Prefabs/UI/setUI"): JSON object trees in the
// same node format as scenes (see SceneFile.h), parsed once and cached.

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace eng {

class GameObject;
class Scene;

class Prefabs {
public:
    // The parsed template, or nullptr (logged) when the resource is missing
    // or not an object tree.
    static std::shared_ptr<const nlohmann::json> load(std::string_view resourcePath);
    // The same without the log: why says what is wrong.
    static std::shared_ptr<const nlohmann::json> load(std::string_view resourcePath,
                                                      std::string& why);

    // A new copy of the template under parent, or as a root of the World's
    // active scene when parent is null. Components wake at once, as objects
    // made during play do. nullptr (logged, with the file and the key) when
    // it cannot be built; nothing of it is left behind.
    static GameObject* Instantiate(std::string_view resourcePath, GameObject* parent = nullptr);
    // file names the template in messages.
    static GameObject* InstantiateNode(const nlohmann::json& node, GameObject* parent = nullptr,
                                       std::string_view file = "template");

    // Writes an object tree back as a template: each component built from a
    // file with the fields it was read from, its references rewritten from
    // their live targets (see ObjectRef.h); one made in code by type only.
    static nlohmann::json toJson(const GameObject& object);
    // A copy of a live object under parent (or as a root of the active
    // scene): its references into itself point into the copy, the others at
    // the same targets as the original's. nullptr (logged) when it cannot be built.
    static GameObject* Clone(const GameObject& original, GameObject* parent);

    static void clearCache();
};

} // namespace eng
