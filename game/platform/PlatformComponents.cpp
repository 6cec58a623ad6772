#include "game/platform/PlatformComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/platform/PlatformHelper.h"

void registerPlatformComponents() {
    eng::ComponentRegistry::add<PlatformHelper>("PlatformHelper");
}
