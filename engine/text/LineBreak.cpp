/*
 * Decides before which characters of one paragraph a new line may begin. A single pass takes
 * neighbouring pairs of characters and tries the rules in a fixed priority: spaces and clinging
 * marks, then a preceding space, then the punctuation sets, then CJK, then hyphens. The first rule
 * that matches settles the pair, so their order matters as much as their content. Nothing is kept
 * between calls.
 */
#include "engine/text/LineBreak.h"

#include "engine/text/Bidi.h"

#include <algorithm>
#include <array>
#include <hb.h>

namespace eng::text {
namespace {

bool isCjk(char32_t c) {
    return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0x2FFF) ||
           (c >= 0x3000 && c <= 0x303F) || (c >= 0x3040 && c <= 0x31FF) ||
           (c >= 0x3200 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
           (c >= 0xA960 && c <= 0xA97F) || (c >= 0xAC00 && c <= 0xD7FF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) ||
           (c >= 0x20000 && c <= 0x3FFFF);
}

// Binary search needs ordered input. Sorting at compile time lets the lists below stand in any
// order, as 0x203A before 0x2030 does.
template <std::size_t N> constexpr std::array<char32_t, N> sorted(std::array<char32_t, N> a) {
    std::sort(a.begin(), a.end());
    return a;
}

// Closing punctuation, small kana, iteration and length marks, and dashes
// (Russian sets "word — word": the dash stays on the first line): a line
// never starts with one of these.
constexpr auto kNoLineStart = sorted(std::to_array<char32_t>(
    {U'!',   U'%',   U')',   U',',   U'.',   U':',   U';',   U'?',   U']',   U'}',   0x00B0, 0x00BB,
     0x060C, 0x061B, 0x061F, 0x066A, 0x06D4, 0x2013, 0x2014, 0x2019, 0x201D, 0x2025, 0x2026, 0x203A,
     0x2030, 0x2032, 0x2033, 0x2103, 0x3001, 0x3002, 0x3005, 0x3009, 0x300B, 0x300D, 0x300F, 0x3011,
     0x3015, 0x3017, 0x3019, 0x301B, 0x301C, 0x3041, 0x3043, 0x3045, 0x3047, 0x3049, 0x3063, 0x3083,
     0x3085, 0x3087, 0x308E, 0x3095, 0x3096, 0x309D, 0x309E, 0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9,
     0x30C3, 0x30E3, 0x30E5, 0x30E7, 0x30EE, 0x30F5, 0x30F6, 0x30FB, 0x30FC, 0x30FD, 0x30FE, 0xFF01,
     0xFF05, 0xFF09, 0xFF0C, 0xFF0E, 0xFF1A, 0xFF1B, 0xFF1F, 0xFF3D, 0xFF5D, 0xFF63}));

// Opening punctuation: a line never ends with one of these.
constexpr auto kNoLineEnd = sorted(std::to_array<char32_t>(
    {U'(',   U'[',   U'{',   0x00A1, 0x00AB, 0x00BF, 0x2018, 0x201C, 0x2039, 0x3008, 0x300A,
     0x300C, 0x300E, 0x3010, 0x3014, 0x3016, 0x3018, 0x301A, 0xFF08, 0xFF3B, 0xFF5B, 0xFF62}));

bool noLineStart(char32_t c) {
    // The small katakana from 0x31F0 to 0x31FF are contiguous, so a range test replaces sixteen
    // entries.
    return std::binary_search(kNoLineStart.begin(), kNoLineStart.end(), c) ||
           (c >= 0x31F0 && c <= 0x31FF);
}
bool noLineEnd(char32_t c) {
    return std::binary_search(kNoLineEnd.begin(), kNoLineEnd.end(), c);
}

bool isLetter(char32_t c) {
    const auto cat = hb_unicode_general_category(hb_unicode_funcs_get_default(), c);
    return cat == HB_UNICODE_GENERAL_CATEGORY_LOWERCASE_LETTER ||
           cat == HB_UNICODE_GENERAL_CATEGORY_UPPERCASE_LETTER ||
           cat == HB_UNICODE_GENERAL_CATEGORY_TITLECASE_LETTER ||
           cat == HB_UNICODE_GENERAL_CATEGORY_OTHER_LETTER;
}

// Marks, joiners and selectors belong to the character before them.
bool clingsToPrevious(char32_t c) {
    // The two joiners are tested by value because Unicode gives them bidi class BN, not NSM.
    return c == 0x200C || c == 0x200D || bidi::classOf(c) == bidi::Class::NSM;
}

} // namespace

bool isBreakingSpace(char32_t c) {
    return c == U' ' || c == 0x1680 || (c >= 0x2000 && c <= 0x2006) ||
           (c >= 0x2008 && c <= 0x200A) || c == 0x205F || c == 0x3000;
}

void findBreakOpportunities(std::span<const char32_t> text,
                            std::vector<std::uint8_t>& breakBefore) {
    const std::size_t n = text.size();
    breakBefore.assign(n, 0);
    // Starts at 1 because index 0 has no predecessor and keeps the 0 from assign().
    for (std::size_t i = 1; i < n; ++i) {
        const char32_t prev = text[i - 1], cur = text[i];
        bool can = false;
        // Must come first: in a row of spaces the break falls after the last one, so all of them
        // stay on the earlier line.
        if (isBreakingSpace(cur) || clingsToPrevious(cur)) {
            can = false;
        } else if (isBreakingSpace(prev) || prev == 0x200B) {
            can = !noLineStart(cur);
        } else if (noLineStart(cur) || noLineEnd(prev)) {
            can = false;
        } else if (isCjk(prev) || isCjk(cur)) {
            // One CJK neighbour is enough, so a Latin word may part from an ideograph beside it.
            can = true;
        } else if ((prev == U'-' || prev == 0x2010) && i >= 2 && isLetter(text[i - 2]) &&
                   isLetter(cur)) {
            // With letters required on both sides, "well-known" may break before the k, while
            // "3-4" and "-x" stay whole.
            can = true;
        }
        breakBefore[i] = can ? 1 : 0;
    }
}

} // namespace eng::text
