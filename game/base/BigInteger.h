#pragma once
// Exact signed integers for gold, prices and experience. Late-game amounts run
// to hundreds of digits, far past any machine word, and players notice when a
// price is off by one, so nothing here ever rounds: every operation is exact
// and the only truncation is the documented one of division.

#include <compare>
#include <concepts>
#include <cstdint>
#include <gmpxx.h>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

class BigInteger {
public:
    BigInteger() = default;

    // Implicit on purpose: amounts are written as plain numbers all over the
    // rules (`gold >= 100`, `Mutil(id, price, 1500)`).
    template <std::integral T>
    requires(!std::same_as<T, bool>) BigInteger(T value) {
        if constexpr (std::is_signed_v<T>) {
            assignSigned(static_cast<std::int64_t>(value));
        } else {
            assignUnsigned(static_cast<std::uint64_t>(value));
        }
    }

    // For text the game wrote itself (tables, saves). Anything other than an
    // optional '-' followed by one or more decimal digits yields 0 and logs an
    // error, so a damaged file costs the amount, not the session.
    explicit BigInteger(std::string_view text);

    // Checked conversion: an optional '-' and then decimal digits only (no '+',
    // no spaces, no separators). Leading zeros and "-0" are accepted.
    static std::optional<BigInteger> parse(std::string_view text);

    // 10^exponent, computed once per thread and kept; the reference stays valid
    // for the life of the calling thread.
    static const BigInteger& powerOfTen(std::uint32_t exponent);

    // "0", "-123": digits only, base 10, no separators (the save format).
    std::string toString() const;

    // Low 32 bits as a two's-complement int32; values outside the int32 range
    // wrap. Meant for values the caller knows to be small.
    std::int32_t lowInt32() const;

    // Exact number of decimal digits of |value|; 0 has one digit.
    std::size_t digitCount() const;

    int sign() const { return mpz_sgn(value_.get_mpz_t()); }
    bool isZero() const { return sign() == 0; }
    bool isNegative() const { return sign() < 0; }
    BigInteger abs() const;

    // value^exponent; any value to the power 0 is 1.
    BigInteger pow(std::uint32_t exponent) const;

    // value × trunc(factor × 1000) / 1000, truncated toward zero. This is how
    // every fractional multiplier (buffs, bonuses, percentages) reaches money,
    // so that the same factor always gives the same amount on every device.
    // The product factor × 1000 is taken in single precision, as the factor's
    // own type; a non-finite product gives 0 and logs an error.
    BigInteger mulDiv1000(float factor) const;

    // Division truncates toward zero (-7 / 2 == -3). Dividing by zero yields 0
    // and logs an error instead of stopping the game.
    friend BigInteger operator+(const BigInteger& a, const BigInteger& b);
    friend BigInteger operator-(const BigInteger& a, const BigInteger& b);
    friend BigInteger operator*(const BigInteger& a, const BigInteger& b);
    friend BigInteger operator/(const BigInteger& a, const BigInteger& b);
    BigInteger operator-() const;

    BigInteger& operator+=(const BigInteger& other);
    BigInteger& operator-=(const BigInteger& other);
    BigInteger& operator*=(const BigInteger& other);
    BigInteger& operator/=(const BigInteger& other);

    friend bool operator==(const BigInteger& a, const BigInteger& b) {
        return mpz_cmp(a.value_.get_mpz_t(), b.value_.get_mpz_t()) == 0;
    }
    friend std::strong_ordering operator<=>(const BigInteger& a, const BigInteger& b) {
        return mpz_cmp(a.value_.get_mpz_t(), b.value_.get_mpz_t()) <=> 0;
    }

    // Comparing with a plain integer needs no temporary big value.
    template <std::integral T>
    requires(!std::same_as<T, bool>) friend bool operator==(const BigInteger& a, T b) {
        return a.compareTo(b) == 0;
    }
    template <std::integral T>
    requires(!std::same_as<T, bool>) friend std::strong_ordering operator<=>(const BigInteger& a,
                                                                             T b) {
        return a.compareTo(b) <=> 0;
    }

    // Escape hatch for code that needs GMP directly without copying.
    const mpz_class& mpz() const { return value_; }

private:
    void assignSigned(std::int64_t value);
    void assignUnsigned(std::uint64_t value);

    template <std::integral T> int compareTo(T b) const {
        if constexpr (std::is_signed_v<T>) {
            return compareSigned(static_cast<std::int64_t>(b));
        } else {
            return compareUnsigned(static_cast<std::uint64_t>(b));
        }
    }
    int compareSigned(std::int64_t b) const;
    int compareUnsigned(std::uint64_t b) const;

    mpz_class value_;
};

// Decimal text, so test failures and logs show the amount itself.
std::ostream& operator<<(std::ostream& out, const BigInteger& value);
