/*
 * Pairs each component class of the pest screen with the string ComponentRegistry knows it by; the
 * string is written out separately, so renaming a class does not change its registered name.
 */
#include "game/collection/CollectionComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/collection/PestIntroduceUI.h"
#include "game/collection/PestItems.h"
#include "game/collection/PestPanelPreview.h"
#include "game/collection/PestUI.h"

void registerCollectionComponents() {
    using eng::ComponentRegistry;
    ComponentRegistry::add<PestUI>("PestUI");
    ComponentRegistry::add<PestItems>("PestItems");
    ComponentRegistry::add<PestIntroduceUI>("PestIntroduceUI");
    ComponentRegistry::add<PestOutLinePriceUI>("PestOutLinePriceUI");
    ComponentRegistry::add<PestPanelPreview>("PestPanelPreview");
}
