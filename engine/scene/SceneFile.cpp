#include "engine/scene/SceneFile.h"

#include <nlohmann/json.hpp>

#include "engine/core/Assert.h"
#include "engine/core/FieldReader.h"
#include "engine/core/Log.h"
#include "engine/res/Resources.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace eng {
namespace {
std::string scenePath(std::string_view name) { return "Scenes/" + std::string(name); }

// Builds one file's nodes, gathering every problem so that one run of the
// game shows all of them; the first becomes the load's error.
class Builder {
public:
    explicit Builder(std::string_view file) : m_file(file) {}

    GameObject* node(const nlohmann::json& json, const std::string& parentPath, GameObject* parent,
                     Scene* scene) {
        std::string name = "GameObject";
        if (json.is_object())
            if (auto it = json.find("name"); it != json.end() && it->is_string())
                name = it->get<std::string>();
        const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        FieldReader r(json, m_file + ": node '" + path + "'", m_errors);
        r.read("name", name);
        GameObject* obj = parent ? &parent->CreateChild(name) : &scene->CreateRoot(name);
        r.object("transform", [&](FieldReader& t) {
            Transform& tr = obj->transform();
            Vec3 position{};
            if (t.read("position", position)) tr.setLocalPosition(position);
            float rotation = 0.0f;
            if (t.read("rotation", rotation)) tr.setLocalRotation(rotation);
            Vec3 scale{1, 1, 1};
            if (t.read("scale", scale)) tr.setLocalScale(scale);
        });
        // Inactive nodes are built inactive so their components wait for activation.
        bool active = true;
        r.read("active", active);
        if (!active) obj->SetActive(false);
        r.each("components", [&](FieldReader& c) { component(c, *obj, path); });
        if (const nlohmann::json* children = r.take("children")) {
            if (!children->is_array())
                r.fail("children", "an array of nodes");
            else
                for (const auto& child : *children)
                    node(child, path, obj, nullptr);
        }
        r.reportUnread(FieldReader::Unread::Error);
        return obj;
    }

    bool failed() const { return m_errors.failed(); }
    std::string summary() const {
        // The failure path has room for one line; the log gets the rest.
        for (std::size_t i = 1; i < m_errors.errors().size(); ++i) log::error(m_errors.errors()[i]);
        return m_errors.summary();
    }

private:
    void component(FieldReader& c, GameObject& obj, const std::string& path) {
        std::string type;
        if (!c.read("type", type) || type.empty()) {
            c.fail("type", "the name of a registered component type");
            return;
        }
        auto comp = ComponentRegistry::create(type);
        if (!comp) {
            c.fail("type", "a registered component type (is it spelt right, and registered?)");
            return;
        }
        bool enabled = true;
        c.read("enabled", enabled);
        comp->setEnabled(enabled);
        const std::string where = m_file + ": node '" + path + "', component " + type;
        static const nlohmann::json kNoFields = nlohmann::json::object();
        const nlohmann::json* fields = c.take("fields");
        if (fields && !fields->is_object()) {
            c.fail("fields", "an object of the component's fields");
            fields = nullptr;
        }
        FieldReader f(fields ? *fields : kNoFields, where, m_errors);
        comp->Deserialize(f);
        f.reportUnread(FieldReader::Unread::Error);
        obj.AddComponent(std::move(comp));
    }

    std::string m_file;
    ContentErrors m_errors;
};
} // namespace

bool SceneFile::exists(std::string_view sceneName) {
    return Resources::find(scenePath(sceneName)).has_value();
}

bool SceneFile::build(std::string_view sceneName, Scene& into, std::string& error) {
    const std::string file = Resources::fileName(scenePath(sceneName));
    auto text = Resources::loadText(scenePath(sceneName));
    if (!text) {
        error = file + ": no scene file";
        return false;
    }
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(*text);
    } catch (const nlohmann::json::parse_error& e) {
        error = file + ": not JSON (" + e.what() + ")";
        return false;
    }
    return buildFromJson(doc, into, error, file);
}

bool SceneFile::buildFromJson(const nlohmann::json& doc, Scene& into, std::string& error,
                              std::string_view file) {
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
        error = std::string(file) + ": a scene needs an \"objects\" array";
        return false;
    }
    Builder b(file);
    ContentErrors top;
    FieldReader r(doc, std::string(file), top);
    std::string name;
    r.read("name", name);
    r.take("objects");
    r.reportUnread(FieldReader::Unread::Error);
    for (const auto& node : doc["objects"]) b.node(node, {}, nullptr, &into);
    if (top.failed()) {
        error = top.summary();
        return false;
    }
    if (b.failed()) {
        error = b.summary();
        return false;
    }
    return true;
}

GameObject* SceneFile::instantiate(const nlohmann::json& node, GameObject* parent, Scene* scene,
                                   std::string& error, std::string_view file) {
    SW_ASSERT(parent || scene, "SceneFile::instantiate: give the parent or the scene the node "
                               "goes in");
    Builder b(file);
    GameObject* obj = b.node(node, {}, parent, scene);
    if (b.failed()) {
        error = b.summary();
        return nullptr;
    }
    return obj;
}

} // namespace eng
