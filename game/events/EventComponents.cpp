/*
 * Registers the event components with the engine's registry, each under a string equal to its
 * class name; the string is separate from the type, so renaming a class leaves the registered name
 * as it was.
 */
#include "game/events/EventComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/events/BuffItem.h"
#include "game/events/CommonTipUI.h"
#include "game/events/Dashboard.h"
#include "game/events/EventBtnAds.h"
#include "game/events/EventPanelPreview.h"
#include "game/events/EventUI.h"

void registerEventComponents() {
    using eng::ComponentRegistry;
    ComponentRegistry::add<EventUI>("EventUI");
    ComponentRegistry::add<BuffItem>("BuffItem");
    ComponentRegistry::add<EventBtnAds>("EventBtnAds");
    ComponentRegistry::add<CommonTipUI>("CommonTipUI");
    ComponentRegistry::add<Dashboard>("Dashboard");
    ComponentRegistry::add<EventPanelPreview>("EventPanelPreview");
}
