/*
 * Registers three scrolling components with the engine's component registry, each under a string
 * equal to its class name.
 */
#include "engine/scene/ComponentRegistry.h"
#include "game/lines/BeltScroll.h"
#include "game/lines/DropCameraScroll.h"
#include "game/lines/LineComponents.h"
#include "game/lines/ScrollMove.h"

void registerFactoryViewComponents() {
    eng::ComponentRegistry::add<BeltScroll>("BeltScroll");
    eng::ComponentRegistry::add<ScrollMove>("ScrollMove");
    eng::ComponentRegistry::add<DropCameraScroll>("DropCameraScroll");
}
