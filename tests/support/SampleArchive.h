/*
 * Builds one fixed save archive in memory: the values set here come from constants and loop
 * formulas, never from a clock, a file or a random source, so repeated runs work on the same data.
 * Each call creates its own dictionaries and entries, so changing one result leaves the next
 * call's untouched.
 */
#pragma once
// Archives shared by the save tests and the save benchmark.

#include "game/save/Archive.h"

namespace testing_support {

// A late-game archive: 40 lines, 12 pests, running buffs.
inline Archive fullArchive() {
    Archive a;
    a.level = 77;
    // Fifty digits, beyond any 64-bit integer and beyond what a double holds exactly, so the
    // amount has to survive as text.
    a.gold = "98765432109876543210987654321098765432109876543210";
    a.needExp = "123456789012345678901234567890";
    a.loginNum = 321;
    a.lastOffLineTime = 639000000000000000LL;
    a.lvOnlineTime = 12.5f;
    a.useBuffNum = 44;
    a.engineDic = std::make_shared<EngineDic>();
    for (int id = 1; id <= 40; ++id) {
        auto e = std::make_shared<EngineInfo>();
        e->id = id;
        // Levels stay within 1 to 100 and differ for all 40 lines: id 14 gives 99, id 15 wraps
        // round to 6.
        e->lv = 1 + (id * 7) % 100;
        e->state = id <= 38 ? kEngineStateUnlocked : kEngineStateLocked;
        e->unlockAdsNum = id % 3;
        e->rebirthLv = id % 4;
        a.engineDic->set(id, e);
    }
    a.pestDic = std::make_shared<PestDic>();
    for (int id = 0; id < 12; ++id) {
        auto p = std::make_shared<PestInfo>();
        p->Id = id;
        p->Fragment = id * 5;
        p->level = id % 10;
        p->earnings = 0.01f * static_cast<float>(id);
        a.pestDic->set(id, p);
    }
    a.buffLst = std::make_shared<BuffList>();
    // Only the first entry spells out std::pair; it fixes the element type the two bare braces are
    // converted to.
    for (auto [type, left] : {std::pair{gameEventType::ads, 900}, {gameEventType::virusAccelerate, 30},
                              {gameEventType::mysteriousGift, 5}}) {
        auto b = std::make_shared<EventBuffInfo>();
        b->type = type;
        b->times = left;
        b->totalTime = left * 2;
        b->isVip = type == gameEventType::ads;
        a.buffLst->push_back(b);
    }
    a.guideIndex = 10;
    a.vipAccelerateTime = "20261221";
    a.secretAgree = true;
    a.virusAccelerateNum = 1;
    a.productivityAccelerateNum = 2;
    a.mysteriousGiftNum = 3;
    a.superAccelerateNum = 4;
    a.mysteriousStatueNum = 5;
    a.isEvaluate = true;
    a.rejectEvaluateNum = 2;
    a.birthDay = "20260101";
    a.preLoginDay = "20261221";
    a.loginDay = 99;
    // An explicitly absent value, so the archive covers the empty state of an optional too.
    a.preAutoOpenEvaluateTime = std::nullopt;
    a.unlockBottomBuffEventBtn = true;
    a.globalSellScale = 196;
    return a;
}

} // namespace testing_support
