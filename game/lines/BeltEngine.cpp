/*
 * Spreads one speed over everything on a belt and changes it while a finger drags. updateVelocity
 * stores the speed and hands it to items and parts; a drag and its slow-down both go through it.
 * preAccelerateSpeed keeps the resting speed that a drag is measured from and a release returns
 * to. Update drives nothing until play has set isRun.
 */
#include "game/lines/BeltEngine.h"

#include <algorithm>

#include "game/lines/MaterialMachine.h"
#include "game/save/Config.h"

MaterialMachine* BeltEngine::material() const { return materialMachine.get(); }

void BeltEngine::Deserialize(eng::FieldReader& f) {
    f.read("velocity", velocity);
    eng::readRefs(f, "mechanisms", mechanisms);
    eng::readRef(f, "materialMachine", materialMachine);
    eng::readRef(f, "iceCream", iceCream);
    eng::readRef(f, "gearGrinder", gearGrinder);
}

void BeltEngine::pruneItems() {
    std::erase_if(itemMachines, [](const eng::Handle<Mechanism>& h) { return !h; });
}

void BeltEngine::Update() {
    if (!isRun) return;
    mechanismLen = static_cast<int>(mechanisms.size());
    for (int i = mechanismLen - 1; i >= 0; --i)
        if (auto* part = mechanisms[static_cast<std::size_t>(i)].get()) part->Drive();
    if (auto* g = grinder()) g->Drive();
}

void BeltEngine::play() {
    isRun = true;
    if (auto* m = material()) m->play();
    if (auto* c = cream()) c->play();
    pruneItems();
    itemMechanismLen = static_cast<int>(itemMachines.size());
    for (int i = itemMechanismLen - 1; i >= 0; --i)
        if (auto* item = itemMachines[static_cast<std::size_t>(i)].get()) item->play();
}

void BeltEngine::updateVelocity(float v) {
    velocity = v;
    pruneItems();
    // Copies: an item or part may leave the belt from inside setVelocity.
    const auto items = itemMachines;
    // The copied handles still reach an item that left the list during the walk, as long as it
    // exists.
    itemMechanismLen = static_cast<int>(items.size());
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if (auto* item = it->get()) item->setVelocity(v);
    mechanismLen = static_cast<int>(mechanisms.size());
    for (auto it = mechanisms.rbegin(); it != mechanisms.rend(); ++it)
        if (auto* part = it->get()) part->setVelocity(v);
}

void BeltEngine::updateOffset() {
    for (auto& ref : mechanisms)
        if (auto* part = ref.get()) part->setOffset();
}

void BeltEngine::changeState(int state) {
    for (auto& ref : mechanisms)
        if (auto* part = ref.get()) part->changeState(state);
    if (auto* g = grinder()) g->changeState(state);
}

void BeltEngine::updateMaterialSpeed(int n) {
    if (auto* m = material()) m->createCountMinute(n);
}

// Nothing checks for duplicates: an item added twice is told each speed twice, and removeMechanism
// erases both entries.
void BeltEngine::addItemMechanism(Mechanism& item) { itemMachines.emplace_back(&item); }

void BeltEngine::addItemMechanism(Mechanism& item, float v) {
    item.powVelocity(v);
    addItemMechanism(item);
}

void BeltEngine::removeMechanism(Mechanism& item) {
    std::erase_if(itemMachines, [&](const eng::Handle<Mechanism>& h) {
        return h.refersTo(&item) || !h;
    });
}

void BeltEngine::accelerateSpeed(bool accelerate, float deltaX) {
    if (accelerate) {
        // A drag that starts while the belt still slows down starts from the
        // resting speed, not from wherever the slow-down had got to.
        if (slowDownTween.isActive()) slowDownTween.complete();
        // From a resting speed of -0.5, a deltaX of 2 gives -2.5; a following deltaX of 1 in the
        // same drag gives -1.5, not -3.5.
        float base = preAccelerateSpeed;
        if (!isAccelerate) {
            base = velocity;
            preAccelerateSpeed = velocity;
            isAccelerate = true;
        }
        // Every update of one drag starts again from the base: a long drag
        // is as fast as its latest flick, not the sum of them.
        velocity = base - deltaX;
        updateVelocity(velocity);
        if (auto* g = grinder()) g->accelerateSpeed(deltaX);
        if (auto* c = cream()) c->accelerateSpeed(deltaX);
        return;
    }

    // Clearing the flag makes the next drag record its base anew. A release without a drag also
    // eases to preAccelerateSpeed, which is 0 until a drag or setPreVelocity sets it.
    isAccelerate = false;
    // A second release must not leave two slow-downs pulling at the speed.
    if (slowDownTween.isActive()) slowDownTween.kill();
    const float start = velocity;
    // The target is fixed when the tween is made, but onComplete reads preAccelerateSpeed again,
    // so a setPreVelocity during the slow-down still decides the final speed.
    slowDownTween = eng::Tween::to([this] { return velocity; },
                                   [this](float value) { updateVelocity(value); },
                                   preAccelerateSpeed, Config::slowDownSpeedTime)
                        .from(start)
                        .link(*this)
                        .onComplete([this] { updateVelocity(preAccelerateSpeed); });
    if (auto* g = grinder()) g->startSlowDownTween();
    if (auto* c = cream()) c->startSlowDownTween();
    // The field shows the resting speed at once, while parts and items keep the dragged speed
    // until the tween hands them a new one. That is why start was saved before this line.
    velocity = preAccelerateSpeed;
}
