/*
 * Adds the shop screen's component classes to the engine's registry, each under a string equal to
 * its class name; renaming a class does not change that string.
 */
#include "game/shopscreen/ShopScreenComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/shopscreen/ShopItem.h"
#include "game/shopscreen/ShopPreview.h"
#include "game/shopscreen/UIAwartTipPanel.h"
#include "game/shopscreen/UIShopPanel.h"

void registerShopScreenComponents() {
    using eng::ComponentRegistry;
    ComponentRegistry::add<UIShopPanel>("UIShopPanel");
    ComponentRegistry::add<ShopItem>("ShopItem");
    ComponentRegistry::add<UIAwartTipPanel>("UIAwartTipPanel");
    ComponentRegistry::add<ShopPreview>("ShopPreview");
}
