#pragma once
// Template parts of ObjectRef.h; the untyped work is in ObjectRef.cpp.

#include <typeinfo>

#include "engine/scene/GameObject.h"
#include "engine/scene/SourceFields.h"

namespace eng {
namespace ref_detail {
// Binds out to what target offers for the reference's type; false when it
// offers nothing.
using Resolve = bool (*)(GameObject& target, ObjectRefBase& out);

// type is the component type for messages, nullptr for an object reference.
bool readOne(FieldReader& fields, std::string_view key, ObjectRefBase& out, Resolve resolve,
             const std::type_info* type);
bool readList(FieldReader& fields, std::string_view key, RefListAccess list, Resolve resolve,
              const std::type_info* type);

template <class T> bool resolveAs(GameObject& target, ObjectRefBase& out) {
    if constexpr (std::is_same_v<T, GameObject>) {
        out.bind(target.id(), {});
        return true;
    } else {
        if (T* c = target.GetComponent<T>()) {
            const Component& base = *c;
            out.bind(target.id(), handle_detail::idOf(base));
            return true;
        }
        return false;
    }
}

template <class T> const std::type_info* typeFor() {
    if constexpr (std::is_same_v<T, GameObject>)
        return nullptr;
    else
        return &typeid(T);
}

template <class T> RefListAccess accessFor(std::vector<ObjectRef<T>>& v) {
    using V = std::vector<ObjectRef<T>>;
    RefListAccess a;
    a.list = &v;
    a.size = [](const void* l) { return static_cast<const V*>(l)->size(); };
    a.at = [](void* l, std::size_t i) -> ObjectRefBase& { return (*static_cast<V*>(l))[i]; };
    a.resize = [](void* l, std::size_t n) {
        static_cast<V*>(l)->clear();
        static_cast<V*>(l)->resize(n);
    };
    return a;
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
    return ref_detail::readOne(fields, key, out, &ref_detail::resolveAs<T>,
                               ref_detail::typeFor<T>());
}

template <class T>
bool readRefs(FieldReader& fields, std::string_view key, std::vector<ObjectRef<T>>& out) {
    // The vector is sized once, when the count is known, and its elements
    // are bound by index after the build: nothing keeps a pointer to one.
    return ref_detail::readList(fields, key, ref_detail::accessFor(out),
                                &ref_detail::resolveAs<T>, ref_detail::typeFor<T>());
}

} // namespace eng
