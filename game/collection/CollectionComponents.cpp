#include "game/collection/CollectionComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/collection/PestUI.h"

void registerCollectionComponents() {
    using eng::ComponentRegistry;
    ComponentRegistry::add<PestUI>("PestUI");
}
