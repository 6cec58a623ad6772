/*
 * Applies shop purchases and free claims to the game state and returns an outcome for the screen
 * to show. A diamond purchase is checked, reported, charged and then applied in one call. A free
 * claim takes two: startFreeClaim starts the cool-down and marks the claim pending, and
 * finishFreeClaim pays it. The pending marks live in the ShopRules object, so both calls must go
 * to the same one, while diamonds, profit, bought flags and the gift summary are shared through
 * Config.
 */
#include "game/core/ShopRules.h"

#include "game/base/Ports.h"
#include "game/core/GameMgr.h"
#include "game/save/Config.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Boost leaves the switch and reaches the final return, which also gives every path a result.
const std::vector<ShopBonusAndBoostAndDiamondInfo>& list(ShopTab tab) {
    switch (tab) {
    case ShopTab::Bonus:
        return Config::BonusInfo;
    case ShopTab::Diamond:
        return Config::DiamondInfo;
    case ShopTab::Boost:
        break;
    }
    return Config::BoostInfo;
}

// The analytics name of a diamond-priced item, empty for any other.
std::string eventName(ShopTab tab, int itemId) {
    if (tab == ShopTab::Bonus && itemId == 1) return "ShopNormalBouns";
    if (tab == ShopTab::Bonus && itemId == 2) return "ShopMagicBouns";
    if (tab == ShopTab::Boost && itemId == 0) return "ShopSkip1";
    if (tab == ShopTab::Boost && itemId == 1) return "ShopSkip3";
    // Profit boosts are numbered from 1 in the event names, so item 2 gives "ShopMachine1" and
    // item 4 gives "ShopMachine3".
    if (tab == ShopTab::Boost && itemId >= 2 && itemId <= 4)
        return "ShopMachine" + std::to_string(itemId - 1);
    return {};
}

// Points at the stored flag itself, so one lookup serves both reading it and setting it after a
// purchase. Null means the item can be bought repeatedly.
bool* boostFlag(int itemId) {
    switch (itemId) {
    case 2:
        return &Config::isBuyBoostProfit1;
    case 3:
        return &Config::isBuyBoostProfit2;
    case 4:
        return &Config::isBuyBoostProfit3;
    default:
        return nullptr;
    }
}

// Catalogue amounts are checked non-negative at load; a huge one stays in range.
int wholeSeconds(double seconds) {
    // The clamp comes before the cast because converting a double outside the int range is
    // undefined. Fractions are dropped: 90.9 becomes 90.
    return static_cast<int>(std::clamp(seconds, 0.0, double{std::numeric_limits<int>::max()}));
}

ShopOutcome outcome(ShopOutcome::Kind kind) {
    ShopOutcome out;
    out.kind = kind;
    return out;
}

// startFreeClaim stores the cool-down under this name and isFreeReady looks it up by the same
// name, so the two must stay in step. Boost would get "Diamond" too; callers turn it away first.
const char* cooldownName(ShopTab tab) {
    return tab == ShopTab::Bonus ? "Bonus" : "Diamond";
}

} // namespace

ShopRules::ShopRules(GameMgr& game, Report report) : m_game(game), m_report(std::move(report)) {}

void ShopRules::report(const std::string& name, std::optional<int> value) const {
    if (m_report)
        m_report(name, value);
    else
        Ports::analytics().designEvent(name);
}

const ShopBonusAndBoostAndDiamondInfo* ShopRules::item(ShopTab tab, int itemId) {
    const auto& items = list(tab);
    // The sign is tested before the cast, which would turn -1 into a huge index.
    if (itemId < 0 || static_cast<std::size_t>(itemId) >= items.size()) return nullptr;
    return &items[static_cast<std::size_t>(itemId)];
}

bool ShopRules::isBoostOffered(int itemId) {
    if (!item(ShopTab::Boost, itemId)) return false;
    const bool* bought = boostFlag(itemId);
    return !bought || !*bought;
}

bool ShopRules::isFreeReady(ShopTab tab) {
    if (tab == ShopTab::Boost || !item(tab, 0)) return false;
    // A missing entry and one that has run down to zero both mean the item is ready.
    const auto it = Config::_AllBuff.find(cooldownName(tab));
    return it == Config::_AllBuff.end() || it->second <= 0;
}

void ShopRules::openGiftBox(int k) {
    auto& award = Config::shopGiftAwardList;
    // The summary and the draw state are cleared before the early return, so a box opened with no
    // weight table shows an empty award instead of the previous one.
    award = ShopGiftAwardInfo{};
    m_game.awardTimes = 0;
    m_game.priceFragement = {0, 0, 0};
    m_game.randomNum = {-1, -1, -1};
    if (Config::BonusWeightInfo.empty()) return;
    for (int draw = 0; draw < 3; ++draw) {
        const auto p = static_cast<std::size_t>(m_game.RandomShopBonus(k));
        const ShopBonusWeight& prize = Config::BonusWeightInfo[p];
        if (prize.Type == "Pest") {
            // awardTimes counts the pest prizes of this box, so a second pest prize goes to slot 1
            // even if a skip was drawn between them. It is raised only after randomNum has been
            // read for the current slot.
            const auto slot = static_cast<std::size_t>(std::clamp(m_game.awardTimes, 0, 2));
            const int n = m_game.SetOutLineFragment(wholeSeconds(prize.AcquireCount));
            award.awardPestCount[slot] += n;
            award.pestObj[slot] = m_game.randomNum[slot];
            m_game.awardTimes += 1;
        } else if (prize.Type == "Skip") {
            m_game.addGold(m_game.getOffLineGold(wholeSeconds(prize.AcquireCount)), false);
            // The summary counts skipped time in days while the gold is worked out from seconds:
            // 43200 adds 0.5.
            award.awardMoneyCount += static_cast<float>(prize.AcquireCount / 86400.0);
        } else if (prize.Type == "Boost") {
            Config::CurrentProfit += static_cast<float>(prize.AcquireCount);
            award.awardProfitCount += static_cast<float>(prize.AcquireCount);
        }
    }
}

ShopOutcome ShopRules::buyWithDiamonds(ShopTab tab, int itemId) {
    const ShopBonusAndBoostAndDiamondInfo* info = item(tab, itemId);
    const std::string name = eventName(tab, itemId);
    // The empty event name also turns away the free items, so the Diamond tab never gets past this
    // line.
    if (!info || name.empty() || info->CostType != "Diamond" || Ports::ads().ADSPlaying())
        return {};
    if (tab == ShopTab::Boost && !isBoostOffered(itemId)) return {};
    report(name + "_Click");
    // The click is already reported here, so a refused purchase leaves a "_Click" without a
    // "_Buy". The full Cost is compared, not its whole part: 10.5 is refused with 10 diamonds,
    // while 11 diamonds pay 10 and keep 1.
    if (info->Cost > static_cast<double>(Config::CurrentDiamond))
        return outcome(ShopOutcome::Kind::NotEnough);
    report(name + "_Buy");
    // Cost is at most the diamonds here, so its whole part never takes them below zero.
    Config::CurrentDiamond -= static_cast<std::int32_t>(std::floor(info->Cost));

    ShopOutcome out;
    if (tab == ShopTab::Bonus) {
        openGiftBox(itemId);
        out.kind = ShopOutcome::Kind::BoxOpened;
    } else if (info->AcquireType == "Skip") {
        out.kind = ShopOutcome::Kind::GoldGranted;
        out.gold = m_game.getOffLineGold(wholeSeconds(info->AcquireSkipSpanTime));
        m_game.addGold(out.gold, false);
    } else {
        out.kind = ShopOutcome::Kind::ProfitGranted;
        out.profit = static_cast<float>(info->AcqureProfitNum);
        Config::CurrentProfit += out.profit;
        if (bool* bought = boostFlag(itemId)) *bought = true;
    }
    return out;
}

ShopOutcome ShopRules::startFreeClaim(ShopTab tab) {
    if (!isFreeReady(tab) || Ports::ads().ADSPlaying()) return {};
    // The dereference relies on isFreeReady, which is false when the tab has no item 0.
    const ShopBonusAndBoostAndDiamondInfo& info = *item(tab, 0);
    if (info.CostType != "ADS") return {};
    report(tab == ShopTab::Bonus ? "ShopFreeBouns_Click" : "ShopFreeDiamond_Click");
    m_game.AddBuff(cooldownName(tab), info.TimeCD);
    m_claimPending[tab == ShopTab::Bonus ? 0 : 1] = true;
    return outcome(ShopOutcome::Kind::CoolingDown);
}

ShopOutcome ShopRules::finishFreeClaim(ShopTab tab) {
    if (tab == ShopTab::Boost) return {};
    // Only the video of a claim that started pays, and only once.
    bool& pending = m_claimPending[tab == ShopTab::Bonus ? 0 : 1];
    const ShopBonusAndBoostAndDiamondInfo* info = item(tab, 0);
    if (!pending || !info) return {};
    // Cleared before anything is granted, so a second call for the same video returns Ignored.
    pending = false;
    ShopOutcome out;
    if (tab == ShopTab::Bonus) {
        report("ShopFreeBouns_Ads", 2);
        openGiftBox(0);
        out.kind = ShopOutcome::Kind::BoxOpened;
    } else {
        report("ShopFreeDiamond_Ads", 2);
        // Limits the grant to what the 32-bit counter can still hold: with 2147483640 diamonds and
        // an award of 50, room is 7 and 7 are added. The minimum is taken as double, before the
        // cast to int.
        const auto room =
            static_cast<double>(std::numeric_limits<std::int32_t>::max() - Config::CurrentDiamond);
        out.diamonds = static_cast<int>(std::min(std::floor(info->AcquireDiamondCount), room));
        Config::CurrentDiamond += out.diamonds;
        out.kind = ShopOutcome::Kind::DiamondsGranted;
    }
    return out;
}
