/*
 * Fills the registry that pairs names with component types. Subsystems list their own types in
 * register functions, which run first, engine before game; the classes named directly here are
 * then added one by one. It has to run before a lookup by name can rely on these types.
 */
#include "game/GameComponents.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/UIComponents.h"
#include "game/collection/CollectionComponents.h"
#include "game/core/GameController.h"
#include "game/core/GameMgr.h"
#include "game/core/LoadingScene.h"
#include "game/data/GameDataMgr.h"
#include "game/data/Localization.h"
#include "game/effects/EffectComponents.h"
#include "game/events/EventComponents.h"
#include "game/framework/FrameworkComponents.h"
#include "game/framework/ScreenUtils.h"
#include "game/framework/WebRequestMonitor.h"
#include "game/framework/WindowStack.h"
#include "game/lines/LineComponents.h"
#include "game/platform/PlatformComponents.h"
#include "game/save/ArchiveMgr.h"
#include "game/settings/SettingsComponents.h"
#include "game/shopscreen/ShopScreenComponents.h"
#include "game/ui/ScreenComponents.h"
#include "game/upgrades/UpgradeComponents.h"

// A new component belongs in its subsystem's register function, or in the direct list at the end
// when it has none. Its header must be included here only in the second case, because add takes
// the class as a template argument.
void registerGameComponents() {
    using eng::ComponentRegistry;
    eng::registerAnimatorComponents();
    eng::registerParticleComponents();
    eng::ui::registerUIComponents();
    eng::registerRenderComponents();
    eng::registerPhysicsComponents();
    eng::registerAudioComponents();
    registerFrameworkComponents();
    registerLineComponents();
    registerPlatformComponents();
    registerScreenComponents();
    registerUpgradeComponents();
    registerEffectComponents();
    registerEventComponents();
    registerCollectionComponents();
    registerShopScreenComponents();
    registerSettingsComponents();
    // The string is the key and is independent of the C++ name: when a class is renamed it must
    // stay as it is, or data holding the old name no longer matches.
    ComponentRegistry::add<LoadingScene>("LoadingScene");
    ComponentRegistry::add<GameController>("GameController");
    ComponentRegistry::add<ArchiveMgr>("ArchiveMgr");
    ComponentRegistry::add<GameDataMgr>("GameDataMgr");
    ComponentRegistry::add<GameMgr>("GameMgr");
    ComponentRegistry::add<LanguageTxt>("LanguageTxt");
    // Keys leave out the namespaces, so classes with the same short name in different namespaces
    // would need different keys.
    ComponentRegistry::add<CommonWorkFlow::WebRequestMonitor>("WebRequestMonitor");
    ComponentRegistry::add<CommonWorkFlow::UIBase::PanelManager>("PanelManager");
    ComponentRegistry::add<CommonWorkFlow::UIBase::WindowSwitch>("WindowSwitch");
    ComponentRegistry::add<CommonWorkFlow::UIBase::BaseView>("BaseView");
    ComponentRegistry::add<CommonWorkFlow::DeviceUtil>("DeviceUtil");
    ComponentRegistry::add<CommonWorkFlow::BezierBase>("BezierBase");
}
