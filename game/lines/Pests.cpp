#include "game/lines/Pests.h"

#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "game/base/Ports.h"
#include "game/core/GameMgr.h"
#include "game/lines/BeltItems.h"

// ---- ColliderTag -----------------------------------------------------------------

void ColliderTag::Deserialize(eng::FieldReader& fields) {
    fields.read("tag", tag);
}

namespace {
PestItemLife* taggedPest(const eng::GameObject* obj) {
    if (!obj) return nullptr;
    auto* t = obj->GetComponent<ColliderTag>();
    return t && t->tag == ColliderTag::kPest ? obj->GetComponent<PestItemLife>() : nullptr;
}
} // namespace

PestItemLife* ColliderTag::pestOf(const eng::Collider2D* collider) {
    if (!collider) return nullptr;
    if (PestItemLife* p = taggedPest(&collider->gameObject())) return p;
    const eng::Rigidbody2D* body = collider->attachedRigidbody();
    return body ? taggedPest(&body->gameObject()) : nullptr;
}

// ---- PestBirth -------------------------------------------------------------------

PestBirth::~PestBirth() {
    if (instance == this) instance = nullptr;
}

void PestBirth::Awake() {
    instance = this;
}

void PestBirth::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void PestBirth::Update() {
    evaluate();
}

bool PestBirth::pressCaughtPest() {
    return instance && instance->enabled() && instance->evaluate();
}

PestItemLife* PestBirth::pestAt(eng::Vec2 pixel) {
    const eng::Camera* cam = eng::Camera::main();
    if (!cam) return nullptr;
    const eng::Vec2 screen = eng::ui::Canvas::screenSize();
    const eng::Vec2 world =
        cam->screenToWorld(pixel, static_cast<int>(screen.x), static_cast<int>(screen.y));
    // A ray from an orthographic camera along its view meets the plane of
    // the factory in this one point.
    for (const auto& c : eng::Physics2D::overlapPoint(world))
        if (PestItemLife* pest = ColliderTag::pestOf(c.get())) return pest;
    return nullptr;
}

bool PestBirth::evaluate() {
    const long long frame = eng::Time::frameCount();
    if (frame == m_frame) return m_caught;
    m_frame = frame;
    m_caught = false;
    if (!eng::Input::pointerPressed()) return false;
    // A press on a dialog or a button (a row's level button too: it is drawn
    // over the belt) is the interface's, even over a creature.
    if (eng::ui::EventSystem::pointerOverUI()) return false;
    PestItemLife* pest = pestAt(eng::Input::pointerPosition());
    if (!pest) return false;
    m_caught = true;
    GetItem(*pest);
    return true;
}

void PestBirth::GetItem(PestItemLife& pest) {
    const int id = pest.id;
    if (auto* screen = Ports::mainScreen()) screen->OpenGetNewItem(id);
    pest.CloseItem();
    // Past the last level the fragments still pile up: they are counted,
    // only no longer spent.
    if (auto* gm = GameMgr::getInst())
        if (auto info = gm->getPestInfo(id)) ++info->Fragment;
}

// ---- CheckPest -------------------------------------------------------------------

void CheckPest::remove(const eng::Collision2D& c) {
    if (PestItemLife* pest = ColliderTag::pestOf(c.otherCollider.get())) pest->CloseItem();
}
