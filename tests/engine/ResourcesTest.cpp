// Spreadsheet text and the packaged resource folder.

#include "engine/res/Resources.h"

#include "engine/res/Csv.h"
#include "tests/engine/EngineTestSupport.h"
#include "tests/support/Fifo.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

using Rows = std::vector<eng::CsvRow>;

TEST(EngineCsvTest, ParsesCellsAsSpreadsheetsWriteThem) {
    struct Case {
        const char* name;
        std::string text;
        Rows rows;
    };
    // A line without characters yields no row, but a line holding only a comma yields two empty
    // cells. Quotes are special only at the start of a cell: 5" cone keeps its quote as text. In
    // the byte-order mark case the \xBF escape ends because i is no hex digit; a header starting
    // with a digit or a to f would be swallowed by it.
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
        // Empty text must also pass here: it parses to zero rows, which is not the same as the
        // empty result that reports an error. The assertion also guards the dereference below.
        ASSERT_TRUE(rows) << error;
        EXPECT_EQ(*rows, c.rows);
    }
}

TEST(EngineCsvTest, AnUnclosedQuoteIsAnError) {
    // In the last text the comma and both line breaks after the quote belong to the open cell, so
    // the parser reaches the end of the text still inside it.
    for (const char* text : {"a,\"open\nstill open", "\"", "x\n\"never, closed\n\n"}) {
        // PrintToString escapes the line breaks, which keeps the trace readable on one line.
        SCOPED_TRACE(testing::PrintToString(std::string(text)));
        std::string error;
        EXPECT_FALSE(eng::parseCsv(text, error));
        EXPECT_NE(error.find("not closed"), std::string::npos) << error;
    }
}

class EngineResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The old root has to be saved before setRoot replaces it, or TearDown would put the
        // temporary folder back as the root.
        m_old = eng::Resources::root();
        eng::Resources::setRoot(dir.path());
        std::filesystem::create_directories(dir / "Resources/Config");
        write("Resources/Config/Shop.json", "json");
        write("Resources/Config/Shop.txt", "txt");
        write("Resources/Config/Names.txt", "names");
        write("Resources/Config/Plain", "plain");
        write("table.bin", "packed");
        // Placed beside Resources, not in it, so that climbing out with ../secret points at a file
        // that exists. A refusal then can't be put down to a missing file.
        write("secret", "outside");
    }
    // The root is static and outlives the test. TearDown runs before the members are destroyed, so
    // the root stops pointing at dir while dir still exists.
    void TearDown() override { eng::Resources::setRoot(m_old); }
    void write(const std::string& rel, const std::string& text) {
        // The unnamed stream is closed at the end of this statement, so the text is on disk before
        // the next line runs.
        std::ofstream(dir / rel, std::ios::binary) << text;
    }
    engtest::TempDir dir;

private:
    std::filesystem::path m_old;
};

TEST_F(EngineResourcesTest, FindsFilesByResourcePathAndStaysInsideTheFolder) {
    // Shop exists as both .json and .txt, and the .json file wins. Names has only .txt and Plain
    // no extension at all, and both are still found.
    EXPECT_EQ(eng::Resources::loadText("Config/Shop"), "json");
    EXPECT_EQ(eng::Resources::loadText("Config/Names"), "names");
    EXPECT_EQ(eng::Resources::loadText("Config/Plain"), "plain");
    // Data files are named with their extension and looked up from the root itself, not from
    // Resources.
    EXPECT_EQ(eng::Resources::readDataFile("table.bin"), "packed");
    // Config/../../secret begins in a real folder and still ends outside Resources. An absolute
    // path needs refusing too, since joining it to a folder with std::filesystem discards the
    // folder.
    for (const char* bad : {"Config/Missing", "", "../secret", "Config/../../secret", "/etc/passwd",
                            "Config"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(eng::Resources::loadText(bad));
    }
    EXPECT_FALSE(eng::Resources::readDataFile("../secret"));
    EXPECT_FALSE(eng::Resources::readDataFile("/etc/passwd"));
}

// A FIFO where a data file belongs once blocked start-up for good; any reader now refuses
// what is not a regular file and says what it found.
TEST_F(EngineResourcesTest, OnlyRegularFilesAreReadAndTheRestIsNamed) {
    testing_support::makeFifo(dir / "Resources/Config/Pipe.json");
    testing_support::makeFifo(dir / "pipe.bin");
    std::filesystem::create_directory(dir / "folder.bin");
    engtest::LogCapture capture;
    testing_support::expectNoWaitOn({dir / "Resources/Config/Pipe.json", dir / "pipe.bin"}, [&] {
        EXPECT_FALSE(eng::Resources::loadText("Config/Pipe"));
        EXPECT_FALSE(eng::Resources::readDataFile("pipe.bin"));
        struct Case {
            std::filesystem::path path;
            const char* says;
        };
        const Case cases[] = {{dir / "pipe.bin", "pipe.bin is a FIFO, not a regular file"},
                              {dir / "folder.bin", "folder.bin is a directory, not a regular file"},
                              {dir / "none.bin", "none.bin does not exist"}};
        for (const Case& c : cases) {
            std::string error;
            EXPECT_FALSE(eng::Resources::readFile(c.path, error));
            EXPECT_NE(error.find(c.says), std::string::npos) << error;
        }
    });
    // Only loadText and readDataFile log their failure, one entry each and in call order. The
    // three readFile calls hand their message back through error and add nothing here.
    ASSERT_EQ(capture.errors.size(), 2u);
    EXPECT_NE(capture.errors[0].find("Pipe.json is a FIFO, not a regular file"), std::string::npos)
        << capture.errors[0];
    EXPECT_NE(capture.errors[1].find("pipe.bin is a FIFO"), std::string::npos) << capture.errors[1];
}

} // namespace
