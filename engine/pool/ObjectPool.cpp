#include "engine/pool/ObjectPool.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/Prefabs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace eng {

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
        m_root = nullptr;
        m_rootWorld = w->id();
    }
    if (!m_root) {
        m_root = &w->persistentScene().CreateRoot("[pools]");
        m_root->SetActive(false);
    }
    return m_root;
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
    if (!r) return;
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
    GameObject* r = root();
    Pool* p = find(name);
    if (!r || !p) {
        log::error("no object pool named " + std::string(name));
        return nullptr;
    }
    GameObject* o = nullptr;
    while (!p->parked.empty() && !o) {
        o = p->parked.back();
        p->parked.pop_back();
        if (o->destroyPending()) o = nullptr;
    }
    if (!o) o = p->make(r);
    if (!o) return nullptr;
    // Without a parent it becomes a root of its own, out of the parking lot.
    o->SetParent(parent);
    o->SetActive(true);
    p->live.push_back(o);
    return o;
}

bool PoolManager::giveBack(std::string_view name, GameObject* object) {
    Pool* p = find(name);
    if (!p || !object) return false;
    auto it = std::find(p->live.begin(), p->live.end(), object);
    if (it == p->live.end()) {
        log::warn("object " + object->name() + " was not taken from pool " + std::string(name));
        return false;
    }
    p->live.erase(it);
    object->SetActive(false);
    object->SetParent(root());
    p->parked.push_back(object);
    return true;
}

std::size_t PoolManager::parkedCount(std::string_view name) const {
    const Pool* p = find(name);
    return p ? p->parked.size() : 0;
}
std::size_t PoolManager::liveCount(std::string_view name) const {
    const Pool* p = find(name);
    return p ? p->live.size() : 0;
}

void PoolManager::clear() {
    m_pools.clear();
    m_root = nullptr;
    m_rootWorld = 0;
}

} // namespace eng
