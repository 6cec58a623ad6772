#pragma once
// Frame-counted timing of the game's logic and wall-clock helpers.

#include <chrono>
#include <cstdint>
#include <iosfwd>
#include <ratio>
#include <string>
#include <string_view>

#include "engine/core/WallClock.h"

namespace CommonWorkFlow {

// A length of time in ticks of 100 ns; std::chrono durations of whole units
// convert to it on their own (CaculateFinishTime(std::chrono::minutes(5))).
using TimeSpan = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

// A calendar date and time of day as ticks of 100 ns since 0001-01-01 00:00.
// It carries no zone: the helpers below say whether a value is local time
// (most of them) or universal time.
class DateTime {
public:
    static constexpr std::int64_t TicksPerMillisecond = 10'000;
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr std::int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr std::int64_t TicksPerDay = 24 * TicksPerHour;
    // 1970-01-01 00:00.
    static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000LL;

    constexpr DateTime() = default;
    constexpr explicit DateTime(std::int64_t ticks) : m_ticks(ticks) {}
    // month 1..12, day 1..31, the proleptic Gregorian calendar.
    static DateTime FromDate(int year, int month, int day, int hour = 0, int minute = 0,
                             int second = 0, int millisecond = 0);

    constexpr std::int64_t Ticks() const { return m_ticks; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    int Millisecond() const;
    // 0 is Sunday.
    int DayOfWeek() const;

    DateTime& operator+=(TimeSpan span) {
        m_ticks += span.count();
        return *this;
    }
    DateTime& operator-=(TimeSpan span) {
        m_ticks -= span.count();
        return *this;
    }
    friend DateTime operator+(DateTime t, TimeSpan span) { return t += span; }
    friend DateTime operator-(DateTime t, TimeSpan span) { return t -= span; }
    friend TimeSpan operator-(DateTime a, DateTime b) { return TimeSpan(a.m_ticks - b.m_ticks); }
    friend constexpr auto operator<=>(DateTime, DateTime) = default;

    // Custom pattern, the letters counted in runs: yyyy (yy: two digits),
    // MM (M: no padding, MMM: "Mar", MMMM: "March"), dd (d, ddd: "Tue",
    // dddd: "Tuesday"), HH (H) 24-hour, hh (h) 12-hour, mm (m), ss (s),
    // f..fffffff fractions of a second, tt (t) "PM" ("P"); text in single
    // quotes or after a backslash, and every other character, is copied.
    // English names only, whatever the locale. "yyyy/M/d/h/m/s" gives
    // "2024/3/5/2/7/9" for 14:07:09 on 5 March 2024.
    std::string ToString(std::string_view pattern = "yyyy/MM/dd HH:mm:ss") const;

private:
    std::int64_t m_ticks = 0;
};

std::ostream& operator<<(std::ostream& os, DateTime t);

class TimeHelper {
public:
    // Nominal logic frames per second; the target frame rate is set to it.
    static inline int GameIndex = 60;

    // ceil(GameIndex * duration), the product taken in single precision:
    // 0.5 s is 30 frames, 0.3 s is 18, 0 is due at once.
    static int TotalCaculateLogicFrameCount(float duration);

    // Local time now, from the game's wall clock.
    static DateTime GetCurrentTime();
    // Milliseconds from 1970-01-01 00:00 UTC to now.
    static std::int64_t GetTimeStamp();
    // Whole seconds from a GetTimeStamp value to now, truncated toward zero.
    static std::int64_t CaculateGapTime(std::int64_t span);
    // Local time now plus span.
    static DateTime CaculateFinishTime(TimeSpan span);
    // The local reading of a stamp of whole seconds since the epoch: the
    // epoch on the local clock plus that many seconds. Text that is not a
    // whole number (or overflows) is logged and reads as the epoch.
    static DateTime GetTime(std::string_view timeStamp);
    // Whole seconds from the epoch on the local clock to time, truncated;
    // the inverse of GetTime.
    static std::int64_t ConvertDateTimeInt(DateTime time);

    // The local date-time of a moment of the wall clock, in the process's
    // time zone (TZ) with the offset in force at that moment.
    static DateTime ToLocalTime(eng::WallClock::TimePoint moment);
    // The same for a universal date-time.
    static DateTime ToLocalTime(DateTime universal);
    // 1970-01-01 00:00 UTC on the local clock.
    static DateTime LocalEpoch();
};

} // namespace CommonWorkFlow
