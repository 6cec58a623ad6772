#pragma once
// Short money text: the leading digits of an amount followed by the suffix for
// its power of a thousand, taken from the unit list of the unit table (entry i
// is the suffix for × 1000^i, entry 0 the one for amounts below 1000).
// GameMgr forwards its methods of the same names here with its own unitLst.
//
// The formatters are written for non-negative amounts; a negative one is shown
// as "-" followed by the text of its magnitude. Digits are always truncated,
// never rounded. A suffix index past the end of the list logs
// kOutOfRangeWarning and shows the digits with no suffix.

#include "game/base/BigInteger.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace unitformat {

inline constexpr std::string_view kOutOfRangeWarning =
    ">>>>>>>>>>>>>>>out range max unit!!!!!!!!!!!!";

// Leading group and suffix: 1234567 -> "1" + unitLst[2].
std::string getUnitString(const BigInteger& bigNum, const std::vector<std::string>& unitLst);

// Leading group, at most one decimal, a zero decimal left out:
// 1234567 -> "1.2" + unitLst[2], 1034567 -> "1" + unitLst[2].
std::string getUnitOnePointString(const BigInteger& bigNum,
                                  const std::vector<std::string>& unitLst);

// Leading group and at most pointNum decimals, trailing zeros left out:
// (1200567, 3) -> "1.2" + unitLst[2]. A negative pointNum counts as 0.
std::string getUnitMorePointString(const BigInteger& bigNum, int pointNum,
                                   const std::vector<std::string>& unitLst);

// The leading needUnitNum groups, comma-separated, and the suffix for the
// groups dropped: (1234567890123456, 5) -> "1,234,567,890,123" + unitLst[1].
// When nothing needs dropping, or the suffix would be out of range, the whole
// number is shown comma-grouped with no suffix and no warning. A needUnitNum
// below 1 counts as 1.
std::string getUnitSpaceString(const BigInteger& bigNum, int needUnitNum,
                               const std::vector<std::string>& unitLst);

// num × 1000^unitNum. A negative unitNum divides, truncating toward zero.
BigInteger getBigInteger(int num, int unitNum);

// bigNum / 1000^unit truncated toward zero, as its low 32 bits (two's
// complement). A negative unit multiplies.
std::int32_t getIntByUnit(const BigInteger& bigNum, int unit);

// num1 × num2 / 1000, truncated toward zero: num2 is a factor in thousandths.
// id names the line asking and does not change the result.
BigInteger Mutil(int id, const BigInteger& num1, const BigInteger& num2);

} // namespace unitformat
