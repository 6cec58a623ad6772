/*
 * Registers the belt, grinder, gear, item and pest components of the lines with the engine's
 * component registry, each under a string equal to its class name.
 */
#include "engine/scene/ComponentRegistry.h"
#include "game/lines/Belt.h"
#include "game/lines/BeltEngine.h"
#include "game/lines/BeltItems.h"
#include "game/lines/Gears.h"
#include "game/lines/Grinders.h"
#include "game/lines/LineComponents.h"
#include "game/lines/MaterialMachine.h"
#include "game/lines/Pests.h"

void registerMechanismComponents() {
    using eng::ComponentRegistry;
    // The type and its string are given separately, so the compiler does not check that they
    // agree: renaming a class leaves its registered name as it was.
    ComponentRegistry::add<BeltEngine>("BeltEngine");
    ComponentRegistry::add<Belt>("Belt");
    ComponentRegistry::add<MaterialMachine>("MaterialMachine");
    ComponentRegistry::add<BeltItem>("BeltItem");
    ComponentRegistry::add<BeltItemOut>("BeltItemOut");
    ComponentRegistry::add<PestItemLife>("PestItemLife");
    ComponentRegistry::add<ColliderTag>("ColliderTag");
    ComponentRegistry::add<PestBirth>("PestBirth");
    ComponentRegistry::add<CheckPest>("CheckPest");
    ComponentRegistry::add<GearGrinder>("GearGrinder");
    ComponentRegistry::add<GearGrinderSingle>("GearGrinderSingle");
    ComponentRegistry::add<GearGrinderBlock>("GearGrinderBlock");
    ComponentRegistry::add<Gear>("Gear");
    ComponentRegistry::add<GearYing>("GearYing");
    ComponentRegistry::add<Huosai>("Huosai");
}
