/*
 * Registers the two drawing component types under the names that ComponentRegistry knows them by.
 */
#include "engine/render/RenderComponents.h"

#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ComponentRegistry.h"

namespace eng {

void registerRenderComponents() {
    ComponentRegistry::add<Camera>("Camera");
    ComponentRegistry::add<SpriteRenderer>("SpriteRenderer");
}

} // namespace eng
