#include "engine/core/WallClock.h"

namespace eng {
namespace {
struct State {
    double offset = 0.0;
    std::optional<WallClock::TimePoint> pinned;
};
State& state() {
    static State s;
    return s;
}
} // namespace

WallClock::TimePoint WallClock::now() {
    auto& s = state();
    TimePoint base = s.pinned ? *s.pinned : Clock::now();
    return base + std::chrono::duration_cast<Clock::duration>(
                      std::chrono::duration<double>(s.offset));
}

void WallClock::setOffsetSeconds(double seconds) { state().offset = seconds; }
double WallClock::offsetSeconds() { return state().offset; }
void WallClock::pin(std::optional<TimePoint> moment) { state().pinned = moment; }
void WallClock::advance(std::chrono::milliseconds by) {
    if (state().pinned) *state().pinned += by;
}

} // namespace eng
