/*
 * Ties the three panel classes to the type names under which the engine's registry knows them, so
 * it must run before they are created by name.
 */
#include "game/upgrades/UpgradeComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/upgrades/BeltLevelUpUI.h"
#include "game/upgrades/BeltUnLockUI.h"
#include "game/upgrades/OpenNewBeltEffectUI.h"

void registerUpgradeComponents() {
    using eng::ComponentRegistry;
    ComponentRegistry::add<BeltLevelUpUI>("BeltLevelUpUI");
    ComponentRegistry::add<BeltUnLockUI>("BeltUnLockUI");
    ComponentRegistry::add<OpenNewBeltEffectUI>("OpenNewBeltEffectUI");
}
