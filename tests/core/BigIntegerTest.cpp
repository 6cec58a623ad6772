/*
 * Checks BigInteger against results worked out by hand, against built-in integer arithmetic, or
 * against a second route through the class itself. Most cases sit where a fixed-width or
 * estimating implementation would slip: the 32-bit and 64-bit limits, powers of ten and values
 * over 2,000 bits long. The tests share no state and can run in any order. Those that expect bad
 * input to be reported install a log capture first, then count the errors it gathered.
 */
#include "game/base/BigInteger.h"

#include "engine/core/Log.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// Collects everything logged while alive.
class LogCapture {
public:
    LogCapture() {
        // setSink hands back the sink it replaces. That one receives nothing until the destructor
        // reinstalls it, so captures must end in reverse order of creation.
        previous_ = eng::log::setSink([this](eng::log::Level level, std::string_view message) {
            // Other levels are dropped, so the counts the tests check are counts of errors alone.
            if (level == eng::log::Level::Error) errors.emplace_back(message);
        });
    }
    ~LogCapture() { eng::log::setSink(std::move(previous_)); }
    // The installed sink holds this object's address; a copy would restore the old sink a second
    // time while the first capture was still in use.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> errors;

private:
    eng::log::Sink previous_;
};

// The text must be valid decimal, because the parsed optional is dereferenced without a check.
BigInteger big(const char* text) {
    return *BigInteger::parse(text);
}

BigInteger twoToThe(std::uint32_t exponent) {
    return BigInteger(2).pow(exponent);
}

TEST(BigIntegerText, IntegersRoundTripThroughText) {
    const struct {
        BigInteger value;
        const char* text;
    } cases[] = {
        {BigInteger(0), "0"},
        {BigInteger(-123), "-123"},
        {BigInteger(std::numeric_limits<std::int32_t>::min()), "-2147483648"},
        {BigInteger(std::numeric_limits<std::int64_t>::max()), "9223372036854775807"},
        {BigInteger(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808"},
        {BigInteger(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.value.toString(), c.text);
        // An empty optional never equals a value, so a failed parse shows up here as a mismatch
        // and not as a bad dereference.
        EXPECT_EQ(BigInteger::parse(c.text), c.value) << c.text;
    }
}

// The NUL case below splits its literal because "\03" would be read as a single octal escape. Its
// length of 4 counts '1', '2', NUL and '3'.
TEST(BigIntegerText, ParseAcceptsSignedDigitsOnly) {
    EXPECT_EQ(big("007").toString(), "7");
    // Zero has no sign, so "-0" must come out the same as "0".
    EXPECT_EQ(big("-0").toString(), "0");
    EXPECT_EQ(big("-000123").toString(), "-123");

    for (const char* bad :
         {"", "-", "+1", " 1", "1 ", "12a", "--1", "1-", "0x10", "1,000", "1.5", "1e3", "\n"}) {
        EXPECT_FALSE(BigInteger::parse(bad).has_value()) << '"' << bad << '"';
    }
    // An embedded NUL must not cut the text short and let the prefix through.
    EXPECT_FALSE(BigInteger::parse(std::string_view("12\0"
                                                    "3",
                                                    4))
                     .has_value());
}

TEST(BigIntegerText, TrustedConstructorTurnsBadTextIntoZeroAndLogs) {
    LogCapture log;
    EXPECT_EQ(BigInteger("123456789012345678901234567890").toString(),
              "123456789012345678901234567890");
    EXPECT_TRUE(log.errors.empty());

    EXPECT_EQ(BigInteger("12x4"), 0);
    // An assertion, because the next line indexes the first entry.
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find("12x4"), std::string::npos);
}

TEST(BigIntegerArithmetic, ExactBeyondSixtyFourBits) {
    const BigInteger max64(std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ((max64 + 1).toString(), "18446744073709551616");
    // Subtracting from zero gives -(2^64 - 1), and one more step reaches -2^64, a magnitude that
    // needs a 65th bit.
    EXPECT_EQ((BigInteger(0) - max64 - 1).toString(), "-18446744073709551616");
    EXPECT_EQ((max64 * max64).toString(), "340282366920938463426481119284349108225");
    EXPECT_EQ((max64 * max64 / max64), max64);
    EXPECT_EQ(-max64, BigInteger(0) - max64);

    // Runs the compound operators as one chain: 1500 x 10^20 - 1 is not a multiple of 3, so the
    // last division has to drop a fraction of two thirds.
    BigInteger gold(1000);
    gold += 500;
    gold *= big("100000000000000000000");
    gold -= 1;
    gold /= 3;
    EXPECT_EQ(gold.toString(), "49999999999999999999999");
}

// Same rule as built-in integer division: -7 / 2 is -3.5 and gives -3, where rounding down would
// give -4.
TEST(BigIntegerArithmetic, DivisionTruncatesTowardZero) {
    const struct {
        std::int64_t a, b, quotient;
    } cases[] = {
        {7, 2, 3}, {-7, 2, -3}, {7, -2, -3}, {-7, -2, 3}, {-1, 2, 0}, {1, -2, 0}, {-6, 3, -2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BigInteger(c.a) / BigInteger(c.b), c.quotient) << c.a << " / " << c.b;
    }
    // Also when the operands are far beyond any machine word.
    const BigInteger huge = BigInteger(10).pow(300);
    // The exact quotients lie just beyond -1 and just short of it. Rounding down would give -2 and
    // -1 instead of -1 and 0.
    EXPECT_EQ((-(huge + 1)) / huge, -1);
    EXPECT_EQ((-(huge - 1)) / huge, 0);
}

TEST(BigIntegerArithmetic, DivisionByZeroGivesZeroAndLogs) {
    LogCapture log;
    EXPECT_EQ(BigInteger(42) / BigInteger(0), 0);
    BigInteger value = BigInteger(10).pow(50);
    // The compound form must also store zero, not keep the old value. Each of the two divisions
    // logs its own error.
    value /= 0;
    EXPECT_EQ(value, 0);
    EXPECT_EQ(log.errors.size(), 2u);
}

TEST(BigIntegerArithmetic, Pow) {
    EXPECT_EQ(BigInteger(2).pow(64).toString(), "18446744073709551616");
    EXPECT_EQ(BigInteger(-3).pow(3), -27);
    EXPECT_EQ(BigInteger(-3).pow(4), 81);
    EXPECT_EQ(BigInteger(12345).pow(0), 1);
    // Zero to the power zero counts as one, like any other base.
    EXPECT_EQ(BigInteger(0).pow(0), 1);
    EXPECT_EQ(BigInteger(0).pow(5), 0);
    EXPECT_EQ(BigInteger(10).pow(30).toString(), "1" + std::string(30, '0'));
}

// The factor acts as whole thousandths: 1.5 becomes 1500, and 1000 x 1500 / 1000 is 1500. Both
// steps cut toward zero, so results never grow in magnitude through rounding.
TEST(BigIntegerArithmetic, MulDiv1000AppliesTruncatedThousandths) {
    const struct {
        std::int64_t value;
        float factor;
        std::int64_t expected;
    } cases[] = {
        {1000, 1.5f, 1500},
        {1000, 0.7f, 700}, // 0.7f is just below 0.7; the float product still lands on 700
        {1000, 1.1f, 1100},
        {1000, 0.0015f, 1},  // thousandths below one are dropped, not rounded
        {-1001, 0.5f, -500}, // -500.5 truncates toward zero
        {123, 0.0f, 0},
        {1000, -2.25f, -2250},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BigInteger(c.value).mulDiv1000(c.factor), c.expected)
            << c.value << " x " << c.factor;
    }
    // Multiplying by 1250 and dividing by 1000 is exact here, so a detour of the big value through
    // floating point would show up as wrong low digits.
    EXPECT_EQ(BigInteger(10).pow(100).mulDiv1000(1.25f), BigInteger(10).pow(97) * 1250);

    LogCapture log;
    EXPECT_EQ(BigInteger(5).mulDiv1000(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(BigInteger(5).mulDiv1000(std::numeric_limits<float>::max()), 0); // × 1000 overflows
    EXPECT_EQ(log.errors.size(), 2u);
}

TEST(BigIntegerCompare, OrdersAcrossSignsAndSizes) {
    // Must stay strictly ascending, since the loops use the index order as the expected answer.
    // The second and sixth entries lie one step outside the 64-bit ranges.
    const BigInteger values[] = {
        -twoToThe(200), BigInteger(std::numeric_limits<std::int64_t>::min()) - 1,
        BigInteger(-1), BigInteger(0),
        BigInteger(1),  BigInteger(std::numeric_limits<std::uint64_t>::max()) + 1,
        twoToThe(200),
    };
    const std::size_t n = std::size(values);
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < n; ++j) {
            EXPECT_EQ(values[i] < values[j], i < j) << i << " < " << j;
            EXPECT_EQ(values[i] <= values[j], i <= j);
            EXPECT_EQ(values[i] > values[j], i > j);
            EXPECT_EQ(values[i] >= values[j], i >= j);
            EXPECT_EQ(values[i] == values[j], i == j);
            EXPECT_EQ(values[i] != values[j], i != j);
        }
    }
}

TEST(BigIntegerCompare, WithPlainIntegers) {
    // This is 2^64, whose low 64 bits are all zero; a comparison that looked only at the low word
    // would take it for 0.
    const BigInteger beyond64 = BigInteger(std::numeric_limits<std::uint64_t>::max()) + 1;
    EXPECT_TRUE(beyond64 > std::numeric_limits<std::uint64_t>::max());
    EXPECT_TRUE(beyond64 > std::numeric_limits<std::int64_t>::max());
    EXPECT_TRUE(-beyond64 < std::numeric_limits<std::int64_t>::min());
    // An unsigned operand must not be read as a negative one.
    EXPECT_TRUE(BigInteger(-1) < std::numeric_limits<std::uint64_t>::max());
    EXPECT_TRUE(BigInteger(std::numeric_limits<std::uint64_t>::max()) ==
                std::numeric_limits<std::uint64_t>::max());
    // With the plain integer on the left, the comparison has to work with its operands reversed.
    EXPECT_TRUE(100 <= BigInteger(100));
    EXPECT_TRUE(99 < BigInteger(100));
    EXPECT_TRUE(BigInteger(-5) != 5);
    EXPECT_TRUE(std::int64_t{-5} == BigInteger(-5));
}

TEST(BigIntegerBits, LowInt32WrapsLikeTwosComplement) {
    // Only the value modulo 2^32 matters, read as signed. For example -2^31 - 1 wraps to 2^31 - 1,
    // and 2^64 - 1 has all low bits set and gives -1.
    const std::int64_t two32 = std::int64_t{1} << 32;
    const struct {
        BigInteger value;
        std::int32_t low;
    } cases[] = {
        {BigInteger(0), 0},
        {BigInteger(-1), -1},
        {BigInteger(two32 + 5), 5},
        {BigInteger(std::int64_t{1} << 31), std::numeric_limits<std::int32_t>::min()},
        {BigInteger(-(std::int64_t{1} << 31) - 1), std::numeric_limits<std::int32_t>::max()},
        {BigInteger(-two32), 0},
        {BigInteger(-two32 - 1), -1},
        {twoToThe(64) - 1, -1},
        {twoToThe(2000) + 7, 7},
        {-(twoToThe(2000) + 7), -7},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.value.lowInt32(), c.low) << c.value;

    // The fixed seed repeats the same values on every run, so a failure can be reproduced.
    std::mt19937_64 random(20240611);
    for (int i = 0; i < 1000; ++i) {
        const auto raw = static_cast<std::int64_t>(random());
        // The narrowing cast keeps the low 32 bits and serves as the reference.
        EXPECT_EQ(BigInteger(raw).lowInt32(), static_cast<std::int32_t>(raw)) << raw;
    }
}

TEST(BigIntegerDigits, ExactAtEveryPowerOfTen) {
    EXPECT_EQ(BigInteger(0).digitCount(), 1u);
    // Around 10^k is where a digit estimate from the bit length goes wrong.
    for (std::uint32_t k = 1; k <= 800; ++k) {
        const BigInteger power = BigInteger(10).pow(k);
        // With k = 3 these are 999, 1000 and -999, giving 3, 4 and 3 digits: the sign is not
        // counted.
        EXPECT_EQ((power - 1).digitCount(), k) << k;
        EXPECT_EQ(power.digitCount(), k + 1) << k;
        EXPECT_EQ((-(power - 1)).digitCount(), k) << k;
        EXPECT_EQ(BigInteger::powerOfTen(k), power) << k;
    }
    // All bits set is the largest value of each bit length. The printed text supplies the expected
    // count, which works because the values are positive.
    for (std::uint32_t bits = 1; bits <= 2300; ++bits) {
        const BigInteger value = twoToThe(bits) - 1;
        EXPECT_EQ(value.digitCount(), value.toString().size()) << bits;
    }
}

TEST(BigIntegerCapacity, NearTwoToThe2240IsExact) {
    const BigInteger top = twoToThe(2240);
    const BigInteger justBelow = top - 1;
    const std::string text = justBelow.toString();
    // 2240 x log10(2) is about 674.3, hence 675 digits; taking one away does not shorten it, as a
    // power of two above 1 is never a power of ten.
    EXPECT_EQ(text.size(), 675u);
    EXPECT_EQ(justBelow.digitCount(), 675u);
    EXPECT_EQ(BigInteger::parse(text), justBelow);
    EXPECT_EQ(text.back(), '5'); // 2^2240 ends in 6

    EXPECT_EQ(top - justBelow, 1);
    // The exact quotient is 2^1120 less a tiny fraction, so truncation must land on the integer
    // below.
    EXPECT_EQ(justBelow / twoToThe(1120), twoToThe(1120) - 1);
    EXPECT_EQ(twoToThe(1120) * twoToThe(1120), top);
    EXPECT_EQ(-top + top, 0);
    EXPECT_LT(-top, -justBelow);
    EXPECT_GT(top * top, top); // no ceiling at 2,240 bits
}

} // namespace
