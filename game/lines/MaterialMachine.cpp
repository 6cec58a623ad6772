#include "game/lines/MaterialMachine.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/lines/BeltEngine.h"
#include "game/lines/Engine.h"

namespace {
// Items fall from the machine's mouth, just below its origin.
constexpr float kDropBelow = 0.25f;
// The marker of a fresh line goes once the belt has room again.
constexpr int kMarkerMaxItems = 17;
} // namespace

void MaterialMachine::Deserialize(eng::FieldReader& f) {
    Mechanism::Deserialize(f);
    eng::readRef(f, "moreItemClone", moreItemClone);
}

void MaterialMachine::Awake() { ani = GetComponent<CommonWorkFlow::ControlAnimation>(); }

void MaterialMachine::Start() {
    oneTime = 60.0f / static_cast<float>(_createCountMinute);
    getEngine();
    if (auto* a = ani.get()) a->play(aniName);
}

void MaterialMachine::OnDisable() {
    // Deactivation ends the component's routines; play() starts a new one.
    m_loop = 0;
}

void MaterialMachine::createCountMinute(int value) {
    _createCountMinute = value;
    if (value > 0) oneTime = 60.0f / static_cast<float>(value);
}

void MaterialMachine::setAnimationIndex(int i) {
    aniIndex = i;
    aniName = i == 0 ? "materialMachine" : "materialMachine_red";
    if (auto* a = ani.get()) a->play(aniName);
    // An event's rate takes effect at once; the normal rate waits for the
    // next tick so the rhythm of the line does not jump.
    if (i == 1) play();
}

void MaterialMachine::createItem() {
    if (!engine) getEngine();
    Engine* line = engine.get();
    if (!line || !line->canCreateItem()) return;
    if (isRun) {
        const eng::Vec3 p = transform().position();
        line->createInItemToBeltIn({p.x, p.y - kDropBelow});
    }
    if (auto* marker = moreItemClone.get(); marker && line->getTotalItemNum() <= kMarkerMaxItems) {
        if (auto* world = eng::World::current()) world->Destroy(*marker);
        moreItemClone.reset();
    }
}

void MaterialMachine::play() {
    isRun = true;
    if (!gameObject().activeInHierarchy() || !enabled()) return;
    // One loop per machine: a second play() (a line shown again, an event)
    // would otherwise double the rate.
    if (m_loop != 0) StopCoroutine(m_loop);
    m_loop = StartCoroutine(creationLoop());
}

eng::Routine MaterialMachine::creationLoop() {
    for (;;) {
        co_await eng::WaitForSeconds{oneTime};
        ++loopTicks;
        createItem();
    }
}
