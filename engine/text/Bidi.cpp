/*
 * Turns code points into directional classes, classes into levels, and levels into a drawing
 * order. classOf settles most special cases by fixed ranges and falls back on HarfBuzz's general
 * category. resolveLevels then rewrites one array of classes in place, pass after pass, so each
 * pass relies on what the earlier ones left and their order matters. visualOrder works from levels
 * alone, so it can order whatever items the caller has levels for. Nothing is kept between calls.
 */
#include "engine/text/Bidi.h"

#include <algorithm>
#include <hb.h>

namespace eng::text::bidi {
namespace {

Class asciiClass(char32_t c) {
    if (c >= '0' && c <= '9') return Class::EN;
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return Class::L;
    switch (c) {
    case '\t':
    case 0x0B:
    case 0x1F:
        return Class::S;
    case '\n':
    case '\r':
    case 0x1C:
    case 0x1D:
    case 0x1E:
        return Class::B;
    case ' ':
    case 0x0C:
        return Class::WS;
    case '#':
    case '$':
    case '%':
        return Class::ET;
    case '+':
    case '-':
        return Class::ES;
    case ',':
    case '.':
    case '/':
    case ':':
        return Class::CS;
    default:
        break;
    }
    // Stands after the switch because tab, line feed and the other separators are control codes
    // too, and have already returned a class of their own.
    if (c < 0x20 || c == 0x7F) return Class::BN;
    return Class::ON;
}

// Derives a class from the general category, which is coarser than the bidi class. classOf
// therefore has to pick out the exceptions before it calls this.
Class byCategory(char32_t c) {
    switch (hb_unicode_general_category(hb_unicode_funcs_get_default(), c)) {
    case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK:
        return Class::NSM;
    case HB_UNICODE_GENERAL_CATEGORY_SPACE_SEPARATOR:
        return Class::WS;
    case HB_UNICODE_GENERAL_CATEGORY_LINE_SEPARATOR:
        return Class::WS;
    case HB_UNICODE_GENERAL_CATEGORY_PARAGRAPH_SEPARATOR:
        return Class::B;
    case HB_UNICODE_GENERAL_CATEGORY_CONTROL:
    case HB_UNICODE_GENERAL_CATEGORY_FORMAT:
        return Class::BN;
    case HB_UNICODE_GENERAL_CATEGORY_CURRENCY_SYMBOL:
        return Class::ET;
    case HB_UNICODE_GENERAL_CATEGORY_CONNECT_PUNCTUATION:
    case HB_UNICODE_GENERAL_CATEGORY_DASH_PUNCTUATION:
    case HB_UNICODE_GENERAL_CATEGORY_CLOSE_PUNCTUATION:
    case HB_UNICODE_GENERAL_CATEGORY_FINAL_PUNCTUATION:
    case HB_UNICODE_GENERAL_CATEGORY_INITIAL_PUNCTUATION:
    case HB_UNICODE_GENERAL_CATEGORY_OTHER_PUNCTUATION:
    case HB_UNICODE_GENERAL_CATEGORY_OPEN_PUNCTUATION:
    case HB_UNICODE_GENERAL_CATEGORY_MATH_SYMBOL:
    case HB_UNICODE_GENERAL_CATEGORY_MODIFIER_SYMBOL:
    case HB_UNICODE_GENERAL_CATEGORY_OTHER_SYMBOL:
        return Class::ON;
    // Letters end here, but so do spacing marks, numbers of all kinds and unassigned code points.
    // Digits that must act as numbers have to be caught in classOf first.
    default:
        return Class::L;
    }
}

bool isStrong(Class t) {
    return t == Class::L || t == Class::R || t == Class::AL;
}
// BN counts as neutral, so format controls take the direction of the text around them, as spaces
// do.
bool isNeutral(Class t) {
    return t == Class::B || t == Class::S || t == Class::WS || t == Class::ON || t == Class::BN;
}

} // namespace

Class classOf(char32_t c) {
    if (c < 0x80) return asciiClass(c);
    if (c < 0x100) {
        // These differ from what byCategory would give: it would make the no-break space 0xA0
        // plain WS and the superscript digits L.
        switch (c) {
        case 0x85:
            return Class::B;
        case 0xA0:
            return Class::CS;
        case 0xA2:
        case 0xA3:
        case 0xA4:
        case 0xA5:
        case 0xB0:
        case 0xB1:
            return Class::ET;
        case 0xB2:
        case 0xB3:
        case 0xB9:
            return Class::EN;
        case 0xAD:
            return Class::BN;
        default:
            return byCategory(c);
        }
    }
    // Hebrew and the Arabic-script blocks: strong right to left apart from
    // their digits, separators and combining marks.
    if (c >= 0x0590 && c <= 0x08FF) {
        if (c >= 0x0660 && c <= 0x0669) return Class::AN;
        if (c == 0x066B || c == 0x066C || (c >= 0x0600 && c <= 0x0605) || c == 0x06DD ||
            c == 0x08E2)
            return Class::AN;
        if (c >= 0x06F0 && c <= 0x06F9) return Class::EN;
        if (c == 0x066A) return Class::ET;
        if (c == 0x060C) return Class::CS;
        if (c == 0x061C) return Class::BN;
        // Only the mark test uses this result. The other categories in the block are overridden by
        // the script's direction below.
        const Class cat = byCategory(c);
        if (cat == Class::NSM) return Class::NSM;
        // R for Hebrew and for 0x07C0 to 0x085F, AL for the rest. The difference matters in W2,
        // where only AL turns the digits after it into Arabic numbers.
        return c < 0x0600 || (c >= 0x07C0 && c <= 0x085F) ? Class::R : Class::AL;
    }
    if (c >= 0xFB1D && c <= 0xFB4F) return byCategory(c) == Class::NSM ? Class::NSM : Class::R;
    // Stops at 0xFEFE so that 0xFEFF, a format character, falls through to byCategory and becomes
    // BN.
    if ((c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFE)) return Class::AL;
    if (c >= 0x10800 && c <= 0x10FFF) return Class::R;
    if (c >= 0x1E800 && c <= 0x1EFFF) return Class::AL;
    if (c >= 0x2000 && c <= 0x200A) return Class::WS;
    // Must run before byCategory, which would make the marks 0x200E and 0x200F BN and the signs
    // below them ON.
    switch (c) {
    case 0x200E:
        return Class::L;
    case 0x200F:
        return Class::R;
    case 0x2028:
        return Class::WS;
    case 0x2029:
        return Class::B;
    case 0x202F:
    case 0x2044:
    case 0xFF0C:
    case 0xFF0E:
    case 0xFF0F:
    case 0xFF1A:
        return Class::CS;
    case 0x2212:
    case 0xFF0B:
    case 0xFF0D:
    case 0x207A:
    case 0x207B:
    case 0x208A:
    case 0x208B:
        return Class::ES;
    case 0x2213:
    case 0x2030:
    case 0x2031:
    case 0x2032:
    case 0x2033:
    case 0x2034:
    case 0xFF03:
    case 0xFF04:
    case 0xFF05:
    case 0xFFE0:
    case 0xFFE1:
    case 0xFFE5:
    case 0xFFE6:
        return Class::ET;
    case 0x2070:
        return Class::EN;
    case 0x3000:
        return Class::WS;
    default:
        break;
    }
    // Superscript, subscript and fullwidth digits; byCategory would call them L, and they would
    // then act as strong letters.
    if ((c >= 0x2074 && c <= 0x2079) || (c >= 0x2080 && c <= 0x2089) ||
        (c >= 0xFF10 && c <= 0xFF19))
        return Class::EN;
    if (c >= 0xFE00 && c <= 0xFE0F) return Class::NSM;
    return byCategory(c);
}

void resolveLevels(std::span<const char32_t> text, std::uint8_t paragraphLevel,
                   std::vector<std::uint8_t>& levels) {
    const std::size_t n = text.size();
    levels.assign(n, paragraphLevel);
    if (n == 0) return;
    // Stands in for the missing neighbour at both ends of the text, and as the last strong class
    // before any letter is met.
    const Class sos = (paragraphLevel & 1) ? Class::R : Class::L;
    std::vector<Class> t(n);
    for (std::size_t i = 0; i < n; ++i)
        t[i] = classOf(text[i]);

    // W1: a mark takes the class of what it sits on.
    for (std::size_t i = 0; i < n; ++i)
        if (t[i] == Class::NSM) t[i] = i == 0 ? sos : t[i - 1];
    // W2, W3: numbers after Arabic letters are Arabic numbers; AL is R.
    Class lastStrong = sos;
    // For AL, ON, EN the number becomes AN; an L or R in between would leave it EN.
    for (std::size_t i = 0; i < n; ++i) {
        if (isStrong(t[i]))
            lastStrong = t[i];
        else if (t[i] == Class::EN && lastStrong == Class::AL)
            t[i] = Class::AN;
    }
    // Has to wait until W2 is done, which is the last pass that tells AL from R. From here on the
    // strong classes are just L and R.
    for (auto& c : t)
        if (c == Class::AL) c = Class::R;
    // W4: one separator between two numbers of a kind joins them.
    for (std::size_t i = 1; i + 1 < n; ++i) {
        // In "1.5" the classes EN CS EN become three ENs. In "1,,2" each comma has a comma on one
        // side, so neither joins.
        if (t[i - 1] != t[i + 1]) continue;
        if (t[i - 1] == Class::EN && (t[i] == Class::ES || t[i] == Class::CS))
            t[i] = Class::EN;
        else if (t[i - 1] == Class::AN && t[i] == Class::CS)
            t[i] = Class::AN;
    }
    // W5: terminators (%, currency) next to European numbers belong to them.
    for (std::size_t i = 0; i < n;) {
        if (t[i] != Class::ET) {
            ++i;
            continue;
        }
        // Takes the whole run i to j at once, so that in "$$5" both signs join the number although
        // only the second touches it.
        std::size_t j = i;
        while (j < n && t[j] == Class::ET)
            ++j;
        const bool nearEN = (i > 0 && t[i - 1] == Class::EN) || (j < n && t[j] == Class::EN);
        if (nearEN)
            for (std::size_t k = i; k < j; ++k)
                t[k] = Class::EN;
        i = j;
    }
    // W6: other separators and terminators are neutral.
    for (auto& c : t)
        if (c == Class::ES || c == Class::ET || c == Class::CS) c = Class::ON;
    // W7: European numbers in left-to-right context are left to right.
    lastStrong = sos;
    // With paragraph level 0 a number at the start becomes L, since lastStrong begins as L. After
    // an R it stays EN and is raised by two levels below.
    for (std::size_t i = 0; i < n; ++i) {
        if (t[i] == Class::L || t[i] == Class::R)
            lastStrong = t[i];
        else if (t[i] == Class::EN && lastStrong == Class::L)
            t[i] = Class::L;
    }
    // N1, N2: neutrals between two runs of one direction take it (numbers
    // count as R here); others take the paragraph's direction.
    const auto dirOf = [](Class c) { return c == Class::L ? Class::L : Class::R; };
    for (std::size_t i = 0; i < n;) {
        if (!isNeutral(t[i])) {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < n && isNeutral(t[j]))
            ++j;
        // A run that touches an end of the text is compared with the paragraph's direction there.
        const Class before = i == 0 ? sos : dirOf(t[i - 1]);
        const Class after = j == n ? sos : dirOf(t[j]);
        // At level 0, L WS R has different sides, so the space becomes L; R WS EN has R on both
        // sides, so it becomes R.
        const Class resolved = before == after ? before : sos;
        for (std::size_t k = i; k < j; ++k)
            t[k] = resolved;
        i = j;
    }
    // I1, I2.
    for (std::size_t i = 0; i < n; ++i) {
        // From level 0, R goes to 1, numbers to 2 and L stays. From level 1, L and numbers go to 2
        // and R stays.
        std::uint8_t level = paragraphLevel;
        if ((level & 1) == 0) {
            if (t[i] == Class::R)
                level += 1;
            else if (t[i] == Class::AN || t[i] == Class::EN)
                level += 2;
        } else if (t[i] == Class::L || t[i] == Class::EN || t[i] == Class::AN) {
            level += 1;
        }
        levels[i] = level;
    }
}

// Levels 0 1 1 2 2 1 give 0 1 2 4 3 5 after the round for level 2 and 0 5 3 4 2 1 after level 1:
// the number at 3 and 4 is reversed twice and reads forward.
void visualOrder(std::span<const std::uint8_t> levels, std::vector<int>& order) {
    const int n = static_cast<int>(levels.size());
    order.resize(n);
    for (int i = 0; i < n; ++i)
        order[i] = i;
    if (n == 0) return;
    std::uint8_t highest = 0, lowestOdd = 0xFF;
    for (auto l : levels) {
        highest = std::max(highest, l);
        if (l & 1) lowestOdd = std::min(lowestOdd, l);
    }
    // Without an odd level lowestOdd stays 0xFF, the loop does not run and the logical order
    // stands.
    for (int level = highest; level >= lowestOdd && level > 0; --level) {
        for (int i = 0; i < n;) {
            // Levels are looked up through order because earlier rounds have already moved items;
            // runs are sought in the current arrangement, not the logical one.
            if (levels[order[i]] < level) {
                ++i;
                continue;
            }
            int j = i;
            while (j < n && levels[order[j]] >= level)
                ++j;
            std::reverse(order.begin() + i, order.begin() + j);
            i = j;
        }
    }
}

} // namespace eng::text::bidi
