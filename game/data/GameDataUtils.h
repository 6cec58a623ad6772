#pragma once
// Date and tick helpers of the save records, read from the game's wall clock,
// and the readers that fix how the data spreadsheets' cells are written.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

class GameDataUtils {
public:
    // Today's local date as "yyyyMMdd".
    static std::string getCurDayString();
    // Local time now in ticks: 100 ns since 00:00 of 1 January of the year 1.
    static std::int64_t getCurTicks();

    // Cell readers. Numbers are read the same in every locale (a point
    // before the decimals); spaces around a number are allowed, anything
    // else in the cell makes it unreadable, which reads as 0.

    // A 32-bit integer; empty, "12.7", junk and out-of-range cells give 0.
    static int ReadInt(std::string_view cell);
    // A finite float; 0 when the cell is not one.
    static float ReadFloat(std::string_view cell);
    // "1" or "true" (in any letter case).
    static bool ReadBool(std::string_view cell);
    // The cell split at '|', empty pieces skipped; the number lists read
    // each piece as ReadInt / ReadFloat do.
    static std::vector<std::string> ReadStringList(std::string_view cell);
    static std::vector<int> ReadIntList(std::string_view cell);
    static std::vector<float> ReadFloatList(std::string_view cell);
    // Split at any of the given separator characters instead.
    static std::vector<int> ReadIntListY(std::string_view cell, std::string_view separators);
    // Pieces split at '|', each read by ReadVector2.
    static std::vector<eng::Vec2> ReadVector2List(std::string_view cell);
    // "x-y"; a cell without a '-' between two numbers gives (0, 0). A '-'
    // that starts a number is its sign, so "-1--2.5" is (-1, -2.5).
    static eng::Vec2 ReadVector2(std::string_view cell);
};
