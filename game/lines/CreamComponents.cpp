#include "engine/scene/ComponentRegistry.h"
#include "game/lines/CreamEffect.h"
#include "game/lines/IceCreamMachines.h"
#include "game/lines/LineComponents.h"

void registerCreamComponents() {
    using eng::ComponentRegistry;
    ComponentRegistry::add<IceCream>("IceCream");
    ComponentRegistry::add<OneIceCream>("OneIceCream");
    ComponentRegistry::add<IceCreamBlock>("IceCreamBlock");
    ComponentRegistry::add<IceCreamTwoBlock>("IceCreamTwoBlock");
    ComponentRegistry::add<CreamEffect>("CreamEffect");
    ComponentRegistry::add<MyAnimationEvent>("MyAnimationEvent");
}
