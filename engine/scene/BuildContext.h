#pragma once
// The build that is running (SceneFile), for the references its components
// read: they are recorded here and bound once every object of the build
// exists, before any of them wakes. Builds may nest (a component that builds
// a template while it is read); each has its own context, innermost on top.

#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/FieldReader.h"
#include "engine/scene/Handle.h"
#include "engine/scene/ObjectRef.h"

namespace eng {
class Scene;
}

namespace eng::ref_detail {

// What a path is read from: a template's root, or the roots of a scene.
struct Anchor {
    ObjectId root;
    Scene* scene = nullptr;
    // Starts messages about keys read against this anchor ("<file>: node
    // '...', component X"); empty to use the reader's own.
    std::string where;
};

class BuildContext {
public:
    explicit BuildContext(ContentErrors& errors);
    ~BuildContext();
    BuildContext(const BuildContext&) = delete;
    BuildContext& operator=(const BuildContext&) = delete;

    static BuildContext* current();

    // Set by the builder around one component's Deserialize: which anchor a
    // key of its fields (by its top-level name) is read against, and where
    // the component's reference slots go.
    std::function<Anchor(const std::string& topKey)> anchorFor;
    std::vector<RefSlot>* slots = nullptr;

    void add(FieldReader& fields, std::string_view key, std::string path, ObjectRefBase* one,
             RefListAccess list, std::size_t index, Resolve resolver, const std::type_info* type);
    // Binds every recorded reference; each one that does not resolve is an error.
    void resolve();

private:
    struct Pending {
        std::string place;
        std::string path;
        Anchor anchor;
        ObjectRefBase* one = nullptr;
        RefListAccess list;
        std::size_t index = 0;
        Resolve resolve = nullptr;
        const std::type_info* type = nullptr;
    };
    void resolveOne(const Pending& p);

    ContentErrors& m_errors;
    std::vector<Pending> m_pending;
    BuildContext* m_outer = nullptr;
};

} // namespace eng::ref_detail
