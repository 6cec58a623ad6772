#pragma once
// Spreadsheet rows from CSV text (RFC 4180: quoted cells may hold commas,
// doubled quotes and line breaks).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

using CsvRow = std::vector<std::string>;

// Returns the rows, or std::nullopt with error set when a quoted cell never
// ends. A UTF-8 byte-order mark and CR LF line ends are accepted.
std::optional<std::vector<CsvRow>> parseCsv(std::string_view text, std::string& error);

} // namespace eng
