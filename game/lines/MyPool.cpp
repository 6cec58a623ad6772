#include "game/lines/MyPool.h"

#include "engine/core/Log.h"
#include "engine/physics/Physics2D.h"
#include "engine/res/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefabs.h"
#include "engine/scene/World.h"
#include "game/lines/LineTypes.h"
#include "game/lines/Mechanism.h"

namespace {
constexpr float kParkX = 10000.0f;
constexpr float kParkGap = 100.0f;
} // namespace

MyPool::~MyPool() {
    OnDestroy();
}

void setLineLayerMatrix() {
    using eng::Physics2D;
    // Items fall and ride at a few tenths of a unit a step, well below their
    // radii and the belts' thickness, so nothing can tunnel: the sweep would
    // only cost time (a tenth of a full factory's step).
    Physics2D::setContinuousCollision(false);
    // Changing the matrix refilters every shape: only when it is not set yet.
    if (!Physics2D::layersCollide(LineLayer::piece, LineLayer::piece)) return;
    Physics2D::setLayerCollision(LineLayer::piece, LineLayer::piece, false);
    Physics2D::setLayerCollision(LineLayer::piece, LineLayer::item, false);
    // Pieces are made where the item was cut, inside the grinder: they fall
    // through its floor and walls to the output belt, while items rest there.
    Physics2D::setLayerCollision(LineLayer::piece, LineLayer::grinder, false);
}

void MyPool::Awake() {
    instance = this;
    setLineLayerMatrix();
}

void MyPool::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void MyPool::createPoolPrefab(const std::string& pbName, int /*id*/, bool /*outItem*/) {
    registerPool(pbName, "Prefabs/cream/" + pbName);
}

void MyPool::createCreamPoolPrefab(const std::string& preName, const std::string& pbName) {
    registerPool(pbName, "Prefabs/cream/" + preName);
}

void MyPool::createCreamAniPoolPrefab(const std::string& pbName) {
    registerPool(pbName, "Prefabs/Animation/cream/" + pbName);
}

void MyPool::registerPool(const std::string& name, std::string templatePath) {
    if (pools.count(name)) return;
    // Here rather than once at start: a line built in code, with no line
    // manager, still gets its items from a pool, in whatever world is running.
    setLineLayerMatrix();
    Pool pool;
    pool.templatePath = std::move(templatePath);
    // Checked once here, so a line asking for items every tick does not
    // repeat the complaint.
    if (!eng::Resources::find(pool.templatePath)) {
        pool.broken = true;
        eng::log::error("item pool '" + name + "': no template '" + pool.templatePath +
                        "'; its items are skipped");
    }
    pools.emplace(name, std::move(pool));
}

bool MyPool::hasPool(std::string_view name) const {
    return pools.find(name) != pools.end();
}

Mechanism* MyPool::getPoolItem(const std::string& name, eng::GameObject* parentTr) {
    auto it = pools.find(name);
    if (it == pools.end()) {
        eng::log::error("item pool '" + name + "' was never registered");
        return nullptr;
    }
    Pool& pool = it->second;
    // Whatever was destroyed while parked is dropped from the idle list.
    std::erase_if(pool.idle, [](const eng::Handle<Mechanism>& h) { return !h; });
    if (!pool.idle.empty() && !pool.idle.front()->isRun) {
        Mechanism* reused = pool.idle.front().get();
        pool.idle.erase(pool.idle.begin());
        reused->gameObject().SetParent(parentTr);
        return reused;
    }
    if (pool.broken) return nullptr;
    eng::GameObject* obj = eng::Prefabs::Instantiate(pool.templatePath, parentTr);
    Mechanism* made = obj ? obj->GetComponent<Mechanism>() : nullptr;
    if (!made) {
        pool.broken = true;
        eng::log::error("item pool '" + name + "': template '" + pool.templatePath +
                        (obj ? "' has no line part at its root" : "' does not build") +
                        "; its items are skipped");
        if (obj) {
            if (auto* w = eng::World::current()) w->Destroy(*obj);
        }
        return nullptr;
    }
    ++tototalMechanicsCount;
    ++pool.created;
    made->curCout = tototalMechanicsCount;
    made->poolName = name;
    return made;
}

void MyPool::addPoolItem(const std::string& itemName, Mechanism& mc, bool /*isText*/) {
    mc.pause();
    // Each object has its own parking place, so parked bodies never touch.
    mc.transform().setPosition({kParkX, static_cast<float>(mc.curCout) * kParkGap, 0.0f});
    auto it = pools.find(itemName);
    if (it == pools.end()) {
        eng::log::error("item pool '" + itemName +
                        "' was never registered; the object is "
                        "parked and not reused");
        return;
    }
    auto& idle = it->second.idle;
    for (const auto& h : idle)
        if (h.refersTo(&mc)) return; // given back twice: it must not be handed out twice
    idle.emplace_back(&mc);
}

eng::GameObject* MyPool::getNewCreamAni(const std::string& name, eng::GameObject* parent) {
    auto it = pools.find(name);
    if (it == pools.end()) {
        eng::log::error("animation pool '" + name + "' was never registered");
        return nullptr;
    }
    if (it->second.broken) return nullptr;
    eng::GameObject* obj = eng::Prefabs::Instantiate(it->second.templatePath, parent);
    if (!obj) it->second.broken = true;
    return obj;
}

std::size_t MyPool::idleCount(std::string_view name) const {
    auto it = pools.find(name);
    if (it == pools.end()) return 0;
    std::size_t n = 0;
    for (const auto& h : it->second.idle)
        if (h) ++n;
    return n;
}

std::size_t MyPool::createdCount(std::string_view name) const {
    auto it = pools.find(name);
    return it == pools.end() ? 0 : it->second.created;
}
