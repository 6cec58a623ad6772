/*
 * Implements exact integers on top of GMP: a value wraps one mpz_class, and the arithmetic
 * operators hand it to the matching mpz function. Plain integers enter through assignSigned and
 * assignUnsigned, which choose a route by the width of long, and text enters through parse.
 * Unreadable text in the constructor, a zero divisor or a non-finite factor is logged and becomes
 * 0 instead of throwing. digitCount relies on a per-thread cache of powers of ten, which is itself
 * filled through pow.
 */
#include "game/base/BigInteger.h"

#include "engine/core/Log.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <ostream>
#include <unordered_map>
#include <vector>

// setMagnitude imports with no nail bits, and lowInt32 needs limb 0 to hold at least 32 value
// bits.
static_assert(GMP_NAIL_BITS == 0, "limb arithmetic below assumes full limbs");
static_assert(GMP_NUMB_BITS == 32 || GMP_NUMB_BITS == 64);

namespace {

// The sign is stripped before the second empty test, so a lone "-" is rejected while "-0" and
// "007" pass.
bool isDecimalText(std::string_view text) {
    if (!text.empty() && text.front() == '-') text.remove_prefix(1);
    if (text.empty()) return false;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// Magnitude split into limbs, least significant first, for platforms where
// `long` is narrower than 64 bits and GMP's _si/_ui calls cannot take it.
[[maybe_unused]] void setMagnitude(mpz_ptr target, std::uint64_t magnitude) {
    // One word in native byte order with no nails. The result is never negative, so the caller
    // applies the sign.
    mpz_import(target, 1, -1, sizeof magnitude, 0, 0, &magnitude);
}

// Money formatting asks for 10^(digits - 1) on every call, so the powers are
// kept. Small exponents, the common case, sit in a flat table; the rare huge
// ones go to a map so a single freak value cannot inflate the table.
class PowerOfTenCache {
public:
    // Returned references must survive later calls. The table holds pointers, so resizing moves
    // those and not the numbers, and unordered_map keeps its elements in place when it rehashes.
    const BigInteger& get(std::uint32_t exponent) {
        // Exponent 4095 is the last one in the table; 4096 goes to the map.
        if (exponent < kDenseLimit) {
            if (dense_.size() <= exponent) dense_.resize(exponent + 1);
            auto& slot = dense_[exponent];
            if (!slot) slot = std::make_unique<BigInteger>(BigInteger(10).pow(exponent));
            return *slot;
        }
        auto [it, inserted] = sparse_.try_emplace(exponent);
        if (inserted) it->second = BigInteger(10).pow(exponent);
        return it->second;
    }

private:
    static constexpr std::uint32_t kDenseLimit = 4096;
    std::vector<std::unique_ptr<BigInteger>> dense_;
    std::unordered_map<std::uint32_t, BigInteger> sparse_;
};

} // namespace

void BigInteger::assignSigned(std::int64_t value) {
    if constexpr (sizeof(long) >= sizeof(std::int64_t)) {
        mpz_set_si(value_.get_mpz_t(), static_cast<long>(value));
    } else {
        // Negate in unsigned arithmetic so INT64_MIN has a magnitude too.
        const auto raw = static_cast<std::uint64_t>(value);
        // For INT64_MIN raw is 2^63, and 0 - raw is 2^63 again, the right magnitude; negating the
        // signed value would overflow.
        setMagnitude(value_.get_mpz_t(), value < 0 ? 0 - raw : raw);
        if (value < 0) mpz_neg(value_.get_mpz_t(), value_.get_mpz_t());
    }
}

void BigInteger::assignUnsigned(std::uint64_t value) {
    if constexpr (sizeof(unsigned long) >= sizeof(std::uint64_t)) {
        mpz_set_ui(value_.get_mpz_t(), static_cast<unsigned long>(value));
    } else {
        setMagnitude(value_.get_mpz_t(), value);
    }
}

// Only the sign of the result has meaning, not its size, as with the GMP comparisons it forwards.
int BigInteger::compareSigned(std::int64_t b) const {
    if constexpr (sizeof(long) >= sizeof(std::int64_t)) {
        return mpz_cmp_si(value_.get_mpz_t(), static_cast<long>(b));
    } else {
        return mpz_cmp(value_.get_mpz_t(), BigInteger(b).value_.get_mpz_t());
    }
}

int BigInteger::compareUnsigned(std::uint64_t b) const {
    if constexpr (sizeof(unsigned long) >= sizeof(std::uint64_t)) {
        return mpz_cmp_ui(value_.get_mpz_t(), static_cast<unsigned long>(b));
    } else {
        return mpz_cmp(value_.get_mpz_t(), BigInteger(b).value_.get_mpz_t());
    }
}

// When parsing fails value_ is left default-constructed, which is 0. The log quotes at most 40
// characters so that a damaged file cannot flood it.
BigInteger::BigInteger(std::string_view text) {
    if (auto parsed = parse(text)) {
        *this = std::move(*parsed);
        return;
    }
    constexpr std::size_t kShown = 40;
    std::string message = "BigInteger: not a decimal integer, using 0: \"";
    message.append(text.substr(0, kShown));
    if (text.size() > kShown) message.append("...");
    message.push_back('"');
    eng::log::error(message);
}

std::optional<BigInteger> BigInteger::parse(std::string_view text) {
    // This check has to come first: mpz_set_str tolerates white space, which parse must refuse,
    // and its return value is not looked at below.
    if (!isDecimalText(text)) return std::nullopt;
    const std::string terminated(text); // GMP wants a C string
    BigInteger result;
    mpz_set_str(result.value_.get_mpz_t(), terminated.c_str(), 10);
    return result;
}

const BigInteger& BigInteger::powerOfTen(std::uint32_t exponent) {
    // One cache per thread means no locking, but a reference must not outlive the thread that
    // asked for it.
    thread_local PowerOfTenCache cache;
    return cache.get(exponent);
}

std::string BigInteger::toString() const {
    // Room for every digit GMP may claim, a sign and its terminator.
    std::string text(mpz_sizeinbase(value_.get_mpz_t(), 10) + 2, '\0');
    mpz_get_str(text.data(), 10, value_.get_mpz_t());
    // The buffer can be longer than the text, since the size may be one too high and a positive
    // value has no sign; cutting at the terminator drops the spare zero bytes.
    text.resize(std::strlen(text.c_str()));
    return text;
}

std::int32_t BigInteger::lowInt32() const {
    // GMP stores sign and magnitude; two's complement low bits of a negative
    // value are the negated low bits of its magnitude.
    auto low = static_cast<std::uint32_t>(mpz_getlimbn(value_.get_mpz_t(), 0));
    // For -5 the magnitude is 5, and 0 - 5 wraps to 0xFFFFFFFB, which reads as -5. A value of 2^32
    // + 7 gives 7.
    if (isNegative()) low = 0u - low;
    return static_cast<std::int32_t>(low);
}

std::size_t BigInteger::digitCount() const {
    if (isZero()) return 1;
    // mpz_sizeinbase is exact or one too large; one comparison settles it.
    std::size_t digits = mpz_sizeinbase(value_.get_mpz_t(), 10);
    if (digits > 1 && digits - 1 <= std::numeric_limits<std::uint32_t>::max()) {
        // If GMP claims 4 digits for 999, the comparison with 10^3 finds it smaller and the count
        // drops to 3; 1000 is not smaller and keeps 4.
        const auto& floor = powerOfTen(static_cast<std::uint32_t>(digits - 1));
        if (mpz_cmpabs(value_.get_mpz_t(), floor.value_.get_mpz_t()) < 0) --digits;
    }
    return digits;
}

BigInteger BigInteger::abs() const {
    BigInteger result;
    mpz_abs(result.value_.get_mpz_t(), value_.get_mpz_t());
    return result;
}

BigInteger BigInteger::pow(std::uint32_t exponent) const {
    BigInteger result;
    mpz_pow_ui(result.value_.get_mpz_t(), value_.get_mpz_t(), exponent);
    return result;
}

// Multiplies before dividing so the fraction is not lost early: 7 with factor 1.5 is 1500 * 7 =
// 10500, then 10. A factor whose thousandfold is below 1 in size gives 0.
BigInteger BigInteger::mulDiv1000(float factor) const {
    const float milli = factor * 1000.0f;
    // The product is tested, not the factor, because a finite factor such as 1e36 overflows float
    // once multiplied. mpz_set_d cannot take infinity or NaN.
    if (!std::isfinite(milli)) {
        eng::log::error("BigInteger: non-finite money factor, using 0");
        return BigInteger();
    }
    BigInteger result;
    mpz_set_d(result.value_.get_mpz_t(), static_cast<double>(milli)); // truncates
    mpz_mul(result.value_.get_mpz_t(), result.value_.get_mpz_t(), value_.get_mpz_t());
    mpz_tdiv_q_ui(result.value_.get_mpz_t(), result.value_.get_mpz_t(), 1000);
    return result;
}

BigInteger operator+(const BigInteger& a, const BigInteger& b) {
    BigInteger result;
    mpz_add(result.value_.get_mpz_t(), a.value_.get_mpz_t(), b.value_.get_mpz_t());
    return result;
}

BigInteger operator-(const BigInteger& a, const BigInteger& b) {
    BigInteger result;
    mpz_sub(result.value_.get_mpz_t(), a.value_.get_mpz_t(), b.value_.get_mpz_t());
    return result;
}

BigInteger operator*(const BigInteger& a, const BigInteger& b) {
    BigInteger result;
    mpz_mul(result.value_.get_mpz_t(), a.value_.get_mpz_t(), b.value_.get_mpz_t());
    return result;
}

// Goes through /= so that both forms share the zero-divisor check.
BigInteger operator/(const BigInteger& a, const BigInteger& b) {
    BigInteger result(a);
    result /= b;
    return result;
}

BigInteger BigInteger::operator-() const {
    BigInteger result;
    mpz_neg(result.value_.get_mpz_t(), value_.get_mpz_t());
    return result;
}

// GMP lets the output be one of the inputs, so this works in place, even for a += a.
BigInteger& BigInteger::operator+=(const BigInteger& other) {
    mpz_add(value_.get_mpz_t(), value_.get_mpz_t(), other.value_.get_mpz_t());
    return *this;
}

BigInteger& BigInteger::operator-=(const BigInteger& other) {
    mpz_sub(value_.get_mpz_t(), value_.get_mpz_t(), other.value_.get_mpz_t());
    return *this;
}

BigInteger& BigInteger::operator*=(const BigInteger& other) {
    mpz_mul(value_.get_mpz_t(), value_.get_mpz_t(), other.value_.get_mpz_t());
    return *this;
}

BigInteger& BigInteger::operator/=(const BigInteger& other) {
    // Must precede the GMP call, which raises a fatal error on a zero divisor.
    if (other.isZero()) {
        eng::log::error("BigInteger: division by zero, using 0");
        mpz_set_ui(value_.get_mpz_t(), 0);
        return *this;
    }
    mpz_tdiv_q(value_.get_mpz_t(), value_.get_mpz_t(), other.value_.get_mpz_t());
    return *this;
}

std::ostream& operator<<(std::ostream& out, const BigInteger& value) {
    return out << value.toString();
}
