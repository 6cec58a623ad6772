/*
 * Converts between tick counts, calendar fields, text and Unix time, and counts logic frames.
 * Calendar fields are not stored: each getter and ToString derives them from the tick count, going
 * through days since 1970 for the date and the remainder of the day for the time. Local readings
 * are universal ticks plus the zone offset looked up for that moment. GetTime and
 * ConvertDateTimeInt instead measure from one fixed point, LocalEpoch, and must keep sharing it to
 * stay inverses.
 */
#include "game/framework/TimeHelper.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <ctime>
#include <limits>
#include <ostream>

#include "engine/core/Log.h"

namespace CommonWorkFlow {

namespace {

// Division rounding down, where C++ rounds toward zero: -7 / 2 is -3 there and -4 here. Moments
// before the epoch need this to fall in the day or second that contains them.
constexpr std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
constexpr std::int64_t daysFromCivil(std::int64_t y, int m, int d) {
    // Counts years from March, so January and February belong to the previous year and the leap
    // day comes last, where it cannot shift the months before it.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    // Day of the March-based year, from 0: 1 March is 0 and 1 January is 306.
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 146097 is the number of days in 400 years, and 719468 the days from 0000-03-01 to
    // 1970-01-01. For 1970-01-01, era is 4, yoe 369 and doe 135080, so 584388 + 135080 - 719468
    // gives 0.
    return era * 146097 + doe - 719468;
}

struct Civil {
    int year, month, day;
};

// Undoes daysFromCivil step by step. Day 0 becomes 719468, giving era 4, doe 135080, yoe 369 and
// doy 306; mp is then 10, which is January, and the year moves on by one to 1970.
constexpr Civil civilFromDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {static_cast<int>(yoe + era * 400 + (m <= 2)), m, d};
}

// Ties the day arithmetic to the tick constant at compile time: 0001-01-01 must be tick 0.
static_assert(daysFromCivil(1, 1, 1) * DateTime::TicksPerDay == -DateTime::UnixEpochTicks);

Civil civilOf(std::int64_t ticks) {
    return civilFromDays(floorDiv(ticks - DateTime::UnixEpochTicks, DateTime::TicksPerDay));
}

// Tick 0 is a midnight, so the remainder after whole days is the time of day; rounding down keeps
// it from going negative.
std::int64_t timeOfDay(std::int64_t ticks) {
    return ticks - floorDiv(ticks, DateTime::TicksPerDay) * DateTime::TicksPerDay;
}

// The zone's offset from universal time at a moment, in ticks.
std::int64_t localOffsetTicks(std::int64_t unixSeconds) {
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm tm{};
    // A moment the C library cannot convert is read as having no offset, that is, as universal
    // time.
    if (!localtime_r(&t, &tm)) return 0;
    return static_cast<std::int64_t>(tm.tm_gmtoff) * DateTime::TicksPerSecond;
}

DateTime localFromUnixTicks(std::int64_t unixTicks) {
    // The offset lookup takes whole seconds, but the full tick count is added below, so fractions
    // of a second survive.
    const std::int64_t secs = floorDiv(unixTicks, DateTime::TicksPerSecond);
    return DateTime(DateTime::UnixEpochTicks + unixTicks + localOffsetTicks(secs));
}

constexpr const char* kMonthNames[] = {"January", "February", "March",     "April",
                                       "May",     "June",     "July",      "August",
                                       "September", "October", "November", "December"};
constexpr const char* kDayNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                     "Thursday", "Friday", "Saturday"};

// The sign is written first and does not count towards minDigits: -5 with two digits gives "-05".
void appendNumber(std::string& out, std::int64_t value, int minDigits) {
    if (value < 0) {
        out += '-';
        value = -value;
    }
    const std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < minDigits)
        out.append(static_cast<std::size_t>(minDigits) - digits.size(), '0');
    out += digits;
}

} // namespace

DateTime DateTime::FromDate(int year, int month, int day, int hour, int minute, int second,
                            int millisecond) {
    // Nothing is range-checked; an excess day or time part simply carries over, so hour 25 on 5
    // March is 01:00 on 6 March.
    return DateTime(UnixEpochTicks + daysFromCivil(year, month, day) * TicksPerDay +
                    hour * TicksPerHour + minute * TicksPerMinute + second * TicksPerSecond +
                    millisecond * TicksPerMillisecond);
}

int DateTime::Year() const { return civilOf(m_ticks).year; }
int DateTime::Month() const { return civilOf(m_ticks).month; }
int DateTime::Day() const { return civilOf(m_ticks).day; }
int DateTime::Hour() const { return static_cast<int>(timeOfDay(m_ticks) / TicksPerHour); }
int DateTime::Minute() const {
    return static_cast<int>(timeOfDay(m_ticks) / TicksPerMinute % 60);
}
int DateTime::Second() const {
    return static_cast<int>(timeOfDay(m_ticks) / TicksPerSecond % 60);
}
int DateTime::Millisecond() const {
    return static_cast<int>(timeOfDay(m_ticks) / TicksPerMillisecond % 1000);
}
int DateTime::DayOfWeek() const {
    // 1970-01-01 was a Thursday.
    const std::int64_t days = floorDiv(m_ticks - UnixEpochTicks, TicksPerDay);
    // The second + 7 and % 7 bring negative remainders into 0..6: day -5 gives -1, then 6, a
    // Saturday.
    return static_cast<int>(((days + 4) % 7 + 7) % 7);
}

std::string DateTime::ToString(std::string_view pattern) const {
    const Civil c = civilOf(m_ticks);
    const std::int64_t tod = timeOfDay(m_ticks);
    const int hour = static_cast<int>(tod / TicksPerHour);
    // Hours 0 and 12 both read as 12 on the 12-hour clock.
    const int hour12 = hour % 12 == 0 ? 12 : hour % 12;

    std::string out;
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char ch = pattern[i];
        if (ch == '\'') {
            const std::size_t end = pattern.find('\'', i + 1);
            // A quote that is never closed copies the rest of the pattern.
            const std::size_t stop = end == std::string_view::npos ? pattern.size() : end;
            out.append(pattern.substr(i + 1, stop - i - 1));
            i = stop == pattern.size() ? stop : stop + 1;
            continue;
        }
        if (ch == '\\') {
            // A lone backslash at the end of the pattern adds nothing; the step of two then ends
            // the loop.
            if (i + 1 < pattern.size()) out += pattern[i + 1];
            i += 2;
            continue;
        }
        std::size_t n = 1;
        while (i + n < pattern.size() && pattern[i + n] == ch) ++n;
        const int run = static_cast<int>(n);
        switch (ch) {
        case 'y':
            // For 2005, "y" gives "5" and "yy" gives "05"; three or more letters write the full
            // year, padded to the length of the run.
            if (run <= 2)
                appendNumber(out, c.year % 100, run);
            else
                appendNumber(out, c.year, run);
            break;
        case 'M':
            if (run <= 2)
                appendNumber(out, c.month, run);
            else
                out += run == 3 ? std::string(kMonthNames[c.month - 1], 3)
                                : std::string(kMonthNames[c.month - 1]);
            break;
        case 'd':
            if (run <= 2)
                appendNumber(out, c.day, run);
            else
                out += run == 3 ? std::string(kDayNames[DayOfWeek()], 3)
                                : std::string(kDayNames[DayOfWeek()]);
            break;
        case 'H':
            appendNumber(out, hour, run >= 2 ? 2 : 1);
            break;
        case 'h':
            appendNumber(out, hour12, run >= 2 ? 2 : 1);
            break;
        case 'm':
            appendNumber(out, tod / TicksPerMinute % 60, run >= 2 ? 2 : 1);
            break;
        case 's':
            appendNumber(out, tod / TicksPerSecond % 60, run >= 2 ? 2 : 1);
            break;
        case 'f': {
            std::string frac;
            // Pads to all seven digits before cutting, so leading zeros are kept: 12 ms is 120000
            // ticks, "0120000", and "fff" takes "012". The cut truncates rather than rounds, and
            // runs longer than seven still give seven digits.
            appendNumber(frac, tod % TicksPerSecond, 7);
            out += frac.substr(0, n > 7 ? 7 : n);
            break;
        }
        case 't':
            out += run == 1 ? (hour < 12 ? "A" : "P") : (hour < 12 ? "AM" : "PM");
            break;
        default:
            out.append(n, ch);
            break;
        }
        i += n;
    }
    return out;
}

std::ostream& operator<<(std::ostream& os, DateTime t) {
    return os << t.ToString("yyyy-MM-dd HH:mm:ss.fffffff");
}

int TimeHelper::TotalCaculateLogicFrameCount(float duration) {
    // The product must be rounded to float before the ceiling: 60 * 0.3f is
    // 18.0000007 in double but exactly 18 in float.
    const float frames = static_cast<float>(GameIndex) * duration;
    return static_cast<int>(std::ceil(frames));
}

DateTime TimeHelper::ToLocalTime(eng::WallClock::TimePoint moment) {
    // Rounds down to a tick, so a moment before 1970 also maps to the tick at or before it.
    return localFromUnixTicks(std::chrono::floor<TimeSpan>(moment.time_since_epoch()).count());
}

DateTime TimeHelper::ToLocalTime(DateTime universal) {
    // Through ticks rather than the wall clock's time point, whose
    // nanoseconds cannot reach the ends of the calendar.
    return localFromUnixTicks(universal.Ticks() - DateTime::UnixEpochTicks);
}

DateTime TimeHelper::LocalEpoch() { return ToLocalTime(DateTime(DateTime::UnixEpochTicks)); }

DateTime TimeHelper::GetCurrentTime() { return ToLocalTime(eng::WallClock::now()); }

std::int64_t TimeHelper::GetTimeStamp() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               eng::WallClock::now().time_since_epoch())
        .count();
}

std::int64_t TimeHelper::CaculateGapTime(std::int64_t span) {
    return (GetTimeStamp() - span) / 1000;
}

DateTime TimeHelper::CaculateFinishTime(TimeSpan span) { return GetCurrentTime() + span; }

DateTime TimeHelper::GetTime(std::string_view timeStamp) {
    std::string_view digits = timeStamp;
    while (!digits.empty() && std::isspace(static_cast<unsigned char>(digits.front())))
        digits.remove_prefix(1);
    while (!digits.empty() && std::isspace(static_cast<unsigned char>(digits.back())))
        digits.remove_suffix(1);
    bool signOk = true;
    // from_chars accepts a minus but not a plus, so one plus is removed by hand. The sign check
    // then rejects "+-5", which would otherwise parse as -5.
    if (!digits.empty() && digits.front() == '+') {
        digits.remove_prefix(1);
        signOk = digits.empty() || digits.front() != '-';
    }

    std::int64_t seconds = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), seconds);
    // The largest count of seconds, 922337203685, that can be multiplied by TicksPerSecond without
    // overflowing 64 bits.
    constexpr std::int64_t kMaxSeconds =
        std::numeric_limits<std::int64_t>::max() / DateTime::TicksPerSecond;
    // The end pointer must reach the end of the text, so "12a" is refused rather than read as 12.
    if (!signOk || digits.empty() || ec != std::errc() || end != digits.data() + digits.size() ||
        seconds > kMaxSeconds || seconds < -kMaxSeconds) {
        eng::log::error("TimeHelper.GetTime: not a time stamp in seconds: \"" +
                        std::string(timeStamp) + "\"");
        return LocalEpoch();
    }
    // Applies the zone offset in force at the epoch, not the one at the resulting moment, so the
    // result can differ from ToLocalTime, for example during summer time.
    return LocalEpoch() + TimeSpan(seconds * DateTime::TicksPerSecond);
}

std::int64_t TimeHelper::ConvertDateTimeInt(DateTime time) {
    // Integer division drops the fraction toward zero: 1.5 seconds before the epoch gives -1.
    return (time - LocalEpoch()).count() / DateTime::TicksPerSecond;
}

} // namespace CommonWorkFlow
