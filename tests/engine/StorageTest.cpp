// Crash-safe file writes and the preference store built on them.

#include "engine/platform/AtomicFile.h"
#include "engine/platform/CheckedFile.h"
#include "engine/prefs/PlayerPrefs.h"
#include "tests/engine/EngineTestSupport.h"
#include "tests/support/Fifo.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {

// Reads in binary so that bytes compare exactly as stored. A file that cannot be opened reads as
// empty text, so a check that it is missing needs exists().
std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A plain overwrite with no temporary file, backup or checksum, which is how the tests plant old,
// damaged or edited files behind the engine's back.
void put(const std::filesystem::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

TEST(EngineAtomicFileTest, WritingReplacesTheContentAndLeavesNoTemporaryFile) {
    engtest::TempDir dir;
    // Neither parent directory exists yet; the write has to create them.
    const auto file = dir / "deep/er/save.dat";
    std::string error;
    ASSERT_TRUE(eng::writeFileAtomically(file, "first", error)) << error;
    ASSERT_TRUE(eng::writeFileAtomically(file, "second, longer", error)) << error;
    // Shorter than the text before it, so any leftover from "second, longer" would show in the
    // comparison.
    ASSERT_TRUE(eng::writeFileAtomically(file, "3", error)) << error;
    EXPECT_EQ(slurp(file), "3");
    std::vector<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(file.parent_path()))
        names.push_back(e.path().filename().string());
    // The file stands alone: no temporary file is left, and no backup either, since none was asked
    // for.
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
    // The backup is one save behind. It holds "one" while the file holds "two", and the next save
    // moves both on by one.
    EXPECT_EQ(slurp(bak), "one");
    ASSERT_TRUE(eng::writeFileAtomically(file, "three", error, {.keepBackup = true}));
    EXPECT_EQ(slurp(file), "three");
    EXPECT_EQ(slurp(bak), "two");
    ASSERT_TRUE(eng::writeFileAtomically(file, "four", error));
    EXPECT_EQ(slurp(bak), "two") << "a write without a backup leaves the old one alone";
}

TEST(EngineAtomicFileTest, AFailedWriteReportsAndKeepsWhatWasThere) {
    engtest::TempDir dir;
    // A directory with something in it cannot be replaced by a file, so the write is bound to
    // fail.
    std::filesystem::create_directories(dir / "taken/inner");
    std::string error;
    EXPECT_FALSE(eng::writeFileAtomically(dir / "taken", "x", error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(std::filesystem::is_directory(dir / "taken/inner"));
    // The failed write also clears away its own temporary file.
    EXPECT_FALSE(std::filesystem::exists(dir / "taken.tmp"));
}

std::vector<std::string> namesIn(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    // The order of a directory_iterator is unspecified, so the names are sorted to be comparable
    // with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

// A write that fails must not touch the backup: it is always the good save before the
// current one, and the next save's backup step must work again.
TEST(EngineAtomicFileTest, AFailedWriteLeavesTheBackupOneSaveBehind) {
    for (bool checksum : {false, true}) {
        SCOPED_TRACE(checksum ? "with checksum" : "without");
        // Made anew in each round, so the run with checksums does not start from the files of the
        // run without.
        engtest::TempDir dir;
        const auto file = dir / "AAAA";
        const eng::AtomicWriteOptions options{.keepBackup = true, .checksum = checksum};
        std::string error;
        ASSERT_TRUE(eng::writeFileAtomically(file, "one", error, options)) << error;
        ASSERT_TRUE(eng::writeFileAtomically(file, "two", error, options)) << error;
        // The writer's temporary name is now taken by a directory.
        std::filesystem::create_directory(dir / "AAAA.tmp"); // the next write cannot start
        EXPECT_FALSE(eng::writeFileAtomically(file, "three", error, options));
        EXPECT_EQ(slurp(file), "two");
        // Had the backup been moved on before the new content was written, it would now hold
        // "two", the same as the save, and "one" would be lost.
        EXPECT_EQ(slurp(dir / "AAAA.bak"), "one");
        std::filesystem::remove(dir / "AAAA.tmp");

        ASSERT_TRUE(eng::writeFileAtomically(file, "four", error, options)) << error;
        EXPECT_EQ(slurp(file), "four");
        // "three" never became the save, so the good save before "four" is "two".
        EXPECT_EQ(slurp(dir / "AAAA.bak"), "two");
        // The backup is staged under this name before it takes its place, and nothing of that may
        // remain.
        EXPECT_FALSE(std::filesystem::exists(dir / "AAAA.bak.tmp"));
    }
}

// An older build left the backup as a second name of the save itself; rename between two
// names of one file does nothing, which once left the staged link behind for good.
TEST(EngineAtomicFileTest, ABackupThatIsTheSaveItselfIsRotatedCleanly) {
    engtest::TempDir dir;
    const auto file = dir / "AAAA";
    put(file, "two");
    // Both names now lead to the same file on disk, holding "two".
    std::filesystem::create_hard_link(file, dir / "AAAA.bak");
    std::string error;
    ASSERT_TRUE(eng::writeFileAtomically(file, "three", error, {.keepBackup = true})) << error;
    // The backup keeps the old text while the save gets the new one, so the two names no longer
    // share a file.
    EXPECT_EQ(slurp(dir / "AAAA.bak"), "two");
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"AAAA", "AAAA.bak"}));
}

// Saves and loads one file with both backup and checksum switched on. save() keeps the error of a
// failed write in last for the messages, and load() keeps the number of files set aside in moved.
class EngineCheckedFileTest : public ::testing::Test {
protected:
    // The crash point is global. Clearing it here also covers a test that an ASSERT ends while it
    // is still set.
    void TearDown() override { eng::setCrashPointForTesting({}); }

    bool save(const std::string& text) {
        std::string error;
        const bool ok =
            eng::writeFileAtomically(file, text, error, {.keepBackup = true, .checksum = true});
        if (!ok) last = error;
        return ok;
    }
    // What the game would read, and what it moved aside on the way.
    std::optional<std::string> load() {
        auto loaded = eng::loadWithBackup(file, "test", [](const std::string& t, std::string& e) {
            e = "not a save";
            // rfind from position 0 can match only at the start, so this accepts any text that
            // begins with "save ". "save 9" passes, which lets a later test show that the checksum
            // catches what the format does not.
            return t.rfind("save ", 0) == 0;
        });
        moved = loaded.movedAside;
        return loaded.bytes;
    }

    engtest::TempDir dir;
    // Built from dir, so it has to stay declared after it.
    std::filesystem::path file = dir / "AAAA";
    std::string last;
    int moved = 0;
};

// A kill can land between any two steps of a save; whichever state the files are left in,
// the next start reads the save before or the save being written, moves nothing aside, and
// the save after that leaves a clean directory.
TEST_F(EngineCheckedFileTest, ASaveCutOffAtAnyStepStillReadsAsGood) {
    // These must match the step names the writer reports. A name that is never reached would let
    // save 3 succeed and fail the EXPECT_FALSE below.
    const char* steps[] = {"temp written", "sidecar in flight", "backup staged",
                           "file renamed", "backup renamed",    "synced"};
    for (const char* step : steps) {
        SCOPED_TRACE(step);
        // Each step starts from an empty directory, without what the last interrupted save left.
        for (auto& e : std::filesystem::directory_iterator(dir.path()))
            std::filesystem::remove(e.path());
        ASSERT_TRUE(save("save 1"));
        // Two full saves, so that a backup already exists when the third is cut off.
        ASSERT_TRUE(save("save 2"));
        // Returning true stops the save at that step and leaves the files as they are at that
        // moment.
        eng::setCrashPointForTesting([&](std::string_view at) { return at == step; });
        EXPECT_FALSE(save("save 3"));
        eng::setCrashPointForTesting({});

        engtest::LogCapture capture;
        const auto got = load();
        ASSERT_TRUE(got);
        // Which of the two is read depends on whether the new file had taken its place before the
        // cut. Both are good saves.
        EXPECT_TRUE(*got == "save 2" || *got == "save 3") << *got;
        // An interrupted save is not damage, so nothing is set aside and no error is logged.
        EXPECT_EQ(moved, 0);
        EXPECT_TRUE(capture.errors.empty()) << capture.errors.front();
        // The backup reads too: it is the fallback of the next start.
        std::string problem;
        // The sidecar has to vouch for the backup at every step, not only for the main file.
        const auto sums = eng::readChecksums(eng::checksumPathFor(file));
        EXPECT_TRUE(eng::readCheckedFile(dir / "AAAA.bak", sums, problem)) << problem;

        ASSERT_TRUE(save("save 4")) << last;
        EXPECT_EQ(load(), "save 4");
        // Whatever was read after the cut is what the next save keeps as its backup: "save 3" if
        // the new file had taken its place, otherwise "save 2".
        EXPECT_EQ(slurp(dir / "AAAA.bak"), *got);
        // Also shows that the next save clears away any temporary or staged file the cut left.
        EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"AAAA", "AAAA.bak", "AAAA.sum"}));
    }
}

TEST_F(EngineCheckedFileTest, AFileFromBeforeChecksumsLoadsAndGetsOneAtItsNextSave) {
    put(file, "save 1");
    EXPECT_EQ(load(), "save 1");
    // Loading alone does not write a sidecar.
    EXPECT_FALSE(std::filesystem::exists(dir / "AAAA.sum"));
    ASSERT_TRUE(save("save 2"));
    // The sidecar lists the current content first and then the backup's, so either file can be
    // checked against it.
    EXPECT_EQ(slurp(dir / "AAAA.sum"),
              eng::formatChecksums({eng::fileSum("save 2"), eng::fileSum("save 1")}));
    // From now on a changed byte is damage, even when the format would accept it.
    put(file, "save 9");
    // "save 9" begins as the format wants, but its sum is not on record, so it is set aside and
    // the backup is read.
    EXPECT_EQ(load(), "save 1");
    EXPECT_EQ(moved, 1);
}

TEST_F(EngineCheckedFileTest, ChecksumsAreCrc32AndTheSidecarIsReadStrictly) {
    EXPECT_EQ(eng::fileSum("123456789").crc, 0xCBF43926u); // the standard check value
    // Two entries, each a CRC and a size in bytes. This text is the accepted form that the refused
    // ones below are varied from.
    const std::string good = eng::formatChecksums({{0xCBF43926u, 9}, {0x1u, 0}});
    std::string error;
    ASSERT_TRUE(eng::parseChecksums(good, error)) << error;
    // Swaps one piece of the good text. The piece has to occur in it, because replace throws when
    // find returns npos.
    auto replaced = [&](std::string_view from, std::string_view to) {
        std::string t = good;
        t.replace(t.find(from), from.size(), to);
        return t;
    };
    // Several of these would give a lenient reader the same numbers: capital hex digits, a leading
    // zero, a plus sign. A lost last character, an extra newline, no entries and four entries are
    // refused too.
    const std::string refused[] = {
        "",
        good.substr(0, good.size() - 1),
        good + "\n",
        replaced("cbf43926", "CBF43926"),
        replaced("size 9", "size 09"),
        replaced("size 9", "size +9"),
        eng::formatChecksums({}),
        eng::formatChecksums({{1, 1}, {2, 2}, {3, 3}, {4, 4}}),
    };
    for (const std::string& text : refused)
        EXPECT_FALSE(eng::parseChecksums(text, error)) << text;
}

TEST(EngineAtomicFileTest, QuarantineNeverOverwritesAnEarlierCopy) {
    engtest::TempDir dir;
    const auto file = dir / "save.dat";
    // The first number is already taken, so the next file has to become bad-2.
    put(dir / "save.dat.bad-1", "older");
    put(file, "broken A");
    std::string error;
    // The new path is returned, so the caller can say where the file went.
    EXPECT_EQ(eng::quarantineFile(file, error), dir / "save.dat.bad-2");
    put(file, "broken B");
    EXPECT_EQ(eng::quarantineFile(file, error), dir / "save.dat.bad-3");
    // The file is moved, not copied, which leaves the name free for a new save.
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(slurp(dir / "save.dat.bad-1"), "older");
    EXPECT_EQ(slurp(dir / "save.dat.bad-2"), "broken A");
    EXPECT_EQ(slurp(dir / "save.dat.bad-3"), "broken B");

    // On failure the returned path is empty and the reason is in error.
    EXPECT_TRUE(eng::quarantineFile(dir / "missing", error).empty());
    EXPECT_FALSE(error.empty());
}

// PlayerPrefs is static and shared by the process. Each test points it at a file of its own, and
// TearDown detaches it before the temporary directory goes away.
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
    // Zero is a stored value like any other: below, GetInt must return it and not the default 7.
    P::SetInt("music", 0);
    // The smallest int, written this way because 2147483648 does not fit in an int and so could
    // not simply be negated.
    P::SetInt("coins", -2147483647 - 1);
    P::SetString("name", "Mint Chip");
    EXPECT_TRUE(P::HasKey("music"));
    EXPECT_EQ(P::GetInt("music", 7), 0);
    EXPECT_EQ(P::GetInt("coins"), -2147483647 - 1);
    EXPECT_EQ(P::GetString("name"), "Mint Chip");
    // Asking for the other kind gives the default, not a conversion.
    EXPECT_EQ(P::GetString("music", "none"), "none");
    EXPECT_EQ(P::GetInt("name", 3), 3);
    // A key holds one value of one kind, so this replaces the number stored before.
    P::SetString("music", "loud");
    EXPECT_EQ(P::GetString("music"), "loud");

    P::DeleteKey("music");
    EXPECT_FALSE(P::HasKey("music"));
    // Deleting a key that does not exist is allowed and does nothing.
    P::DeleteKey("never there");
    P::DeleteAll();
    EXPECT_FALSE(P::HasKey("coins"));
    EXPECT_FALSE(P::HasKey("name"));
}

TEST_F(EnginePrefsTest, SavedKeysReadBackAfterUnloadAndUnsavedOnesDoNot) {
    using P = eng::PlayerPrefs;
    P::SetInt("level", 12);
    // Letters outside ASCII, quotes and a line break all have to come back unchanged through the
    // JSON file.
    P::SetString("flavour", "päärynä \"quoted\"\n");
    ASSERT_TRUE(P::Save());
    P::SetInt("unsaved", 1);
    // Drops what is in memory, so the next call reads the file again. "unsaved" was set after Save
    // and is lost.
    P::unload();
    EXPECT_EQ(P::GetInt("level"), 12);
    EXPECT_EQ(P::GetString("flavour"), "päärynä \"quoted\"\n");
    EXPECT_FALSE(P::HasKey("unsaved"));
    EXPECT_TRUE(nlohmann::json::parse(slurp(file)).is_object());

    P::DeleteAll();
    // The emptied store has to be written as well, or the unload would bring "level" back.
    ASSERT_TRUE(P::Save());
    P::unload();
    EXPECT_FALSE(P::HasKey("level"));
}

TEST_F(EnginePrefsTest, ACorruptFileIsMovedAsideAndReadsAsEmpty) {
    // Among these are JSON cut short, text that is not JSON, and valid JSON that is an array where
    // an object is needed.
    for (const char* text : {"{\"level\": 3", "not json at all", "[1, 2]", ""}) {
        SCOPED_TRACE(text);
        engtest::LogCapture capture;
        std::error_code ec;
        // Clears the copies set aside in earlier rounds, so that each round's file becomes bad-1.
        // Passing ec keeps a missing file from throwing.
        for (int n = 1; n < 5; ++n) std::filesystem::remove(dir / ("prefs.json.bad-" + std::to_string(n)), ec);
        put(file, text);
        eng::PlayerPrefs::unload();
        // The first read after unload is what loads the file, finds it damaged and moves it aside.
        EXPECT_FALSE(eng::PlayerPrefs::HasKey("level"));
        EXPECT_FALSE(std::filesystem::exists(file));
        EXPECT_EQ(slurp(dir / "prefs.json.bad-1"), text) << "the damaged file is kept";
        EXPECT_EQ(capture.errors.size(), 1u);

        eng::PlayerPrefs::SetInt("level", 4);
        // The store stays usable after the damage, and the new save takes the name that was freed.
        ASSERT_TRUE(eng::PlayerPrefs::Save());
        eng::PlayerPrefs::unload();
        EXPECT_EQ(eng::PlayerPrefs::GetInt("level"), 4);
        // With a backup present, the next round could read from that and would not come up empty.
        std::filesystem::remove(dir / "prefs.json.bak", ec);
    }
}

TEST_F(EnginePrefsTest, ACorruptFileFallsBackToTheBackupOfTheSaveBefore) {
    using P = eng::PlayerPrefs;
    P::SetInt("level", 1);
    ASSERT_TRUE(P::Save());
    P::SetInt("level", 2);
    ASSERT_TRUE(P::Save()); // the file before this one is now the backup
    // Written past the store, like a save torn halfway.
    put(file, "{ torn wri");
    engtest::LogCapture capture;
    P::unload();
    // The value comes from the backup, which holds the save before the last: 1, not 2 and not the
    // default.
    EXPECT_EQ(P::GetInt("level"), 1);
    EXPECT_TRUE(std::filesystem::exists(dir / "prefs.json.bad-1"));
}

TEST_F(EnginePrefsTest, AHandEditedFileIsRefusedByItsChecksumAndOneWithoutIsRead) {
    using P = eng::PlayerPrefs;
    P::SetInt("level", 1);
    ASSERT_TRUE(P::Save());
    P::SetInt("level", 2);
    ASSERT_TRUE(P::Save());
    std::string text = slurp(file);
    // Turns level 2 into level 9 inside the saved text.
    text.replace(text.find("2"), 1, "9"); // still valid JSON, not what was saved
    put(file, text);
    engtest::LogCapture capture;
    P::unload();
    EXPECT_EQ(P::GetInt("level"), 1);
    ASSERT_EQ(capture.errors.size(), 1u);
    // The message names the sidecar, which tells someone who edits by hand which file caused the
    // refusal.
    EXPECT_NE(capture.errors[0].find("prefs.json.sum"), std::string::npos) << capture.errors[0];

    // A store from before checksums (or with its sidecar deleted to allow a hand edit).
    std::filesystem::remove(dir / "prefs.json.sum");
    // The edited file was moved aside by the load above, so it is put back. With no sidecar to
    // contradict it, its 9 is accepted.
    put(file, text);
    P::unload();
    EXPECT_EQ(P::GetInt("level"), 9);
}

TEST_F(EnginePrefsTest, AFifoInPlaceOfTheStoreIsMovedAsideWithoutWaiting) {
    using P = eng::PlayerPrefs;
    P::SetInt("level", 5);
    ASSERT_TRUE(P::Save());
    // The first save had no earlier file to keep. The second turns it into the backup.
    ASSERT_TRUE(P::Save()); // the backup now holds level 5 as well
    std::filesystem::remove(file);
    // Opening a FIFO to read normally waits until someone opens it to write, so a store that
    // simply opened its file would hang here.
    testing_support::makeFifo(file);
    engtest::LogCapture capture;
    testing_support::expectNoWaitOn({file}, [&] {
        P::unload();
        // Triggers the load. The FIFO is refused and the 5 comes from the backup.
        EXPECT_EQ(P::GetInt("level"), 5);
    });
    ASSERT_EQ(capture.errors.size(), 1u);
    EXPECT_NE(capture.errors[0].find("is a FIFO, not a regular file"), std::string::npos)
        << capture.errors[0];
    // What was set aside is the FIFO itself, still a FIFO under its new name.
    EXPECT_TRUE(std::filesystem::is_fifo(dir / "prefs.json.bad-1"));
}

TEST_F(EnginePrefsTest, TextThatIsNotUtf8DoesNotStopASave) {
    using P = eng::PlayerPrefs;
    engtest::LogCapture capture;
    P::SetInt("level", 9);
    // The bytes FF and FE never occur in UTF-8, and nlohmann's dump throws on such text unless
    // told otherwise.
    P::SetString("name", "bad \xFF\xFE bytes");
    bool saved = false;
    EXPECT_NO_THROW(saved = P::Save());
    EXPECT_TRUE(saved);
    P::unload();
    EXPECT_EQ(P::GetInt("level"), 9);
    // Only the key is checked, not its text, since the bad bytes need not come back as they were.
    EXPECT_TRUE(P::HasKey("name"));
}

} // namespace
