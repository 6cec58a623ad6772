/*
 * Keeps the running tweens of a World and moves them once per frame through a hook that of() adds
 * to it. add() puts a tween in m_active, or in m_pending while step() is looping, and step()
 * merges the two when its loop ends. The bulk calls go through forEach(), which acts on a copy of
 * both lists. A kill takes nothing out of the lists at once: tweens flagged killed or nested are
 * passed over until the next step() sweeps them.
 */
#include "engine/tween/TweenManager.h"

#include "engine/core/Time.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenCore.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace eng {
namespace {

// One manager per World. The World's frame hook owns it, so it goes when the
// World does; the table only remembers it weakly, by the World's id, which
// no later World reuses even at the same address.
struct Entry {
    std::uint64_t world;
    std::weak_ptr<TweenManager> manager;
};
std::vector<Entry>& registry() {
    static std::vector<Entry> table;
    return table;
}

} // namespace

TweenManager::~TweenManager() = default;

TweenManager& TweenManager::of(World& world) {
    auto& table = registry();
    // Worlds that have gone leave expired entries behind; they are swept on each lookup, since
    // nothing else shrinks the table.
    table.erase(std::remove_if(table.begin(), table.end(),
                               [](const Entry& e) { return e.manager.expired(); }),
                table.end());
    for (auto& e : table)
        if (e.world == world.id())
            if (auto m = e.manager.lock()) return *m;
    auto manager = std::make_shared<TweenManager>();
    // The shared_ptr captured here is the owner that outlasts this call, so the reference handed
    // out is good only as long as the World keeps its hook.
    world.addFrameHook([manager] { manager->step(Time::deltaTime(), Time::unscaledDeltaTime()); },
                      World::kHookTweens);
    table.push_back({world.id(), manager});
    return *manager;
}

TweenManager* TweenManager::current() {
    World* w = World::current();
    return w ? &of(*w) : nullptr;
}

void TweenManager::add(std::shared_ptr<tween_detail::Core> core) {
    if (!core) return;
    (m_stepping ? m_pending : m_active).push_back(std::move(core));
}

void TweenManager::step(float dt, float unscaledDt) {
    m_stepping = true;
    // By index: tweens made meanwhile wait in m_pending, so m_active does
    // not grow under the loop; the copy keeps a tween alive while it runs.
    for (std::size_t i = 0; i < m_active.size(); ++i) {
        auto core = m_active[i];
        if (core->killed || core->nested) continue;
        // A tween picks its clock, then its own speed: with dt 0.02 and timeScale 0.5 it advances
        // by 0.01.
        core->advance((core->unscaled ? unscaledDt : dt) * core->timeScale);
    }
    m_stepping = false;
    auto gone = [](const std::shared_ptr<tween_detail::Core>& c) { return c->killed || c->nested; };
    // Swept after the loop, because erasing inside it would shift the indices it counts with.
    m_active.erase(std::remove_if(m_active.begin(), m_active.end(), gone), m_active.end());
    // Pending tweens get their first advance in the next step; one killed or nested in the step
    // that made it is dropped here.
    for (auto& c : m_pending)
        if (!gone(c)) m_active.push_back(std::move(c));
    m_pending.clear();
}

// Flags are read when a tween's turn comes, not when the copy is made: if acting on the first of
// three matches kills the second, that one is skipped and the result is 2.
template <class Pred, class Act> int TweenManager::forEach(Pred pred, Act act) {
    // A snapshot: acting runs callbacks, which may make or kill tweens.
    std::vector<std::shared_ptr<tween_detail::Core>> all(m_active);
    all.insert(all.end(), m_pending.begin(), m_pending.end());
    int n = 0;
    for (auto& c : all) {
        if (c->killed || c->nested || !pred(*c)) continue;
        act(*c);
        ++n;
    }
    return n;
}

namespace {
// An empty id matches nothing, so it cannot select all tweens without an id. The id is held by
// reference and must outlive the predicate.
auto byId(const TweenId& id) {
    return [&id](const tween_detail::Core& c) { return !id.empty() && c.id == id; };
}
} // namespace

int TweenManager::kill(const TweenId& id, bool complete) {
    return forEach(byId(id), [&](tween_detail::Core& c) { c.kill(complete); });
}
int TweenManager::complete(const TweenId& id) {
    return forEach(byId(id), [](tween_detail::Core& c) { c.complete(); });
}
int TweenManager::pause(const TweenId& id) {
    return forEach(byId(id), [](tween_detail::Core& c) { c.paused = true; });
}
int TweenManager::play(const TweenId& id) {
    return forEach(byId(id), [](tween_detail::Core& c) { c.paused = false; });
}
int TweenManager::restart(const TweenId& id) {
    return forEach(byId(id), [](tween_detail::Core& c) { c.restart(true); });
}
int TweenManager::killTarget(const GameObject& target, bool complete) {
    return forEach([&](const tween_detail::Core& c) { return c.target == target.id(); },
                   [&](tween_detail::Core& c) { c.kill(complete); });
}
// Tweens that a callback makes during this call are not in the snapshot and survive it.
int TweenManager::killAll(bool complete) {
    return forEach([](const tween_detail::Core&) { return true; },
                   [&](tween_detail::Core& c) { c.kill(complete); });
}

// A completed tween that is still listed does not count here, though activeCount() includes it.
bool TweenManager::isTweening(const TweenId& id) const {
    auto match = byId(id);
    for (const auto* list : {&m_active, &m_pending})
        for (auto& c : *list)
            if (!c->killed && !c->nested && !c->completed && match(*c)) return true;
    return false;
}

bool TweenManager::isTweening(const GameObject& target) const {
    for (const auto* list : {&m_active, &m_pending})
        for (auto& c : *list)
            if (!c->killed && !c->nested && !c->completed && c->target == target.id()) return true;
    return false;
}

std::size_t TweenManager::activeCount() const {
    std::size_t n = 0;
    for (const auto* list : {&m_active, &m_pending})
        for (auto& c : *list)
            if (!c->killed && !c->nested) ++n;
    return n;
}

} // namespace eng
