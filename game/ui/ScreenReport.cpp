/*
 * Adds three sections to the report, each a callback that looks up the current world when it runs
 * and writes nothing if there is none. Two of them walk the live components and pick theirs by
 * dynamic_cast; the third asks the offline dialog for its open offer.
 */
#include "game/ui/ScreenReport.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/core/GameApp.h"
#include "game/core/Report.h"
#include "game/lines/BeltItems.h"
#include "game/lines/Engine.h"
#include "game/ui/UIOfflinePanel.h"

namespace {
// Walks up the parents and prepends each name, so an object Fill under ExpBar under TopBG yields
// "TopBG/ExpBar/Fill".
std::string pathOf(const eng::GameObject& obj) {
    std::string path = obj.name();
    for (const eng::GameObject* p = obj.parent(); p; p = p->parent())
        path = p->name() + "/" + path;
    return path;
}
} // namespace

void installScreenReport() {
    // Each line's object by id: its name follows the line's kind, not its id.
    addReportSection("linePaths", [](nlohmann::ordered_json& out) {
        auto* world = eng::World::current();
        if (!world) return;
        for (eng::Component* c : world->liveComponents())
            if (auto* line = dynamic_cast<Engine*>(c))
                out[std::to_string(line->id)] = pathOf(line->gameObject());
    });
    // The creatures riding the belts now, with the path a scripted tap takes.
    addReportSection("pestCreatures", [](nlohmann::ordered_json& out) {
        auto* world = eng::World::current();
        if (!world) return;
        for (eng::Component* c : world->liveComponents()) {
            auto* pest = dynamic_cast<PestItemLife*>(c);
            if (!pest || !pest->isUse || !pest->isActiveAndEnabled()) continue;
            const std::string path = pathOf(pest->gameObject());
            std::string why;
            // Only whether a position was found is reported; the reason collected in why is
            // dropped.
            const bool tappable = tapPosition(*world, path, why).has_value();
            out.push_back({{"id", pest->id}, {"path", path}, {"tappable", tappable}});
        }
    });
    addReportSection("offlinePanel", [](nlohmann::ordered_json& out) {
        auto* world = eng::World::current();
        auto* panel = world ? world->FindObjectOfType<UIOfflinePanel>() : nullptr;
        const auto offer = panel ? panel->offer() : std::nullopt;
        // An empty offer covers a missing panel, a hidden one and one already paid, and leaves the
        // section untouched.
        if (!offer) return;
        out = {{"seconds", offer->seconds},
               {"base", offer->base.toString()},
               {"collect", offer->collect.toString()},
               {"video", offer->video.toString()}};
    });
}
