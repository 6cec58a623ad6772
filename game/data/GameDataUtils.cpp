/*
 * Turns the text cells of data tables into numbers, flags, lists and vectors, and gives the
 * current day and ticks from the game's clock. A malformed number reads as zero and raises no
 * error, so callers cannot tell it from a real zero. The list readers share splitRead, which cuts
 * the cell and hands each piece to a single-value reader. Number readers first pass through
 * numberText, which prepares the text for from_chars.
 */
#include "game/data/GameDataUtils.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "game/framework/TimeHelper.h"

// The game's own calendar does the work: local time from the game's clock.
std::string GameDataUtils::getCurDayString() {
    // Fixed width with the year first, so comparing two of these strings as text compares the
    // days.
    return CommonWorkFlow::TimeHelper::GetCurrentTime().ToString("yyyyMMdd");
}

std::int64_t GameDataUtils::getCurTicks() {
    return CommonWorkFlow::TimeHelper::GetCurrentTime().Ticks();
}

namespace {

// Returns a view into the caller's characters without copying, so it is valid only as long as they
// are.
std::string_view trimmed(std::string_view s) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

// The number's text without surrounding spaces or a leading '+' (which
// from_chars does not take); false when nothing is left or a sign follows
// the '+'.
bool numberText(std::string_view cell, std::string_view& out) {
    out = trimmed(cell);
    if (!out.empty() && out.front() == '+') {
        out.remove_prefix(1);
        // Without this test "+-5" would lose its plus and read as -5.
        if (!out.empty() && (out.front() == '-' || out.front() == '+')) return false;
    }
    return !out.empty();
}

// Each character of separators splits on its own. Empty pieces are dropped, so "1||2" gives two
// elements and later positions shift; a piece holding only spaces is kept and passed to read.
template <class Read>
auto splitRead(std::string_view cell, std::string_view separators, Read read) {
    std::vector<decltype(read(cell))> out;
    std::size_t start = 0;
    // At the last piece end is the cell's size, so start becomes size + 1 and the loop stops. An
    // empty cell makes one pass and adds nothing.
    while (start <= cell.size()) {
        std::size_t end = cell.find_first_of(separators, start);
        if (end == std::string_view::npos) end = cell.size();
        if (end > start) out.push_back(read(cell.substr(start, end - start)));
        start = end + 1;
    }
    return out;
}

// Where the '-' between the two numbers of a pair is: not at the start
// (a sign), not right after another '-' (the second number's sign) and not
// after an exponent mark.
std::size_t pairSeparator(std::string_view s) {
    // Starting at 1 skips a leading sign: "-3-4" splits at index 2, and "1e-5-2" at index 4.
    for (std::size_t i = 1; i < s.size(); ++i) {
        if (s[i] != '-') continue;
        const char prev = s[i - 1];
        if (prev == '-' || prev == 'e' || prev == 'E') continue;
        return i;
    }
    return std::string_view::npos;
}

} // namespace

int GameDataUtils::ReadInt(std::string_view cell) {
    std::string_view text;
    if (!numberText(cell, text)) return 0;
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed, so "12abc" and "3.5" both give 0, as does a value too large
    // for int.
    if (ec != std::errc() || end != text.data() + text.size()) return 0;
    return value;
}

float GameDataUtils::ReadFloat(std::string_view cell) {
    std::string_view text;
    if (!numberText(cell, text)) return 0.0f;
    float value = 0.0f;
    // from_chars also accepts "inf" and "nan", which the isfinite test below turns into 0.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return 0.0f;
    return value;
}

bool GameDataUtils::ReadBool(std::string_view cell) {
    const std::string_view text = trimmed(cell);
    if (text == "1") return true;
    if (text.size() != 4) return false;
    // The cast to unsigned char is required because tolower is undefined for negative char values.
    for (std::size_t i = 0; i < 4; ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != "true"[i]) return false;
    return true;
}

std::vector<std::string> GameDataUtils::ReadStringList(std::string_view cell) {
    // Pieces keep their surrounding spaces, unlike the number lists, whose readers trim.
    return splitRead(cell, "|", [](std::string_view piece) { return std::string(piece); });
}

std::vector<int> GameDataUtils::ReadIntList(std::string_view cell) {
    return ReadIntListY(cell, "|");
}

std::vector<float> GameDataUtils::ReadFloatList(std::string_view cell) {
    return splitRead(cell, "|", [](std::string_view piece) { return ReadFloat(piece); });
}

std::vector<int> GameDataUtils::ReadIntListY(std::string_view cell, std::string_view separators) {
    return splitRead(cell, separators, [](std::string_view piece) { return ReadInt(piece); });
}

std::vector<eng::Vec2> GameDataUtils::ReadVector2List(std::string_view cell) {
    return splitRead(cell, "|", [](std::string_view piece) { return ReadVector2(piece); });
}

eng::Vec2 GameDataUtils::ReadVector2(std::string_view cell) {
    const std::string_view text = trimmed(cell);
    const std::size_t first = pairSeparator(text);
    // A lone number such as "7" has no separator and gives a default Vec2, so the 7 is dropped.
    if (first == std::string_view::npos) return {};
    const std::string_view rest = text.substr(first + 1);
    // A third number, if any, is ignored.
    const std::size_t second = pairSeparator(rest);
    // When no third number follows, second is npos and substr takes all of rest. "3--5" splits at
    // index 1 and gives 3 and -5; "1-2-3" gives 1 and 2.
    return {ReadFloat(text.substr(0, first)), ReadFloat(rest.substr(0, second))};
}
