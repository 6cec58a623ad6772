/*
 * Checks how table cells become numbers, flags, lists and vectors, and how the wall clock becomes
 * a local day string and tick count. The cell tests are plain tables of input and expected value;
 * unreadable numbers are expected to give 0, not an error. The clock test needs a fixture, because
 * the time zone and the pinned time belong to the whole process and must be put back for the tests
 * that follow.
 */
#include "game/data/GameDataUtils.h"

#include "engine/core/WallClock.h"
#include "game/framework/TimeHelper.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace {

using CommonWorkFlow::DateTime;
using CommonWorkFlow::TimeSpan;
using eng::Vec2;
using eng::WallClock;

class PinnedLocalClock : public ::testing::Test {
protected:
    void SetUp() override {
        // Copied into a string because the setenv below may invalidate the pointer getenv
        // returned.
        if (const char* tz = std::getenv("TZ")) m_oldTz = tz;
        // In a POSIX zone string the offset is what is added to local time to reach universal
        // time, so -8 lies east.
        setenv("TZ", "XST-8", 1); // eight hours ahead of universal time, no summer time
        tzset();
    }
    // A zone that was unset before is removed again, not left as an empty string, and tzset makes
    // the C library notice either change.
    void TearDown() override {
        if (m_oldTz)
            setenv("TZ", m_oldTz->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
        WallClock::pin(std::nullopt);
    }
    // Turns a calendar time into time since the Unix epoch by subtracting the epoch's ticks, then
    // pins the clock there.
    static void pinUtc(DateTime universal) {
        WallClock::pin(WallClock::TimePoint(std::chrono::duration_cast<WallClock::Clock::duration>(
            TimeSpan(universal.Ticks() - DateTime::UnixEpochTicks))));
    }

private:
    std::optional<std::string> m_oldTz;
};

TEST_F(PinnedLocalClock, DayAndTicksAreLocal) {
    // Late evening in universal time is already the next day here.
    pinUtc(DateTime::FromDate(2024, 3, 5, 20, 30, 0, 125));
    EXPECT_EQ(GameDataUtils::getCurDayString(), "20240306");
    // 20:30 plus eight hours is 04:30 on the 6th; the 125 milliseconds must survive too.
    EXPECT_EQ(GameDataUtils::getCurTicks(), DateTime::FromDate(2024, 3, 6, 4, 30, 0, 125).Ticks());

    // One second either side of local midnight: 15:59:59 is 23:59:59 here, and 16:00:00 is already
    // the new year.
    pinUtc(DateTime::FromDate(1999, 12, 31, 15, 59, 59));
    EXPECT_EQ(GameDataUtils::getCurDayString(), "19991231");
    pinUtc(DateTime::FromDate(1999, 12, 31, 16, 0, 0));
    EXPECT_EQ(GameDataUtils::getCurDayString(), "20000101");
}

TEST(GameDataUtils, ScalarCells) {
    struct Case {
        const char* cell;
        int asInt;
        float asFloat;
    };
    // The whole cell must be a number, apart from spaces around it. The integer reader refuses
    // decimals and exponents, so "12.7" gives 0, not 12. One past the largest int also gives 0,
    // while the float reader still accepts it; 1e39 is beyond a float and gives 0, not infinity.
    for (const Case c : {Case{"", 0, 0.0f},
                         {"42", 42, 42.0f},
                         {" -7 ", -7, -7.0f},
                         {"+5", 5, 5.0f},
                         {"12.7", 0, 12.7f},
                         {"-0.5", 0, -0.5f},
                         {".5", 0, 0.5f},
                         {"1e3", 0, 1000.0f},
                         {"abc", 0, 0.0f},
                         {"12abc", 0, 0.0f},
                         {"1 2", 0, 0.0f},
                         {"+-3", 0, 0.0f},
                         {"0x10", 0, 0.0f},
                         {"2147483647", 2147483647, 2147483647.0f},
                         {"2147483648", 0, 2147483648.0f},
                         {"1e39", 0, 0.0f},
                         {"inf", 0, 0.0f},
                         {"nan", 0, 0.0f}}) {
        EXPECT_EQ(GameDataUtils::ReadInt(c.cell), c.asInt) << '"' << c.cell << '"';
        EXPECT_FLOAT_EQ(GameDataUtils::ReadFloat(c.cell), c.asFloat) << '"' << c.cell << '"';
    }
    // A number with decimals read for an integer column is truncated by the caller.
    EXPECT_EQ(static_cast<int>(GameDataUtils::ReadFloat("12.7")), 12);
}

TEST(GameDataUtils, BoolCells) {
    for (const char* yes : {"1", "true", "True", "TRUE", " true "})
        EXPECT_TRUE(GameDataUtils::ReadBool(yes)) << yes;
    // "truex" and "11" begin like accepted values, so matching a prefix would wrongly pass them.
    for (const char* no : {"", "0", "false", "yes", "2", "truex", "11"})
        EXPECT_FALSE(GameDataUtils::ReadBool(no)) << no;
}

TEST(GameDataUtils, ListCellsSkipEmptyPieces) {
    using Strings = std::vector<std::string>;
    EXPECT_EQ(GameDataUtils::ReadStringList("a|b c||d|"), (Strings{"a", "b c", "d"}));
    EXPECT_EQ(GameDataUtils::ReadStringList(""), Strings{});
    EXPECT_EQ(GameDataUtils::ReadStringList("||"), Strings{});

    using Ints = std::vector<int>;
    EXPECT_EQ(GameDataUtils::ReadIntList("1|2||-3|"), (Ints{1, 2, -3}));
    // A piece that is not a number still holds its place, as 0.
    EXPECT_EQ(GameDataUtils::ReadIntList("1|x|3"), (Ints{1, 0, 3}));
    EXPECT_EQ(GameDataUtils::ReadIntList("|"), Ints{});

    EXPECT_EQ(GameDataUtils::ReadFloatList("0.5|2||1e-1"), (std::vector<float>{0.5f, 2.0f, 0.1f}));

    // Each character of the second argument separates on its own; ",;" is not a two-character
    // separator.
    EXPECT_EQ(GameDataUtils::ReadIntListY("1,2;3", ",;"), (Ints{1, 2, 3}));
    // '|' is no separator here, so "1|2" is one unreadable piece.
    EXPECT_EQ(GameDataUtils::ReadIntListY("1|2,3", ","), (Ints{0, 3}));
    EXPECT_EQ(GameDataUtils::ReadIntListY(",,4,", ","), (Ints{4}));
}

TEST(GameDataUtils, VectorCells) {
    struct Case {
        const char* cell;
        Vec2 v;
    };
    // The dash is both separator and minus sign. In "-1--2.5" the first dash is a sign, the second
    // separates and the third is a sign again, giving -1 and -2.5. In "1e-1-2" the first dash
    // belongs to the exponent, giving 0.1 and 2. Without a separator both parts are 0, but in
    // "a-2" just the unreadable half is.
    for (const Case c : {Case{"1-2", {1, 2}},
                         {"1.5-0.25", {1.5f, 0.25f}},
                         {" 3 - 4 ", {3, 4}},
                         {"-1-2", {-1, 2}},
                         {"-1--2.5", {-1, -2.5f}},
                         {"1e-1-2", {0.1f, 2}},
                         {"1-2-3", {1, 2}},
                         {"5", {0, 0}},
                         {"-5", {0, 0}},
                         {"", {0, 0}},
                         {"a-2", {0, 2}}}) {
        const Vec2 got = GameDataUtils::ReadVector2(c.cell);
        EXPECT_FLOAT_EQ(got.x, c.v.x) << '"' << c.cell << '"';
        EXPECT_FLOAT_EQ(got.y, c.v.y) << '"' << c.cell << '"';
    }

    // The empty piece is skipped, while "7" has no second part and still holds its place as a zero
    // vector, so three entries remain.
    const std::vector<Vec2> list = GameDataUtils::ReadVector2List("1-2||3.5-4|7");
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0], (Vec2{1, 2}));
    EXPECT_EQ(list[1], (Vec2{3.5f, 4}));
    EXPECT_EQ(list[2], (Vec2{0, 0}));
}

} // namespace
