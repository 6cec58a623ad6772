#include "engine/core/WallClock.h"

#include <cmath>

namespace eng {
namespace {
using Duration = WallClock::Clock::duration;

// The check behind kMaxOffsetSeconds: a century on top of any date before
// 2100 must fit.
static_assert(std::chrono::duration<double>(Duration::max()).count() >
                  WallClock::kMaxOffsetSeconds + 130.0 * 365.25 * 86400.0,
              "the system clock is too narrow for the wall clock's offset range");

struct State {
    double offset = 0.0;
    Duration shift{0}; // offset, converted once it is known to fit
    std::optional<WallClock::TimePoint> pinned;
};
State& state() {
    static State s;
    return s;
}

// Adds without wrapping: a pinned moment near either end of the clock plus a
// shift stays at that end instead of coming back centuries away.
WallClock::TimePoint shifted(WallClock::TimePoint base, Duration by) {
    using TP = WallClock::TimePoint;
    const Duration since = base.time_since_epoch();
    if (by > Duration::zero() && since > Duration::max() - by) return TP::max();
    if (by < Duration::zero() && since < Duration::min() - by) return TP::min();
    return base + by;
}
} // namespace

WallClock::TimePoint WallClock::now() {
    auto& s = state();
    return shifted(s.pinned ? *s.pinned : Clock::now(), s.shift);
}

bool WallClock::setOffsetSeconds(double seconds) {
    // Converting a double the duration cannot hold is undefined; checked
    // first, so it never reaches the cast.
    if (!std::isfinite(seconds) || std::fabs(seconds) > kMaxOffsetSeconds) return false;
    auto& s = state();
    s.offset = seconds;
    s.shift = std::chrono::duration_cast<Duration>(std::chrono::duration<double>(seconds));
    return true;
}
double WallClock::offsetSeconds() { return state().offset; }
void WallClock::pin(std::optional<TimePoint> moment) { state().pinned = moment; }
void WallClock::advance(std::chrono::milliseconds by) {
    if (state().pinned) *state().pinned = shifted(*state().pinned, by);
}

} // namespace eng
