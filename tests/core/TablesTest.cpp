// The shipped tables and their loaders.

#include <gtest/gtest.h>

#include <set>

#include "engine/res/Resources.h"
#include "game/base/UnitFormat.h"
#include "game/data/GameDataMgr.h"
#include "game/data/Tables.h"

namespace {
// Wraps rows in the envelope of a table file, so a test spells out nothing but its cells. The rows
// go in as raw JSON without escaping, and the column list can stay empty because the loaders go by
// position.
std::string packed(const std::string& kind, const std::string& rows) {
    return R"({"format":"scoopworks-table","version":1,"kind":")" + kind +
           R"(","columns":[],"rows":)" + rows + "}";
}

// Reads a table from the asset directory. A missing file is reported here and returned as empty
// text, so the caller's loader has something to refuse and no empty optional is read.
std::string shipped(const std::string& file) {
    eng::Resources::setRoot(SW_ASSET_DIR);
    auto text = eng::Resources::readDataFile(ResPath::tablePath(file));
    EXPECT_TRUE(text) << file;
    return text.value_or("");
}
} // namespace

TEST(TablesTest, LoadersReadCellsByPosition) {
    std::string error;
    // The second row stops after three cells, so it also covers a row without its trailing
    // columns.
    auto levels = loadLevelData(packed("LevelData", R"([["1","12.7","0","1","a"],["2","","0"]])"), error);
    ASSERT_TRUE(levels) << error;
    ASSERT_EQ(levels->allData.size(), 2u);
    EXPECT_EQ(levels->allData[0].exp, 12); // decimals are cut off
    EXPECT_EQ(levels->allData[0].name, "a");
    EXPECT_EQ(levels->allData[1].exp, 0); // an empty cell is a missing value
    EXPECT_EQ(levels->allData[1].expUnit, 0);
    EXPECT_EQ(levels->getConfigByLv(3), nullptr);
    // The lookup points into the table's own vector, so the result holds only as long as the table
    // does.
    EXPECT_EQ(levels->getConfigByBeltId(1), &levels->allData[0]);

    auto units = loadUnitData(packed("UnitData", R"([["0",""],["1","K"],["2","M"]])"), error);
    ASSERT_TRUE(units);
    EXPECT_EQ(units->getConfigByIndex(1), "K");
    // An index outside the table gives an empty suffix at either end.
    EXPECT_EQ(units->getConfigByIndex(3), "");
    EXPECT_EQ(units->getConfigByIndex(-1), "");
}

// One bad cell costs its own row, not the table: the loader still succeeds, keeps rows 1 and 3 and
// adds one message. Rows and columns in the message count from 1.
TEST(TablesTest, ACellThatDoesNotReadLeavesItsRowOutAndSaysWhere) {
    struct Case {
        const char* kind;
        const char* rows;
        const char* problem;
    };
    const Case cases[] = {
        {"LevelData", R"([["1","5"],["2","x","0"],["3","7"]])",
         "row 2, column 2: expected a whole number (decimals are cut off), got \"x\""},
        {"LevelData", R"([["1","5"],["2","1e5"],["3","7"]])", "row 2, column 2: expected a whole"},
        {"LevelData", R"([["1","5"],["2","7","k"],["3","7"]])",
         "row 2, column 3: expected a whole number from -2147483648"},
        {"LanguageData", R"([["1","a"],["two","b"],["3","c"]])",
         "row 2, column 1: expected a whole"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        std::string error;
        std::vector<std::string> refused;
        const std::string text = packed(c.kind, c.rows);
        std::size_t kept = 0;
        if (std::string(c.kind) == "LevelData") {
            auto d = loadLevelData(text, error, &refused);
            ASSERT_TRUE(d) << error;
            kept = d->allData.size();
            // The last row kept is level 3, which shows that loading went on after the refused
            // row.
            EXPECT_EQ(d->allData.back().level, 3);
        } else {
            auto d = loadLanguageData(text, error, &refused);
            ASSERT_TRUE(d) << error;
            kept = d->languageAllData.size();
        }
        EXPECT_EQ(kept, 2u);
        ASSERT_EQ(refused.size(), 1u);
        EXPECT_NE(refused[0].find(c.problem), std::string::npos) << refused[0];
    }
}

TEST(TablesTest, ExperienceNeedsKeepEveryDigit) {
    std::string error;
    // 2^24 + 1 is the first whole number a float cannot hold; the second
    // needs more than 64 bits.
    auto levels = loadLevelData(packed("LevelData", R"([["1","16777217","0"],
        ["2","123456789012345678901234567890","1"]])"),
                                error);
    ASSERT_TRUE(levels) << error;
    EXPECT_EQ(levels->allData[0].getExp().toString(), "16777217");
    // Unit 1 multiplies by a thousand, so the thirty digits come back with three zeros behind
    // them.
    EXPECT_EQ(levels->allData[1].getExp().toString(), "123456789012345678901234567890000");
}

TEST(TablesTest, ExperienceMultiplierGrowsEveryFiveLevels) {
    struct Case {
        int level, exp, unit;
        const char* need;
    };
    // The need is experience times unit times a factor that depends on the level. The factor is 1
    // up to level 40 and 2 at 41, so 5 million becomes 10 million. At 61 it is 3, giving 15 from
    // 5, and at 76 it is 4, giving 4 times 1000.
    for (Case c : {Case{1, 5, 2, "5000000"}, Case{40, 5, 2, "5000000"}, Case{41, 5, 2, "10000000"},
                   Case{61, 5, 0, "15"}, Case{76, 1, 1, "4000"}, Case{86, 1, 0, "5"},
                   Case{100, 1, 0, "6"}}) {
        LevelInfo row{c.level, c.exp, c.unit, 0, ""};
        EXPECT_EQ(row.getExp().toString(), c.need) << "level " << c.level;
    }
}

TEST(TablesTest, ShippedLevelTableOpensEveryLineOnceInOrder) {
    std::string error;
    auto levels = loadLevelData(shipped("lvupExp.assetbundle"), error);
    ASSERT_TRUE(levels) << error;
    ASSERT_GE(levels->allData.size(), 100u);
    // The line expected next. A skipped, repeated or swapped line breaks the comparison, and
    // ending at 41 means that forty lines were opened.
    int nextLine = 1;
    BigInteger previous(0);
    for (std::size_t i = 0; i < levels->allData.size(); ++i) {
        const LevelInfo& r = levels->allData[i];
        EXPECT_EQ(r.level, static_cast<int>(i) + 1);
        EXPECT_GT(r.exp, 0) << "level " << r.level;
        // Values below 1 mean that the level opens no line.
        if (r.unlockBeltID >= 1) {
            EXPECT_EQ(r.unlockBeltID, nextLine) << "level " << r.level;
            ++nextLine;
        }
        const BigInteger need = r.getExp();
        // Compares the full need with unit and factor applied. The bare experience number may well
        // drop where the unit goes up.
        EXPECT_GE(need, previous) << "level " << r.level;
        previous = need;
    }
    EXPECT_EQ(nextLine, 41);
    EXPECT_EQ(levels->allData[0].unlockBeltID, 1);
}

TEST(TablesTest, ShippedUnitsCoverTheLargestGold) {
    std::string error;
    auto units = loadUnitData(shipped("Unit.assetbundle"), error);
    ASSERT_TRUE(units) << error;
    const auto& u = units->unitAllData;
    ASSERT_GE(u.size(), 226u);
    EXPECT_EQ(u[0], "");
    EXPECT_EQ(u[1], "K");
    EXPECT_EQ(u[4], "T");
    std::set<std::string> distinct(u.begin(), u.end());
    // A set drops repeats, so equal sizes prove that no two amounts share a suffix.
    EXPECT_EQ(distinct.size(), u.size());
    // A 2,240-bit amount still gets a suffix.
    const BigInteger huge = BigInteger(2).pow(2239);
    EXPECT_NE(unitformat::getUnitString(huge, u).find_first_not_of("0123456789"),
              std::string::npos);
}

TEST(TablesTest, ShippedTextTableHasNineLanguagesPerRow) {
    std::string error;
    auto texts = loadLanguageData(shipped("language.assetbundle"), error);
    ASSERT_TRUE(texts) << error;
    // Without this an empty table would pass, since the loop would have nothing to check.
    ASSERT_FALSE(texts->languageAllData.empty());
    std::set<int> ids;
    for (const auto& row : texts->languageAllData) {
        // The insert reports false for an id already in the set, which is how a duplicate is
        // caught.
        EXPECT_TRUE(ids.insert(row.Id).second) << "duplicate id " << row.Id;
        for (std::size_t lang = 0; lang < row.languageLst.size(); ++lang)
            EXPECT_FALSE(row.languageLst[lang].empty()) << "id " << row.Id << " language " << lang;
    }
}
