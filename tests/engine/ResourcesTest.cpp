// Spreadsheet text and the packaged resource folder.

#include <gtest/gtest.h>

#include <fstream>

#include "engine/res/Csv.h"
#include "engine/res/Resources.h"
#include "tests/engine/EngineTestSupport.h"

namespace {

using Rows = std::vector<eng::CsvRow>;

TEST(EngineCsvTest, ParsesCellsAsSpreadsheetsWriteThem) {
    struct Case {
        const char* name;
        std::string text;
        Rows rows;
    };
    const Case cases[] = {
        {"plain", "a,b\nc,d", {{"a", "b"}, {"c", "d"}}},
        {"comma in quotes", "\"a,b\",c\n", {{"a,b", "c"}}},
        {"doubled quotes", "\"say \"\"hi\"\"\",x\n", {{"say \"hi\"", "x"}}},
        {"only a doubled quote", "\"\"\"\"\n", {{"\""}}},
        {"line break in quotes", "id,text\n7,\"two\nlines, one cell\"\n8,x\n",
         {{"id", "text"}, {"7", "two\nlines, one cell"}, {"8", "x"}}},
        {"CR LF line ends", "a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}},
        {"byte-order mark", "\xEF\xBB\xBFid,name\n1,x\n", {{"id", "name"}, {"1", "x"}}},
        {"blank lines", "a\n\n\r\nb\n\n", {{"a"}, {"b"}}},
        {"empty cells", "a,,c\n,\n", {{"a", "", "c"}, {"", ""}}},
        {"empty quoted cell last", "a,\"\"\nb,\"\"", {{"a", ""}, {"b", ""}}},
        {"trailing comma without line end", "a,", {{"a", ""}}},
        {"quote inside an unquoted cell", "5\" cone,x\n", {{"5\" cone", "x"}}},
        {"nothing", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto rows = eng::parseCsv(c.text, error);
        ASSERT_TRUE(rows) << error;
        EXPECT_EQ(*rows, c.rows);
    }
}

TEST(EngineCsvTest, AnUnclosedQuoteIsAnError) {
    for (const char* text : {"a,\"open\nstill open", "\"", "x\n\"never, closed\n\n"}) {
        SCOPED_TRACE(testing::PrintToString(std::string(text)));
        std::string error;
        EXPECT_FALSE(eng::parseCsv(text, error));
        EXPECT_NE(error.find("not closed"), std::string::npos) << error;
    }
}

class EngineResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_old = eng::Resources::root();
        eng::Resources::setRoot(dir.path());
        std::filesystem::create_directories(dir / "Resources/Config");
        write("Resources/Config/Shop.json", "json");
        write("Resources/Config/Shop.txt", "txt");
        write("Resources/Config/Names.txt", "names");
        write("Resources/Config/Plain", "plain");
        write("table.bin", "packed");
        write("secret", "outside");
    }
    void TearDown() override { eng::Resources::setRoot(m_old); }
    void write(const std::string& rel, const std::string& text) {
        std::ofstream(dir / rel, std::ios::binary) << text;
    }
    engtest::TempDir dir;

private:
    std::filesystem::path m_old;
};

TEST_F(EngineResourcesTest, FindsFilesByResourcePathAndStaysInsideTheFolder) {
    EXPECT_EQ(eng::Resources::loadText("Config/Shop"), "json");
    EXPECT_EQ(eng::Resources::loadText("Config/Names"), "names");
    EXPECT_EQ(eng::Resources::loadText("Config/Plain"), "plain");
    EXPECT_EQ(eng::Resources::readDataFile("table.bin"), "packed");
    for (const char* bad : {"Config/Missing", "", "../secret", "Config/../../secret", "/etc/passwd",
                            "Config"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(eng::Resources::loadText(bad));
    }
    EXPECT_FALSE(eng::Resources::readDataFile("../secret"));
    EXPECT_FALSE(eng::Resources::readDataFile("/etc/passwd"));
}

} // namespace
