/*
 * Plays the game by fixed rules, one action at a time. act calls step until it returns nothing;
 * step tries a player level first, then the next locked line, a rebirth and last a line level, and
 * applies the first that goes through directly to GameMgr. Only the strategy and the callback are
 * held here, so each decision is worked out afresh from the state the previous action left.
 */
#include "game/sim/Player.h"

#include "game/base/Ports.h"
#include "game/core/Rewards.h"
#include "game/data/GameDataMgr.h"

#include <algorithm>

namespace sim {

std::string describe(const Action& a) {
    switch (a.kind) {
    case Action::lineLevel:
        return "line " + std::to_string(a.id) + " to level " + std::to_string(a.level);
    case Action::unlock:
        return "line " + std::to_string(a.id) + " unlocked";
    case Action::unlockVideo:
        return "video for line " + std::to_string(a.id);
    case Action::playerLevel:
        return "player level " + std::to_string(a.id);
    case Action::rebirth:
        return "line " + std::to_string(a.id) + " reborn (" + std::to_string(a.level) + ")";
    }
    return {};
}

// Without loaded data or a matching row the answer is 1, so the line counts as open to a player of
// level 1.
int Player::openingLevel(int lineId) {
    if (const auto* data = GameDataMgr::getInst())
        for (const auto& row : data->levelData.allData)
            if (row.unlockBeltID == lineId) return row.level;
    return 1;
}

bool Player::runs(const GameMgr& gm, int id) const {
    auto info = gm.getEngineInfo(id);
    if (!info || info->state != kEngineStateUnlocked) return false;
    return gm.maxUnlockEngineID - id < m_strategy.linesInView;
}

std::shared_ptr<EngineInfo> Player::nextLocked(const GameMgr& gm) const {
    for (auto& [id, info] : *gm.engineDic)
        if (info && info->state != kEngineStateUnlocked && gm.isCanUnlockEngine(id)) return info;
    return nullptr;
}

std::optional<std::pair<int, BigInteger>> Player::wantedLevel(const GameMgr& gm) const {
    std::optional<std::pair<int, BigInteger>> best;
    auto consider = [&](int id, const EngineInfo& info) {
        BigInteger price = gm.getBeltUpNeedGold(id, BeltUpType::beltSpeed, info.lv);
        // The strict comparison keeps the first line found when prices are equal.
        if (!best || price < best->second) best = {id, std::move(price)};
    };
    // The newest line is wanted whatever it costs; once it is at the top level, the search below
    // takes over.
    if (m_strategy.buy == Purchase::newest) {
        auto top = gm.getEngineInfo(gm.maxUnlockEngineID);
        if (top && top->lv < GameMgr::kTopLineLevel) {
            consider(top->id, *top);
            return best;
        }
    }
    for (auto& [id, info] : *gm.engineDic)
        if (info && info->lv < GameMgr::kTopLineLevel && runs(gm, id)) consider(id, *info);
    return best;
}

std::optional<BigInteger> Player::nextCost(const GameMgr& gm) const {
    if (auto want = wantedLevel(gm)) return want->second;
    return std::nullopt;
}

std::optional<Action> Player::step(GameMgr& gm) const {
    // The top bar's level-up button, then the reward dialog's choice.
    if (gm.canUpLevel() && gm.upGradeLevel()) {
        const int times =
            m_strategy.videos ? rewards::kLevelUpVideoTimes : rewards::kLevelUpCollectTimes;
        const BigInteger award =
            gm.getOffLineGold(rewards::levelUpAwardSeconds(gm.level)) * BigInteger(times);
        gm.addGold(award, true);
        return Action{Action::playerLevel, gm.level, 0, BigInteger(0)};
    }
    // The unlock view: free from the opening level; before it, with videos,
    // one video for each level still missing (line 2 offers no video).
    if (auto next = nextLocked(gm)) {
        const int openLv = openingLevel(next->id);
        bool open = gm.level >= openLv;
        if (!open && m_strategy.videos && next->id != 2) {
            ++next->unlockAdsNum;
            // With an opening level of 10 and a player at level 7, three videos are needed: the
            // first two return as unlockVideo, the third opens the line in the same step. The
            // count stays in the line's info, so it adds up over steps.
            open = next->unlockAdsNum >= openLv - gm.level;
            if (!open) return Action{Action::unlockVideo, next->id, 0, BigInteger(0)};
        }
        if (open) {
            next->state = kEngineStateUnlocked;
            gm.maxUnlockEngineID = std::max(gm.maxUnlockEngineID, next->id);
            Ports::lineManager().unlockEngine(next->id, openLv);
            return Action{Action::unlock, next->id, next->lv, BigInteger(0)};
        }
    }
    // The level-up panel's rebirth, paid by a video.
    if (m_strategy.videos && m_strategy.rebirth) {
        for (auto& [id, info] : *gm.engineDic) {
            if (!info || !gm.canRebirthEngine(id)) continue;
            gm.rebirthEngine(*info);
            Ports::lineManager().upGradeEngine(id);
            return Action{Action::rebirth, id, info->rebirthLv, BigInteger(0)};
        }
    }
    // The level-up panel's one-level button.
    if (auto want = wantedLevel(gm); want && gm.canBuy(want->second)) {
        gm.upGradeEngine(want->first, BeltUpType::beltSpeed, 1, want->second);
        auto info = gm.getEngineInfo(want->first);
        return Action{Action::lineLevel, want->first, info ? info->lv : 0, want->second};
    }
    // Also reached when the wanted level is too dear: no other line is tried instead, so the gold
    // is kept for it.
    return std::nullopt;
}

std::vector<Action> Player::act(GameMgr& gm) const {
    std::vector<Action> done;
    while (auto a = step(gm)) {
        // A player level's id is no line, and a counted video leaves its line locked, so neither
        // is reported.
        if (m_changed && a->kind != Action::playerLevel && a->kind != Action::unlockVideo)
            m_changed(a->id);
        done.push_back(std::move(*a));
    }
    return done;
}

} // namespace sim
