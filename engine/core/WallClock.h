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

    // Universal time now, after the offset or the pinned value is applied.
    static TimePoint now();

    // Shifts every later reading by this many seconds (may be negative).
    static void setOffsetSeconds(double seconds);
    static double offsetSeconds();

    // Pins the clock to a fixed moment (tests); std::nullopt releases it.
    static void pin(std::optional<TimePoint> moment);
    // Moves a pinned clock forward; has no effect on a free-running clock.
    static void advance(std::chrono::milliseconds by);
};

} // namespace eng
