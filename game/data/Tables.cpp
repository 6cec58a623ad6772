/*
 * Checks packed table text and turns its rows into typed records, then answers lookups on them by
 * linear search or by position. Each load function goes through readPackedTable, which refuses the
 * text as a whole for a wrong format, version, kind or shape; after that a RowReader converts the
 * cells of one row. RowReader remembers its first failure instead of stopping, so a loader reads
 * its columns and then checks ok() before keeping the row. Level and language rows fail one by
 * one, while one bad unit row fails the table.
 */
#include "game/data/Tables.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Assert.h"
#include "engine/core/FieldReader.h"
#include "engine/core/Log.h"
#include "game/base/UnitFormat.h"
#include "game/data/GameDataUtils.h"

BigInteger LevelInfo::getExp() const {
    // Integer division makes steps of five levels, and the cast drops the fraction of the power:
    // levels 36 to 40 give k = 7 and about 1.95, so 1, and level 41 gives k = 8 and about 2.14, so
    // 2.
    const int k = (level - 1) / 5;
    const auto mult = static_cast<std::int64_t>(std::pow(1.1f, static_cast<float>(k)));
    // exp x 1000^expUnit, truncated toward zero for a negative unit.
    BigInteger need;
    if (expUnit < 0) {
        // Widened to 64 bits before the sign change, as the smallest int32 has no positive
        // counterpart. With expUnit -1, down is 3 and an exp of 1234567 becomes 1234.
        const std::uint64_t down =
            3 * static_cast<std::uint64_t>(-static_cast<std::int64_t>(expUnit));
        // A larger shift would not fit powerOfTen's argument; need then keeps its default, 0.
        if (down <= std::numeric_limits<std::uint32_t>::max())
            need = exp / BigInteger::powerOfTen(static_cast<std::uint32_t>(down));
    } else {
        // expUnit 2 gives up = 6, so an exp of 15 becomes 15000000.
        const std::uint64_t up = 3 * static_cast<std::uint64_t>(expUnit);
        if (up > std::numeric_limits<std::uint32_t>::max()) {
            eng::log::error("LevelInfo::getExp: unit too large, using 0");
            return BigInteger();
        }
        need = exp * BigInteger::powerOfTen(static_cast<std::uint32_t>(up));
    }
    return need * BigInteger(mult);
}

const LevelInfo* LevelData::getConfigByLv(int Lv) const {
    // With duplicate levels the first row wins. The pointer leads into allData and holds only
    // until that vector changes.
    for (const auto& r : allData)
        if (r.level == Lv) return &r;
    return nullptr;
}

const LevelInfo* LevelData::getConfigByBeltId(int beltId) const {
    for (const auto& r : allData)
        if (r.unlockBeltID == beltId) return &r;
    return nullptr;
}

std::string UnitData::getConfigByIndex(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= unitAllData.size()) return {};
    return unitAllData[static_cast<std::size_t>(index)];
}

const LanguageInfo* LanguageData::getConfigByID(int id) const {
    for (const auto& r : languageAllData)
        if (r.Id == id) return &r;
    return nullptr;
}

std::optional<PackedTable> readPackedTable(std::string_view text, std::string_view kind,
                                           std::string& error) {
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        error = std::string("not a packed table (") + e.what() + ")";
        return std::nullopt;
    }
    eng::ContentErrors problems;
    eng::FieldReader r(doc, "packed table", problems);
    std::string format, actual;
    int version = 0;
    r.read("format", format);
    // Skipped when the field itself did not read, so that the more exact message in problems is
    // the one returned at the end.
    if (!problems.failed() && format != "scoopworks-table") {
        error = "not a packed table";
        return std::nullopt;
    }
    if (r.read("version", version) && version != 1)
        r.fail("version", "1 (repack the table with this build's sw_packtable)");
    r.read("kind", actual);
    if (!problems.failed() && actual != kind) {
        error = "holds a " + actual + " table, not " + std::string(kind);
        return std::nullopt;
    }
    PackedTable t;
    r.read("columns", t.columns);
    if (const nlohmann::json* rows = r.take("rows"); rows && rows->is_array()) {
        // An earlier problem, such as a wrong version, keeps this loop from copying any rows.
        for (std::size_t i = 0; i < rows->size() && !problems.failed(); ++i) {
            const auto& row = (*rows)[i];
            bool cells = row.is_array();
            for (std::size_t c = 0; cells && c < row.size(); ++c)
                cells = row[c].is_string();
            if (!cells) {
                problems.error("row " + std::to_string(i + 1) + ": expected cells of text, got " +
                               eng::describeJson(row));
                break;
            }
            t.rows.push_back(row.get<std::vector<std::string>>());
        }
    } else {
        r.fail("rows", "an array of rows");
    }
    // Has to follow the last read, since a field that nothing has read by now counts as an error.
    r.reportUnread(eng::FieldReader::Unread::Error);
    if (problems.failed()) {
        error = problems.summary();
        return std::nullopt;
    }
    return t;
}

namespace {
const std::string& cell(const std::vector<std::string>& row, std::size_t i) {
    // Static, so the reference returned for a short row stays valid after the call.
    static const std::string empty;
    return i < row.size() ? row[i] : empty;
}

std::string_view trimmed(std::string_view s) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && space(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && space(s.back()))
        s.remove_suffix(1);
    return s;
}

// Reads a row's cells by position and says which one did not read.
class RowReader {
public:
    // Keeps references to the table and its row, so the table must outlive the reader and not gain
    // or lose rows meanwhile.
    RowReader(const PackedTable& table, std::size_t index)
        : m_table(table), m_row(rowAt(table, index)), m_index(index) {}

    bool ok() const { return m_problem.empty(); }
    const std::string& problem() const { return m_problem; }

    const std::string& text(std::size_t column) const { return cell(m_row, column); }

    // An empty cell is 0; otherwise a whole number, as the packer keeps it.
    std::int32_t int32(std::size_t column) {
        const std::string_view t = number(column);
        std::int32_t value = 0;
        if (t.empty()) return 0;
        const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
        // from_chars stops at the first character it cannot use, so "12.7" ends early and fails
        // here, while an out-of-range number sets ec. value may then hold the 12, which is why
        // callers check ok().
        if (ec != std::errc() || end != t.data() + t.size())
            fail(column, "a whole number from -2147483648 to 2147483647");
        return value;
    }

    // Any number of digits; decimals are cut off, exactly.
    BigInteger big(std::size_t column) {
        std::string_view t = number(column);
        if (t.empty()) return BigInteger();
        // "1234.9" gives 1234, "12." gives 12, and "1.2e5" fails because the part after its point
        // is not all digits.
        if (const auto dot = t.find('.'); dot != std::string_view::npos) {
            const std::string_view decimals = t.substr(dot + 1);
            const bool digits = std::all_of(decimals.begin(), decimals.end(),
                                            [](char c) { return c >= '0' && c <= '9'; });
            if (!digits) {
                fail(column, "a whole number (decimals are cut off)");
                return BigInteger();
            }
            t = t.substr(0, dot);
        }
        auto value = BigInteger::parse(t);
        if (!value) {
            fail(column, "a whole number (decimals are cut off)");
            return BigInteger();
        }
        return *value;
    }

    void fail(std::size_t column, std::string_view expected) {
        // The first problem is kept; a later failure in the same row does not replace it.
        if (!m_problem.empty()) return;
        const std::string name = column < m_table.columns.size()
                                     ? "column '" + m_table.columns[column] + "'"
                                     : "column " + std::to_string(column + 1);
        m_problem = "row " + std::to_string(m_index + 1) + ", " + name + ": expected " +
                    std::string(expected) + ", got \"" + text(column) + "\"";
    }

private:
    static const std::vector<std::string>& rowAt(const PackedTable& table, std::size_t index) {
        SW_ASSERT(index < table.rows.size(), "RowReader: row index past the table's end");
        return table.rows[index];
    }
    std::string_view number(std::size_t column) const {
        std::string_view t = trimmed(text(column));
        // from_chars takes no leading plus, so one is dropped. "+-5" keeps its plus, so int32
        // refuses it rather than reading -5, and a lone "+" stays so that it does not pass for an
        // empty cell.
        if (t.size() > 1 && t.front() == '+' && t[1] != '-' && t[1] != '+') t.remove_prefix(1);
        return t;
    }

    const PackedTable& m_table;
    const std::vector<std::string>& m_row;
    std::size_t m_index;
    std::string m_problem;
};

void refuse(std::vector<std::string>* refused, const std::string& problem) {
    if (refused) refused->push_back(problem + "; the row is left out");
}
} // namespace

std::optional<LevelData> loadLevelData(std::string_view text, std::string& error,
                                       std::vector<std::string>* refused) {
    auto t = readPackedTable(text, "LevelData", error);
    if (!t) return std::nullopt;
    LevelData d;
    for (std::size_t i = 0; i < t->rows.size(); ++i) {
        RowReader row(*t, i);
        LevelInfo r;
        r.level = row.int32(0);
        r.exp = row.big(1);
        r.expUnit = row.int32(2);
        r.unlockBeltID = row.int32(3);
        r.name = row.text(4);
        if (!row.ok()) {
            refuse(refused, row.problem());
            continue;
        }
        d.allData.push_back(std::move(r));
    }
    return d;
}

std::optional<UnitData> loadUnitData(std::string_view text, std::string& error,
                                     std::vector<std::string>* /*refused*/) {
    auto t = readPackedTable(text, "UnitData", error);
    if (!t) return std::nullopt;
    UnitData d;
    for (std::size_t i = 0; i < t->rows.size(); ++i) {
        // Suffixes are found by position: a row out of place would give every
        // later amount the wrong suffix, so the whole table is refused.
        RowReader row(*t, i);
        // int32 must run before ok(), which tells whether the cell read at all; an unreadable cell
        // keeps its own message. The third row has to hold 2, and an empty cell, read as 0, fits
        // only the first row.
        if (row.int32(0) != static_cast<std::int32_t>(i) && row.ok())
            row.fail(0, "the row's position, " + std::to_string(i));
        if (!row.ok()) {
            error = row.problem();
            return std::nullopt;
        }
        d.unitAllData.push_back(row.text(1));
    }
    return d;
}

std::optional<LanguageData> loadLanguageData(std::string_view text, std::string& error,
                                             std::vector<std::string>* refused) {
    auto t = readPackedTable(text, "LanguageData", error);
    if (!t) return std::nullopt;
    LanguageData d;
    for (std::size_t i = 0; i < t->rows.size(); ++i) {
        RowReader row(*t, i);
        LanguageInfo r;
        r.Id = row.int32(0);
        // Column c holds the text for language index c - 1. Missing cells add empty strings, so
        // each row has nine entries.
        for (std::size_t c = 1; c <= 9; ++c)
            r.languageLst.push_back(row.text(c));
        if (!row.ok()) {
            refuse(refused, row.problem());
            continue;
        }
        d.languageAllData.push_back(std::move(r));
    }
    return d;
}
