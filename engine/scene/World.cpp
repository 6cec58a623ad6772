#include "engine/scene/World.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneFile.h"

namespace eng {
namespace {
World* g_current = nullptr;
} // namespace

World::World()
    : m_persistent(std::make_unique<Scene>("DontDestroyOnLoad")),
      m_active(std::make_unique<Scene>("")), m_previous(g_current) {
    static std::uint64_t nextId = 1;
    m_id = nextId++;
    g_current = this;
}

World::~World() {
    // Objects go before the runner so that their sequences are stopped
    // while the runner still exists.
    m_active.reset();
    m_persistent.reset();
    for (auto& l : m_loads) l.staging.reset();
    m_routines.sweep();
    g_current = m_previous;
}

World* World::current() { return g_current; }

void World::registerScene(std::string name, SceneBuilder builder) {
    m_builders[std::move(name)] = std::move(builder);
}

bool World::hasScene(std::string_view name) const {
    return m_builders.count(std::string(name)) > 0 || SceneFile::exists(name);
}

std::shared_ptr<SceneLoad> World::LoadSceneAsync(std::string name) {
    auto status = std::make_shared<SceneLoad>();
    status->name = name;
    PendingLoad load;
    load.status = status;
    load.staging = std::make_unique<Scene>(std::move(name));
    load.staging->setLoading(true);
    m_loads.push_back(std::move(load));
    return status;
}

std::shared_ptr<SceneLoad> World::LoadScene(std::string name) {
    auto status = LoadSceneAsync(std::move(name));
    status->allowSceneActivation = true;
    m_loads.back().immediate = true;
    return status;
}

GameObject& World::CreateObject(std::string name) { return m_active->CreateRoot(std::move(name)); }

void World::DontDestroyOnLoad(GameObject& object) {
    GameObject* root = &object;
    while (root->parent()) root = root->parent();
    Scene* s = root->scene();
    if (!s || s == m_persistent.get()) return;
    auto owned = s->ReleaseRoot(root);
    if (owned) m_persistent->AdoptRoot(std::move(owned));
}

void World::Destroy(GameObject& object) {
    if (object.m_destroyPending) return;
    object.m_destroyPending = true;
    m_destroyObjects.push_back(&object);
}

void World::Destroy(Component& component) {
    if (component.m_destroyPending) return;
    component.m_destroyPending = true;
    m_destroyComponents.push_back(&component);
}

GameObject* World::Find(std::string_view path) const {
    if (auto* o = m_persistent->Find(path)) return o;
    return m_active->Find(path);
}

std::vector<Component*> World::liveComponents() const {
    std::vector<Component*> out;
    m_persistent->collect(out);
    m_active->collect(out);
    return out;
}

bool World::buildStep(PendingLoad& load) {
    // Step 0 reads and checks the description, step 1 builds the objects;
    // the split lets the loading screen see progress before the scene is
    // ready even when it loads in one go.
    SceneLoad& st = *load.status;
    if (load.step == 0) {
        load.step = 1;
        if (!m_builders.count(st.name) && !SceneFile::exists(st.name)) {
            log::error("scene not found: " + st.name);
            st.failed = true;
            st.isDone = true;
            return false;
        }
        st.progress = 0.45f;
        return true;
    }
    if (load.step == 1) {
        load.step = 2;
        if (auto it = m_builders.find(st.name); it != m_builders.end()) {
            it->second(*load.staging);
        } else {
            std::string error;
            if (!SceneFile::build(st.name, *load.staging, error)) {
                log::error("scene " + st.name + " could not be built: " + error);
                st.failed = true;
                st.isDone = true;
                return false;
            }
        }
        st.progress = 0.9f;
    }
    return true;
}

void World::unloadActive() {
    std::vector<GameObject*> roots;
    for (auto& r : m_active->roots()) roots.push_back(r.get());
    // The whole scene is going: an OnDestroy that asks to destroy another of
    // its objects must not queue an object that is freed below.
    for (GameObject* r : roots) markDestroyPending(*r);
    for (GameObject* r : roots) destroyNow(*r);
    m_routines.sweep();
    Scene* old = m_active.get();
    std::erase_if(m_destroyObjects, [old](GameObject* o) { return o->scene() == old; });
    std::erase_if(m_destroyComponents,
                  [old](Component* c) { return c->m_gameObject->scene() == old; });
    m_active->mutableRoots().clear();
}

void World::activate(PendingLoad& load) {
    unloadActive();
    m_active = std::move(load.staging);
    m_active->setLoading(false);
    // Every object of the scene exists now; wake them in tree order.
    std::vector<Component*> comps;
    m_active->collect(comps);
    for (Component* c : comps)
        if (c->gameObject().activeInHierarchy()) c->notifyActivated();
    load.status->progress = 1.0f;
    load.status->isDone = true;
}

void World::processLoads() {
    for (std::size_t i = 0; i < m_loads.size();) {
        PendingLoad& load = m_loads[i];
        while (load.immediate && load.status->progress < 0.9f && !load.status->failed)
            if (!buildStep(load)) break;
        if (load.status->failed) {
            m_loads.erase(m_loads.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (load.status->progress < 0.9f) {
            if (!buildStep(load)) {
                m_loads.erase(m_loads.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            ++i;
            continue;
        }
        if (load.status->allowSceneActivation) {
            PendingLoad taken = std::move(load);
            m_loads.erase(m_loads.begin() + static_cast<std::ptrdiff_t>(i));
            activate(taken);
            // One activation per frame, as the loads were asked for.
            return;
        }
        ++i;
    }
}

void World::runStarts() {
    for (Component* c : liveComponents()) {
        if (c->m_started || !c->m_awoken || c->m_destroyPending || !c->isActiveAndEnabled())
            continue;
        c->m_started = true;
        c->Start();
    }
}

void World::frame(float dt, const std::function<void()>& render) {
    Time::beginFrame(dt);
    processLoads();
    runStarts();
    for (Component* c : liveComponents())
        if (c->m_started && !c->m_destroyPending && c->isActiveAndEnabled()) c->Update();
    m_routines.step(RoutineRunner::Phase::Frame);
    for (auto& hook : m_frameHooks) hook();
    for (Component* c : liveComponents())
        if (c->m_started && !c->m_destroyPending && c->isActiveAndEnabled()) c->LateUpdate();
    if (render) render();
    m_routines.step(RoutineRunner::Phase::EndOfFrame);
    flushDestroyed();
    Time::endFrame();
}

void World::markDestroyPending(GameObject& object) {
    object.m_destroyPending = true;
    for (auto& c : object.m_components) c->m_destroyPending = true;
    for (auto& k : object.m_children) markDestroyPending(*k);
}

void World::destroyNow(GameObject& object) {
    // Children first: they end before the parent they may still refer to.
    std::vector<GameObject*> kids;
    for (auto& k : object.m_children) kids.push_back(k.get());
    for (GameObject* k : kids) destroyNow(*k);
    // OnDestroy may add components to the object; walk the ones it had.
    std::vector<Component*> comps;
    for (auto& c : object.m_components) comps.push_back(c.get());
    for (Component* c : comps) {
        if (c->m_awoken) {
            c->notifyDeactivated();
            c->OnDestroy();
        }
        m_routines.stopAll(c);
    }
}

void World::flushDestroyed() {
    // Destroying may itself ask for more destruction; loop until quiet.
    while (!m_destroyComponents.empty() || !m_destroyObjects.empty()) {
        auto comps = std::move(m_destroyComponents);
        m_destroyComponents.clear();
        for (Component* c : comps) {
            GameObject* owner = c->m_gameObject;
            if (owner->m_destroyPending) continue; // goes with its object
            if (c->m_awoken) {
                c->notifyDeactivated();
                c->OnDestroy();
            }
            m_routines.stopAll(c);
            m_routines.sweep();
            auto& list = owner->m_components;
            list.erase(std::remove_if(list.begin(), list.end(),
                                      [&](auto& p) { return p.get() == c; }),
                       list.end());
        }
        auto objects = std::move(m_destroyObjects);
        m_destroyObjects.clear();
        // Drop objects whose ancestor is also going: it takes them along.
        std::vector<GameObject*> tops;
        for (GameObject* o : objects) {
            bool underPending = false;
            for (GameObject* p = o->m_parent; p; p = p->m_parent)
                if (p->m_destroyPending) underPending = true;
            if (!underPending) tops.push_back(o);
        }
        // Mark every object that is about to be freed first, so that an
        // OnDestroy asking for one of them again does not queue freed memory.
        for (GameObject* o : tops) markDestroyPending(*o);
        for (GameObject* o : tops) destroyNow(*o);
        m_routines.sweep();
        for (GameObject* o : tops) {
            if (o->m_parent) {
                o->m_parent->detachChild(o);
            } else if (Scene* s = o->scene()) {
                s->ReleaseRoot(o);
            }
        }
    }
}

void World::broadcastPause(bool paused) {
    for (Component* c : liveComponents())
        if (c->m_awoken && !c->m_destroyPending) c->OnApplicationPause(paused);
}

void World::broadcastFocus(bool focused) {
    for (Component* c : liveComponents())
        if (c->m_awoken && !c->m_destroyPending) c->OnApplicationFocus(focused);
}

void World::broadcastQuit() {
    for (Component* c : liveComponents())
        if (c->m_awoken && !c->m_destroyPending) c->OnApplicationQuit();
}

} // namespace eng
