/*
 * Binds five component types to string keys spelled like their class names, so renaming a class
 * leaves its key unchanged; registerLineComponents() runs this step fourth, after the rows.
 */
#include "engine/scene/ComponentRegistry.h"
#include "game/lines/EngineUI.h"
#include "game/lines/FlyGold.h"
#include "game/lines/GatherAnimation.h"
#include "game/lines/LineComponents.h"
#include "game/lines/Pai.h"

void registerLinePanelComponents() {
    using eng::ComponentRegistry;
    ComponentRegistry::add<EngineUI>("EngineUI");
    ComponentRegistry::add<Pai>("Pai");
    ComponentRegistry::add<FlyGold>("FlyGold");
    ComponentRegistry::add<GatherAnimationController>("GatherAnimationController");
    ComponentRegistry::add<AnimationManager>("AnimationManager");
}
