// Crash-safe file writes and the preference store built on them.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/platform/AtomicFile.h"
#include "engine/prefs/PlayerPrefs.h"
#include "tests/engine/EngineTestSupport.h"

namespace {

std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void put(const std::filesystem::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

TEST(EngineAtomicFileTest, WritingReplacesTheContentAndLeavesNoTemporaryFile) {
    engtest::TempDir dir;
    const auto file = dir / "deep/er/save.dat";
    std::string error;
    ASSERT_TRUE(eng::writeFileAtomically(file, "first", error)) << error;
    ASSERT_TRUE(eng::writeFileAtomically(file, "second, longer", error)) << error;
    ASSERT_TRUE(eng::writeFileAtomically(file, "3", error)) << error;
    EXPECT_EQ(slurp(file), "3");
    std::vector<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(file.parent_path()))
        names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"save.dat"});
}

TEST(EngineAtomicFileTest, KeepBackupLeavesThePreviousContentBeside) {
    engtest::TempDir dir;
    const auto file = dir / "save.dat";
    const auto bak = dir / "save.dat.bak";
    std::string error;
    ASSERT_TRUE(eng::writeFileAtomically(file, "one", error, {.keepBackup = true}));
    EXPECT_FALSE(std::filesystem::exists(bak)) << "nothing to keep yet";
    ASSERT_TRUE(eng::writeFileAtomically(file, "two", error, {.keepBackup = true}));
    EXPECT_EQ(slurp(bak), "one");
    ASSERT_TRUE(eng::writeFileAtomically(file, "three", error, {.keepBackup = true}));
    EXPECT_EQ(slurp(file), "three");
    EXPECT_EQ(slurp(bak), "two");
    ASSERT_TRUE(eng::writeFileAtomically(file, "four", error));
    EXPECT_EQ(slurp(bak), "two") << "a write without a backup leaves the old one alone";
}

TEST(EngineAtomicFileTest, AFailedWriteReportsAndKeepsWhatWasThere) {
    engtest::TempDir dir;
    std::filesystem::create_directories(dir / "taken/inner");
    std::string error;
    EXPECT_FALSE(eng::writeFileAtomically(dir / "taken", "x", error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(std::filesystem::is_directory(dir / "taken/inner"));
    EXPECT_FALSE(std::filesystem::exists(dir / "taken.tmp"));
}

TEST(EngineAtomicFileTest, QuarantineNeverOverwritesAnEarlierCopy) {
    engtest::TempDir dir;
    const auto file = dir / "save.dat";
    put(dir / "save.dat.bad-1", "older");
    put(file, "broken A");
    std::string error;
    EXPECT_EQ(eng::quarantineFile(file, error), dir / "save.dat.bad-2");
    put(file, "broken B");
    EXPECT_EQ(eng::quarantineFile(file, error), dir / "save.dat.bad-3");
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(slurp(dir / "save.dat.bad-1"), "older");
    EXPECT_EQ(slurp(dir / "save.dat.bad-2"), "broken A");
    EXPECT_EQ(slurp(dir / "save.dat.bad-3"), "broken B");

    EXPECT_TRUE(eng::quarantineFile(dir / "missing", error).empty());
    EXPECT_FALSE(error.empty());
}

class EnginePrefsTest : public ::testing::Test {
protected:
    void SetUp() override { eng::PlayerPrefs::setFile(file); }
    void TearDown() override { eng::PlayerPrefs::setFile({}); }
    engtest::TempDir dir;
    std::filesystem::path file = dir / "prefs.json";
};

TEST_F(EnginePrefsTest, KeysCanBeSetReadAndDeleted) {
    using P = eng::PlayerPrefs;
    EXPECT_FALSE(P::HasKey("music"));
    EXPECT_EQ(P::GetInt("music", 7), 7);
    P::SetInt("music", 0);
    P::SetInt("coins", -2147483647 - 1);
    P::SetString("name", "Mint Chip");
    EXPECT_TRUE(P::HasKey("music"));
    EXPECT_EQ(P::GetInt("music", 7), 0);
    EXPECT_EQ(P::GetInt("coins"), -2147483647 - 1);
    EXPECT_EQ(P::GetString("name"), "Mint Chip");
    // Asking for the other kind gives the default, not a conversion.
    EXPECT_EQ(P::GetString("music", "none"), "none");
    EXPECT_EQ(P::GetInt("name", 3), 3);
    P::SetString("music", "loud");
    EXPECT_EQ(P::GetString("music"), "loud");

    P::DeleteKey("music");
    EXPECT_FALSE(P::HasKey("music"));
    P::DeleteKey("never there");
    P::DeleteAll();
    EXPECT_FALSE(P::HasKey("coins"));
    EXPECT_FALSE(P::HasKey("name"));
}

TEST_F(EnginePrefsTest, SavedKeysReadBackAfterUnloadAndUnsavedOnesDoNot) {
    using P = eng::PlayerPrefs;
    P::SetInt("level", 12);
    P::SetString("flavour", "päärynä \"quoted\"\n");
    ASSERT_TRUE(P::Save());
    P::SetInt("unsaved", 1);
    P::unload();
    EXPECT_EQ(P::GetInt("level"), 12);
    EXPECT_EQ(P::GetString("flavour"), "päärynä \"quoted\"\n");
    EXPECT_FALSE(P::HasKey("unsaved"));
    EXPECT_TRUE(nlohmann::json::parse(slurp(file)).is_object());

    P::DeleteAll();
    ASSERT_TRUE(P::Save());
    P::unload();
    EXPECT_FALSE(P::HasKey("level"));
}

TEST_F(EnginePrefsTest, ACorruptFileIsMovedAsideAndReadsAsEmpty) {
    for (const char* text : {"{\"level\": 3", "not json at all", "[1, 2]", ""}) {
        SCOPED_TRACE(text);
        engtest::LogCapture capture;
        std::error_code ec;
        for (int n = 1; n < 5; ++n) std::filesystem::remove(dir / ("prefs.json.bad-" + std::to_string(n)), ec);
        put(file, text);
        eng::PlayerPrefs::unload();
        EXPECT_FALSE(eng::PlayerPrefs::HasKey("level"));
        EXPECT_FALSE(std::filesystem::exists(file));
        EXPECT_EQ(slurp(dir / "prefs.json.bad-1"), text) << "the damaged file is kept";
        EXPECT_EQ(capture.errors.size(), 1u);

        eng::PlayerPrefs::SetInt("level", 4);
        ASSERT_TRUE(eng::PlayerPrefs::Save());
        eng::PlayerPrefs::unload();
        EXPECT_EQ(eng::PlayerPrefs::GetInt("level"), 4);
        std::filesystem::remove(dir / "prefs.json.bak", ec);
    }
}

TEST_F(EnginePrefsTest, ACorruptFileFallsBackToTheBackupOfTheSaveBefore) {
    using P = eng::PlayerPrefs;
    P::SetInt("level", 1);
    ASSERT_TRUE(P::Save());
    P::SetInt("level", 2);
    ASSERT_TRUE(P::Save()); // the file before this one is now the backup
    put(file, "{ torn wri");
    engtest::LogCapture capture;
    P::unload();
    EXPECT_EQ(P::GetInt("level"), 1);
    EXPECT_TRUE(std::filesystem::exists(dir / "prefs.json.bad-1"));
}

TEST_F(EnginePrefsTest, TextThatIsNotUtf8DoesNotStopASave) {
    using P = eng::PlayerPrefs;
    engtest::LogCapture capture;
    P::SetInt("level", 9);
    P::SetString("name", "bad \xFF\xFE bytes");
    bool saved = false;
    EXPECT_NO_THROW(saved = P::Save());
    EXPECT_TRUE(saved);
    P::unload();
    EXPECT_EQ(P::GetInt("level"), 9);
    EXPECT_TRUE(P::HasKey("name"));
}

} // namespace
