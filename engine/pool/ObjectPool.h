#pragma once
// Named pools of scene objects. Items on the belts come and go many times a
// second; making and destroying each would cost allocations and wake-ups, so
// a pool parks given-back objects out of sight (inactive, under the pool's
// own root) and hands them out again.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/Handle.h"

namespace eng {

class GameObject;

class PoolManager {
public:
    static PoolManager& instance();

    // A pool named name makes its objects from a template resource path
    // ("Prefabs/cream/IceCream") or from a function.
    void registerPool(std::string name, std::string templatePath, int preload = 0);
    void registerPool(std::string name, std::function<GameObject*(GameObject* parkRoot)> make,
                      int preload = 0);
    bool hasPool(std::string_view name) const;

    // An active object from the pool (made when none is parked), moved under
    // parent (or left at the pool root). nullptr when the pool is unknown or
    // its template cannot be built.
    GameObject* take(std::string_view name, GameObject* parent = nullptr);
    // Parks the object again. Objects that did not come from this pool are
    // refused (logged) so a pool never adopts strangers.
    bool giveBack(std::string_view name, GameObject* object);

    // Objects destroyed by others while parked or out count in neither.
    std::size_t parkedCount(std::string_view name) const;
    std::size_t liveCount(std::string_view name) const;

    // Forgets every pool (the objects go with their scene).
    void clear();

private:
    // Handles: game code may destroy an object it took, or one parked here,
    // and the pool must not hand out or count what is gone.
    struct Pool {
        std::function<GameObject*(GameObject*)> make;
        std::vector<Handle<GameObject>> parked;
        std::vector<Handle<GameObject>> live;
    };
    GameObject* root();
    Pool* find(std::string_view name);
    const Pool* find(std::string_view name) const;

    std::map<std::string, Pool, std::less<>> m_pools;
    Handle<GameObject> m_root;
    std::uint64_t m_rootWorld = 0;
};

} // namespace eng
