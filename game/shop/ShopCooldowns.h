#pragma once
// The shop's timed items: the prize weights of its gift boxes and the
// cool-downs of the two video items ("Bonus", "Diamond"), which count down
// once a logic second in Config::_AllBuff, show what is left as "h:m:s" and
// also run out while the player is away. The game state owns them and lends
// its scheduler, so the shop never sees the game state.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

class ShopCooldowns {
public:
    // Arms callback to run after delay seconds under key, re-arming a
    // pending one.
    using Schedule =
        std::function<void(std::function<void()> callback, float delay, const std::string& key)>;

    explicit ShopCooldowns(Schedule schedule) : m_schedule(std::move(schedule)) {}
    // The armed countdowns point back here.
    ShopCooldowns(const ShopCooldowns&) = delete;
    ShopCooldowns& operator=(const ShopCooldowns&) = delete;

    // Sums the prize weights of each kind of box into totalWeight.
    void GainAllWeight();
    // The position in Config::BonusWeightInfo of one prize drawn by the
    // weights of column index (0 free box, 1 normal, 2 magic); 0 when the
    // column weighs nothing.
    int RandomShopBonus(int index) const;
    // Takes the time away off both cool-downs. A clock set back gives a
    // negative time away, which takes nothing off and adds nothing either.
    void CalculateOfflineInAllBuff(int offlinetime);
    // Starts the named cool-down at seconds; its first second counts at once.
    void AddBuff(const std::string& name, int seconds);
    void LoopShopBonusAdsItem();
    void LoopShopDiamondAdsItem();

    std::array<std::int32_t, 3> totalWeight{};
    std::string CDforBonus;
    std::string CDforDiamond;

private:
    void shopLoopStep(const std::string& name, std::string& text, const std::string& key);

    Schedule m_schedule;
};
