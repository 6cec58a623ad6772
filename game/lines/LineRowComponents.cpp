/*
 * Registers the line and its pool by name, as the third step of registerLineComponents().
 */
#include "engine/scene/ComponentRegistry.h"
#include "game/lines/Engine.h"
#include "game/lines/LineComponents.h"
#include "game/lines/MyPool.h"

void registerLineRowComponents() {
    eng::ComponentRegistry::add<Engine>("Engine");
    eng::ComponentRegistry::add<MyPool>("MyPool");
}
