/*
 * Splits CSV text into rows in one pass over the characters, with a flag for being inside quotes.
 * endCell moves the collected text into the current row, and endRow closes the last cell and
 * stores the row.
 */
#include "engine/res/Csv.h"

namespace eng {

std::optional<std::vector<CsvRow>> parseCsv(std::string_view text, std::string& error) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::vector<CsvRow> rows;
    CsvRow row;
    std::string cell;
    bool quoted = false;
    bool cellStarted = false;
    int line = 1;
    auto endCell = [&] {
        row.push_back(std::move(cell));
        cell.clear();
        cellStarted = false;
    };
    auto endRow = [&] {
        // The blank test looks for a single empty cell, so a line holding just a comma has two
        // cells and is kept.
        endCell();
        // A blank line is not a row.
        if (!(row.size() == 1 && row[0].empty())) rows.push_back(std::move(row));
        row.clear();
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (quoted) {
            if (ch == '"') {
                // Two quotes inside a quoted cell stand for one, so both are consumed here: "a""b"
                // yields a"b.
                if (i + 1 < text.size() && text[i + 1] == '"') {
                    cell += '"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                if (ch == '\n') ++line;
                cell += ch;
            }
            continue;
        }
        switch (ch) {
        case '"':
            // A quote opens a quoted cell just at the cell's start; later it is ordinary text, as
            // in 5".
            if (!cellStarted && cell.empty()) {
                quoted = true;
                cellStarted = true;
            } else {
                cell += ch;
            }
            break;
        case ',':
            endCell();
            break;
        // Dropped outside quotes so CR LF ends a row like LF; inside quotes it is kept.
        case '\r':
            break;
        case '\n':
            endRow();
            ++line;
            break;
        default:
            cell += ch;
            cellStarted = true;
        }
    }
    if (quoted) {
        error = "quoted cell not closed (started before line " + std::to_string(line) + ")";
        return std::nullopt;
    }
    // Stores a last line that has no line break. For "a," the cell is empty but the row is not, so
    // the trailing empty cell is added too.
    if (!cell.empty() || !row.empty()) endRow();
    return rows;
}

} // namespace eng
