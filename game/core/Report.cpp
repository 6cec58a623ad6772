/*
 * Collects the state of a running game into one ordered JSON object. buildGameReport writes the
 * scene name, the panels that count as visible, the game state's own fields, the registered
 * sections and last the calls kept by Ports. The sections sit in one map shared by
 * addReportSection and addSections, so a section has to be registered before a report is built to
 * appear in it. Without a game state the report is shorter, but still carries scene, panels,
 * sections and calls.
 */
#include "game/core/Report.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/base/Ports.h"
#include "game/core/GameMgr.h"
#include "game/data/GameDataMgr.h"
#include "game/framework/BaseUI.h"
#include "game/save/ArchiveMgr.h"

#include <algorithm>
#include <iterator>
#include <map>

namespace {
// Being a function-local static, the map is built on first use, so a section can be registered
// even while globals elsewhere are still being initialised. The map is sorted: sections come out
// in key order, not in the order they were added.
std::map<std::string, ReportSection>& sections() {
    static std::map<std::string, ReportSection> s;
    return s;
}

// The main screen's dialogs by class. Some are never switched off but parked
// out of sight, so being active is not being shown.
const char* const kDialogs[] = {
    "UIOfflinePanel",  "UILevelUpPanel",      "UITipPanel", "LoadingADSPanel", "NoEnoughTip",
    "BeltLevelUpUI",   "OpenNewBeltEffectUI", "PestUI",     "PestIntroduceUI", "UIShopPanel",
    "UIAwartTipPanel", "Dashboard",           "CommonTipUI"};

// Dialogs that stay active while closed and show a child of theirs instead.
const std::pair<const char*, const char*> kShownByChild[] = {{"PestUI", "bg"}};

// An object without a RectTransform has no bounds to test and counts as on screen. The comparisons
// are strict, so a panel that only touches an edge is off: x = -200 with width 200 gives xMax 0,
// which fails.
bool onScreen(const eng::GameObject& obj) {
    const auto* rect = obj.GetComponent<eng::ui::RectTransform>();
    if (!rect) return true;
    const eng::Rect b = rect->worldBounds();
    const eng::Vec2 screen = eng::ui::Canvas::screenSize();
    return b.xMax() > 0 && b.yMax() > 0 && b.x < screen.x && b.y < screen.y;
}

// Dialogs not listed in kShownByChild pass unchanged. For a listed one the child decides, and a
// child that cannot be found means not shown.
bool childShown(const std::string& name, const eng::GameObject& obj) {
    for (const auto& [dialog, child] : kShownByChild) {
        if (name != dialog) continue;
        const eng::GameObject* shown = obj.Find(child);
        return shown && shown->activeInHierarchy();
    }
    return true;
}

// Both arrays are written even when there is no world, so a reader finds empty lists rather than
// absent keys.
void addShownPanels(nlohmann::ordered_json& r, const eng::World* world) {
    nlohmann::ordered_json windows = nlohmann::ordered_json::array();
    nlohmann::ordered_json dialogs = nlohmann::ordered_json::array();
    if (world) {
        for (eng::Component* c : world->liveComponents()) {
            if (!c->isActiveAndEnabled()) continue;
            const std::string name = eng::ComponentRegistry::nameOf(*c);
            // The BaseUI test comes first, so a class that is also named in kDialogs is listed
            // once, under windows, and skips the position and child tests.
            if (dynamic_cast<CommonWorkFlow::BaseUI*>(c)) {
                windows.push_back(name.empty() ? "BaseUI" : name);
            } else if (std::find(std::begin(kDialogs), std::end(kDialogs), name) !=
                           std::end(kDialogs) &&
                       onScreen(c->gameObject()) && childShown(name, c->gameObject())) {
                dialogs.push_back(name);
            }
        }
    }
    r["windows"] = std::move(windows);
    r["dialogs"] = std::move(dialogs);
}

void addSections(nlohmann::ordered_json& r) {
    for (const auto& [key, section] : sections()) {
        nlohmann::ordered_json value;
        // The section runs while the map is being walked, so it must not remove its own key: that
        // would destroy both the function being run and the entry the loop stands on.
        section(value);
        if (!value.is_null()) r[key] = std::move(value);
    }
}
} // namespace

void addReportSection(const std::string& key, ReportSection section) {
    if (section)
        sections()[key] = std::move(section);
    else
        sections().erase(key);
}

nlohmann::ordered_json buildGameReport() {
    nlohmann::ordered_json r;
    auto* world = eng::World::current();
    r["scene"] = world ? world->activeScene().name() : "";
    auto* game = GameMgr::getInst();
    addShownPanels(r, world);
    // The null "game" entry marks a run that has no game state; the full path below does not write
    // that key.
    if (!game) {
        r["game"] = nullptr;
        addSections(r);
        r["calls"] = Ports::calls();
        return r;
    }
    r["level"] = game->level;
    r["maxLevel"] = game->maxLevel;
    // Gold and experience amounts go out as text, not as JSON numbers, so a reader has to parse
    // them.
    r["gold"] = game->gold().toString();
    r["needExp"] = game->needExp().toString();
    r["maxExp"] = game->maxExp.toString();
    r["loginNum"] = game->loginNum;
    r["guideIndex"] = game->guideIndex;
    if (auto* archives = ArchiveMgr::getInst()) {
        r["loginDay"] = archives->curArchive.loginDay;
        r["birthDay"] = archives->curArchive.birthDay;
        r["preLoginDay"] = archives->curArchive.preLoginDay.value_or("");
    }
    r["maxUnlockEngineID"] = game->maxUnlockEngineID;
    r["globalSellScale"] = game->globalSellScale;
    nlohmann::ordered_json lines = nlohmann::ordered_json::array();
    for (auto& [id, e] : *game->engineDic) {
        if (!e) continue;
        // A braced list of name and value pairs becomes one JSON object, so each pass appends a
        // single object to the array.
        lines.push_back({{"id", e->id},
                         {"lv", e->lv},
                         {"state", e->state},
                         {"rebirthLv", e->rebirthLv},
                         {"unlockAdsNum", e->unlockAdsNum}});
    }
    r["engineDic"] = std::move(lines);
    nlohmann::ordered_json buffs = nlohmann::ordered_json::array();
    for (auto& b : *game->buffLst) {
        if (!b) continue;
        buffs.push_back({{"type", static_cast<int>(b->type)},
                         {"times", b->times},
                         {"totalTime", b->totalTime},
                         {"isVip", b->isVip}});
    }
    r["buffLst"] = std::move(buffs);
    // Only the pests the player has met: the rest of the collection is zeros.
    nlohmann::ordered_json pests = nlohmann::ordered_json::array();
    // With no pest dictionary the report still gets an empty "pests" array.
    if (game->pestDic)
        for (auto& [id, p] : *game->pestDic)
            if (p && (p->level > 0 || p->Fragment > 0 || p->tempFragment > 0))
                pests.push_back({{"id", p->Id},
                                 {"level", p->level},
                                 {"Fragment", p->Fragment},
                                 {"tempFragment", p->tempFragment}});
    r["pests"] = std::move(pests);
    r["logicLoopIndex"] = game->logicLoopIndex();
    r["playTime"] = game->playTime;
    r["offLineSecond"] = game->offLineSecond;
    r["offLineBuffSecond"] = game->offLineBuffSecond;
    r["lastOffLineTime"] = game->lastOffLineTime;
    if (auto* data = GameDataMgr::getInst()) r["languageID"] = data->languageID();
    // Sections run after the fields above, so a section whose key matches one of them replaces its
    // value.
    addSections(r);
    r["calls"] = Ports::calls();
    return r;
}
