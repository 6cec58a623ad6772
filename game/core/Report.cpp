#include "game/core/Report.h"

#include "engine/scene/World.h"
#include "game/base/Ports.h"
#include "game/core/GameMgr.h"
#include "game/data/GameDataMgr.h"
#include "game/save/ArchiveMgr.h"

nlohmann::ordered_json buildGameReport() {
    nlohmann::ordered_json r;
    auto* world = eng::World::current();
    r["scene"] = world ? world->activeScene().name() : "";
    auto* game = GameMgr::getInst();
    if (!game) {
        r["game"] = nullptr;
        r["calls"] = Ports::calls();
        return r;
    }
    r["level"] = game->level;
    r["maxLevel"] = game->maxLevel;
    r["gold"] = game->gold().toString();
    r["needExp"] = game->needExp().toString();
    r["maxExp"] = game->maxExp.toString();
    r["loginNum"] = game->loginNum;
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
        lines.push_back({{"id", e->id}, {"lv", e->lv}, {"state", e->state},
                         {"rebirthLv", e->rebirthLv}, {"unlockAdsNum", e->unlockAdsNum}});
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
    r["logicLoopIndex"] = game->logicLoopIndex();
    r["playTime"] = game->playTime;
    r["offLineSecond"] = game->offLineSecond;
    r["offLineBuffSecond"] = game->offLineBuffSecond;
    r["lastOffLineTime"] = game->lastOffLineTime;
    if (auto* data = GameDataMgr::getInst()) r["languageID"] = data->languageID();
    r["calls"] = Ports::calls();
    return r;
}
