#include "engine/scene/World.h"

#include <algorithm>
#include <span>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneFile.h"

namespace eng {
namespace {
World* g_current = nullptr;

// Raises a flag for a scope, and lowers it also when a notification throws.
class Raised {
public:
    explicit Raised(bool& flag) : m_flag(flag) { m_flag = true; }
    ~Raised() { m_flag = false; }
    Raised(const Raised&) = delete;
    Raised& operator=(const Raised&) = delete;

private:
    bool& m_flag;
};
} // namespace

// One walk over the components as they were when it began. A walk may start
// inside another (a notification that broadcasts); only the outermost one
// rebuilds the shared list, so the list under a running walk never changes,
// and a nested walk that finds the tree changed collects a list of its own.
class World::Walk {
public:
    explicit Walk(World& world)
        : m_world(world), m_persistent(*world.m_persistent), m_active(*world.m_active) {
        if (world.walkListCurrent() || world.m_walkDepth == 0) {
            world.refreshWalkList();
            m_all = world.m_walkList;
            m_activeBegin = world.m_walkActiveBegin;
            m_persistentRevision = m_persistent.revision();
            m_activeRevision = m_active.revision();
        } else {
            world.collectWalk(m_own, m_activeBegin);
            m_all = m_own;
            // Not the shared list: unchanged() must never hold, and a
            // revision already passed never comes back.
            m_persistentRevision = m_persistent.revision() - 1;
        }
        ++world.m_walkDepth;
    }
    ~Walk() { --m_world.m_walkDepth; }
    Walk(const Walk&) = delete;
    Walk& operator=(const Walk&) = delete;

    std::span<Component* const> all() const { return m_all; }
    std::span<Component* const> activeScene() const { return m_all.subspan(m_activeBegin); }

    // Nothing has changed the tree since the shared list was made.
    bool unchanged() const {
        return m_persistent.revision() == m_persistentRevision &&
               m_active.revision() == m_activeRevision;
    }
    // isActiveAndEnabled without climbing the hierarchy while that can be
    // skipped: until the tree changes, every object on the list is active.
    // The climb is most of the cost of a walk over a deep tree.
    bool live(const Component& c) const {
        return unchanged() ? c.enabled() : c.isActiveAndEnabled();
    }

private:
    World& m_world;
    const Scene& m_persistent;
    const Scene& m_active;
    std::vector<Component*> m_own;
    std::span<Component* const> m_all;
    std::size_t m_activeBegin = 0;
    std::uint64_t m_persistentRevision = 0;
    std::uint64_t m_activeRevision = 0;
};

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
    object.markDestroyPending();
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

bool World::walkListCurrent() const {
    return m_walkListValid && m_walkPersistentRevision == m_persistent->revision() &&
           m_walkActiveRevision == m_active->revision();
}

void World::collectWalk(std::vector<Component*>& out, std::size_t& activeBegin) const {
    out.clear();
    m_persistent->collect(out);
    activeBegin = out.size();
    m_active->collect(out);
}

void World::refreshWalkList() {
    if (walkListCurrent()) return;
    // clear() keeps the capacity: once the tree has been this big,
    // rebuilding allocates nothing.
    collectWalk(m_walkList, m_walkActiveBegin);
    m_walkPersistentRevision = m_persistent->revision();
    m_walkActiveRevision = m_active->revision();
    m_walkListValid = true;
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
    SW_ASSERT(m_walkDepth == 0, "a scene was unloaded while the world walks its components; "
                                "switch scenes with World::LoadScene, which waits for the "
                                "next frame");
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
    // A new scene: its revision says nothing about the list.
    m_walkListValid = false;
    m_startsSettled = false;
    // Every object of the scene exists now; wake them in tree order.
    Walk walk(*this);
    for (Component* c : walk.activeScene())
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
    // A component wakes only when it is added or its object is activated,
    // both changes to the tree; so once a pass leaves no awake component
    // waiting for its Start, passes can be skipped until the tree changes.
    if (m_startsSettled && m_startsPersistentRevision == m_persistent->revision() &&
        m_startsActiveRevision == m_active->revision())
        return;
    Walk walk(*this);
    bool waiting = false;
    for (Component* c : walk.all()) {
        if (c->m_started || !c->m_awoken || c->m_destroyPending) continue;
        if (!walk.live(*c)) {
            waiting = true; // disabled: starts once enabled
            continue;
        }
        c->m_started = true;
        c->Start();
    }
    m_startsSettled = !waiting && walk.unchanged();
    m_startsPersistentRevision = m_persistent->revision();
    m_startsActiveRevision = m_active->revision();
}

void World::frame(float dt, const std::function<void()>& render) {
    SW_ASSERT(!m_inFrame && m_walkDepth == 0,
              "World::frame was called from inside a frame or a notification of the same "
              "world; step the world once per pass of the game loop, and destroy with "
              "World::Destroy, which waits for the end of the frame");
    const Raised inFrame(m_inFrame);
    Time::beginFrame(dt);
    processLoads();
    runStarts();
    {
        Walk walk(*this);
        for (Component* c : walk.all())
            if (!c->m_noUpdate && c->m_started && !c->m_destroyPending && walk.live(*c))
                c->Update();
    }
    m_routines.step(RoutineRunner::Phase::Frame);
    // Hooks added meanwhile run too, in their place by order if that is
    // still ahead, else right after.
    const std::uint64_t pass = ++m_hookPass;
    for (std::size_t i = 0; i < m_frameHooks.size(); ++i) {
        if (m_frameHooks[i].ranInPass == pass) continue;
        m_frameHooks[i].ranInPass = pass;
        const std::shared_ptr<FrameHook> hook = m_frameHooks[i].hook;
        const std::uint64_t revision = m_hookRevision;
        (*hook)();
        if (m_hookRevision != revision) i = static_cast<std::size_t>(-1);
    }
    {
        Walk walk(*this);
        for (Component* c : walk.all())
            if (!c->m_noLateUpdate && c->m_started && !c->m_destroyPending && walk.live(*c))
                c->LateUpdate();
    }
    if (render) render();
    m_routines.step(RoutineRunner::Phase::EndOfFrame);
    flushDestroyed();
    Time::endFrame();
}

void World::addFrameHook(FrameHook hook, int order) {
    auto at = std::upper_bound(m_frameHooks.begin(), m_frameHooks.end(), order,
                               [](int o, const HookEntry& e) { return o < e.order; });
    m_frameHooks.insert(at, HookEntry{order, std::make_shared<FrameHook>(std::move(hook)), 0});
    ++m_hookRevision;
}

void World::markDestroyPending(GameObject& object) {
    object.markDestroyPending();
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
    SW_ASSERT(m_walkDepth == 0, "objects were freed while the world walks its components; use "
                                "World::Destroy, which waits for the end of the frame");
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
            owner->treeChanged();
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
    Walk walk(*this);
    for (Component* c : walk.all())
        if (c->m_awoken && !c->m_destroyPending) c->OnApplicationPause(paused);
}

void World::broadcastFocus(bool focused) {
    Walk walk(*this);
    for (Component* c : walk.all())
        if (c->m_awoken && !c->m_destroyPending) c->OnApplicationFocus(focused);
}

void World::broadcastQuit() {
    Walk walk(*this);
    for (Component* c : walk.all())
        if (c->m_awoken && !c->m_destroyPending) c->OnApplicationQuit();
}

} // namespace eng
