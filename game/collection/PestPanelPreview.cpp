/*
 * Runs PestUI's Init first, because OpenGetNewItem returns at once until Init has found Show, then
 * shows the chosen catch.
 */
#include "game/collection/PestPanelPreview.h"

#include "engine/core/FieldReader.h"
#include "engine/scene/GameObject.h"
#include "game/collection/PestUI.h"

void PestPanelPreview::Deserialize(eng::FieldReader& f) {
    f.read("catchPest", catchPest);
}

void PestPanelPreview::Start() {
    auto* screen = gameObject().GetComponent<PestUI>();
    if (!screen) return;
    screen->Init();
    if (catchPest >= 0) screen->OpenGetNewItem(catchPest);
}
