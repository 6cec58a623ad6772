#pragma once
// The running game world: the active scene, the persistent scene, scene
// loading, the per-frame walk and deferred destruction.
//
// One frame: scene loads -> Start -> Update -> timed sequences -> frame hooks
// (tweens, physics) -> LateUpdate -> render -> end-of-frame sequences ->
// deferred destruction. Notifications are called on a snapshot of the live
// components, and destruction waits for the end of the frame, so components
// may add and destroy objects freely while the tree is walked. The one thing
// they may not do is run a frame of the same World from inside one.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/scene/Routine.h"
#include "engine/scene/Scene.h"

namespace eng {

// Progress of a scene load. progress rises to 0.9 while the scene is being
// built, waits there until allowSceneActivation, then becomes 1 when it is
// active.
struct SceneLoad {
    std::string name;
    float progress = 0.0f;
    bool allowSceneActivation = true;
    bool isDone = false;
    bool failed = false;
};

class World {
public:
    // Builds a scene's objects into the scene it is given; their Awake waits
    // until the whole scene exists.
    using SceneBuilder = std::function<void(Scene&)>;
    using FrameHook = std::function<void()>;
    // Frame hooks run by rising order, hooks of one order as they were
    // added; whichever system is used first, physics sees this frame's
    // animated and tweened poses.
    static constexpr int kHookAnimation = 100;
    static constexpr int kHookTweens = 200;
    static constexpr int kHookPhysics = 300;
    static constexpr int kHookDefault = 1000;

    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World* current();
    // Different for every World made in the process, never reused.
    std::uint64_t id() const { return m_id; }

    Scene& activeScene() { return *m_active; }
    Scene& persistentScene() { return *m_persistent; }

    // Registers a scene built by code; scenes without one are read from
    // "Scenes/<name>.json" in the resources.
    void registerScene(std::string name, SceneBuilder builder);
    bool hasScene(std::string_view name) const;

    std::shared_ptr<SceneLoad> LoadSceneAsync(std::string name);
    // Switches at the start of the next frame.
    std::shared_ptr<SceneLoad> LoadScene(std::string name);

    GameObject& CreateObject(std::string name);
    void DontDestroyOnLoad(GameObject& object);
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    // Looks in the persistent scene, then the active one.
    GameObject* Find(std::string_view path) const;
    template <class T> T* FindObjectOfType() const {
        for (Scene* s : {m_persistent.get(), m_active.get()})
            for (auto& root : s->roots())
                if (auto* t = root->GetComponentInChildren<T>()) return t;
        return nullptr;
    }

    RoutineRunner& routines() { return m_routines; }
    void addFrameHook(FrameHook hook, int order = kHookDefault);

    // One frame of dt seconds of unscaled time. render runs between
    // LateUpdate and the end-of-frame sequences.
    void frame(float dt, const std::function<void()>& render = {});

    void broadcastPause(bool paused);
    void broadcastFocus(bool focused);
    void broadcastQuit();

    // Notification walk over the live components, in tree order.
    std::vector<Component*> liveComponents() const;

private:
    struct PendingLoad {
        std::shared_ptr<SceneLoad> status;
        std::unique_ptr<Scene> staging;
        int step = 0;
        bool immediate = false; // LoadScene: build and switch in one frame
    };

    void processLoads();
    bool buildStep(PendingLoad& load);
    void activate(PendingLoad& load);
    void unloadActive();
    void flushDestroyed();
    void destroyNow(GameObject& object);
    static void markDestroyPending(GameObject& object);
    void runStarts();

    // The notification walks. Their list (the components of active subtrees
    // in tree order, persistent scene first) is kept between frames and
    // rebuilt, in the same storage, only after the tree has changed.
    class Walk;
    bool walkListCurrent() const;
    void collectWalk(std::vector<Component*>& out, std::size_t& activeBegin) const;
    void refreshWalkList();

    std::unique_ptr<Scene> m_persistent;
    std::unique_ptr<Scene> m_active;
    std::unordered_map<std::string, SceneBuilder> m_builders;
    std::vector<PendingLoad> m_loads;
    std::vector<GameObject*> m_destroyObjects;
    std::vector<Component*> m_destroyComponents;
    // A hook may add one (the first tween made from an animation event
    // starts the tween hook), possibly before itself in the order: the
    // running hook is held by its own pointer, and the walk starts over,
    // skipping those that already ran this frame.
    struct HookEntry {
        int order = 0;
        std::shared_ptr<FrameHook> hook;
        std::uint64_t ranInPass = 0;
    };
    std::vector<HookEntry> m_frameHooks;
    std::uint64_t m_hookPass = 0;
    std::uint64_t m_hookRevision = 0;
    RoutineRunner m_routines;
    World* m_previous = nullptr;
    std::uint64_t m_id = 0;

    std::vector<Component*> m_walkList;
    std::size_t m_walkActiveBegin = 0;
    std::uint64_t m_walkPersistentRevision = 0;
    std::uint64_t m_walkActiveRevision = 0;
    bool m_walkListValid = false; // false until built, and after a scene switch
    // The last pass of Starts left nothing waiting, and the tree is as that
    // pass saw it. Its own revisions: another walk refreshing the shared list
    // meanwhile says nothing about components added since the pass.
    bool m_startsSettled = false;
    std::uint64_t m_startsPersistentRevision = 0;
    std::uint64_t m_startsActiveRevision = 0;
    // Walks running now: while there is one the tree may change shape but
    // nothing may be freed, since the list under it would dangle.
    int m_walkDepth = 0;
    bool m_inFrame = false;
};

} // namespace eng
