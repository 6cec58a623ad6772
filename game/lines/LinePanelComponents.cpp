#include "engine/scene/ComponentRegistry.h"
#include "game/lines/LineComponents.h"

void registerLinePanelComponents() {}
