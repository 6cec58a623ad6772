/*
 * Checks calendar times, their text forms, the conversions between stamps and local time, the
 * frame count for a span of seconds, and a stopwatch that logs. Tests that need a known present
 * pin the wall clock, and those that show local time set the process time zone; ZoneFixture undoes
 * both. Universal moments are built from calendar fields by utc() and compared with the local
 * DateTime they should turn into. Log output is caught by swapping the engine's sink for as long
 * as a LogCapture lives. Clock, zone and sink are shared by the whole process, so these tests
 * cannot run side by side in threads.
 */
#include "game/framework/TimeHelper.h"
#include "game/framework/TimerCounter.h"

#include "engine/core/Log.h"
#include "engine/core/WallClock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using CommonWorkFlow::DateTime;
using CommonWorkFlow::TimeHelper;
using CommonWorkFlow::TimerCounter;
using CommonWorkFlow::TimeSpan;
using eng::WallClock;

// POSIX zone strings, so no zone database is needed. "XST-8" is eight
// hours ahead of universal time all year.
constexpr const char* kPlus8 = "XST-8";
// Five hours behind universal time in winter and four in summer, changing on the second Sunday of
// March and the first Sunday of November.
constexpr const char* kNewYork = "EST5EDT,M3.2.0,M11.1.0";

// Sets the process time zone and frees the wall clock again afterwards.
class ZoneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Remembered only if it was set, so that TearDown can tell an absent variable from an
        // empty one. The text is copied because setenv may replace it.
        if (const char* tz = std::getenv("TZ")) m_oldTz = tz;
        useZone(kPlus8);
    }
    void TearDown() override {
        if (m_oldTz)
            setenv("TZ", m_oldTz->c_str(), 1);
        else
            unsetenv("TZ");
        // The C library takes up a changed TZ for certain only after this call.
        tzset();
        WallClock::pin(std::nullopt);
    }
    // May be called again in the middle of a test; conversions made afterwards must follow the new
    // zone.
    static void useZone(const char* tz) {
        setenv("TZ", tz, 1);
        tzset();
    }
    // A universal moment given as a calendar date-time.
    static WallClock::TimePoint utc(int y, int mo, int d, int h, int mi, int s) {
        // DateTime counts ticks from the year 1 and carries no zone. Taking off the ticks of 1970
        // leaves the time since the Unix epoch, which is then cast to the resolution of the wall
        // clock.
        const DateTime t = DateTime::FromDate(y, mo, d, h, mi, s);
        return WallClock::TimePoint(std::chrono::duration_cast<WallClock::Clock::duration>(
            TimeSpan(t.Ticks() - DateTime::UnixEpochTicks)));
    }

private:
    std::optional<std::string> m_oldTz;
};

// Collects log entries instead of passing them on, and puts the former sink back when it goes. The
// sink holds a pointer to this object, so it must stay where it was made.
class LogCapture {
public:
    LogCapture() {
        m_old = eng::log::setSink([this](eng::log::Level level, std::string_view m) {
            // The text is copied, since the view need not outlive the call.
            entries.push_back({level, std::string(m)});
        });
    }
    ~LogCapture() { eng::log::setSink(std::move(m_old)); }
    struct Entry {
        eng::log::Level level;
        std::string text;
    };
    std::vector<Entry> entries;

private:
    eng::log::Sink m_old;
};

TEST(TimeHelper, SecondsBecomeLogicFramesRoundedUp) {
    struct Case {
        float seconds;
        int frames;
    };
    // Sixty frames a second, rounded up: 0.001 s is 0.06 frames and becomes 1. The float nearest
    // 0.3 lies slightly above it, so multiplying in double would give just over 18 and round up to
    // 19.
    for (const Case c : {Case{0.5f, 30}, {1.0f, 60}, {0.0f, 0}, {0.001f, 1}, {0.3f, 18}})
        EXPECT_EQ(TimeHelper::TotalCaculateLogicFrameCount(c.seconds), c.frames) << c.seconds;
}

TEST(DateTime, CalendarFieldsRoundTrip) {
    struct Case {
        int y, mo, d, h, mi, s, ms, weekday;
    };
    // The cases sit on the edges: the first and last days, the last millisecond before 1970, a
    // leap day in 2000, and the first of March in 2100, which has no leap day. Weekdays count from
    // Sunday as 0, so the Thursday of the epoch is 4.
    for (const Case c : {Case{1, 1, 1, 0, 0, 0, 0, 1}, Case{1970, 1, 1, 0, 0, 0, 0, 4},
                         Case{1969, 12, 31, 23, 59, 59, 999, 3},
                         Case{2000, 2, 29, 12, 30, 15, 250, 2}, Case{2024, 3, 5, 14, 7, 9, 0, 2},
                         Case{2100, 3, 1, 0, 0, 0, 0, 1}, Case{9999, 12, 31, 23, 59, 59, 999, 5}}) {
        const DateTime t = DateTime::FromDate(c.y, c.mo, c.d, c.h, c.mi, c.s, c.ms);
        SCOPED_TRACE(t.ToString());
        EXPECT_EQ(t.Year(), c.y);
        EXPECT_EQ(t.Month(), c.mo);
        EXPECT_EQ(t.Day(), c.d);
        EXPECT_EQ(t.Hour(), c.h);
        EXPECT_EQ(t.Minute(), c.mi);
        EXPECT_EQ(t.Second(), c.s);
        EXPECT_EQ(t.Millisecond(), c.ms);
        EXPECT_EQ(t.DayOfWeek(), c.weekday);
    }
    // Ticks start at zero on the first day of the year 1.
    EXPECT_EQ(DateTime::FromDate(1, 1, 1).Ticks(), 0);
    EXPECT_EQ(DateTime::FromDate(1970, 1, 1).Ticks(), DateTime::UnixEpochTicks);
}

TEST(DateTime, FormatsCustomPatterns) {
    const DateTime afternoon = DateTime::FromDate(2024, 3, 5, 14, 7, 9, 45);
    struct Case {
        DateTime t;
        const char* pattern;
        const char* text;
    };
    const DateTime midnight = DateTime::FromDate(2024, 3, 6);
    const DateTime noon = DateTime::FromDate(2024, 3, 6, 12, 0, 0);
    // A small h is the twelve-hour clock without padding: 14 shows as 2, and both midnight and
    // noon as 12. Quoted text and a letter after a backslash are copied as they stand, and fff
    // pads 45 ms to 045.
    for (const Case& c : {Case{afternoon, "yyyy/M/d/h/m/s", "2024/3/5/2/7/9"},
                          Case{midnight, "yyyy/M/d/h/m/s", "2024/3/6/12/0/0"},
                          Case{noon, "h tt", "12 PM"},
                          Case{afternoon, "yyyyMMdd", "20240305"},
                          Case{afternoon, "yy-MM-dd HH:mm:ss.fff", "24-03-05 14:07:09.045"},
                          Case{afternoon, "ddd, d MMM yyyy", "Tue, 5 Mar 2024"},
                          Case{afternoon, "dddd MMMM", "Tuesday March"},
                          Case{afternoon, "'day' d \\h", "day 5 h"},
                          Case{DateTime::FromDate(7, 1, 1), "yyyy", "0007"}})
        EXPECT_EQ(c.t.ToString(c.pattern), c.text) << c.pattern;
}

TEST_F(ZoneFixture, NowReadingsFollowThePinnedClock) {
    WallClock::pin(utc(2024, 3, 5, 20, 30, 0) + 250ms);

    const DateTime now = TimeHelper::GetCurrentTime();
    EXPECT_EQ(now, DateTime::FromDate(2024, 3, 6, 4, 30, 0, 250)); // 8 hours ahead
    // The stamp is in milliseconds and ignores the zone, unlike the local reading above it.
    EXPECT_EQ(TimeHelper::GetTimeStamp(), 1709670600250LL);
    EXPECT_EQ(TimeHelper::CaculateFinishTime(std::chrono::minutes(90)),
              DateTime::FromDate(2024, 3, 6, 6, 0, 0, 250));
}

TEST_F(ZoneFixture, GapTimeIsWholeSecondsTruncated) {
    WallClock::pin(utc(2024, 3, 5, 20, 30, 0));
    const std::int64_t now = TimeHelper::GetTimeStamp();
    EXPECT_EQ(TimeHelper::CaculateGapTime(now - 2500), 2);
    // Stamps are in milliseconds and the gap in seconds, cut toward zero: 999 ms is 0, and 2500 ms
    // ahead is -2 rather than -3.
    EXPECT_EQ(TimeHelper::CaculateGapTime(now - 999), 0);
    EXPECT_EQ(TimeHelper::CaculateGapTime(now + 2500), -2);
}

TEST_F(ZoneFixture, StampTextReadsOnTheLocalClock) {
    // One minute after the epoch as the local clock shows it.
    EXPECT_EQ(TimeHelper::GetTime("60"), DateTime::FromDate(1970, 1, 1, 8, 1, 0));
    EXPECT_EQ(TimeHelper::GetTime("60"), TimeHelper::LocalEpoch() + std::chrono::minutes(1));
    EXPECT_EQ(TimeHelper::GetTime("1709670600"), DateTime::FromDate(2024, 3, 6, 4, 30, 0));
    // Stamp text is in seconds, not milliseconds. An hour before the epoch is still 1 January
    // here, because the local clock read 8:00 at the epoch.
    EXPECT_EQ(TimeHelper::GetTime("-3600"), DateTime::FromDate(1970, 1, 1, 7, 0, 0));

    // The next reading must follow the new zone, so an offset worked out earlier may not be kept.
    useZone("UTC0");
    EXPECT_EQ(TimeHelper::GetTime("60"), DateTime::FromDate(1970, 1, 1, 0, 1, 0));
}

TEST_F(ZoneFixture, SecondsOfADateTimeInvertStampText) {
    // Covers the epoch, a day before it, and a stamp in 2100 that no longer fits in 32 signed
    // bits.
    for (const char* stamp : {"0", "60", "-86400", "1709670600", "4102444800"})
        EXPECT_EQ(std::to_string(TimeHelper::ConvertDateTimeInt(TimeHelper::GetTime(stamp))),
                  stamp);
    // Toward zero on both sides of the epoch.
    const DateTime epoch = TimeHelper::LocalEpoch();
    EXPECT_EQ(TimeHelper::ConvertDateTimeInt(epoch + 1900ms), 1);
    EXPECT_EQ(TimeHelper::ConvertDateTimeInt(epoch - 1900ms), -1);
}

TEST_F(ZoneFixture, UnreadableStampTextIsLoggedAndReadsAsTheEpoch) {
    // 6O ends in a letter, and the last text is too large for 64 bits. Each falls back to the
    // epoch and logs exactly one error. The capture is made anew for each text, so the count
    // starts at zero.
    for (const char* bad : {"", "abc", "12.5", "6O", "+-5", "99999999999999999999"}) {
        LogCapture logs;
        EXPECT_EQ(TimeHelper::GetTime(bad), TimeHelper::LocalEpoch()) << bad;
        ASSERT_EQ(logs.entries.size(), 1u) << bad;
        EXPECT_EQ(logs.entries[0].level, eng::log::Level::Error);
    }
}

TEST_F(ZoneFixture, LocalTimeUsesTheOffsetInForceAtThatMoment) {
    useZone(kNewYork);
    // Takes a clock reading here and a universal DateTime below. The January noon moves back five
    // hours and the July one four, whatever offset is in force today.
    EXPECT_EQ(TimeHelper::ToLocalTime(utc(2024, 1, 15, 12, 0, 0)),
              DateTime::FromDate(2024, 1, 15, 7, 0, 0));
    EXPECT_EQ(TimeHelper::ToLocalTime(DateTime::FromDate(2024, 7, 15, 12, 0, 0)),
              DateTime::FromDate(2024, 7, 15, 8, 0, 0));
}

TEST_F(ZoneFixture, StopwatchLogsTagAndElapsedMilliseconds) {
    struct Case {
        std::chrono::microseconds elapsed;
        const char* shown;
    };
    const WallClock::TimePoint start = utc(2024, 3, 5, 20, 30, 0);
    for (const Case c : {Case{1500ms, "1500"}, Case{12345us, "12.345"}, Case{0us, "0"},
                         Case{100us, "0.1"}}) {
        // The clock is pinned before the timer is made, because the timer takes its start from it.
        // Moving the pin then sets the elapsed time exactly, with no waiting.
        WallClock::pin(start);
        TimerCounter timer("LoadTables", 50.0f);
        WallClock::pin(start + c.elapsed);
        LogCapture logs;
        timer.Log();
        ASSERT_EQ(logs.entries.size(), 1u);
        EXPECT_EQ(logs.entries[0].level, eng::log::Level::Warning);
        // Fractions are shown only as far as needed: 12345 us reads 12.345, and 1500 ms reads 1500
        // with no decimals.
        EXPECT_EQ(logs.entries[0].text,
                  std::string("Invoke:LoadTables 耗时:") + c.shown + "毫秒");
    }
    WallClock::pin(start);
    TimerCounter timer("x", 0.0f);
    // The start is kept as local time, the same reading GetCurrentTime gives.
    EXPECT_EQ(timer.orginTime, TimeHelper::GetCurrentTime());
    WallClock::advance(250ms);
    EXPECT_DOUBLE_EQ(timer.ElapsedMilliseconds(), 250.0);
}

} // namespace
