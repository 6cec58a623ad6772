/*
 * Adds the framework's component classes to the engine's component registry, each under a text
 * name that matches its class name. Nothing is registered at load time: it happens when
 * registerFrameworkComponents is called.
 */
#include "game/framework/FrameworkComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/framework/Adaptation.h"
#include "game/framework/AnimationHelpers.h"
#include "game/framework/BaseUI.h"
#include "game/framework/DoTweener.h"
#include "game/framework/PPTextureManage.h"

void registerFrameworkComponents() {
    using eng::ComponentRegistry;
    using namespace CommonWorkFlow;
    ComponentRegistry::add<BaseUI>("BaseUI");
    ComponentRegistry::add<ControlAnimation>("ControlAnimation");
    ComponentRegistry::add<AnimatorHelper>("AnimatorHelper");
    ComponentRegistry::add<Animator_Effect_hide>("Animator_Effect_hide");
    ComponentRegistry::add<AutoHide>("AutoHide");
    ComponentRegistry::add<ShakeCamera>("ShakeCamera");
    // The tween bases DoTweener and ValueTweener are not listed. ValueTweener cannot be created by
    // itself, since current, apply and runTime are pure virtual.
    ComponentRegistry::add<HCTweenAlpha>("HCTweenAlpha");
    ComponentRegistry::add<HCTweenSpriteAlpha>("HCTweenSpriteAlpha");
    ComponentRegistry::add<HCTweenTextAlpha>("HCTweenTextAlpha");
    ComponentRegistry::add<HCTweenLocalPosition>("HCTweenLocalPosition");
    // An empty subclass of HCTweenLocalPosition, registered as a type of its own so that both
    // names give the same fields and movement.
    ComponentRegistry::add<HCTweenPosition>("HCTweenPosition");
    ComponentRegistry::add<HCTweenRectTranPosition>("HCTweenRectTranPosition");
    ComponentRegistry::add<HCTweenLocalRotation>("HCTweenLocalRotation");
    ComponentRegistry::add<HCTweenScale>("HCTweenScale");
    ComponentRegistry::add<UICanvasAdptiveCom>("UICanvasAdptiveCom");
    ComponentRegistry::add<UguiAdp>("UguiAdp");
    ComponentRegistry::add<BgScaleAdp>("BgScaleAdp");
    ComponentRegistry::add<PPTextureManage>("PPTextureManage");
}
