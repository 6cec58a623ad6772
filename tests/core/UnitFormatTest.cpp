/*
 * Checks the unitformat functions, which shorten big amounts to a few digits plus a suffix taken
 * from a list by index. Fixed tables pin the documented results first, then tests cover suffixes
 * past the list, negative amounts and the conversions between plain integers and powers of 1000.
 * The last test compares the formatters with Literal, a slow string-based model, over thousands of
 * generated amounts. WarningCounter takes over the log sink for its lifetime, so a test can also
 * check how many warnings the calls gave.
 */
#include "game/base/UnitFormat.h"

#include "engine/core/Log.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

using unitformat::getUnitMorePointString;
using unitformat::getUnitOnePointString;
using unitformat::getUnitSpaceString;
using unitformat::getUnitString;
using Units = std::vector<std::string>;

// The text must be a valid number, because the parse result is dereferenced without a check.
BigInteger big(const char* text) {
    return *BigInteger::parse(text);
}
BigInteger tenTo(std::uint32_t exponent) {
    return BigInteger(10).pow(exponent);
}

// Counts the out-of-range warnings logged while alive.
class WarningCounter {
public:
    // Installing the sink hands back the old one, which is kept for the destructor. Until then
    // nothing is passed on to it, so messages of other levels are dropped.
    WarningCounter() {
        previous_ = eng::log::setSink([this](eng::log::Level level, std::string_view message) {
            if (level == eng::log::Level::Warning) {
                ++warnings;
                // The message must equal the constant exactly. Comparing the two counters then
                // shows whether some other warning was logged.
                if (message == unitformat::kOutOfRangeWarning) ++outOfRange;
            }
        });
    }
    ~WarningCounter() { eng::log::setSink(std::move(previous_)); }
    // The installed sink captures this object's address, so a copy would count nothing and would
    // restore the old sink a second time.
    WarningCounter(const WarningCounter&) = delete;
    WarningCounter& operator=(const WarningCounter&) = delete;

    int warnings = 0;
    int outOfRange = 0;

private:
    eng::log::Sink previous_;
};

// Suffixes up to 1000^5, so 10^18 and above are out of range.
const Units kUnits = {"L0", "L1", "L2", "L3", "L4", "L5"};

// The shape of the real table: "", K, M, B, T, then two-letter suffixes.
Units realisticUnits(std::size_t count) {
    // These five are returned even for a smaller count. The two-letter part starts at index 5 with
    // "aa", so 230 entries end with "iq" at index 229.
    Units units = {"", "K", "M", "B", "T"};
    for (char first = 'a'; units.size() < count; ++first) {
        for (char second = 'a'; second <= 'z' && units.size() < count; ++second) {
            units.push_back(std::string{first, second});
        }
    }
    return units;
}

// Every group of three digits after the first moves the suffix on by one: 12345 has two groups, so
// it takes L1 and shows the leading 12.
TEST(UnitFormat, ShortFormsOfTheDocumentedAmounts) {
    const struct {
        const char* value;
        std::string plain, onePoint, threePoints;
    } cases[] = {
        {"0", "0L0", "0L0", "0L0"},
        {"999", "999L0", "999L0", "999L0"},
        {"1000", "1L1", "1L1", "1L1"},
        {"12345", "12L1", "12.3L1", "12.345L1"}, // only the digits there are
        {"1234567", "1L2", "1.2L2", "1.234L2"},
        {"1034567", "1L2", "1L2", "1.034L2"},           // a zero first decimal is dropped
        {"1200567", "1L2", "1.2L2", "1.2L2"},           // trailing zeros are dropped
        {"1000567", "1L2", "1L2", "1L2"},               // and then the point
        {"999999999", "999L2", "999.9L2", "999.999L2"}, // truncated, never rounded
        {"1000000000000", "1L4", "1L4", "1L4"},         // exactly 10^12: not cut down
        {"1000000000001", "1L4", "1L4", "1L4"},         // 10^12 + 1: cut once
        {"1999999999999", "1L4", "1.9L4", "1.999L4"},
        {"999999999999999999", "999L5", "999.9L5", "999.999L5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(getUnitString(big(c.value), kUnits), c.plain);
        EXPECT_EQ(getUnitOnePointString(big(c.value), kUnits), c.onePoint);
        EXPECT_EQ(getUnitMorePointString(big(c.value), 3, kUnits), c.threePoints);
    }
}

// The count is an upper limit. 99 gives just the six digits that exist, -3 acts like 0, and
// 1230000 with 6 still loses its trailing zeros.
TEST(UnitFormat, MorePointDecimalCount) {
    const struct {
        const char* value;
        int pointNum;
        const char* text;
    } cases[] = {
        {"1234567", 0, "1L2"},        {"1234567", 1, "1.2L2"},       {"1234567", 2, "1.23L2"},
        {"1234567", 6, "1.234567L2"}, {"1234567", 99, "1.234567L2"}, {"1234567", -3, "1L2"},
        {"1230000", 6, "1.23L2"},     {"987654321", 2, "987.65L2"},  {"100", 2, "100L0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(getUnitMorePointString(big(c.value), c.pointNum, kUnits), c.text)
            << c.value << " with " << c.pointNum;
    }
}

// Here the second number says how many leading groups stay, and the suffix index is the number of
// groups dropped. 1234567890123456 has six groups, so keeping five drops 456 and gives L1, while
// keeping two drops four groups and gives L4.
TEST(UnitFormat, SpaceStringKeepsLeadingGroups) {
    const struct {
        const char* value;
        int needUnitNum;
        const char* text;
    } cases[] = {
        {"1234567", 5, "1,234,567"}, // nothing to drop: no suffix
        {"1234567890123456", 5, "1,234,567,890,123L1"},
        {"123", 5, "123"},
        {"1000", 5, "1,000"},
        {"0", 5, "0"},
        {"123456789012345", 5, "123,456,789,012,345"}, // exactly five groups
        {"1234567890123456", 2, "1,234L4"},
        {"1234567890123456", 1, "1L5"},
        {"1234567890123456", 0, "1L5"}, // fewer than one group counts as one
        {"12345678901234567890123", 7, "12,345,678,901,234,567,890L1"},
        {"12345678901234567890123", 8, "12,345,678,901,234,567,890,123"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(getUnitSpaceString(big(c.value), c.needUnitNum, kUnits), c.text)
            << c.value << " with " << c.needUnitNum;
    }
}

TEST(UnitFormat, SuffixPastTheListWarnsOncePerCallAndShowsDigits) {
    WarningCounter log;
    // 10^18 is cut down to exactly 10^12, whose suffix index 6 is the list's length.
    const BigInteger first = tenTo(18);
    // The digits shown are those left after the cutting, not the whole amount, so 10^18 reads as
    // 10^12 here.
    EXPECT_EQ(getUnitString(first, kUnits), "1000000000000");
    EXPECT_EQ(getUnitOnePointString(first, kUnits), "1000000000000");
    EXPECT_EQ(getUnitMorePointString(first, 3, kUnits), "1000000000000");
    EXPECT_EQ(log.outOfRange, 3);
    EXPECT_EQ(log.warnings, 3);

    // 21 digits become 15 and then 9. The two cuts add four to the index and the three remaining
    // groups add two, which makes 6 again.
    EXPECT_EQ(getUnitString(big("123456789012345678901"), kUnits), "123456789"); // cut twice
    // With an empty list even index 0 is out of range, so the smallest amount warns too.
    EXPECT_EQ(getUnitString(BigInteger(5), Units{}), "5");
    EXPECT_EQ(log.outOfRange, 5);

    // The spaced form falls back to the whole grouped number without a warning.
    EXPECT_EQ(getUnitSpaceString(tenTo(30), 5, kUnits),
              "1,000,000,000,000,000,000,000,000,000,000");
    EXPECT_EQ(log.warnings, 5);

    // The last entry of the list is still in range.
    EXPECT_EQ(getUnitString(tenTo(18) - 1, kUnits), "999L5");
    EXPECT_EQ(log.warnings, 5);
}

// The sign goes in front of the text for the magnitude. It must not count as a digit, or groups
// and commas would shift.
TEST(UnitFormat, NegativeAmountsShowTheSignedMagnitude) {
    EXPECT_EQ(getUnitString(BigInteger(-1234567), kUnits), "-1L2");
    EXPECT_EQ(getUnitOnePointString(BigInteger(-1234567), kUnits), "-1.2L2");
    EXPECT_EQ(getUnitMorePointString(-big("1000000000001"), 3, kUnits), "-1L4");
    EXPECT_EQ(getUnitSpaceString(-big("1234567890123456"), 5, kUnits), "-1,234,567,890,123L1");
    EXPECT_EQ(getUnitSpaceString(BigInteger(-1234), 5, kUnits), "-1,234");
}

TEST(UnitFormat, UnitConversions) {
    using unitformat::getBigInteger;
    using unitformat::getIntByUnit;
    using unitformat::Mutil;

    // These results are the second argument times the third, divided by 1000: 2000 * 1500 / 1000 =
    // 3000. The first argument makes no difference in them.
    EXPECT_EQ(Mutil(7, 2000, 1500), 3000);
    EXPECT_EQ(Mutil(1, 999, 1), 0);
    EXPECT_EQ(Mutil(3, -999, 1), 0); // toward zero, not down
    EXPECT_EQ(Mutil(3, -1001, 1), -1);
    EXPECT_EQ(Mutil(1, tenTo(600), 1500), tenTo(597) * 1500);

    // The second argument counts powers of 1000 to divide by, and a negative one multiplies
    // instead: 5 with -2 becomes 5 * 1000^2.
    EXPECT_EQ(getIntByUnit(123456789, 2), 123);
    EXPECT_EQ(getIntByUnit(123456789, 0), 123456789);
    EXPECT_EQ(getIntByUnit(999, 1), 0);
    EXPECT_EQ(getIntByUnit(-123456789, 2), -123);
    EXPECT_EQ(getIntByUnit(tenTo(100) * 7, 33), 70);
    EXPECT_EQ(getIntByUnit(tenTo(30), 5), -1530494976); // 10^15 wraps to its low 32 bits
    EXPECT_EQ(getIntByUnit(5, 1'000'000'000), 0);
    EXPECT_EQ(getIntByUnit(5, -2), 5'000'000);
    // 5 * 10^60 is a multiple of 2^60, so its low 32 bits are all zero.
    EXPECT_EQ(getIntByUnit(5, -20), 0);

    EXPECT_EQ(getBigInteger(5, 0), 5);
    EXPECT_EQ(getBigInteger(12, 3), 12'000'000'000);
    EXPECT_EQ(getBigInteger(-12, 200), tenTo(600) * -12);
    EXPECT_EQ(getBigInteger(1'234'567, -2), 1);
    EXPECT_EQ(getBigInteger(-1'234'567, -2), -1);
    EXPECT_EQ(getBigInteger(2'000'000'000, -4), 0);
    // The two undo each other within the experience bar's range.
    EXPECT_EQ(getIntByUnit(getBigInteger(250, 40), 40), 250);
}

// The formatters done the slow, literal way: cut by 10^6 in a loop, then work
// on the decimal string.
struct Literal {
    static std::string shortForm(BigInteger n, const Units& units, int pointNum, int mode,
                                 bool& outOfRange) {
        // Starts at -1 because an uncut number with g groups takes index g - 1. Each cut by 10^6
        // removes two groups, hence the step of 2.
        int k = -1;
        // The comparison is strict, so exactly 10^12 stays whole with five groups and index 4.
        // 10^12 + 1 is cut to 1000000, with three groups and k = 1, which is index 4 as well.
        while (n > 1'000'000'000'000) {
            n = n / 1'000'000;
            k += 2;
        }
        const std::string s = n.toString();
        const int g = static_cast<int>(std::ceil(static_cast<float>(s.size()) / 3.0f));
        const int u = g + k;
        outOfRange = u >= static_cast<int>(units.size());
        if (outOfRange) return s;
        // The size of the first group, from 1 to 3: five digits in two groups give 5 - 3 = 2.
        const int lead = static_cast<int>(s.size()) - 3 * (g - 1);
        if (mode == 0) return s.substr(0, lead) + units[u];
        if (s.size() <= 3) return s + units[u];
        if (mode == 1) {
            // Takes one digit past the first group. 12345 gives "123" and then "12.3", while
            // 1034567 gives "10", whose zero is dropped without a point.
            std::string t = s.substr(0, lead + 1);
            if (t.back() == '0') {
                t.pop_back();
            } else {
                t.insert(t.size() - 1, ".");
            }
            return t + units[u];
        }
        std::string t = s;
        t.insert(lead, ".");
        // Index of the last decimal to keep, limited to the end of the text. pointNum must not be
        // negative, or the scan would start left of the point and miss it.
        int i = lead + pointNum;
        if (i + 1 >= static_cast<int>(t.size())) i = static_cast<int>(t.size()) - 1;
        // Walks left over zeros and stops at the point at the latest. "1.230000" ends at the 3 as
        // "1.23", and "1.000" loses the point too.
        for (;; --i) {
            if (t[i] == '.') {
                t.resize(i);
                break;
            }
            if (t[i] != '0') {
                t.resize(i + 1);
                break;
            }
        }
        return t + units[u];
    }

    static std::string grouped(const std::string& s) {
        std::string out;
        for (std::size_t i = 0; i < s.size(); ++i) {
            // A comma goes where the digits still to come fill whole groups: in 1234 that is
            // before the 2, with three left. The text must have no sign.
            if (i > 0 && (s.size() - i) % 3 == 0) out += ',';
            out += s[i];
        }
        return out;
    }

    static std::string spaced(const BigInteger& n, int needUnitNum, const Units& units) {
        const std::string s = n.toString();
        const int g = static_cast<int>(std::ceil(static_cast<float>(s.size()) / 3.0f));
        const int u = g - needUnitNum;
        // With nothing to drop, or an index past the list, the whole number is grouped and no
        // suffix is added.
        if (u >= 1 && u < static_cast<int>(units.size())) {
            return grouped(s.substr(0, s.size() - 3 * u)) + units[u];
        }
        return grouped(s);
    }
};

// Amounts of every length from 1 to 700 digits: random ones, ones with long
// runs of zeros, and the edges of each cut-down step (10^(12+6j) and the last
// value the loop would still leave at 10^12).
std::vector<BigInteger> crossCheckValues() {
    // The fixed seed gives the same amounts on every run, so a failure can be repeated.
    std::mt19937_64 random(0x5c00b);
    std::vector<BigInteger> values;
    for (std::uint32_t length = 1; length <= 700; ++length) {
        for (int variant = 0; variant < 4; ++variant) {
            std::string digits(length, '0');
            for (auto& d : digits) {
                const bool zeroRun = variant == 1 && random() % 4 != 0;
                d = zeroRun ? '0' : static_cast<char>('0' + random() % 10);
            }
            // A nonzero first digit keeps the number at exactly the intended length.
            digits[0] = static_cast<char>('1' + random() % 9);
            values.push_back(big(digits.c_str()));
        }
        values.push_back(tenTo(length - 1));
        values.push_back(tenTo(length) - 1);
    }
    for (std::uint32_t cuts = 0; cuts <= 115; ++cuts) {
        const BigInteger edge = tenTo(12 + 6 * cuts);
        const BigInteger step = tenTo(6 * cuts);
        // For one cut the last two are 10^18 + 10^6 - 1, which still divides down to 10^12, and
        // 10^18 + 10^6, which gives 10^12 + 1 and needs another cut.
        for (const BigInteger& v : {edge - 1, edge, edge + 1, edge + step - 1, edge + step}) {
            values.push_back(v);
        }
    }
    return values;
}

TEST(UnitFormat, OneStepCutMatchesTheLoopAtEveryLength) {
    const Units units = realisticUnits(230);
    WarningCounter log;
    int expectedWarnings = 0;
    for (const BigInteger& value : crossCheckValues()) {
        SCOPED_TRACE(value.toString());
        bool outOfRange = false;
        ASSERT_EQ(getUnitString(value, units), Literal::shortForm(value, units, 0, 0, outOfRange));
        // The model sets the flag inside the assertion above, so it has to be added before the
        // next call overwrites it.
        expectedWarnings += outOfRange;
        ASSERT_EQ(getUnitOnePointString(value, units),
                  Literal::shortForm(value, units, 0, 1, outOfRange));
        expectedWarnings += outOfRange;
        for (const int pointNum : {0, 1, 2, 3, 5, 12}) {
            ASSERT_EQ(getUnitMorePointString(value, pointNum, units),
                      Literal::shortForm(value, units, pointNum, 2, outOfRange))
                << "pointNum " << pointNum;
            expectedWarnings += outOfRange;
        }
        for (const int needUnitNum : {1, 2, 5, 7, 9}) {
            ASSERT_EQ(getUnitSpaceString(value, needUnitNum, units),
                      Literal::spaced(value, needUnitNum, units))
                << "needUnitNum " << needUnitNum;
        }
        // Comparing the running total after each amount catches missing and surplus warnings
        // alike, and shows that the spaced form adds none.
        ASSERT_EQ(log.warnings, expectedWarnings);
    }
    EXPECT_GT(expectedWarnings, 0); // the longest amounts ran past the list
}

} // namespace
