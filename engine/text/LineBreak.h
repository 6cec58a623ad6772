#pragma once
// Where a line may end, a small cut of the Unicode line-breaking rules
// (UAX #14) that covers the game's languages: after spaces in the scripts
// that separate words, between any two CJK characters (Chinese, Japanese and
// Korean alike), after a hyphen inside a word, never before closing
// punctuation or after opening punctuation. The space before French "!" or
// "?" therefore does not break, so the mark stays on its word's line.

#include <cstdint>
#include <span>
#include <vector>

namespace eng::text {

// A space that a line may hang past; not the no-break spaces.
bool isBreakingSpace(char32_t c);

// breakBefore[i] is 1 when a line may start at text[i] (text is one
// paragraph; breakBefore[0] is always 0).
void findBreakOpportunities(std::span<const char32_t> text, std::vector<std::uint8_t>& breakBefore);

} // namespace eng::text
