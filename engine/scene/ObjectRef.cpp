/*
 * Turns the paths written in scene and template files into bound references, in two phases. While
 * fields are read, readOne() and readList() check the JSON and queue each path in the innermost
 * BuildContext. Once the objects exist, resolve() searches for each path from its anchor and binds
 * the reference, or reports an error listing the names that were there. A context that collects
 * slots also gets the position of each reference field, null ones included.
 */
#include "engine/scene/ObjectRef.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/scene/BuildContext.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

namespace eng {
namespace ref_detail {
namespace {
BuildContext* g_top = nullptr;

constexpr std::string_view kPathForms =
    "a path to an object (\"Belts/BeltIn\", \"\" for the root, \"/...\" from the world) or null";

// Drops empty and "." steps: "./A//B" gives A and B, while "", "." and "/" give none. A leading
// slash is lost too, so the caller must test for an absolute path itself.
std::vector<std::string> steps(std::string_view path) {
    std::vector<std::string> out;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (!part.empty() && part != ".") out.emplace_back(part);
    }
    return out;
}

// Joins the first n steps. With all of them it yields a cleaned path for GameObject::Find(), which
// would take "." for a name.
std::string joined(const std::vector<std::string>& parts, std::size_t n) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s += (i ? "/" : "") + parts[i];
    return s;
}

std::string typeName(const std::type_info& type) {
    const std::string registered = ComponentRegistry::nameOf(type);
    if (!registered.empty()) return registered;
    int status = 0;
    // The demangler returns a buffer from malloc, hence std::free as the deleter. If it fails, the
    // raw type name is used.
    std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                             std::free);
    return status == 0 && d ? std::string(d.get()) : std::string(type.name());
}

std::string names(const std::vector<const GameObject*>& objects) {
    if (objects.empty()) return "none";
    std::string s;
    for (const GameObject* o : objects) s += (s.empty() ? "" : ", ") + o->name();
    return s;
}

std::vector<const GameObject*> childrenOf(const GameObject& o) {
    std::vector<const GameObject*> out;
    for (auto& c : o.children()) out.push_back(c.get());
    return out;
}

// Why parts does not lead anywhere from first (the candidates for its first
// step): what the last step that was found has below it, so a misspelt or
// moved name shows next to the names that are there.
std::string whereItStops(std::vector<const GameObject*> level, const std::vector<std::string>& parts,
                         const std::string& topName) {
    // Counts the steps that matched. For Belts/BeltIn where Belts holds only BeltOut, it stops at
    // 1 and the text is "(children of 'Belts': BeltOut)"; at 0 the starting candidates are listed
    // under topName.
    std::size_t found = 0;
    for (; found < parts.size(); ++found) {
        const GameObject* next = nullptr;
        // Takes the first match, as GameObject::Find() does, so the message follows the same
        // branch as the search.
        for (const GameObject* o : level)
            if (o->name() == parts[found]) {
                next = o;
                break;
            }
        if (!next) break;
        level = childrenOf(*next);
    }
    if (found == 0) return "(" + topName + ": " + names(level) + ")";
    return "(children of '" + joined(parts, found) + "': " + names(level) + ")";
}

void record(FieldReader& fields, std::string_view key, RefSlot slot) {
    BuildContext* ctx = BuildContext::current();
    // Collecting slots is optional: a context without a slots list still resolves references, it
    // just keeps no record of where they were read.
    if (ctx && ctx->slots) {
        slot.at = fields.pointer(key);
        ctx->slots->push_back(std::move(slot));
    }
}

// True means the error is already reported and the caller must stop. Past this check a current
// context exists, which the readers rely on when they call add().
bool outsideBuild(FieldReader& fields, std::string_view key) {
    if (BuildContext::current()) return false;
    fields.error(key, "a reference is read only while a scene or template is built; there is "
                      "nothing to resolve it against here");
    return true;
}
} // namespace

// Contexts form a stack through m_outer, so a nested build queues into its own context and the
// outer one returns afterwards. They must be destroyed in reverse order of creation.
BuildContext::BuildContext(ContentErrors& errors) : m_errors(errors), m_outer(g_top) { g_top = this; }
BuildContext::~BuildContext() { g_top = m_outer; }
BuildContext* BuildContext::current() { return g_top; }

// A single reference comes in as one. For a list element one is null and list plus index are kept
// instead, since a resize could move the elements before they are bound.
void BuildContext::add(FieldReader& fields, std::string_view key, std::string path,
                       ObjectRefBase* one, RefListAccess list, std::size_t index, Resolve resolver,
                       const std::type_info* type) {
    Pending p;
    if (!anchorFor) {
        // Read by a reader of the component's own making, not the builder's.
        fields.error(key, "a reference is read only from the fields the builder gives a "
                          "component");
        return;
    }
    // The top-level key, unescaped from the pointer's form.
    std::string top = fields.pointer(key).to_string().substr(1);
    // Cut before unescaping, while a slash inside a key is still written "~1": "a~1b/c" is cut to
    // "a~1b" and then becomes "a/b".
    top = top.substr(0, top.find('/'));
    // "~1" must go first: "~01" stands for the text "~1", and undoing "~0" first would turn it
    // into a slash. Searching on from at + 1 keeps a replaced character from being read again.
    for (auto [from, to] : {std::pair{"~1", "/"}, std::pair{"~0", "~"}})
        for (auto at = top.find(from); at != std::string::npos; at = top.find(from, at + 1))
            top.replace(at, 2, to);
    p.anchor = anchorFor(top);
    std::string place = fields.place(key);
    // Swaps the reader's own prefix for the anchor's; this needs place() to begin with where().
    if (!p.anchor.where.empty()) place = p.anchor.where + place.substr(fields.where().size());
    // The index goes in front of the last character: a place ending in 'sprites' with its quotes
    // ends in 'sprites[2]' for the third element.
    if (one == nullptr) place.insert(place.size() - 1, "[" + std::to_string(index) + "]");
    p.place = std::move(place);
    p.path = std::move(path);
    p.one = one;
    p.list = list;
    p.index = index;
    p.resolve = resolver;
    p.type = type;
    m_pending.push_back(std::move(p));
}

void BuildContext::resolve() {
    // Taken out first, so the loop runs over a fixed list and a second call does not bind the same
    // references again.
    auto pending = std::move(m_pending);
    m_pending.clear();
    for (const Pending& p : pending) resolveOne(p);
}

void BuildContext::resolveOne(const Pending& p) {
    ObjectRefBase* out = p.one;
    if (!out) {
        // The component may have resized its list since; then the element is not ours to bind.
        if (p.index >= p.list.size(p.list.list)) return;
        out = &p.list.at(p.list.list, p.index);
    }
    // The steps serve both the search and the error text, while the raw path decides whether the
    // lookup is absolute.
    const auto parts = steps(p.path);
    GameObject* target = nullptr;
    std::string notFound;
    if (!p.path.empty() && p.path.front() == '/') {
        World* world = World::current();
        if (!world) {
            m_errors.error(p.place + ": no world to find '" + p.path + "' in");
            return;
        }
        target = world->Find(joined(parts, parts.size()));
        // A bare "/" has no steps and names no object, so whatever the world returned is dropped
        // and the error lists the roots.
        if (parts.empty()) target = nullptr;
        if (!target) {
            std::vector<const GameObject*> roots;
            for (Scene* s : {&world->persistentScene(), &world->activeScene()})
                for (auto& r : s->roots()) roots.push_back(r.get());
            notFound = "in the world " + whereItStops(roots, parts, "roots");
        }
    } else if (p.anchor.scene) {
        // A scene can have several roots, so an empty path has no single object to mean, unlike in
        // a template.
        if (parts.empty()) {
            m_errors.error(p.place + ": a path in a scene starts with the name of one of its "
                                     "root objects, got '" + p.path + "'");
            return;
        }
        target = p.anchor.scene->Find(joined(parts, parts.size()));
        if (!target) {
            std::vector<const GameObject*> roots;
            for (auto& r : p.anchor.scene->roots()) roots.push_back(r.get());
            notFound = "in this scene " + whereItStops(roots, parts, "roots");
        }
    } else {
        // Uses lookup() rather than lookupLive(), so a root already waiting for destruction still
        // serves as the starting point.
        GameObject* root = lookup(p.anchor.root);
        SW_ASSERT(root != nullptr, "a reference was read with no root to resolve it against");
        target = root->Find(joined(parts, parts.size()));
        if (!target) notFound = "in this template " + whereItStops(childrenOf(*root), parts,
                                                                   "children of the root");
    }
    if (!target) {
        m_errors.error(p.place + ": no object '" + p.path + "' " + notFound);
        return;
    }
    // The resolver does the binding and returns false if the object lacks the component; only then
    // is p.type read.
    if (!p.resolve(*target, *out)) {
        const std::string what = parts.empty() ? "the root" : "object '" + p.path + "'";
        m_errors.error(p.place + ": " + what + " has no " + typeName(*p.type) + " component");
    }
}

bool readOne(FieldReader& fields, std::string_view key, ObjectRefBase& out, Resolve resolve,
             const std::type_info* type) {
    const nlohmann::json* v = fields.take(key);
    if (!v || outsideBuild(fields, key)) return false;
    if (!v->is_null() && !v->is_string()) {
        fields.fail(key, kPathForms);
        return false;
    }
    // Cleared before queueing, so null, or a path that later fails to be found, leaves an empty
    // reference and not an earlier target.
    out.bind({}, {});
    RefSlot slot;
    slot.one = &out;
    record(fields, key, std::move(slot));
    // The queue keeps the address of out, so the reference must stay in place until resolve() has
    // run.
    if (v->is_string())
        BuildContext::current()->add(fields, key, v->get<std::string>(), &out, {}, 0, resolve, type);
    return true;
}

bool readList(FieldReader& fields, std::string_view key, RefListAccess list, Resolve resolve,
              const std::type_info* type) {
    const nlohmann::json* v = fields.take(key);
    if (!v || outsideBuild(fields, key)) return false;
    bool ok = v->is_array();
    if (ok)
        for (const auto& e : *v) ok = ok && (e.is_string() || e.is_null());
    // One bad element refuses the whole array before the list is resized, leaving the old contents
    // alone.
    if (!ok) {
        fields.fail(key, "an array of paths to objects (or nulls)");
        return false;
    }
    list.resize(list.list, v->size());
    RefSlot slot;
    slot.list = list;
    record(fields, key, std::move(slot));
    // A null keeps its element but queues nothing, so indices stay in step with the file: "A",
    // null, "B" queues 0 and 2.
    for (std::size_t i = 0; i < v->size(); ++i)
        if ((*v)[i].is_string())
            BuildContext::current()->add(fields, key, (*v)[i].get<std::string>(), nullptr, list, i,
                                         resolve, type);
    return true;
}
} // namespace ref_detail

bool readRef(FieldReader& fields, std::string_view key, ObjectRef<GameObject>& out) {
    // The type is null because only a missing component needs its name; this resolver must
    // therefore accept every object.
    return ref_detail::readOne(fields, key, out, &ref_detail::resolveAs<GameObject>, nullptr);
}

} // namespace eng
