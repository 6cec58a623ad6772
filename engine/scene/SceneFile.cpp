#include "engine/scene/SceneFile.h"

#include <nlohmann/json.hpp>

#include "engine/res/Resources.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace eng {
namespace {
std::string scenePath(std::string_view name) { return "Scenes/" + std::string(name); }

Vec3 readVec3(const nlohmann::json& j, Vec3 fallback) {
    if (!j.is_array() || j.size() < 2) return fallback;
    Vec3 v = fallback;
    v.x = j[0].get<float>();
    v.y = j[1].get<float>();
    if (j.size() > 2) v.z = j[2].get<float>();
    return v;
}
} // namespace

bool SceneFile::exists(std::string_view sceneName) {
    return Resources::find(scenePath(sceneName)).has_value();
}

bool SceneFile::build(std::string_view sceneName, Scene& into, std::string& error) {
    auto text = Resources::loadText(scenePath(sceneName));
    if (!text) {
        error = "no scene file";
        return false;
    }
    auto doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_discarded()) {
        error = "scene file is not JSON";
        return false;
    }
    return buildFromJson(doc, into, error);
}

bool SceneFile::buildFromJson(const nlohmann::json& doc, Scene& into, std::string& error) {
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
        error = "scene needs an \"objects\" array";
        return false;
    }
    for (const auto& node : doc["objects"])
        if (!instantiate(node, nullptr, &into, error)) return false;
    return true;
}

GameObject* SceneFile::instantiate(const nlohmann::json& node, GameObject* parent, Scene* scene,
                                   std::string& error) {
    try {
        if (!node.is_object()) {
            error = "object node is not a JSON object";
            return nullptr;
        }
        const std::string name = node.value("name", std::string("GameObject"));
        GameObject* obj = nullptr;
        if (parent)
            obj = &parent->CreateChild(name);
        else if (scene)
            obj = &scene->CreateRoot(name);
        else {
            error = "node has neither parent nor scene";
            return nullptr;
        }
        if (auto t = node.find("transform"); t != node.end() && t->is_object()) {
            Transform& tr = obj->transform();
            if (t->contains("position")) tr.setLocalPosition(readVec3((*t)["position"], {}));
            if (t->contains("rotation")) tr.setLocalRotation((*t)["rotation"].get<float>());
            if (t->contains("scale")) tr.setLocalScale(readVec3((*t)["scale"], {1, 1, 1}));
        }
        // Inactive nodes are built inactive so their components wait for activation.
        if (!node.value("active", true)) obj->SetActive(false);
        if (auto cs = node.find("components"); cs != node.end()) {
            for (const auto& c : *cs) {
                const std::string type = c.value("type", std::string());
                auto comp = ComponentRegistry::create(type);
                if (!comp) {
                    error = "unknown component type \"" + type + "\" on " + obj->path();
                    return nullptr;
                }
                comp->setEnabled(c.value("enabled", true));
                if (auto f = c.find("fields"); f != c.end()) comp->Deserialize(*f);
                obj->AddComponent(std::move(comp));
            }
        }
        if (auto ch = node.find("children"); ch != node.end()) {
            for (const auto& child : *ch)
                if (!instantiate(child, obj, nullptr, error)) return nullptr;
        }
        return obj;
    } catch (const nlohmann::json::exception& e) {
        error = std::string("bad value in scene file: ") + e.what();
        return nullptr;
    }
}

} // namespace eng
