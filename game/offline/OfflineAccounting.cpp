#include "game/offline/OfflineAccounting.h"

#include "game/base/Saturating.h"
#include "game/data/GameDataUtils.h"
#include "game/framework/TimeHelper.h"
#include "game/save/Config.h"

#include <algorithm>
#include <limits>

namespace {
// The save records' clock is the calendar's.
constexpr std::int64_t kTicksPerSecond = CommonWorkFlow::DateTime::TicksPerSecond;
} // namespace

std::int32_t OfflineAccounting::setOfflineSecond(BuffList& buffs) {
    const std::int64_t now = GameDataUtils::getCurTicks();
    // A record that never saw a save (or a clock far off) must not wrap the
    // 32-bit count into a random figure, nor the tick difference overflow.
    const std::int64_t seconds = minusTicks(now, lastOffLineTime) / kTicksPerSecond;
    offLineSecond = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(seconds, std::numeric_limits<std::int32_t>::min(),
                                 std::numeric_limits<std::int32_t>::max()));
    offLineBuffSecond = offLineSecond;
    if (offLineSecond < Config::offlineEarnSecond) return offLineSecond;

    auto addBuffSeconds = [&](std::int64_t extra) {
        offLineBuffSecond = static_cast<std::int32_t>(
            std::min<std::int64_t>(static_cast<std::int64_t>(offLineBuffSecond) + extra,
                                   std::numeric_limits<std::int32_t>::max()));
    };
    for (auto it = buffs.rbegin(); it != buffs.rend(); ++it) {
        if (*it && (*it)->type == gameEventType::ads) {
            addBuffSeconds(std::min<std::int64_t>((*it)->times, offLineSecond));
            break;
        }
    }
    auto& dash = Config::dashboardInfo;
    if (dash.duration >= 1) {
        addBuffSeconds(std::min<std::int64_t>(dash.duration, offLineSecond));
        dash.duration -= offLineSecond;
        if (dash.duration <= 0) dash = UiDashboardInfo{};
    }
    lastOffLineTime = now;
    for (std::size_t i = buffs.size(); i-- > 0;) {
        auto& b = buffs[i];
        if (b && b->type == gameEventType::ads) {
            b->times = minusSeconds(b->times, offLineSecond);
            if (b->times < 0) buffs.erase(buffs.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            buffs.erase(buffs.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    return offLineSecond;
}

BigInteger OfflineAccounting::getOffLineGold(const BigInteger& sellPrice, int lineLevel,
                                             int times) {
    // The level comes from a checked record, but keep the factor defined for
    // any caller.
    lineLevel = std::clamp(lineLevel, 0, kMaxLineLevel);
    return sellPrice * BigInteger(5 * lineLevel + 15) * BigInteger(times) / BigInteger(240);
}

std::optional<std::int32_t> OfflineAccounting::secondsToPay(std::int32_t offLineSecond,
                                                            std::int32_t offLineBuffSecond,
                                                            std::int32_t limit) {
    if (offLineSecond < Config::offlineEarnSecond) return std::nullopt;
    // The limit caps the bonus seconds too, once the time away passes it.
    return offLineSecond > limit ? limit : offLineBuffSecond;
}
