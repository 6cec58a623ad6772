#include "game/base/UnitFormat.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace unitformat {
namespace {

// The short formatters cut an amount down by 10^6 while it exceeds 10^12.
constexpr std::uint64_t kShortenAbove = 1'000'000'000'000;
constexpr std::uint64_t kShortenStep = 1'000'000;
constexpr std::size_t kShortenStepDigits = 6;
constexpr std::size_t kShortenedMaxDigits = 12;

// Digits of any value below 2^64 plus room for a decimal point.
constexpr std::size_t kMaxSmallDigits = 20;

// The group count is defined with a single-precision division; doubles would
// only differ for absurd lengths, but the text should not hinge on that.
int groupCount(std::size_t length) {
    return static_cast<int>(std::ceil(static_cast<float>(length) / 3.0f));
}

// Length of the leading group (1 to 3 digits).
std::size_t leadLength(std::size_t length) {
    return length - 3 * static_cast<std::size_t>(groupCount(length) - 1);
}

// Magnitude of a value the caller knows to be below 2^64.
std::uint64_t smallMagnitude(mpz_srcptr value) {
    if constexpr (GMP_NUMB_BITS >= 64) {
        return mpz_getlimbn(value, 0);
    } else {
        return static_cast<std::uint64_t>(mpz_getlimbn(value, 0)) |
               static_cast<std::uint64_t>(mpz_getlimbn(value, 1)) << 32;
    }
}

// One quotient buffer per thread, so formatting does not allocate for it
// once it has grown to the widest quotient seen.
mpz_class& quotientScratch() {
    thread_local mpz_class quotient;
    return quotient;
}

// |n| / 10^exponent, where the caller knows the quotient is below 2^64.
std::uint64_t smallQuotient(const BigInteger& n, std::uint32_t exponent) {
    if (exponent == 0) return smallMagnitude(n.mpz().get_mpz_t());
    mpz_class& quotient = quotientScratch();
    mpz_tdiv_q(quotient.get_mpz_t(), n.mpz().get_mpz_t(),
               BigInteger::powerOfTen(exponent).mpz().get_mpz_t());
    return smallMagnitude(quotient.get_mpz_t());
}

struct SmallDigits {
    char text[kMaxSmallDigits];
    std::size_t length;
};

SmallDigits toDigits(std::uint64_t value) {
    SmallDigits digits;
    const auto result = std::to_chars(digits.text, digits.text + sizeof digits.text, value);
    digits.length = static_cast<std::size_t>(result.ptr - digits.text);
    return digits;
}

// The common start of the three short formatters: at most 13 digits of the
// amount and the suffix index they stand for (possibly past the list's end).
struct Shortened {
    SmallDigits digits;
    std::size_t unit;
};

// Cutting a 600-digit amount down 10^6 at a time takes a hundred divisions,
// too slow for text redrawn every frame. The digit count tells how many cuts
// the loop makes, so one division by the cached 10^(6r) gives the same digits.
Shortened shorten(const BigInteger& n) {
    const std::size_t digitCount = n.digitCount();
    std::uint64_t value = 0;
    std::size_t cuts = 0;
    if (digitCount <= kShortenedMaxDigits) {
        value = smallMagnitude(n.mpz().get_mpz_t());
    } else {
        // After `cuts` divisions 7 to 12 digits remain. One division fewer
        // leaves 13 to 18, where the loop stops only at exactly 10^12.
        cuts = (digitCount - kShortenedMaxDigits + kShortenStepDigits - 1) / kShortenStepDigits;
        value = smallQuotient(n, static_cast<std::uint32_t>(kShortenStepDigits * (cuts - 1)));
        if (value == kShortenAbove) {
            --cuts;
        } else {
            value /= kShortenStep;
        }
    }
    Shortened result{toDigits(value), 0};
    // u = g + k with k = -1 + 2 × cuts; g is at least 1.
    result.unit = static_cast<std::size_t>(groupCount(result.digits.length)) - 1 + 2 * cuts;
    return result;
}

bool hasUnit(std::size_t unit, const std::vector<std::string>& unitLst) {
    return unit < unitLst.size();
}

// A sign-prefixed buffer sized for the text that follows it.
std::string startText(const BigInteger& n, std::size_t bodyLength) {
    std::string text;
    text.reserve(bodyLength + 1);
    if (n.isNegative()) text.push_back('-');
    return text;
}

std::string unitOutOfRange(const BigInteger& n, const SmallDigits& digits) {
    eng::log::warn(kOutOfRangeWarning);
    std::string text = startText(n, digits.length);
    text.append(digits.text, digits.length);
    return text;
}

std::size_t groupedLength(std::size_t length) {
    return length + (length - 1) / 3;
}

// Appends the digits with "," between every three, counted from the right.
void appendGrouped(std::string& text, const char* digits, std::size_t length) {
    std::size_t first = length % 3;
    if (first == 0) first = std::min<std::size_t>(3, length);
    text.append(digits, first);
    for (std::size_t at = first; at < length; at += 3) {
        text.push_back(',');
        text.append(digits + at, 3);
    }
}

// Sign, the digits grouped by three, then the suffix.
std::string spacedText(const BigInteger& n, std::string_view digits, std::string_view suffix) {
    std::string text = startText(n, groupedLength(digits.size()) + suffix.size());
    appendGrouped(text, digits.data(), digits.size());
    text.append(suffix);
    return text;
}

// Decimal digits of |value| without sign.
std::string magnitudeText(mpz_srcptr value) {
    std::string text(mpz_sizeinbase(value, 10) + 2, '\0');
    mpz_get_str(text.data(), 10, value);
    text.resize(std::strlen(text.c_str()));
    if (!text.empty() && text.front() == '-') text.erase(0, 1);
    return text;
}

} // namespace

std::string getUnitString(const BigInteger& bigNum, const std::vector<std::string>& unitLst) {
    const Shortened s = shorten(bigNum);
    if (!hasUnit(s.unit, unitLst)) return unitOutOfRange(bigNum, s.digits);
    const std::string& suffix = unitLst[s.unit];
    const std::size_t lead = leadLength(s.digits.length);
    std::string text = startText(bigNum, lead + suffix.size());
    text.append(s.digits.text, lead);
    text.append(suffix);
    return text;
}

std::string getUnitOnePointString(const BigInteger& bigNum,
                                  const std::vector<std::string>& unitLst) {
    const Shortened s = shorten(bigNum);
    if (!hasUnit(s.unit, unitLst)) return unitOutOfRange(bigNum, s.digits);
    const std::string& suffix = unitLst[s.unit];
    std::string text = startText(bigNum, s.digits.length + 1 + suffix.size());
    if (s.digits.length <= 3) {
        text.append(s.digits.text, s.digits.length);
    } else {
        const std::size_t lead = leadLength(s.digits.length);
        text.append(s.digits.text, lead);
        const char decimal = s.digits.text[lead];
        if (decimal != '0') {
            text.push_back('.');
            text.push_back(decimal);
        }
    }
    text.append(suffix);
    return text;
}

std::string getUnitMorePointString(const BigInteger& bigNum, int pointNum,
                                   const std::vector<std::string>& unitLst) {
    const Shortened s = shorten(bigNum);
    if (!hasUnit(s.unit, unitLst)) return unitOutOfRange(bigNum, s.digits);
    const std::string& suffix = unitLst[s.unit];
    std::string text = startText(bigNum, s.digits.length + 1 + suffix.size());
    if (s.digits.length <= 3) {
        text.append(s.digits.text, s.digits.length);
        text.append(suffix);
        return text;
    }
    // The digits with a point after the leading group.
    const std::size_t lead = leadLength(s.digits.length);
    char pointed[kMaxSmallDigits + 1];
    std::memcpy(pointed, s.digits.text, lead);
    pointed[lead] = '.';
    std::memcpy(pointed + lead + 1, s.digits.text + lead, s.digits.length - lead);
    const std::size_t pointedLength = s.digits.length + 1;

    // Keep up to pointNum decimals, then walk back over trailing zeros; the
    // walk stops at the point at the latest, which then goes too.
    const std::size_t wanted = lead + static_cast<std::size_t>(std::max(pointNum, 0));
    std::size_t last = std::min(wanted, pointedLength - 1);
    while (pointed[last] == '0')
        --last;
    const std::size_t kept = pointed[last] == '.' ? last : last + 1;
    text.append(pointed, kept);
    text.append(suffix);
    return text;
}

std::string getUnitSpaceString(const BigInteger& bigNum, int needUnitNum,
                               const std::vector<std::string>& unitLst) {
    const std::int64_t shownGroups = std::max(needUnitNum, 1);
    const std::size_t digitCount = bigNum.digitCount();
    const std::int64_t dropped = static_cast<std::int64_t>(groupCount(digitCount)) - shownGroups;

    // With nothing to drop, or no suffix for what would be dropped, the whole
    // number is shown.
    std::string_view suffix;
    std::uint32_t droppedDigits = 0;
    if (dropped >= 1 && static_cast<std::uint64_t>(dropped) < unitLst.size()) {
        suffix = unitLst[static_cast<std::size_t>(dropped)];
        droppedDigits = static_cast<std::uint32_t>(3 * dropped);
    }

    const std::size_t keptDigits = digitCount - droppedDigits;
    if (keptDigits < kMaxSmallDigits) {
        const SmallDigits kept = toDigits(smallQuotient(bigNum, droppedDigits));
        return spacedText(bigNum, {kept.text, kept.length}, suffix);
    }
    // Only reached for more than six groups or amounts past the unit list.
    if (droppedDigits == 0)
        return spacedText(bigNum, magnitudeText(bigNum.mpz().get_mpz_t()), suffix);
    mpz_class& quotient = quotientScratch();
    mpz_tdiv_q(quotient.get_mpz_t(), bigNum.mpz().get_mpz_t(),
               BigInteger::powerOfTen(droppedDigits).mpz().get_mpz_t());
    return spacedText(bigNum, magnitudeText(quotient.get_mpz_t()), suffix);
}

BigInteger getBigInteger(int num, int unitNum) {
    if (num == 0) return BigInteger();
    if (unitNum < 0) {
        // An int has at most ten digits, so 1000^4 or more leaves nothing.
        const std::int64_t down = -static_cast<std::int64_t>(unitNum);
        if (down >= 4) return BigInteger();
        std::int64_t divisor = 1;
        for (std::int64_t i = 0; i < down; ++i)
            divisor *= 1000;
        return BigInteger(num / divisor);
    }
    const std::uint64_t exponent = 3 * static_cast<std::uint64_t>(unitNum);
    if (exponent > std::numeric_limits<std::uint32_t>::max()) {
        eng::log::error("getBigInteger: unit too large, using 0");
        return BigInteger();
    }
    return BigInteger(num) * BigInteger::powerOfTen(static_cast<std::uint32_t>(exponent));
}

std::int32_t getIntByUnit(const BigInteger& bigNum, int unit) {
    if (unit < 0) {
        // 10^e is a multiple of 2^e, so from e = 32 on the low 32 bits are 0.
        const std::int64_t exponent = -3 * static_cast<std::int64_t>(unit);
        if (exponent >= 32) return 0;
        return (bigNum * BigInteger::powerOfTen(static_cast<std::uint32_t>(exponent))).lowInt32();
    }
    const std::uint64_t exponent = 3 * static_cast<std::uint64_t>(unit);
    // Dividing by a power with at least as many digits leaves nothing; this
    // also keeps absurd units from building absurd powers.
    if (exponent >= bigNum.digitCount()) return 0;
    if (exponent == 0) return bigNum.lowInt32();
    return (bigNum / BigInteger::powerOfTen(static_cast<std::uint32_t>(exponent))).lowInt32();
}

BigInteger Mutil([[maybe_unused]] int id, const BigInteger& num1, const BigInteger& num2) {
    return num1 * num2 / BigInteger(1000);
}

} // namespace unitformat
