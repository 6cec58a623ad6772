/*
 * Cuts items at the end of the input belt and puts pieces on the output belt. The gear grinders
 * cut on contact through smash, while the block grinder collects contacts in itemLst and cuts from
 * Drive when its blocks come together. Both ways end in removeItem, which takes the item off the
 * belt, pools it and counts it. preVelocity must hold the normal speed before accelerateSpeed or
 * startSlowDownTween runs, as both compute from it.
 */
#include "game/lines/Grinders.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "game/lines/BeltEngine.h"
#include "game/lines/BeltScroll.h"
#include "game/lines/Engine.h"
#include "game/lines/Gears.h"
#include "game/lines/MyPool.h"

#include <algorithm>
#include <cmath>

namespace {
Mechanism* mechanismOf(const eng::Collision2D& c) {
    if (auto* body = c.otherBody.get())
        if (auto* m = body->GetComponent<Mechanism>()) return m;
    if (auto* obj = c.otherObject.get()) return obj->GetComponent<Mechanism>();
    return nullptr;
}

void turn(eng::GameObject* obj, float degrees) {
    if (!obj) return;
    auto& t = obj->transform();
    t.setLocalRotation(t.localRotation() + degrees);
}

// x of obj in the coordinates of frame.
float localX(const eng::Transform& frame, const eng::GameObject& obj) {
    return frame.worldToLocal().apply(obj.transform().position()).x;
}
} // namespace

// ---- GrinderBase ---------------------------------------------------------------

void GrinderBase::Start() {
    getEngine();
}

Engine* GrinderBase::ownLine() {
    if (!engine) getEngine();
    return engine.get();
}

Mechanism* GrinderBase::cuttable(const eng::Collision2D& c) const {
    Mechanism* m = mechanismOf(c);
    // Pieces falling out of the grinder (already on the output belt) and
    // items whose way has ended in this step are not cut again.
    if (!m || m == this || !m->isRun || m->postype != beltPosType::beltOne) return nullptr;
    if (m->itemType == ItemKind::pest) return nullptr;
    return m;
}

// The item is stopped and leaves the belt before it enters the pool, so the belt does not keep an
// item that may be used again. The count is tested before it is raised, so hideByLoaded is tied to
// the first removal.
void GrinderBase::removeItem(Mechanism& item) {
    item.stop();
    Engine* line = ownLine();
    if (line)
        if (auto* in = line->in()) in->removeMechanism(item);
    if (auto* pool = MyPool::getInst()) pool->addPoolItem(item.poolName, item);
    const bool first = smashNum == 0;
    ++smashNum;
    // The line has shown it works: the line manager may warm up the next one.
    if (first && line)
        if (auto* manager = BeltScroll::getInst()) manager->hideByLoaded(*line);
}

void GrinderBase::accelerateSpeed(float num) {
    // The running tween has to end before the new speed is written, or its next step would
    // overwrite it. The speed is built from preVelocity, so repeated calls do not add up: with
    // preVelocity 2 and num 3 it is 5 each time.
    if (slowDownTween.isActive()) slowDownTween.complete();
    if (accelerateSetsVelocity())
        setVelocity(preVelocity + num);
    else
        velocity = preVelocity + num;
}

void GrinderBase::startSlowDownTween() {
    // A second release must not leave two slow-downs pulling at the speed.
    if (slowDownTween.isActive()) slowDownTween.kill();
    const float start = velocity;
    // Each step goes through the virtual setVelocity, so the collider height or the crush
    // animation follows the falling speed.
    slowDownTween =
        eng::Tween::to([this] { return velocity; }, [this](float value) { setVelocity(value); },
                       preVelocity, kSlowDownSeconds)
            .from(start)
            .link(*this)
            .onComplete([this] { setVelocity(preVelocity); });
}

// ---- GearGrinder ---------------------------------------------------------------

void GearGrinder::Deserialize(eng::FieldReader& f) {
    Mechanism::Deserialize(f);
    f.read("radius", radius);
}

void GearGrinder::Awake() {
    gearLelf = gameObject().Find("GearLeft");
    gearRight = gameObject().Find("GearRight");
    gearCollider = GetComponent<eng::Collider2D>();
}

float GearGrinder::colliderHeight(float a) {
    // Linear in the turn rate, sign ignored: 60 degrees per second gives 1.25 and 1020 gives 1.95.
    return (std::fabs(a) - 60.0f) * 0.7f / 960.0f + 1.25f;
}

void GearGrinder::setVelocity(float v) {
    velocity = v;
    angular = v / radius * kDegreesPerRadian;
    // Faster gears reach higher: items are caught earlier, before they pile.
    offsetY = heightFor(angular);
    if (auto* col = gearCollider.get()) col->setOffset({col->offset().x, offsetY});
}

void GearGrinder::Drive() {
    // Computed again here because accelerateSpeed changes velocity without calling setVelocity for
    // the gears.
    angular = velocity / radius * kDegreesPerRadian;
    const float step = angular * eng::Time::deltaTime();
    turn(gearLelf.get(), step);
    turn(gearRight.get(), -step);
}

void GearGrinder::smash(const eng::Collision2D& c) {
    Mechanism* item = cuttable(c);
    if (!item) return;
    if (Engine* line = ownLine()) {
        const eng::Vec3 p = transform().position();
        line->createOutItemToBeltOut({p.x, p.y + kPiecesAbove}, 3, item->itemType);
    }
    removeItem(*item);
}

// ---- GearGrinderSingle ---------------------------------------------------------

float GearGrinderSingle::colliderHeight(float a) {
    // A flatter line than for two gears: 60 degrees per second gives 1.0 and 1020 gives 1.4.
    return (std::fabs(a) - 60.0f) * 0.4f / 960.0f + 1.0f;
}

void GearGrinderSingle::Drive() {
    angular = velocity / radius * kDegreesPerRadian;
    turn(gearLelf.get(), -angular * eng::Time::deltaTime());
}

void GearGrinderSingle::smash(const eng::Collision2D& c) {
    Mechanism* item = cuttable(c);
    if (!item) return;
    tmplst.clear();
    if (Engine* line = ownLine()) {
        // The position is read before removeItem hands the item to the pool. An item exactly at
        // the gear's x counts as right of it.
        const eng::Vec3 at = item->transform().position();
        const bool leftOfGear = at.x < transform().position().x;
        for (Mechanism* piece : line->createOutItemToBeltOut(3, item->itemType)) {
            if (!piece) continue;
            // The pieces spread towards the gear, as if thrown by it.
            const float dx =
                leftOfGear ? eng::Random::Range(-0.05f, 0.35f) : eng::Random::Range(-0.35f, 0.05f);
            const float dy = eng::Random::Range(-0.1f, 0.2f);
            piece->transform().setPosition({at.x + dx, at.y + dy, at.z});
            tmplst.emplace_back(piece);
        }
    }
    tmpLen = static_cast<int>(tmplst.size());
    removeItem(*item);
}

// ---- GearGrinderBlock ----------------------------------------------------------

void GearGrinderBlock::Awake() {
    gearLelf = gameObject().Find("huang_GearLeft/nianya_R");
    gearRight = gameObject().Find("huang_GearRight/nianya_L");
    gearCollider = GetComponent<eng::Collider2D>();
    controlAnimation = GetComponent<CommonWorkFlow::ControlAnimation>();
    // Equal values make the first Drive count as standing, not as opening.
    preDistanceX = curDistanceX = blockDistance();
}

void GearGrinderBlock::Start() {
    GrinderBase::Start();
    if (auto* a = controlAnimation.get()) a->play(kCrushState, std::fabs(speedOffset * velocity));
}

float GearGrinderBlock::blockDistance() const {
    const eng::GameObject* left = gearLelf.get();
    const eng::GameObject* right = gearRight.get();
    if (!left || !right) return 1e9f; // no blocks: nothing ever meets
    return localX(transform(), *right) - localX(transform(), *left);
}

void GearGrinderBlock::setVelocity(float v) {
    velocity = v;
    if (auto* a = controlAnimation.get()) a->changeSpeed(std::fabs(speedOffset * v));
}

// Contacts are collected, not cut: the item waits in itemLst until crush finds it at the right
// height. An item reported twice is listed once.
void GearGrinderBlock::OnTriggerEnter2D(const eng::Collision2D& c) {
    Mechanism* m = mechanismOf(c);
    if (!m || m == this || m->itemType == ItemKind::pest) return;
    if (std::any_of(itemLst.begin(), itemLst.end(),
                    [&](const eng::Handle<Mechanism>& h) { return h.refersTo(m); }))
        return;
    itemLst.emplace_back(m);
}

void GearGrinderBlock::Drive() {
    curDistanceX = blockDistance();
    // With a limit of 0.2 and a remembered distance of 1.0, a distance of 0.6 changes nothing;
    // 0.15 crushes and is remembered. Standing at 0.15 crushes again, which catches items that
    // arrived since. At 0.3 the blocks are opening, so the distance is only remembered.
    if (preDistanceX >= curDistanceX) {
        // Closing or standing: they crush once they are close enough, and
        // until then remember how far apart they were when closing began.
        if (curDistanceX <= minSmashDistanceX) {
            crush();
            preDistanceX = curDistanceX;
        }
    } else {
        preDistanceX = curDistanceX;
    }
}

void GearGrinderBlock::crush() {
    Engine* line = ownLine();
    const BeltEngine* in = line ? line->in() : nullptr;
    const auto listed = itemLst; // removeItem takes items off the list
    for (auto it = listed.rbegin(); it != listed.rend(); ++it) {
        Mechanism* item = it->get();
        if (!item || !item->isRun || item->postype != beltPosType::beltOne) continue;
        const eng::Vec3 world = item->transform().position();
        // Height is compared in the input belt's coordinates with both limits excluded: by default
        // -1.5 is crushed and -0.995 is not. Items outside stay listed for a later crush.
        const float y = in ? in->transform().worldToLocal().apply(world).y
                           : item->transform().localPosition().y;
        if (!(y > rectMinY && y < rectMaxY)) continue;
        if (line) line->createOutItemToBeltOut({world.x, world.y}, 3, item->itemType);
        removeItem(*item);
    }
    std::erase_if(itemLst, [](const eng::Handle<Mechanism>& h) { return !h; });
    tmpLen = static_cast<int>(itemLst.size());
}

// Also drops the item from itemLst, so a pooled item that comes back is not taken for one still
// waiting here.
void GearGrinderBlock::removeItem(Mechanism& item) {
    GrinderBase::removeItem(item);
    std::erase_if(itemLst,
                  [&](const eng::Handle<Mechanism>& h) { return h.refersTo(&item) || !h; });
}
