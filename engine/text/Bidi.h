#pragma once
// The part of the Unicode bidirectional algorithm (UAX #9) that the game's
// texts need: implicit levels only (rules W1-W7, N1-N2, I1-I2) and the
// reordering of a line (L2). The texts carry no explicit embedding or isolate
// controls, so those are treated as boundary neutrals. Paragraph direction is
// the language's, not guessed from the first letter, so an Arabic line that
// starts with a number still reads right to left.

#include <cstdint>
#include <span>
#include <vector>

namespace eng::text::bidi {

enum class Class : std::uint8_t { L, R, AL, EN, ES, ET, AN, CS, NSM, BN, B, S, WS, ON };

Class classOf(char32_t c);

// Embedding level of every code point of one paragraph; paragraphLevel is 0
// for left to right, 1 for right to left.
void resolveLevels(std::span<const char32_t> text, std::uint8_t paragraphLevel,
                   std::vector<std::uint8_t>& levels);

// Indices of items in display order, left to right, for items in logical
// order with the given levels (rule L2: reverse every run at or above each
// level, from the highest down to the lowest odd one).
void visualOrder(std::span<const std::uint8_t> levels, std::vector<int>& order);

} // namespace eng::text::bidi
