/*
 * Measures elapsed time as the difference between the current local time and the one stored at
 * construction. It follows the wall clock, so a clock or zone offset change shows in the result,
 * which can even be negative.
 */
#include "game/framework/TimerCounter.h"

#include <utility>

#include "engine/core/Log.h"

namespace CommonWorkFlow {

TimerCounter::TimerCounter(std::string tag, float limit)
    : logTag(std::move(tag)), orginTime(TimeHelper::GetCurrentTime()), threshold(limit) {}

double TimerCounter::ElapsedMilliseconds() const {
    return static_cast<double>((TimeHelper::GetCurrentTime() - orginTime).count()) /
           static_cast<double>(DateTime::TicksPerMillisecond);
}

std::string TimerCounter::ElapsedText() const {
    // Exact from the ticks, so no float rounding shows in the log.
    const std::int64_t ticks = (TimeHelper::GetCurrentTime() - orginTime).count();
    // The sign is taken apart first, since -5000 ticks divided into whole milliseconds is 0 and
    // would lose it.
    const bool negative = ticks < 0;
    const std::int64_t magnitude = negative ? -ticks : ticks;
    std::string text =
        (negative ? "-" : "") + std::to_string(magnitude / DateTime::TicksPerMillisecond);
    std::int64_t frac = magnitude % DateTime::TicksPerMillisecond;
    if (frac != 0) {
        std::string digits = std::to_string(frac);
        // Restores leading zeros before trimming trailing ones: 50 ticks become "0050", then
        // "005", for 0.005 ms.
        digits.insert(0, 4 - digits.size(), '0');
        while (digits.back() == '0') digits.pop_back();
        text += '.' + digits;
    }
    return text;
}

void TimerCounter::Log() const {
    eng::log::warn("Invoke:" + logTag + " 耗时:" + ElapsedText() + "毫秒");
}

} // namespace CommonWorkFlow
