#pragma once
// Shared by the text suites: the fonts the build shipped (one library for the
// whole run, as the game has), the game's text table, and a PNG writer to
// look at what a layout draws.

#include "engine/res/Csv.h"
#include "engine/text/Text.h"
#include "engine/text/TextImage.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace texttest {

enum Lang { Chinese = 0, English, Japanese, Korean, German, French, Dutch, Arabic, Russian };

inline eng::text::FontLibrary& fonts() {
    static eng::text::FontLibrary* lib = [] {
        auto* l = new eng::text::FontLibrary;
        std::string error;
        if (!l->load(std::string(SW_ASSET_DIR) + "/Fonts", error))
            ADD_FAILURE() << "fonts did not load: " << error;
        return l;
    }();
    return *lib;
}

// Rows of the game's text table: header first, then id and one column per
// language in language-index order.
inline const std::vector<eng::CsvRow>& languageTable() {
    static const std::vector<eng::CsvRow> rows = [] {
        std::ifstream in(std::string(SW_TEST_DATA_DIR) + "/../../assets/tables/language.csv",
                         std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        std::string error;
        auto parsed = eng::parseCsv(ss.str(), error);
        if (!parsed) ADD_FAILURE() << "language.csv: " << error;
        return parsed.value_or(std::vector<eng::CsvRow>{});
    }();
    return rows;
}

inline std::string tableText(int id, int language) {
    for (const auto& row : languageTable())
        if (!row.empty() && row[0] == std::to_string(id))
            return row.at(static_cast<std::size_t>(language) + 1);
    ADD_FAILURE() << "no text " << id;
    return {};
}

// Text of a laid-out line, from its byte range.
inline std::string lineText(std::string_view text, const eng::text::TextLine& line) {
    return std::string(text.substr(line.begin, line.end - line.begin));
}

// Writes an RGBA8 premultiplied image as PNG (over opaque backgrounds the
// premultiplied and straight values agree).
bool writePng(const std::string& path, const eng::text::Image& image);

} // namespace texttest
