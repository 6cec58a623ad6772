#include "engine/scene/SceneFile.h"

#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/Assert.h"
#include "engine/core/FieldReader.h"
#include "engine/core/Log.h"
#include "engine/res/Resources.h"
#include "engine/scene/BuildContext.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefabs.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SourceFields.h"

namespace eng {
namespace {
std::string scenePath(std::string_view name) { return "Scenes/" + std::string(name); }

const nlohmann::json& noFields() {
    static const nlohmann::json kNoFields = nlohmann::json::object();
    return kNoFields;
}

// One file being read: the outer one, or a template included by a node.
// References read from it resolve against its anchor.
struct Frame {
    std::string file;
    std::shared_ptr<const nlohmann::json> doc; // keeps the fields components share
    std::vector<std::string> chain;            // the files that included this one, and it
    ref_detail::Anchor anchor;
    bool rootPending = false; // the anchor is the first object made from this file
};

// Builds one file's nodes, gathering every problem so that one run of the
// game shows all of them; the first becomes the load's error.
class Builder {
public:
    Builder(std::string_view file, std::shared_ptr<const nlohmann::json> doc)
        : m_context(m_errors) {
        Frame& f = m_frames.emplace_back();
        f.file = std::string(file);
        f.doc = std::move(doc);
        f.chain.push_back(f.file);
    }

    Frame& top() { return m_frames.front(); }

    // hold: build the node switched off whatever it says, and tell what it
    // says, so nothing wakes before the build's references are bound.
    GameObject* node(const nlohmann::json& json, const std::string& parentPath,
                     GameObject* parent, Scene* scene, Frame& frame, bool* hold = nullptr) {
        // The node and, when it names a template, that template's root under
        // it (and so on): one object made from layers, the innermost first.
        std::vector<Layer> layers;
        layers.push_back(Layer{&json, &frame, {}, nullptr});
        std::string name = nameOf(json, &frame);
        layers.back().path = parentPath.empty() ? name : parentPath + "/" + name;
        layers.back().reader = std::make_unique<FieldReader>(
            json, frame.file + ": node '" + layers.back().path + "'", m_errors);
        while (const nlohmann::json* inc = layers.back().reader->take("prefab")) {
            Frame* inner = include(*layers.back().reader, *inc, *layers.back().frame);
            if (!inner) break;
            const nlohmann::json& root = *inner->doc;
            Layer l{&root, inner, nameOf(root, inner), nullptr};
            l.reader = std::make_unique<FieldReader>(root, inner->file + ": node '" + l.path + "'",
                                                     m_errors);
            layers.push_back(std::move(l));
        }
        std::reverse(layers.begin(), layers.end());

        std::string objName = "GameObject";
        for (Layer& l : layers) l.reader->read("name", objName);
        GameObject* obj = parent ? &parent->CreateChild(objName) : &scene->CreateRoot(objName);
        if (hold) obj->SetActive(false);
        for (Layer& l : layers)
            if (l.frame->rootPending) {
                l.frame->anchor.root = obj->id();
                l.frame->rootPending = false;
            }

        Transform& tr = obj->transform();
        for (Layer& l : layers)
            l.reader->object("transform", [&](FieldReader& t) {
                // A layer's transform replaces the one below it as a whole.
                tr.setLocalPosition({});
                tr.setLocalRotation(0.0f);
                tr.setLocalScale({1, 1, 1});
                Vec3 position{};
                if (t.read("position", position)) tr.setLocalPosition(position);
                float rotation = 0.0f;
                if (t.read("rotation", rotation)) tr.setLocalRotation(rotation);
                Vec3 scale{1, 1, 1};
                if (t.read("scale", scale)) tr.setLocalScale(scale);
            });
        // Inactive nodes are built inactive so their components wait for activation.
        bool active = true;
        for (Layer& l : layers) l.reader->read("active", active);
        if (hold)
            *hold = active;
        else if (!active)
            obj->SetActive(false);

        std::vector<Entry> entries;
        for (std::size_t i = 0; i < layers.size(); ++i)
            layers[i].reader->each("components", [&](FieldReader& c) { entry(c, i, entries); });
        for (Entry& e : entries) component(e, layers, *obj);

        for (Layer& l : layers)
            if (const nlohmann::json* children = l.reader->take("children")) {
                if (!children->is_array())
                    l.reader->fail("children", "an array of nodes");
                else
                    for (const auto& child : *children) node(child, l.path, obj, nullptr, *l.frame);
            }
        for (Layer& l : layers) l.reader->reportUnread(FieldReader::Unread::Error);
        return obj;
    }

    void resolve() { m_context.resolve(); }
    bool failed() const { return m_errors.failed(); }
    std::string summary() const {
        // The failure path has room for one line; the log gets the rest.
        for (std::size_t i = 1; i < m_errors.errors().size(); ++i) log::error(m_errors.errors()[i]);
        return m_errors.summary();
    }

private:
    struct Layer {
        const nlohmann::json* json;
        Frame* frame;
        std::string path; // of the node in its own file, for messages
        std::unique_ptr<FieldReader> reader;
    };
    // A component entry of some layer, with what later layers merged into it.
    struct Entry {
        std::string type;
        bool enabled = true;
        std::size_t layer = 0; // the layer that added it
        std::size_t last = 0;  // the last layer that changed it
        const nlohmann::json* fields = nullptr;
        std::shared_ptr<nlohmann::json> merged;
        std::map<std::string, std::size_t, std::less<>> keyLayer; // overridden keys
    };

    // The name the node's object gets: its own, or that of the template it
    // names (messages call the node by it before the template is read).
    static std::string nameOf(const nlohmann::json& json, const Frame* frame) {
        std::vector<std::string> seen = frame ? frame->chain : std::vector<std::string>{};
        std::shared_ptr<const nlohmann::json> keep;
        for (const nlohmann::json* j = &json; j && j->is_object();) {
            if (auto it = j->find("name"); it != j->end() && it->is_string())
                return it->get<std::string>();
            auto inc = j->find("prefab");
            if (!frame || inc == j->end() || !inc->is_string()) break;
            const std::string file = Resources::fileName(inc->get<std::string>());
            if (std::find(seen.begin(), seen.end(), file) != seen.end()) break;
            seen.push_back(file);
            std::string why;
            keep = Prefabs::load(inc->get<std::string>(), why);
            j = keep.get();
        }
        return "GameObject";
    }

    Frame* include(FieldReader& r, const nlohmann::json& value, const Frame& from) {
        if (!value.is_string() || value.get_ref<const std::string&>().empty()) {
            r.fail("prefab", "the resource path of a template (\"Prefabs/Lines/BeltIn\")");
            return nullptr;
        }
        const std::string& path = value.get_ref<const std::string&>();
        const std::string file = Resources::fileName(path);
        for (const auto& f : from.chain)
            if (f == file) {
                std::string chain;
                for (const auto& c : from.chain) chain += c + " -> ";
                r.error("prefab", "the template includes itself: " + chain + file);
                return nullptr;
            }
        std::string why;
        auto doc = Prefabs::load(path, why);
        if (!doc) {
            r.error("prefab", why);
            return nullptr;
        }
        Frame& f = m_frames.emplace_back();
        f.file = file;
        f.doc = std::move(doc);
        f.chain = from.chain;
        f.chain.push_back(file);
        f.rootPending = true;
        return &f;
    }

    void entry(FieldReader& c, std::size_t layer, std::vector<Entry>& entries) {
        std::string type;
        if (!c.read("type", type) || type.empty()) {
            c.fail("type", "the name of a registered component type");
            return;
        }
        if (!ComponentRegistry::has(type)) {
            c.fail("type", "a registered component type (is it spelt right, and registered?)");
            return;
        }
        const nlohmann::json* fields = c.take("fields");
        if (fields && !fields->is_object()) {
            c.fail("fields", "an object of the component's fields");
            fields = nullptr;
        }
        // The n-th entry of a type over a template merges into the template
        // root's n-th component of that type; the others are added.
        Entry* into = nullptr;
        for (Entry& e : entries)
            if (e.layer < layer && e.last < layer && e.type == type) {
                into = &e;
                break;
            }
        if (!into) {
            Entry& e = entries.emplace_back();
            e.type = type;
            e.layer = e.last = layer;
            e.fields = fields;
            c.read("enabled", e.enabled);
            return;
        }
        into->last = layer;
        c.read("enabled", into->enabled);
        if (!fields) return;
        if (!into->merged)
            into->merged = std::make_shared<nlohmann::json>(into->fields ? *into->fields
                                                                         : noFields());
        for (auto it = fields->begin(); it != fields->end(); ++it) {
            (*into->merged)[it.key()] = it.value();
            into->keyLayer[it.key()] = layer;
        }
    }

    std::string whereOf(const Layer& l, const std::string& type) const {
        return l.frame->file + ": node '" + l.path + "', component " + type;
    }

    void component(Entry& e, std::vector<Layer>& layers, GameObject& obj) {
        auto comp = ComponentRegistry::create(e.type);
        SW_ASSERT(comp != nullptr, "a registered component type made nothing");
        comp->setEnabled(e.enabled);
        auto source = std::make_unique<SourceFields>();
        const Layer& owner = layers[e.layer];
        if (e.merged)
            source->fields = e.merged;
        else if (e.fields)
            // Shares the parsed file: every copy of a template points into one document.
            source->fields = std::shared_ptr<const nlohmann::json>(owner.frame->doc, e.fields);
        else
            source->fields = std::shared_ptr<const nlohmann::json>(owner.frame->doc, &noFields());
        // Messages name the layer that wrote a key; the reader names the last one to change it.
        FieldReader f(*source->fields, whereOf(layers[e.last], e.type), m_errors);
        m_context.slots = &source->refs;
        m_context.anchorFor = [&](const std::string& key) {
            auto it = e.keyLayer.find(key);
            const Layer& l = layers[it == e.keyLayer.end() ? e.layer : it->second];
            ref_detail::Anchor a = l.frame->anchor;
            a.where = whereOf(l, e.type);
            return a;
        };
        comp->Deserialize(f);
        m_context.slots = nullptr;
        m_context.anchorFor = nullptr;
        f.reportUnread(FieldReader::Unread::Error);
        comp->keepSource(std::move(source));
        obj.AddComponent(std::move(comp));
    }

    ContentErrors m_errors;
    ref_detail::BuildContext m_context;
    std::deque<Frame> m_frames; // stable: layers point at them
};

std::shared_ptr<const nlohmann::json> shared(const nlohmann::json& doc) {
    return std::make_shared<const nlohmann::json>(doc);
}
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
    std::shared_ptr<const nlohmann::json> doc;
    try {
        doc = std::make_shared<const nlohmann::json>(nlohmann::json::parse(*text));
    } catch (const nlohmann::json::parse_error& e) {
        error = file + ": not JSON (" + e.what() + ")";
        return false;
    }
    return buildFromJson(std::move(doc), into, error, file);
}

bool SceneFile::buildFromJson(const nlohmann::json& doc, Scene& into, std::string& error,
                              std::string_view file) {
    return buildFromJson(shared(doc), into, error, file);
}

bool SceneFile::buildFromJson(std::shared_ptr<const nlohmann::json> doc, Scene& into,
                              std::string& error, std::string_view file) {
    SW_ASSERT(doc != nullptr, "SceneFile::buildFromJson: give the parsed scene");
    if (!doc->is_object() || !doc->contains("objects") || !(*doc)["objects"].is_array()) {
        error = std::string(file) + ": a scene needs an \"objects\" array";
        return false;
    }
    Builder b(file, doc);
    b.top().anchor.scene = &into;
    ContentErrors top;
    FieldReader r(*doc, std::string(file), top);
    std::string name;
    r.read("name", name);
    r.take("objects");
    r.reportUnread(FieldReader::Unread::Error);
    // Every root is held asleep until the references of all of them are bound.
    std::vector<std::pair<ObjectId, bool>> roots;
    for (const auto& node : (*doc)["objects"]) {
        bool active = true;
        GameObject* obj = b.node(node, {}, nullptr, &into, b.top(), &active);
        roots.emplace_back(obj->id(), active);
    }
    b.resolve();
    if (top.failed()) {
        error = top.summary();
        return false;
    }
    if (b.failed()) {
        error = b.summary();
        return false;
    }
    for (auto [id, active] : roots)
        if (GameObject* o = lookup(id); o && active) o->SetActive(true);
    return true;
}

GameObject* SceneFile::instantiate(const nlohmann::json& node, GameObject* parent, Scene* scene,
                                   std::string& error, std::string_view file) {
    return instantiate(shared(node), parent, scene, error, file);
}

GameObject* SceneFile::instantiate(std::shared_ptr<const nlohmann::json> node, GameObject* parent,
                                   Scene* scene, std::string& error, std::string_view file) {
    SW_ASSERT(parent || scene, "SceneFile::instantiate: give the parent or the scene the node "
                               "goes in");
    SW_ASSERT(node != nullptr, "SceneFile::instantiate: give the parsed node");
    Builder b(file, node);
    b.top().rootPending = true;
    bool active = true;
    GameObject* obj = b.node(*node, {}, parent, scene, b.top(), &active);
    b.resolve();
    if (b.failed()) {
        error = b.summary();
        return nullptr;
    }
    if (active) obj->SetActive(true);
    return obj;
}

} // namespace eng
