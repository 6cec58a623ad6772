#include "engine/scene/Prefabs.h"

#include <map>
#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/res/Resources.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/World.h"

namespace eng {
namespace {
std::map<std::string, std::shared_ptr<const nlohmann::json>, std::less<>>& cache() {
    static RootCache<std::map<std::string, std::shared_ptr<const nlohmann::json>, std::less<>>> c;
    return c.get();
}
} // namespace

std::shared_ptr<const nlohmann::json> Prefabs::load(std::string_view resourcePath) {
    if (auto it = cache().find(resourcePath); it != cache().end()) return it->second;
    auto text = Resources::loadText(resourcePath);
    if (!text) {
        log::error("template not found: " + std::string(resourcePath));
        return nullptr;
    }
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(*text);
    } catch (const nlohmann::json::parse_error& e) {
        log::error(Resources::fileName(resourcePath) + ": not JSON (" + e.what() + ")");
        return nullptr;
    }
    if (!doc.is_object()) {
        log::error(Resources::fileName(resourcePath) + ": a template is a JSON object tree");
        return nullptr;
    }
    auto shared = std::make_shared<const nlohmann::json>(std::move(doc));
    cache().emplace(std::string(resourcePath), shared);
    return shared;
}

GameObject* Prefabs::Instantiate(std::string_view resourcePath, GameObject* parent) {
    auto doc = load(resourcePath);
    if (!doc) return nullptr;
    return InstantiateNode(*doc, parent, Resources::fileName(resourcePath));
}

GameObject* Prefabs::InstantiateNode(const nlohmann::json& node, GameObject* parent,
                                     std::string_view file) {
    Scene* scene = nullptr;
    if (!parent) {
        auto* world = World::current();
        if (!world) {
            log::error("no world to put the template in");
            return nullptr;
        }
        scene = &world->activeScene();
    }
    std::string error;
    // Build inactive so that the whole copy exists before any of it wakes.
    nlohmann::json copy = node;
    bool active = true;
    // A value of the wrong kind stays for the build to report.
    if (auto it = copy.find("active"); copy.is_object() && (it == copy.end() || it->is_boolean())) {
        if (it != copy.end()) active = *it;
        copy["active"] = false;
    }
    const std::size_t before = parent ? parent->children().size() : scene->roots().size();
    GameObject* obj = SceneFile::instantiate(copy, parent, scene, error, file);
    if (!obj) {
        log::error("template could not be built: " + error);
        // The half-built copy never woke (its root is inactive); it goes at
        // the end of the frame like any destroyed object.
        const auto& siblings = parent ? parent->children() : scene->roots();
        if (siblings.size() > before)
            if (auto* world = World::current()) world->Destroy(*siblings.back());
        return nullptr;
    }
    if (active) obj->SetActive(true);
    return obj;
}

nlohmann::json Prefabs::toJson(const GameObject& o) {
    nlohmann::json n;
    n["name"] = o.name();
    n["active"] = o.activeSelf();
    const Transform& t = o.transform();
    n["transform"] = {{"position", {t.localPosition().x, t.localPosition().y, t.localPosition().z}},
                      {"rotation", t.localRotation()},
                      {"scale", {t.localScale().x, t.localScale().y, t.localScale().z}}};
    nlohmann::json comps = nlohmann::json::array();
    for (auto& c : o.components()) {
        const std::string name = ComponentRegistry::nameOf(*c);
        if (!name.empty()) comps.push_back({{"type", name}});
    }
    n["components"] = std::move(comps);
    nlohmann::json kids = nlohmann::json::array();
    for (auto& k : o.children()) kids.push_back(toJson(*k));
    n["children"] = std::move(kids);
    return n;
}

void Prefabs::clearCache() { cache().clear(); }

} // namespace eng
