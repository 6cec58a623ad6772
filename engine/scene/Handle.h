#pragma once
// References to objects and components that are safe to keep across frames.
//
// Every GameObject and Component takes a slot in a process-wide table when it
// is made and frees it when it is destroyed, however that happens (deferred
// destruction, a scene unload, its parent going, the World going). An id is
// the slot and the generation the slot had then; freeing a slot bumps its
// generation, so an id of something gone never matches again, whatever is
// later made in the slot, in this World or in a later one.
//
//   eng::Handle<eng::ui::Graphic> m_target = &image; // keep this, not Image*
//   if (auto* g = m_target.get()) g->setTint(c);     // nullptr once it goes
//
// A raw pointer kept past the call that got it may point at freed memory (or
// at something else made at the same address); a handle says "gone" instead.

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "engine/core/Assert.h"

namespace eng {

class GameObject;
class Component;

namespace handle_detail {
// Generation 0 is never handed out: a default id names nothing.
template <class Tag> struct Id {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    explicit operator bool() const { return generation != 0; }
    friend bool operator==(Id, Id) = default;
};
struct ObjectTag;
struct ComponentTag;
} // namespace handle_detail

using ObjectId = handle_detail::Id<handle_detail::ObjectTag>;
using ComponentId = handle_detail::Id<handle_detail::ComponentTag>;

// What an id names while it exists, including while it waits for deferred
// destruction; nullptr once it has been freed (or for an empty id).
GameObject* lookup(ObjectId id);
Component* lookup(ComponentId id);

// The same, but nullptr as soon as destruction has been asked for: the
// object or an ancestor, or the component or its object, waits for it. This
// is what holders want: what is going away must not be driven any more.
GameObject* lookupLive(ObjectId id);
Component* lookupLive(ComponentId id);

// A typed reference to a GameObject or a component (of type T or derived
// from it) that reads as empty once its target is going away.
namespace handle_detail {
ObjectId idOf(const GameObject& object);
ComponentId idOf(const Component& component);
} // namespace handle_detail

template <class T> class Handle {
    static constexpr bool kObject = std::is_same_v<std::remove_const_t<T>, GameObject>;

public:
    using Id = std::conditional_t<kObject, ObjectId, ComponentId>;

    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) : m_id(target ? idOf(*target) : Id{}) {}
    Handle(T& target) : m_id(idOf(target)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Handle(const Handle<U>& other) : m_id(other.id()) {}

    // The target, or nullptr once it is gone or being destroyed.
    T* get() const {
        if constexpr (kObject) {
            return lookupLive(m_id);
        } else {
            static_assert(std::is_base_of_v<Component, std::remove_const_t<T>>,
                          "Handle<T> is for GameObject and Component types");
            // The slot's generation proves it is the component this handle
            // was made from, so the cast is to its own type.
            return static_cast<T*>(lookupLive(m_id));
        }
    }
    // For code that was promised a live target: a gone one is a bug there.
    T& operator*() const {
        T* t = get();
        SW_ASSERT(t != nullptr, "the handle's target has been destroyed: check get() for "
                                "nullptr before using a target that may go");
        return *t;
    }
    T* operator->() const { return &**this; }
    explicit operator bool() const { return get() != nullptr; }

    Id id() const { return m_id; }
    // Whether this handle was made from p (gone or not); compares ids, so an
    // object made later at the same address is not taken for the old one.
    bool refersTo(const T* p) const { return p && m_id && idOf(*p) == m_id; }
    void reset() { m_id = {}; }

    // Two handles are equal when made from the same target.
    friend bool operator==(const Handle&, const Handle&) = default;
    // Against nullptr a handle asks whether its target is gone, as a pointer would.
    friend bool operator==(const Handle& h, std::nullptr_t) { return h.get() == nullptr; }

private:
    // Through the base class: a component may have a field of its own called id.
    static Id idOf(const T& target) { return handle_detail::idOf(target); }

    Id m_id;
};

namespace handle_detail {
// Slot bookkeeping for GameObject and Component themselves.
ObjectId acquire(GameObject& object);
ComponentId acquire(Component& component);
void release(ObjectId id);
void release(ComponentId id);
} // namespace handle_detail

} // namespace eng
