#include "game/data/Tables.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "game/base/UnitFormat.h"
#include "game/data/GameDataUtils.h"

BigInteger LevelInfo::getExp() const {
    const int k = (level - 1) / 5;
    const auto mult = static_cast<std::int64_t>(std::pow(1.1f, static_cast<float>(k)));
    return unitformat::getBigInteger(exp, expUnit) * BigInteger(mult);
}

const LevelInfo* LevelData::getConfigByLv(int Lv) const {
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
    auto doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "not a packed table";
        return std::nullopt;
    }
    if (doc.value("format", std::string()) != "scoopworks-table") {
        error = "not a packed table";
        return std::nullopt;
    }
    const std::string actual = doc.value("kind", std::string());
    if (actual != kind) {
        error = "holds a " + actual + " table, not " + std::string(kind);
        return std::nullopt;
    }
    PackedTable t;
    try {
        if (doc.contains("columns")) t.columns = doc["columns"].get<std::vector<std::string>>();
        t.rows = doc.at("rows").get<std::vector<std::vector<std::string>>>();
    } catch (const nlohmann::json::exception&) {
        error = "table rows are not rows of text cells";
        return std::nullopt;
    }
    return t;
}

namespace {
const std::string& cell(const std::vector<std::string>& row, std::size_t i) {
    static const std::string empty;
    return i < row.size() ? row[i] : empty;
}
} // namespace

std::optional<LevelData> loadLevelData(std::string_view text, std::string& error) {
    auto t = readPackedTable(text, "LevelData", error);
    if (!t) return std::nullopt;
    LevelData d;
    for (const auto& row : t->rows) {
        LevelInfo r;
        r.level = GameDataUtils::ReadInt(cell(row, 0));
        // The need may be written with decimals; only the whole part counts.
        r.exp = static_cast<std::int32_t>(GameDataUtils::ReadFloat(cell(row, 1)));
        r.expUnit = GameDataUtils::ReadInt(cell(row, 2));
        r.unlockBeltID = GameDataUtils::ReadInt(cell(row, 3));
        r.name = cell(row, 4);
        d.allData.push_back(std::move(r));
    }
    return d;
}

std::optional<UnitData> loadUnitData(std::string_view text, std::string& error) {
    auto t = readPackedTable(text, "UnitData", error);
    if (!t) return std::nullopt;
    UnitData d;
    for (const auto& row : t->rows) d.unitAllData.push_back(cell(row, 1));
    return d;
}

std::optional<LanguageData> loadLanguageData(std::string_view text, std::string& error) {
    auto t = readPackedTable(text, "LanguageData", error);
    if (!t) return std::nullopt;
    LanguageData d;
    for (const auto& row : t->rows) {
        LanguageInfo r;
        r.Id = GameDataUtils::ReadInt(cell(row, 0));
        for (std::size_t i = 1; i <= 9; ++i) r.languageLst.push_back(cell(row, i));
        d.languageAllData.push_back(std::move(r));
    }
    return d;
}
