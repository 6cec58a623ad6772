#pragma once
// The save record and its nested records, field for field in file order.
// How each field is written, read, checked and copied into the game state is
// one row of its record's table in ArchiveRecords.cpp.
// The maps and the buff list are shared with the game state, not copied:
// a null pointer is "none", as in a new archive.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/base/GameTypes.h"
#include "game/base/InsertionMap.h"

struct EngineInfo {
    std::int32_t id = 0;
    std::int32_t lv = 0;
    std::int32_t earnLv = 0;
    std::int32_t productivityLv = 0;
    std::int32_t beltLv = 0;
    std::int32_t state = 0; // 0 locked, 2 unlocked
    std::int32_t unlockAdsNum = 0;
    std::int32_t unlockLv = 0;
    std::int32_t rebirthLv = 0;
};

struct PestInfo {
    std::int32_t Id = 0;
    std::int32_t Fragment = 0;
    std::int32_t tempFragment = 0;
    std::int32_t level = 0;
    float earnings = 0.0f;
};

struct EventBuffInfo {
    gameEventType type = gameEventType::none;
    std::int32_t times = 0;     // seconds left
    std::int32_t totalTime = 0; // seconds at the start
    bool isVip = false;
};

using EngineDic = InsertionMap<std::int32_t, std::shared_ptr<EngineInfo>>;
using PestDic = InsertionMap<std::int32_t, std::shared_ptr<PestInfo>>;
using BuffList = std::vector<std::shared_ptr<EventBuffInfo>>;

constexpr int kEngineStateLocked = 0;
constexpr int kEngineStateUnlocked = 2;

// Bounds of the saved values the prices grow with. A line's price carries
// 10^(id-1) and 4^rebirthLv and the first line's is worked out in 64 bits,
// so past these a price asks for gigabytes or no longer fits its arithmetic.
// The save's rules refuse a record beyond them and the pricing clamps to them.
constexpr std::int32_t kMaxLineId = 40;
constexpr std::int32_t kMaxLineLevel = 10'000;
// Kinds of pest; the pest map is keyed 0 to kPestKinds - 1.
constexpr std::int32_t kPestKinds = 12;
constexpr std::int32_t kMaxRebirthLv = 15;     // 4^15 still fits a 32-bit price factor
constexpr std::int32_t kMaxSellScale = 10'000; // percent
constexpr std::int32_t kMaxPlayerLevel = 10'000;
// The last tick the file's DateTime clock can name (the end of the year 9999).
constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;

struct Archive {
    std::int32_t level = 1;
    std::string gold = "0";
    std::string needExp = "0";
    std::int32_t loginNum = 0;
    std::int64_t lastOffLineTime = 0;
    float lvOnlineTime = 0.0f;
    std::int32_t useBuffNum = 0;
    std::shared_ptr<EngineDic> engineDic;
    std::shared_ptr<PestDic> pestDic;
    std::shared_ptr<BuffList> buffLst;
    std::int32_t guideIndex = 0;
    std::string vipAccelerateTime;
    bool secretAgree = false;
    std::int32_t virusAccelerateNum = 0;
    std::int32_t productivityAccelerateNum = 0;
    std::int32_t mysteriousGiftNum = 0;
    std::int32_t superAccelerateNum = 0;
    std::int32_t mysteriousStatueNum = 0;
    bool isEvaluate = false;
    std::int32_t rejectEvaluateNum = 0;
    std::string birthDay;
    std::optional<std::string> preLoginDay; // none in a new archive
    std::int32_t loginDay = 0;
    std::optional<std::string> preAutoOpenEvaluateTime; // none in a new archive
    bool unlockBottomBuffEventBtn = false;
    std::int32_t globalSellScale = 100;
};
