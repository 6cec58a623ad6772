/*
 * Adds five effect classes to the engine's component registry, each under its own class name: four
 * that filter a rendered picture and the waving mesh.
 */
#include "game/effects/EffectComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/effects/PostEffects.h"

void registerEffectComponents() {
    using eng::ComponentRegistry;
    ComponentRegistry::add<BloomEffect>("BloomEffect");
    ComponentRegistry::add<RadialBlurEffect2>("RadialBlurEffect2");
    ComponentRegistry::add<RadialBlurEffect>("RadialBlurEffect");
    ComponentRegistry::add<FastDOFPostEffect>("FastDOFPostEffect");
    ComponentRegistry::add<WaterWave>("WaterWave");
}
