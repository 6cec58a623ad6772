/*
 * Enters four component types in the engine's registry, each under its class name as the key, so
 * this must run before a component is looked up by name.
 */
#include "game/platform/PlatformComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/platform/MusicControl.h"
#include "game/platform/PlatformHelper.h"
#include "game/platform/SDKSupervisor.h"

void registerPlatformComponents() {
    using namespace CommonWorkFlow::SDKManager;
    eng::ComponentRegistry::add<PlatformHelper>("PlatformHelper");
    eng::ComponentRegistry::add<MusicControl>("MusicControl");
    eng::ComponentRegistry::add<SDKSupervisorDemo>("SDKSupervisorDemo");
    eng::ComponentRegistry::add<AndroidSDKMsgHandler>("AndroidSDKMsgHandler");
}
