#pragma once
// The wall clock as the game sees it. Everything that reads dates or measures
// time away goes through here, so the command line can shift it and tests can
// pin it to a moment.

#include <chrono>
#include <cstdint>
#include <optional>

namespace eng {

class WallClock {
public:
    using Clock = std::chrono::system_clock;
    using TimePoint = Clock::time_point;

    // The largest shift either way, a century. The clock counts 64-bit
    // nanoseconds from 1970, which holds about 1678 to 2262; a century from
    // any date a player's device shows stays well inside that.
    static constexpr double kMaxOffsetSeconds = 100.0 * 365.25 * 86400.0;

    // Universal time now, after the offset or the pinned value is applied.
    // A reading past what the clock holds stops at its first or last moment.
    static TimePoint now();

    // Shifts every later reading by this many seconds (may be negative).
    // Refuses (returns false, keeps the old shift) a value that is not a
    // number or lies beyond kMaxOffsetSeconds either way.
    static bool setOffsetSeconds(double seconds);
    static double offsetSeconds();

    // Pins the clock to a fixed moment (tests); std::nullopt releases it.
    static void pin(std::optional<TimePoint> moment);
    // Moves a pinned clock forward; has no effect on a free-running clock.
    static void advance(std::chrono::milliseconds by);
};

} // namespace eng
