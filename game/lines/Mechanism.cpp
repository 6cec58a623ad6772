// Placeholder: the belts and parts land in their own change.
#include "game/lines/Mechanism.h"

#include "game/lines/Engine.h"

void Mechanism::setEngine(Engine* line) { engine = line; }
void Mechanism::AddForceX(float) {}
void Mechanism::getEngine() {}
void Mechanism::setLight(int) {}
Engine* Mechanism::line() const { return engine.get(); }
