/*
 * Keeps named lists of reusable scene objects, each with a function that makes new ones. Taking an
 * object moves its handle from the parked list to the live list, and giving it back reverses that.
 * Parked objects sit under one inactive root in the current world's persistent scene.
 * Registrations last only as long as that world, so pools must be registered again once another
 * world is current.
 */
#include "engine/pool/ObjectPool.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/Prefabs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace eng {
namespace {
std::size_t countLive(const std::vector<Handle<GameObject>>& list) {
    return static_cast<std::size_t>(
        std::count_if(list.begin(), list.end(), [](const Handle<GameObject>& h) { return !!h; }));
}
} // namespace

PoolManager& PoolManager::instance() {
    static PoolManager m;
    return m;
}

GameObject* PoolManager::root() {
    World* w = World::current();
    if (!w) return nullptr;
    // A new World (a new run, or the next test) starts with no pool objects.
    if (m_rootWorld != w->id()) {
        m_pools.clear();
        m_root.reset();
        m_rootWorld = w->id();
    }
    // The handle reads as null once the root is destroyed, and a new one is then made while the
    // pools stay registered.
    if (GameObject* r = m_root.get()) return r;
    GameObject& r = w->persistentScene().CreateRoot("[pools]");
    r.SetActive(false);
    m_root = r;
    return &r;
}

void PoolManager::registerPool(std::string name, std::string templatePath, int preload) {
    registerPool(
        std::move(name),
        [path = std::move(templatePath)](GameObject* parkRoot) {
            return Prefabs::Instantiate(path, parkRoot);
        },
        preload);
}

void PoolManager::registerPool(std::string name, std::function<GameObject*(GameObject*)> make,
                               int preload) {
    GameObject* r = root();
    // Without a current world nothing is registered, and a later take finds no pool.
    if (!r) return;
    // Registering a known name again swaps its maker but keeps its parked and live objects;
    // preload adds to those already parked.
    Pool& p = m_pools[name];
    p.make = std::move(make);
    for (int i = 0; i < preload; ++i)
        if (GameObject* o = p.make(r)) p.parked.push_back(o);
}

bool PoolManager::hasPool(std::string_view name) const { return find(name) != nullptr; }

PoolManager::Pool* PoolManager::find(std::string_view name) {
    auto it = m_pools.find(name);
    return it == m_pools.end() ? nullptr : &it->second;
}
const PoolManager::Pool* PoolManager::find(std::string_view name) const {
    auto it = m_pools.find(name);
    return it == m_pools.end() ? nullptr : &it->second;
}

GameObject* PoolManager::take(std::string_view name, GameObject* parent) {
    // This must come before find: root() may clear m_pools, which would leave a pool pointer found
    // earlier dangling.
    GameObject* r = root();
    Pool* p = find(name);
    if (!r || !p) {
        log::error("no object pool named " + std::string(name));
        return nullptr;
    }
    GameObject* o = nullptr;
    // Newest first, dropping dead handles: with A alive and B destroyed, parked {A, B} pops B,
    // then hands out A.
    while (!p->parked.empty() && !o) {
        o = p->parked.back().get(); // nullptr when destroyed while parked
        p->parked.pop_back();
    }
    if (!o) o = p->make(r);
    if (!o) return nullptr;
    // Without a parent it becomes a root of its own, out of the parking lot.
    o->SetParent(parent);
    o->SetActive(true);
    // Handles of objects destroyed while out are dropped here, so the live list does not grow with
    // them.
    std::erase_if(p->live, [](const Handle<GameObject>& h) { return !h; });
    p->live.push_back(o);
    return o;
}

bool PoolManager::giveBack(std::string_view name, GameObject* object) {
    Pool* p = find(name);
    if (!p || !object) return false;
    auto it = std::find_if(p->live.begin(), p->live.end(),
                           [&](const Handle<GameObject>& h) { return h.refersTo(object); });
    if (it == p->live.end()) {
        log::warn("object " + object->name() + " was not taken from pool " + std::string(name));
        return false;
    }
    // Once off the live list, a second return of the same object is refused, so it cannot be
    // parked twice.
    p->live.erase(it);
    object->SetActive(false);
    object->SetParent(root());
    p->parked.push_back(object);
    return true;
}

std::size_t PoolManager::parkedCount(std::string_view name) const {
    const Pool* p = find(name);
    return p ? countLive(p->parked) : 0;
}
std::size_t PoolManager::liveCount(std::string_view name) const {
    const Pool* p = find(name);
    return p ? countLive(p->live) : 0;
}

void PoolManager::clear() {
    m_pools.clear();
    m_root.reset();
    m_rootWorld = 0;
}

} // namespace eng
