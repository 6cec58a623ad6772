#include "game/ui/ScreenReport.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/core/Report.h"
#include "game/ui/UIOfflinePanel.h"

void installScreenReport() {
    addReportSection("offlinePanel", [](nlohmann::ordered_json& out) {
        auto* world = eng::World::current();
        auto* panel = world ? world->FindObjectOfType<UIOfflinePanel>() : nullptr;
        const auto offer = panel ? panel->offer() : std::nullopt;
        if (!offer) return;
        out = {{"seconds", offer->seconds},
               {"base", offer->base.toString()},
               {"collect", offer->collect.toString()},
               {"video", offer->video.toString()}};
    });
}
