#pragma once
// Counter and timer steps that stop at the ends of their 32-bit type instead
// of wrapping (signed overflow is undefined, and a wrapped count would turn a
// returning player into a new one or a long absence into a negative one).

#include <algorithm>
#include <cstdint>
#include <limits>

// v + 1, staying at the top of the type.
inline std::int32_t plusOne(std::int32_t v) {
    return v == std::numeric_limits<std::int32_t>::max() ? v : v + 1;
}

// a - b for the seconds the offline accounting takes off its timers, kept in
// 32 bits whatever clock the record came from.
inline std::int32_t minusSeconds(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(std::int64_t{a} - b, std::numeric_limits<std::int32_t>::min(),
                                 std::numeric_limits<std::int32_t>::max()));
}

// a - b for 64-bit tick counts, stopping at the ends of the type.
inline std::int64_t minusTicks(std::int64_t a, std::int64_t b) {
    std::int64_t out = 0;
    if (__builtin_sub_overflow(a, b, &out))
        return b < 0 ? std::numeric_limits<std::int64_t>::max()
                     : std::numeric_limits<std::int64_t>::min();
    return out;
}
