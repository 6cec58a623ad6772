/*
 * Draws weighted shop bonuses and counts down the timed entries in Config::_AllBuff. GainAllWeight
 * must fill the three column totals before RandomShopBonus draws against them. AddBuff starts the
 * Bonus and Diamond countdowns, which shopLoopStep then keeps going by rescheduling itself.
 */
#include "game/shop/ShopCooldowns.h"

#include "engine/core/Random.h"
#include "game/base/Saturating.h"
#include "game/save/Config.h"

#include <algorithm>

void ShopCooldowns::GainAllWeight() {
    totalWeight = {0, 0, 0};
    for (const auto& w : Config::BonusWeightInfo) {
        totalWeight[0] += w.Weight1;
        totalWeight[1] += w.Weight2;
        totalWeight[2] += w.Weight3;
    }
}

int ShopCooldowns::RandomShopBonus(int index) const {
    if (index < 0 || index > 2) return 0;
    const auto column = static_cast<std::size_t>(index);
    const int r = eng::Random::Range(0, totalWeight[column]);
    std::int64_t sum = 0;
    for (std::size_t i = 0; i < Config::BonusWeightInfo.size(); ++i) {
        const auto& w = Config::BonusWeightInfo[i];
        sum += column == 0 ? w.Weight1 : column == 1 ? w.Weight2 : w.Weight3;
        // The first row whose running sum passes r wins: weights 10, 30, 60 with r = 25 give sums
        // 10, then 40, so row 1.
        if (sum > r) return static_cast<int>(i);
    }
    return 0;
}

void ShopCooldowns::CalculateOfflineInAllBuff(int offlinetime) {
    if (offlinetime <= 0) return;
    // Time away beyond what is left stops at zero: 30 seconds less 50 becomes 0.
    for (auto& [name, seconds] : Config::_AllBuff)
        if (seconds > 0) seconds = std::max(minusSeconds(seconds, offlinetime), 0);
}

void ShopCooldowns::AddBuff(const std::string& name, int seconds) {
    Config::_AllBuff[name] = seconds;
    if (name == "Bonus") LoopShopBonusAdsItem();
    if (name == "Diamond") LoopShopDiamondAdsItem();
}

void ShopCooldowns::shopLoopStep(const std::string& name, std::string& text,
                                 const std::string& key) {
    auto& left = Config::_AllBuff[name];
    left -= 1;
    if (left <= 0) {
        left = 0;
        return;
    }
    // 3725 seconds gives "1:2:5", without padding.
    const int hours = left / 3600;
    const int minutes = (left % 3600) / 60;
    const int seconds = left % 60;
    text = std::to_string(hours) + ":" + std::to_string(minutes) + ":" + std::to_string(seconds);
    // The text is captured by reference, so it must outlive the scheduled call.
    m_schedule([this, name, key, &text] { shopLoopStep(name, text, key); }, 1.0f, key);
}

void ShopCooldowns::LoopShopBonusAdsItem() {
    shopLoopStep("Bonus", CDforBonus, "LoopShopBonusAdsItem");
}
void ShopCooldowns::LoopShopDiamondAdsItem() {
    shopLoopStep("Diamond", CDforDiamond, "LoopShopDiamondAdsItem");
}
