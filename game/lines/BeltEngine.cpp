// Placeholder: the belts land in their own change.
#include "game/lines/BeltEngine.h"

#include "game/lines/MaterialMachine.h"

MaterialMachine* BeltEngine::material() const { return materialMachine.get(); }

void BeltEngine::Deserialize(eng::FieldReader&) {}
void BeltEngine::Update() {}
void BeltEngine::play() {}
void BeltEngine::updateVelocity(float v) { velocity = v; }
void BeltEngine::updateOffset() {}
void BeltEngine::changeState(int) {}
void BeltEngine::updateMaterialSpeed(int) {}
void BeltEngine::addItemMechanism(Mechanism& item) { itemMachines.emplace_back(&item); }
void BeltEngine::addItemMechanism(Mechanism& item, float) { addItemMechanism(item); }
void BeltEngine::removeMechanism(Mechanism&) {}
void BeltEngine::accelerateSpeed(bool, float) {}
