/*
 * Registers ten main-screen component types with the engine's component registry, each under a
 * string equal to its class name.
 */
#include "game/ui/ScreenComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/ui/GameUIMgr.h"
#include "game/ui/LoadingADSPanel.h"
#include "game/ui/MyLanguageUI.h"
#include "game/ui/NoEnoughTip.h"
#include "game/ui/TipObject.h"
#include "game/ui/TopPanelUI.h"
#include "game/ui/UILevelUpPanel.h"
#include "game/ui/UIOfflinePanel.h"
#include "game/ui/UITipPanel.h"

void registerScreenComponents() {
    using eng::ComponentRegistry;
    // Key and type are passed separately, so renaming a class in C++ leaves the string it is
    // registered under unchanged until that literal is edited too.
    ComponentRegistry::add<GameUIMgr>("GameUIMgr");
    ComponentRegistry::add<Guide>("Guide");
    ComponentRegistry::add<LoadingADSPanel>("LoadingADSPanel");
    ComponentRegistry::add<NoEnoughTip>("NoEnoughTip");
    ComponentRegistry::add<UITipPanel>("UITipPanel");
    ComponentRegistry::add<TipObject>("TipObject");
    ComponentRegistry::add<UIOfflinePanel>("UIOfflinePanel");
    ComponentRegistry::add<UILevelUpPanel>("UILevelUpPanel");
    ComponentRegistry::add<TopPanelUI>("TopPanelUI");
    ComponentRegistry::add<MyLanguageUI>("MyLanguageUI");
}
