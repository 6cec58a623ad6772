#pragma once
// The three tables that ship with the game: player levels, unit suffixes and
// texts. Each is read from a packed data file that names its kind, so a file
// of the wrong kind is refused rather than misread.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/base/BigInteger.h"

struct LevelInfo {
    std::int32_t level = 0;
    BigInteger exp;           // experience need in units of 1000^expUnit, exact
    std::int32_t expUnit = 0;
    std::int32_t unlockBeltID = 0; // line opened at this level; 0 or less for none
    std::string name;

    // exp x 1000^expUnit x trunc(1.1^((level - 1) / 5)), the power in single precision.
    BigInteger getExp() const;
};

struct LevelData {
    std::vector<LevelInfo> allData;
    const LevelInfo* getConfigByLv(int Lv) const;
    const LevelInfo* getConfigByBeltId(int beltId) const;
};

struct UnitData {
    std::vector<std::string> unitAllData;
    // The suffix at index, or the empty string past the end.
    std::string getConfigByIndex(int index) const;
};

struct LanguageInfo {
    std::int32_t Id = 0;
    std::vector<std::string> languageLst; // by language index
};

struct LanguageData {
    std::vector<LanguageInfo> languageAllData;
    const LanguageInfo* getConfigByID(int id) const;
};

// Rows of a packed table, or std::nullopt with error set. The packed format
// (written by tools/packtable.cpp) is version 1: every cell is text, so large
// numbers reach the game with all their digits.
struct PackedTable {
    std::vector<std::string> columns;
    std::vector<std::vector<std::string>> rows;
};
std::optional<PackedTable> readPackedTable(std::string_view text, std::string_view kind,
                                           std::string& error);

// A row whose cell does not read ("row 3, column 'exp': expected ...") is
// left out, with its message added to refused when given; an empty cell is a
// missing value and reads as 0. Rows that are found by position (the unit
// suffixes) cannot be left out, so a bad one refuses the whole table.
std::optional<LevelData> loadLevelData(std::string_view text, std::string& error,
                                       std::vector<std::string>* refused = nullptr);
std::optional<UnitData> loadUnitData(std::string_view text, std::string& error,
                                     std::vector<std::string>* refused = nullptr);
std::optional<LanguageData> loadLanguageData(std::string_view text, std::string& error,
                                             std::vector<std::string>* refused = nullptr);
