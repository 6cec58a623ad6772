// Placeholder: the material machine lands with the belts.
#include "game/lines/MaterialMachine.h"

void MaterialMachine::Deserialize(eng::FieldReader&) {}
void MaterialMachine::Awake() {}
void MaterialMachine::Start() {}
void MaterialMachine::OnDisable() {}
void MaterialMachine::createCountMinute(int value) { _createCountMinute = value; }
void MaterialMachine::setAnimationIndex(int i) { aniIndex = i; }
void MaterialMachine::createItem() {}
void MaterialMachine::play() { isRun = true; }
eng::Routine MaterialMachine::creationLoop() { co_return; }
