#pragma once
// The time away from the game and what it pays. A return counts the seconds
// since the last save; an absence of at least Config::offlineEarnSecond also
// pays the running video boost and the dashboard for as long as they still
// had to run, and spends them and the event buffs.

#include "game/base/BigInteger.h"
#include "game/save/Archive.h"

#include <cstdint>
#include <optional>

class OfflineAccounting {
public:
    // Counts the seconds since lastOffLineTime and pays the boosts in buffs;
    // returns the seconds away (negative when the clock reads earlier).
    std::int32_t setOfflineSecond(BuffList& buffs);
    // The gold of `times` seconds away, at the sale price and level of the
    // best open line.
    static BigInteger getOffLineGold(const BigInteger& sellPrice, int lineLevel, int times);
    // The seconds the offline dialog pays for an absence, or none below
    // Config::offlineEarnSecond away; past the limit, the limit and no boost.
    static std::optional<std::int32_t>
    secondsToPay(std::int32_t offLineSecond, std::int32_t offLineBuffSecond, std::int32_t limit);

    std::int64_t lastOffLineTime = 0; // save-record ticks of the last save
    std::int32_t offLineSecond = 0;
    std::int32_t offLineBuffSecond = 0; // the seconds paid, boosts included
};
