// Implicit bidi levels and line reordering against hand-resolved cases of
// the Unicode algorithm.

#include "engine/text/Bidi.h"
#include "engine/text/Utf8.h"

#include <gtest/gtest.h>
#include <string>

using namespace eng::text;

namespace {

std::string levelsOf(const std::string& utf8, std::uint8_t paragraph) {
    std::vector<char32_t> cps;
    std::vector<std::uint32_t> offsets;
    decodeUtf8(utf8, cps, offsets);
    std::vector<std::uint8_t> levels;
    bidi::resolveLevels(cps, paragraph, levels);
    std::string out;
    for (auto l : levels)
        out += static_cast<char>('0' + l);
    return out;
}

} // namespace

TEST(TextBidi, ResolvesImplicitLevels) {
    const struct {
        const char* text;
        int paragraph;
        const char* levels;
    } cases[] = {
        {"abc", 0, "000"},
        {"abc", 1, "222"},
        {"ابج", 0, "111"},
        {"ab ابج cd", 0, "000111000"},
        {"ابج!", 0, "1110"}, // trailing neutral takes the paragraph's direction
        {"ab!", 1, "221"},
        {"ابج 12", 1, "111122"}, // numbers after Arabic letters: Arabic numbers
        {"ابج 1.5", 1, "1111222"},
        {"1.5 ابج", 1, "2221111"},
        {"10%", 1, "222"}, // the percent sign belongs to the number
        {"ابج 10%", 1, "1111221"},
        {"بً", 0, "11"}, // a mark takes its letter's level
        {"a 5", 0, "000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(levelsOf(c.text, static_cast<std::uint8_t>(c.paragraph)), c.levels) << c.text;
}

TEST(TextBidi, ReordersRunsForDisplay) {
    const struct {
        std::vector<std::uint8_t> levels;
        std::vector<int> order;
    } cases[] = {
        {{0, 0, 0}, {0, 1, 2}},
        {{1, 1, 1}, {2, 1, 0}},
        {{0, 1, 1, 0}, {0, 2, 1, 3}},
        {{1, 2, 2, 1}, {3, 1, 2, 0}},
        {{1, 1, 2, 2, 1}, {4, 2, 3, 1, 0}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        std::vector<int> order;
        bidi::visualOrder(c.levels, order);
        EXPECT_EQ(order, c.order);
    }
}
