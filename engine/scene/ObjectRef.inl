#pragma once
// Template parts of ObjectRef.h; the untyped work is in ObjectRef.cpp.

#include "engine/scene/GameObject.h"

namespace eng {
namespace ref_detail {
// Binds out to what target offers for the reference's type; false (with
// whyNot, e.g. "has no BeltEngine component") when it offers nothing.
using Resolve = std::function<bool(GameObject& target, ObjectRefBase& out, std::string& whyNot)>;

bool readOne(FieldReader& fields, std::string_view key, ObjectRefBase& out, Resolve resolve);
// Each element of an array of paths: append() gives the reference to bind.
bool readList(FieldReader& fields, std::string_view key,
              const std::function<ObjectRefBase&()>& append, Resolve resolve);

template <class T> Resolve resolverFor() {
    return [](GameObject& target, ObjectRefBase& out, std::string& whyNot) {
        if constexpr (std::is_same_v<T, GameObject>) {
            out.bind(target.id(), {});
            return true;
        } else {
            if (T* c = target.GetComponent<T>()) {
                out.bind(target.id(), handle_detail::idOf(*c));
                return true;
            }
            whyNot = "has no component of the referenced type";
            return false;
        }
    };
}
} // namespace ref_detail

template <class T> void ObjectRef<T>::set(T* target) {
    if (!target) {
        reset();
    } else if constexpr (std::is_same_v<T, GameObject>) {
        bind(target->id(), {});
    } else {
        // Through the base: a component may have a field of its own called id.
        const Component& c = *target;
        bind(c.gameObject().id(), handle_detail::idOf(c));
    }
}

template <class T> bool readRef(FieldReader& fields, std::string_view key, ObjectRef<T>& out) {
    return ref_detail::readOne(fields, key, out, ref_detail::resolverFor<T>());
}

template <class T>
bool readRefs(FieldReader& fields, std::string_view key, std::vector<ObjectRef<T>>& out) {
    // Elements are bound after the build; the vector must not move them
    // meanwhile, so it is sized once the count is known (readList appends
    // only after reserving for every path).
    return ref_detail::readList(
        fields, key, [&out]() -> ObjectRefBase& { return out.emplace_back(); },
        ref_detail::resolverFor<T>());
}

} // namespace eng
