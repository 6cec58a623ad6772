#pragma once
// References from one object of a scene or template to another, written in
// the file and resolved when the file is built, so a template wires its
// parts in data:
//
//   { "type": "Engine", "fields": { "beltIn": "Belts/BeltIn",
//                                   "switchSprites": ["Body", "Belts/BeltIn/Cap"] } }
//
//   eng::ObjectRef<BeltEngine> beltIn;                 // member of Engine
//   void Engine::Deserialize(eng::FieldReader& f) {
//       eng::readRef(f, "beltIn", beltIn);
//       eng::readRefs(f, "switchSprites", switchSprites);
//   }
//
// A path is read from the root of what is being built: a template's root
// node (its own name is not part of the path; "" or "." is the root itself),
// or, in a scene file, a path that starts with the name of a root object. A
// path that starts with "/" is absolute: looked up in the running World
// (World::Find) when the build ends, for references out of a copied subtree.
//
// null reads as an empty reference. In a template included by another
// (SceneFile.h), the template's own paths start at its root and the
// including file's paths at the including root.
//
// ObjectRef<GameObject> names the object; ObjectRef<T> for a component type
// names the first component of that type on the object. Resolution happens
// after every object of the build exists and before any of them wakes, so
// Awake may use the references. A path that names no object, or an object
// without a T, refuses the build with an error that names the file, the
// node, the component, the key and the path:
//
//   Prefabs/Lines/line0.json: node 'line0', component Engine, key 'beltIn':
//   no object 'Belts/BeltIn' in this template (children of 'Belts': BeltOut)
//
// Writing a built object back (Prefabs::toJson) writes every component's
// fields as they were read, with each reference rewritten from its live
// target: as a path from the written subtree's root when the target lies in
// it, as an absolute "/..." path when it lies outside, null when it is gone.
// So toJson followed by InstantiateNode copies an object with its wiring.

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/FieldReader.h"
#include "engine/scene/Handle.h"

namespace eng {

class GameObject;
class Component;

// The untyped part every ObjectRef shares, so the builder and the writer can
// handle them without knowing T.
class ObjectRefBase {
public:
    // The object referred to (for a component reference, its object).
    ObjectId targetObject() const { return m_object; }
    // Empty for an object reference.
    ComponentId targetComponent() const { return m_component; }
    bool isSet() const { return static_cast<bool>(m_object); }

    // For the builder: binds the reference (component empty for an object reference).
    void bind(ObjectId object, ComponentId component) {
        m_object = object;
        m_component = component;
    }

protected:
    ObjectId m_object;
    ComponentId m_component;
};

template <class T> class ObjectRef : public ObjectRefBase {
public:
    ObjectRef() = default;
    ObjectRef(T* target) { set(target); }

    T* get() const {
        if constexpr (std::is_same_v<T, GameObject>) {
            return lookupLive(m_object);
        } else {
            return static_cast<T*>(lookupLive(m_component));
        }
    }
    T* operator->() const {
        T* t = get();
        SW_ASSERT(t != nullptr, "the referenced object is gone or was never set: check the "
                                "reference in the template, or get() for nullptr");
        return t;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    operator Handle<T>() const { return Handle<T>(get()); }

    void set(T* target);
    void reset() {
        m_object = {};
        m_component = {};
    }
};

// Records a pending reference of the build that is running (the key is
// consumed either way). Outside a build (a component deserialised by hand)
// the reference is an error: there is nothing to resolve it against.
bool readRef(FieldReader& fields, std::string_view key, ObjectRef<GameObject>& out);
template <class T> bool readRef(FieldReader& fields, std::string_view key, ObjectRef<T>& out);
// An array of paths; the vector gets one element per path.
template <class T>
bool readRefs(FieldReader& fields, std::string_view key, std::vector<ObjectRef<T>>& out);

} // namespace eng

#include "engine/scene/ObjectRef.inl"
