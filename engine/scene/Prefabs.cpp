/*
 * Turns JSON object trees into live objects and live objects back into JSON. A template is parsed
 * once into a shared document held in cache(); instantiating hands it to build(), which picks the
 * target scene, calls SceneFile::instantiate and clears up after a failure. The way back starts at
 * toJson(), where write() recurses through the tree while fieldsOf() and pathOf() turn live
 * references into paths. Clone joins both halves.
 */
#include "engine/scene/Prefabs.h"

#include <map>
#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/res/Resources.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectRef.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SourceFields.h"
#include "engine/scene/World.h"

namespace eng {
namespace {
// std::less<> lets find() compare a string_view with the stored keys without making a string. The
// values are shared, so a document outlives its entry while something still holds it.
std::map<std::string, std::shared_ptr<const nlohmann::json>, std::less<>>& cache() {
    static RootCache<std::map<std::string, std::shared_ptr<const nlohmann::json>, std::less<>>> c;
    return c.get();
}
} // namespace

std::shared_ptr<const nlohmann::json> Prefabs::load(std::string_view resourcePath) {
    std::string why;
    auto doc = load(resourcePath, why);
    if (!doc) log::error(why);
    return doc;
}

// Failures are not cached, so a missing or broken template is read again on the next call.
std::shared_ptr<const nlohmann::json> Prefabs::load(std::string_view resourcePath,
                                                    std::string& why) {
    if (auto it = cache().find(resourcePath); it != cache().end()) return it->second;
    auto text = Resources::loadText(resourcePath);
    if (!text) {
        why = "template not found: " + std::string(resourcePath) + " (no " +
              Resources::fileName(resourcePath) + ")";
        return nullptr;
    }
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(*text);
    } catch (const nlohmann::json::parse_error& e) {
        why = Resources::fileName(resourcePath) + ": not JSON (" + e.what() + ")";
        return nullptr;
    }
    if (!doc.is_object()) {
        why = Resources::fileName(resourcePath) + ": a template is a JSON object tree";
        return nullptr;
    }
    auto shared = std::make_shared<const nlohmann::json>(std::move(doc));
    cache().emplace(std::string(resourcePath), shared);
    return shared;
}

namespace {
GameObject* build(std::shared_ptr<const nlohmann::json> node, GameObject* parent,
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
    // Tells whether a failed build got as far as making its object: with 3 siblings before and 4
    // after, the last is the half-built copy; with 3 still, there is nothing to destroy.
    const std::size_t before = parent ? parent->children().size() : scene->roots().size();
    // The builder holds the copy switched off until it is whole and wired.
    GameObject* obj = SceneFile::instantiate(std::move(node), parent, scene, error, file);
    if (!obj) {
        log::error("template could not be built: " + error);
        // The half-built copy never woke (its root is switched off); it goes
        // at the end of the frame like any destroyed object.
        const auto& siblings = parent ? parent->children() : scene->roots();
        if (siblings.size() > before)
            if (auto* world = World::current()) world->Destroy(*siblings.back());
        return nullptr;
    }
    return obj;
}

bool isWithin(const GameObject& o, const GameObject& root) {
    for (const GameObject* p = &o; p; p = p->parent())
        if (p == &root) return true;
    return false;
}

// o must be root or lie below it, which pathOf() checks first with isWithin(); otherwise the walk
// up would run past the topmost parent. For C under B under root the result is "B/C".
std::string relativePath(const GameObject& o, const GameObject& root) {
    if (&o == &root) return ".";
    std::string path = o.name();
    for (const GameObject* p = o.parent(); p != &root; p = p->parent()) path = p->name() + "/" + path;
    return path;
}

// A dead object, or a dead component on a live one, becomes JSON null. With root at UI/Panel, its
// child Icon is written as "Icon" and an outside object at UI/Title as "/UI/Title"; the leading
// slash tells the two kinds apart.
nlohmann::json pathOf(const ObjectRefBase& ref, const GameObject& root) {
    GameObject* target = lookupLive(ref.targetObject());
    if (!target || (ref.targetComponent() && !lookupLive(ref.targetComponent()))) return nullptr;
    if (isWithin(*target, root)) return relativePath(*target, root);
    return "/" + target->path();
}

nlohmann::json fieldsOf(const SourceFields& source, const GameObject& root) {
    // Works on a copy, since the source fields may be shared with the parsed template and other
    // objects built from it.
    nlohmann::json fields = source.fields ? *source.fields : nlohmann::json::object();
    for (const RefSlot& slot : source.refs) {
        if (slot.one) {
            fields[slot.at] = pathOf(*slot.one, root);
        } else {
            nlohmann::json list = nlohmann::json::array();
            const std::size_t n = slot.list.size(slot.list.list);
            for (std::size_t i = 0; i < n; ++i)
                list.push_back(pathOf(slot.list.at(slot.list.list, i), root));
            fields[slot.at] = std::move(list);
        }
    }
    return fields;
}

// root stays the same through the recursion, so references deep in the tree are still written
// relative to the top object.
nlohmann::json write(const GameObject& o, const GameObject& root) {
    nlohmann::json n;
    n["name"] = o.name();
    n["active"] = o.activeSelf();
    const Transform& t = o.transform();
    n["transform"] = {{"position", {t.localPosition().x, t.localPosition().y, t.localPosition().z}},
                      {"rotation", t.localRotation()},
                      {"scale", {t.localScale().x, t.localScale().y, t.localScale().z}}};
    nlohmann::json comps = nlohmann::json::array();
    for (auto& c : o.components()) {
        if (c->destroyPending()) continue;
        const std::string name = ComponentRegistry::nameOf(*c);
        if (name.empty()) continue;
        nlohmann::json entry = {{"type", name}};
        // Written only when false, since the builder takes a missing key as enabled.
        if (!c->enabled()) entry["enabled"] = false;
        if (const SourceFields* source = c->source()) entry["fields"] = fieldsOf(*source, root);
        comps.push_back(std::move(entry));
    }
    n["components"] = std::move(comps);
    nlohmann::json kids = nlohmann::json::array();
    for (auto& k : o.children())
        if (!k->destroyPending()) kids.push_back(write(*k, root));
    n["children"] = std::move(kids);
    return n;
}
} // namespace

GameObject* Prefabs::Instantiate(std::string_view resourcePath, GameObject* parent) {
    auto doc = load(resourcePath);
    if (!doc) return nullptr;
    return build(std::move(doc), parent, Resources::fileName(resourcePath));
}

// Copies node because components built from it keep pointers into the document, and the caller's
// value may be gone by then.
GameObject* Prefabs::InstantiateNode(const nlohmann::json& node, GameObject* parent,
                                     std::string_view file) {
    return build(std::make_shared<const nlohmann::json>(node), parent, file);
}

nlohmann::json Prefabs::toJson(const GameObject& o) { return write(o, o); }

GameObject* Prefabs::Clone(const GameObject& original, GameObject* parent) {
    return build(std::make_shared<const nlohmann::json>(toJson(original)), parent,
                 "copy of " + original.path());
}

// Documents still in use stay alive through their other holders; the next load() parses the
// resource afresh.
void Prefabs::clearCache() { cache().clear(); }

} // namespace eng
