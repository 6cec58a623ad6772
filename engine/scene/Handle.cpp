#include "engine/scene/Handle.h"

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace eng {
namespace {

// Slots with a generation each and a list of free ones. One table for the
// whole process rather than one per World: a World's objects free their
// slots as they go, so ids from a World that has gone never resolve in a
// later one, and objects made outside any World (tests, staging scenes) need
// no World to be looked up.
template <class T, class Id> class SlotTable {
public:
    Id acquire(T& item) {
        std::uint32_t index;
        if (!m_free.empty()) {
            index = m_free.back();
            m_free.pop_back();
        } else {
            index = static_cast<std::uint32_t>(m_slots.size());
            m_slots.push_back({});
        }
        Slot& s = m_slots[index];
        s.item = &item;
        return {index, s.generation};
    }

    void release(Id id) {
        if (!id) return;
        checkRange(id);
        Slot& s = m_slots[id.index];
        if (s.generation != id.generation) return; // already freed
        s.item = nullptr;
        // Wrapping round skips 0, which names nothing.
        if (++s.generation == 0) s.generation = 1;
        m_free.push_back(id.index);
    }

    T* find(Id id) const {
        if (!id) return nullptr;
        checkRange(id);
        const Slot& s = m_slots[id.index];
        return s.generation == id.generation ? s.item : nullptr;
    }

private:
    struct Slot {
        T* item = nullptr;
        std::uint32_t generation = 1;
    };

    void checkRange(Id id) const {
        // The table never shrinks, so every id it made stays in range.
        SW_ASSERT(id.index < m_slots.size(),
                  "id out of range of the slot table: ids come from GameObject::id() and "
                  "Component::id(), never from numbers put together by hand");
    }

    std::vector<Slot> m_slots;
    std::vector<std::uint32_t> m_free;
};

// Never destroyed: objects held by statics may be freed after any table
// would have been.
SlotTable<GameObject, ObjectId>& objects() {
    static auto* t = new SlotTable<GameObject, ObjectId>();
    return *t;
}
SlotTable<Component, ComponentId>& components() {
    static auto* t = new SlotTable<Component, ComponentId>();
    return *t;
}

bool goingAway(const GameObject& object) {
    if (!GameObject::anyDestroyPending()) return false;
    for (const GameObject* o = &object; o; o = o->parent())
        if (o->destroyPending()) return true;
    return false;
}

} // namespace

GameObject* lookup(ObjectId id) { return objects().find(id); }
Component* lookup(ComponentId id) { return components().find(id); }

GameObject* lookupLive(ObjectId id) {
    GameObject* o = lookup(id);
    return o && !goingAway(*o) ? o : nullptr;
}

Component* lookupLive(ComponentId id) {
    Component* c = lookup(id);
    if (!c || c->destroyPending()) return nullptr;
    // Not yet on an object counts as live: it is being set up.
    if (c->hasGameObject() && goingAway(c->gameObject())) return nullptr;
    return c;
}

namespace handle_detail {
ObjectId acquire(GameObject& object) { return objects().acquire(object); }
ComponentId acquire(Component& component) { return components().acquire(component); }
void release(ObjectId id) { objects().release(id); }
void release(ComponentId id) { components().release(id); }
} // namespace handle_detail

} // namespace eng

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace eng::handle_detail {
ObjectId idOf(const GameObject& object) { return object.id(); }
ComponentId idOf(const Component& component) { return component.id(); }
} // namespace eng::handle_detail
