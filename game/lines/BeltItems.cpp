#include "game/lines/BeltItems.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "game/framework/DoTweener.h"
#include "game/lines/BeltEngine.h"
#include "game/lines/Engine.h"
#include "game/lines/MyPool.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {
constexpr float kLiftSeconds = 0.35f;

// Intake zones of the three machine families, in world x (line at x 0):
// a piece is taken once it is left of a fresh random threshold, and one that
// slid past the zone's left end is put back into it first.
struct Intake {
    float thresholdMin, thresholdMax; // random threshold
    float leftEnd;                    // put back when left of this
    float backMin, backMax;           // where to
    bool lift;
    float hopperPivot, hopperScale, hopperY; // ((x + pivot) * scale - pivot, y)
};
constexpr Intake kOneGear{0.35f, 0.8f, 0.1f, 0.1f, 0.5f, true, 3.25f, 0.3f, 2.25f};
constexpr Intake kTwoGear{0.1f, 0.7f, -0.2f, -0.2f, 0.2f, true, 3.5f, 0.35f, 2.7f};
constexpr Intake kTwoBlock{0.1f, 0.7f, -0.2f, -0.2f, 0.2f, false, 3.5f, 0.35f, 2.7f};

const Intake& intakeOf(EngineType type) {
    switch (type) {
    case EngineType::oneGear:
        return kOneGear;
    case EngineType::twoBlock:
        return kTwoBlock;
    case EngineType::twoGear:
        break;
    }
    return kTwoGear;
}

// Ends an item's way on the input belt without a grinder to do it.
void dropFromInputBelt(Mechanism& item, Engine* line) {
    item.stop();
    if (line) {
        ++line->tally.leftBelt;
        if (auto* in = line->in()) in->removeMechanism(item);
    }
    if (auto* pool = MyPool::getInst()) pool->addPoolItem(item.poolName, item);
}
} // namespace

// ---- BeltItemBase ------------------------------------------------------------

void BeltItemBase::Awake() {
    thisRigidbody2D = GetComponent<eng::Rigidbody2D>();
    const float len = std::sqrt(1.0f + 0.45f * 0.45f);
    dir = {1.0f / len, 0.45f / len};
}

void BeltItemBase::OnDisable() {
    m_check = 0;
}

eng::Vec3 BeltItemBase::localTo(const BeltEngine& belt) const {
    return belt.transform().worldToLocal().apply(transform().position());
}

void BeltItemBase::physics(bool on) {
    if (auto* body = thisRigidbody2D.get()) body->setSimulated(on);
}

void BeltItemBase::moveByVelocity(bool zeroMove) {
    if (velocity == 0.0f && !zeroMove) return;
    // Pieces run left with the (negative) speed, input items right against it.
    m_carried = postype == beltPosType::beltTwo ? velocity : -velocity;
    if (auto* body = thisRigidbody2D.get()) body->setVelocity({m_carried, 0.0f});
}

void BeltItemBase::checkStay() {
    if (isStay) moveByVelocity(false);
}

void BeltItemBase::setVelocity(float v) {
    velocity = v;
    // At once, so a belt brought to rest stops what lies on it.
    if (isStay) moveByVelocity(true);
}

void BeltItemBase::OnCollisionEnter2D(const eng::Collision2D& c) {
    if (c.otherLayer != LineLayer::belt || !isRun) return;
    ++m_touching;
    isStay = true;
    // The segment's speed, from the part on the touched collider's object.
    if (auto* obj = c.otherObject.get()) {
        Mechanism* part = obj->GetComponent<Mechanism>();
        if (!part && obj->parent()) part = obj->parent()->GetComponent<Mechanism>();
        if (part) velocity = part->getVelocity();
    }
    moveByVelocity(false);
}

void BeltItemBase::OnCollisionExit2D(const eng::Collision2D& c) {
    if (c.otherLayer != LineLayer::belt) return;
    // Across the joint of two segments the item still touches the next one.
    if (m_touching > 0) --m_touching;
    if (m_touching == 0) isStay = false;
}

void BeltItemBase::setEngine(Engine* line) {
    postype = beltPosType::beltOne;
    engine = line;
    engineId = line ? line->id : 0;
    velocity = 0.0f;
    isStay = false;
    m_touching = 0;
    physics(true);
    isRun = true;
    play();
}

void BeltItemBase::play() {
    if (!isRun || !gameObject().activeInHierarchy() || !enabled()) return;
    if (m_check != 0) StopCoroutine(m_check);
    m_check = StartCoroutine(checkLoop());
}

void BeltItemBase::stop() {
    postype = beltPosType::beltOne;
    velocity = 0.0f;
    isRun = false;
    isStay = false;
    m_touching = 0;
    m_carried = 0.0f;
    if (auto* body = thisRigidbody2D.get()) body->setVelocity({0.0f, 0.0f});
    physics(false);
    StopAllCoroutines();
    m_check = 0;
    if (m_lift.isActive()) m_lift.kill();
}

eng::Routine BeltItemBase::checkLoop() {
    for (;;) {
        co_await eng::WaitForSeconds{checkPeriod()};
        checkOut();
    }
}

void BeltItemBase::checkOut() {
    checkStay();
    if (postype != beltPosType::beltTwo) return;
    Engine* line = engine.get();
    if (!line) return;
    BeltEngine* out = line->out();
    // A piece that missed the output belt would fall for ever, a body the
    // solver carries and a pool object never returned: it goes back, counted.
    if (out && localTo(*out).y < kPieceLostBelow) {
        eng::log::info("piece lost below the output belt of line " + std::to_string(line->id));
        ++line->tally.piecesLost;
        out->removeMechanism(*this);
        sell();
        stop();
        return;
    }
    const Intake& zone = intakeOf(line->engineType);
    eng::Vec3 world = transform().position();
    if (world.x >= eng::Random::Range(zone.thresholdMin, zone.thresholdMax)) return;
    if (world.x < zone.leftEnd) {
        world.x = eng::Random::Range(zone.backMin, zone.backMax);
        transform().setPosition(world);
    }
    postype = beltPosType::beltThree;
    physics(false);
    if (!zone.lift) {
        takeIn();
        return;
    }
    const eng::Vec3 local = transform().localPosition();
    upPos = {(local.x + zone.hopperPivot) * zone.hopperScale - zone.hopperPivot, zone.hopperY,
             local.z};
    m_lift =
        eng::Tween::moveLocal(gameObject(), upPos, kLiftSeconds).onComplete([this] { takeIn(); });
}

void BeltItemBase::takeIn() {
    Engine* line = engine.get();
    BeltEngine* out = line ? line->out() : nullptr;
    Mechanism* machine = out ? out->cream() : nullptr;
    if (out) out->removeMechanism(*this);
    sell();
    stop();
    // Every piece is one unit of material, whatever its kind.
    if (machine) {
        ++line->tally.unitsTakenIn;
        machine->addMaterialNum(1);
    }
}

// ---- BeltItem ------------------------------------------------------------------

void BeltItem::checkOut() {
    checkStay();
    Engine* line = engine.get();
    BeltEngine* in = line ? line->in() : nullptr;
    if (!in) return;
    const eng::Vec3 local = localTo(*in);
    Mechanism* grinder = in->grinder();
    if (local.y < kLostBelow) {
        eng::log::info("belt item lost below the input belt at y " + std::to_string(local.y) +
                       ", x " + std::to_string(local.x));
        ++line->tally.fallLost;
        if (grinder)
            grinder->removeItem(*this);
        else
            dropFromInputBelt(*this, line);
    } else if (local.y < kPiecesBelow && postype == beltPosType::beltOne) {
        // It slipped past the grinder: it still becomes pieces, plain ones
        // even for a cream item.
        const eng::Vec3 p = transform().position();
        line->createOutItemToBeltOut({p.x, p.y}, 3, ItemKind::material);
        if (grinder)
            grinder->removeItem(*this);
        else
            dropFromInputBelt(*this, line);
    }
}

// ---- BeltItemOut ---------------------------------------------------------------

void BeltItemOut::powVelocity(float v) {
    if (auto* body = thisRigidbody2D.get()) body->setVelocity({v, 0.0f});
}

void BeltItemOut::sell() {
    if (auto* pool = MyPool::getInst()) pool->addPoolItem(poolName, *this);
}

// ---- PestItemLife --------------------------------------------------------------

void PestItemLife::Awake() {
    BeltItemBase::Awake();
    itemType = ItemKind::pest;
    if (eng::GameObject* sprite = gameObject().Find("Sprite")) {
        spriteR = sprite->GetComponent<eng::SpriteRenderer>();
        al = sprite->GetComponent<CommonWorkFlow::HCTweenSpriteAlpha>();
        sc = sprite->GetComponent<CommonWorkFlow::HCTweenScale>();
    }
    if (!spriteR) eng::log::error(gameObject().path() + ": a pest creature needs a child 'Sprite'");
}

std::string PestItemLife::spriteName(int pest) {
    return "Pest/quality_" + std::to_string(pest + 1);
}

void PestItemLife::Birth(int idNum, BeltEngine& bEngine) {
    id = idNum;
    beltEnIn = &bEngine;
    if (auto* sprite = spriteR.get()) {
        // Without the pest's own picture the template's keeps standing in.
        if (const eng::Sprite* picture = eng::SpriteAtlas::findSprite(spriteName(id)))
            sprite->setSprite(picture);
        sprite->setColor(eng::Color::white());
        // Full size is the picture fitted to the creature, whatever its pixels.
        float full = 1.0f;
        if (const eng::Sprite* shown = sprite->sprite()) {
            const eng::Vec2 size = shown->size();
            if (const float side = std::max(size.x, size.y); side > 0.0f)
                full = kPictureSize / side;
        }
        sprite->transform().setLocalScale({full, full, 1.0f});
        if (auto* shrink = sc.get()) {
            shrink->formScale = {full, full, 1.0f};
            shrink->toScale = {0.0f, 0.0f, 1.0f};
        }
    }
    // A creature from the pool may have been caught mid-fade.
    for (CommonWorkFlow::DoTweener* t : {static_cast<CommonWorkFlow::DoTweener*>(al.get()),
                                         static_cast<CommonWorkFlow::DoTweener*>(sc.get())})
        if (t) t->_currentTweener.kill();
    time = 0.0f;
    isCount = true;
    isUse = true;
    isCaculateTime = false;
    RemovePestTime = kRemoveSeconds;
}

void PestItemLife::LateUpdate() {
    // After this frame's physics steps: the clock runs as the physics does,
    // on scaled time and at most as many steps as it takes in one frame.
    const float step = std::min(eng::Time::deltaTime(),
                                eng::Physics2D::kFixedStep * eng::Physics2D::kMaxStepsPerFrame);
    if (isCount) {
        time += step;
        if (time >= kLifeSeconds) {
            isCount = false;
            time = 0.0f;
            if (gameObject().activeInHierarchy()) {
                if (auto* t = al.get()) t->PlayForward();
                if (auto* t = sc.get()) t->PlayForward();
                isCaculateTime = true;
            }
        }
    }
    if (isUse) keepInRow();
}

void PestItemLife::keepInRow() {
    eng::Vec3 p = transform().localPosition();
    if (p.y >= kFloorY && p.x <= kRightX) return;
    eng::Vec2 v = thisRigidbody2D ? thisRigidbody2D->velocity() : eng::Vec2{};
    if (p.y < kFloorY) {
        p.y = kFloorY;
        // Held up, it must not keep gathering speed for the next step.
        v.y = std::max(v.y, 0.0f);
    }
    if (p.x > kRightX) {
        p.x = kPutBackX;
        v.x = std::min(v.x, 0.0f);
    }
    transform().setLocalPosition(p);
    if (auto* body = thisRigidbody2D.get()) body->setVelocity(v);
}

void PestItemLife::Update() {
    if (!isCaculateTime) return;
    RemovePestTime -= eng::Time::deltaTime();
    if (RemovePestTime > 0.0f) return;
    RemovePestTime = kRemoveSeconds;
    isCaculateTime = false;
    CloseItem();
}

void PestItemLife::CloseItem() {
    isCount = false;
    isCaculateTime = false;
    if (!isUse || !gameObject().activeInHierarchy()) return;
    isUse = false;
    // Caught, faded or removed, it counts as having left the belt.
    dropFromInputBelt(*this, engine.get());
}

void PestItemLife::checkOut() {
    checkStay();
}
