// The archive file: encoding, the JSON form of the save tool, and what the
// save manager does with missing, damaged and backed-up files.

#include "engine/platform/AtomicFile.h"
#include "game/data/GameDataUtils.h"
#include "game/save/ArchiveCodec.h"
#include "game/save/ArchiveJson.h"
#include "tests/core/GameFixture.h"
#include "tests/engine/EngineTestSupport.h"
#include "tests/support/Fifo.h"
#include "tests/support/SampleArchive.h"

#include <fstream>

using testing_support::GameFixture;

namespace {
// Checks that an archive keeps its content through the binary and JSON forms, and that start-up
// chooses the right state from the save, its backup and its checksum file. The codec and JSON
// tests work in memory. The load tests put files into the fixture's directory first and then call
// addArchives, which does the loading, so a file written later would not be seen. Bytes written
// directly here bring no checksum file with them, so the format alone decides unless BinarySaver
// has saved in the same test.
void writeBytes(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// The directory is listed in no fixed order, so callers use the first entry only after checking
// that there is exactly one.
std::vector<std::filesystem::path> movedAside(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> out;
    for (auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().filename().string().find(".bad-") != std::string::npos) out.push_back(e.path());
    return out;
}
} // namespace

// Comparing JSON shows that the values survived; comparing bytes shows that a second save writes
// the same stream, including the order of the line map.
TEST(ArchiveCodecTest, FullArchiveIsByteStableAcrossSaveLoadSave) {
    const std::string first = encodeArchive(testing_support::fullArchive());
    std::string error;
    auto back = decodeArchive(first, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(archiveToJson(*back), archiveToJson(testing_support::fullArchive()));
    EXPECT_EQ(encodeArchive(*back), first);
    // Insertion order of the line map survives.
    std::vector<int> ids;
    for (auto& [id, e] : *back->engineDic) ids.push_back(id);
    EXPECT_EQ(ids.front(), 1);
    EXPECT_EQ(ids.back(), 40);
    EXPECT_FALSE(back->preAutoOpenEvaluateTime.has_value());
}

// Collections that were never set must come back as null, not as empty ones.
TEST(ArchiveCodecTest, NewArchiveWithNoCollectionsRoundTrips) {
    Archive a;
    a.birthDay = "20261222";
    std::string error;
    auto back = decodeArchive(encodeArchive(a), error);
    ASSERT_TRUE(back) << error;
    EXPECT_FALSE(back->engineDic);
    EXPECT_FALSE(back->pestDic);
    EXPECT_FALSE(back->buffLst);
    EXPECT_FALSE(back->preLoginDay);
}

TEST(ArchiveCodecTest, DamagedStreamsAreRefusedWithAReason) {
    const std::string good = encodeArchive(testing_support::fullArchive());
    std::string error;
    // Runs from an empty stream to one that lacks only its last byte, so a stream that breaks off
    // at its very end is refused too.
    for (std::size_t cut : {std::size_t{0}, std::size_t{1}, std::size_t{17}, good.size() / 2,
                            good.size() - 1}) {
        EXPECT_FALSE(decodeArchive(good.substr(0, cut), error)) << "cut at " << cut;
        EXPECT_FALSE(error.empty());
    }
    EXPECT_FALSE(decodeArchive("this is not a save file at all", error));
    std::string flipped = good;
    flipped[good.size() / 3] = static_cast<char>(0xEE);
    (void)decodeArchive(flipped, error); // must not crash; a value or an error
}

TEST(ArchiveJsonTest, JsonFormRoundTripsAndNamesTheBadField) {
    const auto json = archiveToJson(testing_support::fullArchive());
    std::string error;
    auto back = archiveFromJson(json, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(encodeArchive(*back), encodeArchive(testing_support::fullArchive()));

    struct Case {
        const char* field;
        nlohmann::json value;
        const char* mentions;
    };
    // Gold travels as text, so "12x" and "-5" have the right JSON type and fail on their content.
    // The others have a wrong type or, for 1e12, a value beyond a 32-bit int. Each starts from a
    // fresh copy of the good JSON, so one field alone is at fault.
    const Case cases[] = {{"gold", "12x", "gold"},
                          {"gold", "-5", "gold"},
                          {"level", "one", "level"},
                          {"loginNum", 1e12, "loginNum"},
                          {"secretAgree", 1, "secretAgree"},
                          {"engineDic", 5, "engineDic"}};
    for (const Case& c : cases) {
        nlohmann::json bad = json;
        bad[c.field] = c.value;
        EXPECT_FALSE(archiveFromJson(bad, error)) << c.field;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
    nlohmann::json dup = json;
    // Gives the second line the id 1, which another line already has. Keeping either would
    // silently lose the other.
    dup["engineDic"][1]["id"] = 1;
    EXPECT_FALSE(archiveFromJson(dup, error));
    EXPECT_NE(error.find("repeats"), std::string::npos);
}

class ArchiveLoadTest : public GameFixture {
protected:
    std::filesystem::path main() const { return dir / "AAAA"; }
    std::filesystem::path backup() const { return dir / "AAAA.bak"; }
};

// No file at all means a new install, so old preferences go too. Compare the damaged saves further
// down, where they must stay.
TEST_F(ArchiveLoadTest, MissingFileStartsANewGameAndClearsPreferences) {
    eng::PlayerPrefs::SetString("UserData", R"({"CurrentDiamond":40})");
    eng::PlayerPrefs::SetInt("languageID", 3);
    auto& m = addArchives();
    EXPECT_EQ(m.curArchive.loginNum, 0);
    EXPECT_EQ(m.curArchive.birthDay, "20260310");
    EXPECT_TRUE(m.isNewPlayer());
    // Read before the reset, so still in memory; the store itself is empty.
    EXPECT_EQ(Config::CurrentDiamond, 40);
    EXPECT_FALSE(eng::PlayerPrefs::HasKey("languageID"));
    EXPECT_FALSE(std::filesystem::exists(main())); // nothing written until a save
}

TEST_F(ArchiveLoadTest, GoodFileIsRead) {
    writeBytes(main(), encodeArchive(testing_support::fullArchive()));
    eng::PlayerPrefs::SetInt("languageID", 3);
    auto& m = addArchives();
    EXPECT_EQ(m.curArchive.level, 77);
    EXPECT_EQ(m.curArchive.engineDic->size(), 40u);
    EXPECT_FALSE(m.isNewPlayer());
    EXPECT_TRUE(eng::PlayerPrefs::HasKey("languageID"));
}

// The backup supplies the state, and the broken main file is renamed, not overwritten. Its size,
// half of the good one, shows that the damaged bytes themselves were kept.
TEST_F(ArchiveLoadTest, UnreadableMainFallsBackToTheBackupAndIsKept) {
    const std::string good = encodeArchive(testing_support::fullArchive());
    writeBytes(backup(), good);
    writeBytes(main(), good.substr(0, good.size() / 2));
    auto& m = addArchives();
    EXPECT_EQ(m.curArchive.level, 77);
    auto moved = movedAside(dir);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(eng::Resources::readFile(moved[0])->size(), good.size() / 2);
}

// One flipped bit in a member name of the line map once read as an empty map: the game
// started without its lines and saved that over the backup.
TEST_F(ArchiveLoadTest, ALineMapThatDisagreesWithItselfIsDamageNotAnEmptyMap) {
    const std::string good = encodeArchive(testing_support::fullArchive());
    std::string flipped = good;
    const auto at = flipped.find("KeyValuePairs");
    ASSERT_NE(at, std::string::npos);
    // Index 12 is the final "s" of the 13 letters; 0x73 with its lowest bit flipped is 0x72, "r".
    // The length stays the same, so the rest of the stream still lines up and only the name is
    // wrong.
    flipped[at + 12] ^= 0x01; // "KeyValuePairr"
    std::string error;
    EXPECT_FALSE(decodeArchive(flipped, error));
    EXPECT_NE(error.find("KeyValuePairr"), std::string::npos) << error;

    writeBytes(backup(), good);
    writeBytes(main(), flipped);
    auto& m = addArchives();
    ASSERT_TRUE(m.curArchive.engineDic);
    EXPECT_EQ(m.curArchive.engineDic->size(), 40u);
    ASSERT_EQ(movedAside(dir).size(), 1u);
    EXPECT_EQ(*eng::Resources::readFile(movedAside(dir)[0]), flipped);
}

// Damage the format cannot see (a digit of the gold, a letter of a day) still changes the
// checksum: no single flipped bit of a save, its backup or its checksum file reads as
// progress the player did not make.
TEST_F(ArchiveLoadTest, EveryFlippedBitIsRefusedOrReadsAsTheTrueSave) {
    Archive first;
    first.birthDay = "20260310";
    Archive second = first;
    second.gold = "1250";
    second.level = 3;
    BinarySaver saver;
    std::string error;
    ASSERT_TRUE(saver.SerializeObject(first, main(), error)) << error;
    ASSERT_TRUE(saver.SerializeObject(second, main(), error)) << error;
    const std::string sums = *eng::Resources::readFile(dir / "AAAA.sum");
    const std::string truth = encodeArchive(second);

    struct Target {
        std::filesystem::path flipped;
        std::string good;
        std::filesystem::path read;
    };
    // A flipped sidecar vouches for nothing, so the format decides: the intact save reads.
    const Target targets[] = {{main(), truth, main()},
                              {backup(), encodeArchive(first), backup()},
                              {dir / "AAAA.sum", sums, main()}};
    for (const Target& t : targets) {
        // Rewritten in place: truncating would make the file system flush every round.
        std::fstream out(t.flipped, std::ios::binary | std::ios::in | std::ios::out);
        // Bit 10, for example, is byte 1 with mask 4. Starting again from the good bytes each time
        // undoes the previous flip, so exactly one bit is wrong.
        for (std::size_t bit = 0; bit < t.good.size() * 8; ++bit) {
            std::string bad = t.good;
            bad[bit / 8] = static_cast<char>(bad[bit / 8] ^ (1 << (bit % 8)));
            out.seekp(0);
            out.write(bad.data(), static_cast<std::streamsize>(bad.size()));
            // The saver opens the file by itself and would miss bytes still waiting in this
            // stream's buffer.
            out.flush();
            auto got = saver.DeserializeObject(t.read, error);
            if (t.read == t.flipped) {
                EXPECT_FALSE(got) << t.flipped.filename() << " bit " << bit << " read as a save";
            } else if (got) {
                EXPECT_EQ(encodeArchive(*got), truth) << "sidecar bit " << bit;
            }
        }
        out.seekp(0);
        // Puts the file back before the next row, which relies on the other files being intact;
        // the stream closes at the end of the loop body.
        out.write(t.good.data(), static_cast<std::streamsize>(t.good.size()));
    }

    // Through the start-up path: the damaged file is moved aside and the backup is played.
    std::string bad = truth;
    // Turns 1250 into 7250, which is still a well-formed number, so only the checksum left by the
    // second save can expose it. The backup holds the first save, hence gold "0" afterwards.
    bad[truth.find("1250")] = '7';
    writeBytes(main(), bad);
    auto& m = addArchives();
    EXPECT_EQ(m.curArchive.gold, "0");
    ASSERT_EQ(movedAside(dir).size(), 1u);
    EXPECT_EQ(*eng::Resources::readFile(movedAside(dir)[0]), bad);
}

// Opening a FIFO for reading normally blocks until a writer appears, which would hang the start.
// Both the save and the developer switches must therefore be refused with an error; the save then
// comes from the backup, and the switches stay off.
TEST_F(ArchiveLoadTest, FifosWhereFilesBelongDoNotStopTheStart) {
    writeBytes(backup(), encodeArchive(testing_support::fullArchive()));
    testing_support::makeFifo(main());
    testing_support::makeFifo(dir / "developer.json");
    engtest::LogCapture capture;
    testing_support::expectNoWaitOn({main(), dir / "developer.json"}, [&] {
        auto& m = addArchives();
        EXPECT_EQ(m.curArchive.level, 77);
        EXPECT_FALSE(m.isTest);
    });
    // Joined into one text, so the checks depend neither on the order of the errors nor on others
    // among them.
    std::string all;
    for (const auto& e : capture.errors)
        all += e + "\n";
    EXPECT_NE(all.find("developer.json is a FIFO, not a regular file"), std::string::npos) << all;
    EXPECT_NE(all.find("AAAA is a FIFO, not a regular file"), std::string::npos) << all;
    // Moving aside is a rename, so the entry is still a FIFO under its new name.
    EXPECT_TRUE(std::filesystem::is_fifo(dir / "AAAA.bad-1"));

    // The packed tables are read the same way.
    std::filesystem::create_directories(dir / "assets" / ResPath::tablePath(""));
    testing_support::makeFifo(dir / "assets" / ResPath::tablePath("Unit.assetbundle"));
    eng::Resources::setRoot(dir / "assets");
    // Drops the errors of the first half, so the message found below must come from reading the
    // table.
    capture.errors.clear();
    testing_support::expectNoWaitOn({dir / "assets" / ResPath::tablePath("Unit.assetbundle")},
                                    [&] { EXPECT_FALSE(addData().loadUnitTable()); });
    all.clear();
    for (const auto& e : capture.errors)
        all += e + "\n";
    EXPECT_NE(all.find("Unit.assetbundle is a FIFO, not a regular file"), std::string::npos) << all;
}

TEST_F(ArchiveLoadTest, NothingReadableStartsOverButLosesNoFile) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    Archive other = testing_support::fullArchive();
    std::string wrongRoot = encodeArchive(other);
    // Same stream, another class at the root.
    const auto at = wrongRoot.find("Archive");
    ASSERT_NE(at, std::string::npos);
    // Both names have seven letters, so the stream keeps its layout and is refused for its class,
    // not for broken lengths.
    wrongRoot.replace(at, 7, "Achieve");
    const Case cases[] = {{"garbage", "garbage garbage garbage"},
                          {"empty", ""},
                          {"wrong root type", wrongRoot}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one test body, so the fixture is rebuilt by hand to give each a fresh
        // start.
        TearDown();
        SetUp();
        writeBytes(main(), c.bytes);
        // The first number is already taken, so the new damaged file must go to .bad-2 and leave
        // the older one alone.
        writeBytes(dir / "AAAA.bad-1", "an older damaged file");
        eng::PlayerPrefs::SetInt("languageID", 6);
        auto& m = addArchives();
        EXPECT_EQ(m.curArchive.loginNum, 0);
        EXPECT_EQ(m.curArchive.birthDay, "20260310");
        EXPECT_EQ(movedAside(dir).size(), 2u);
        EXPECT_EQ(*eng::Resources::readFile(dir / "AAAA.bad-1"), "an older damaged file");
        EXPECT_EQ(*eng::Resources::readFile(dir / "AAAA.bad-2"), c.bytes);
        // A damaged save is not a new install: the preferences stay.
        EXPECT_TRUE(eng::PlayerPrefs::HasKey("languageID"));
    }
}

// The file holds level 77 while the switch gives level 30, so the result shows which of the two
// won.
TEST_F(ArchiveLoadTest, TestSwitchStartsFromTheAdvancedStateWhateverTheFile) {
    writeBytes(main(), encodeArchive(testing_support::fullArchive()));
    std::ofstream(dir / "developer.json") << R"({"isTest": true})";
    auto& m = addArchives();
    EXPECT_EQ(m.curArchive.level, 30);
    EXPECT_EQ(m.curArchive.loginNum, 9);
    ASSERT_EQ(m.curArchive.engineDic->size(), 40u);
    for (auto& [id, e] : *m.curArchive.engineDic) {
        EXPECT_EQ(e->lv, 100);
        EXPECT_EQ(e->state, kEngineStateUnlocked);
    }
}

// The save is skipped, not deleted: without the switch it could be loaded again.
TEST_F(ArchiveLoadTest, ClearSaveIgnoresTheFile) {
    writeBytes(main(), encodeArchive(testing_support::fullArchive()));
    std::ofstream(dir / "developer.json") << R"({"clearSave": true})";
    auto& m = addArchives();
    EXPECT_EQ(m.curArchive.loginNum, 0);
    EXPECT_TRUE(std::filesystem::exists(main()));
}

// Outside the game scene a save writes preferences only. Inside it, each save first turns the
// existing file into the backup, so after two saves the backup holds gold "0" and the main file
// "500".
TEST_F(ArchiveLoadTest, SavesOnlyInTheGameSceneAndKeepsTheLastGoodOneAsBackup) {
    auto& m = addArchives();
    m.SaveGame(); // not the game scene: preferences only
    EXPECT_FALSE(std::filesystem::exists(main()));
    EXPECT_TRUE(std::filesystem::exists(dir / "prefs.json"));

    addData();
    // Loading a scene destroys the objects of the old one, and the archive manager is still needed
    // after the switch.
    world->DontDestroyOnLoad(*managers);
    world->registerScene("game", [&](eng::Scene& s) { s.CreateRoot("GameMgr").AddComponent<GameMgr>(); });
    world->LoadScene("game");
    // Lets the scene load finish and GameMgr come alive before its instance is asked for.
    frames(2);
    ASSERT_TRUE(GameMgr::getInst());
    ArchiveMgr::getInst()->SaveGame();
    ASSERT_TRUE(std::filesystem::exists(main()));
    std::string error;
    auto first = BinarySaver().DeserializeObject(main(), error);
    ASSERT_TRUE(first) << error;
    EXPECT_EQ(first->lastOffLineTime, GameDataUtils::getCurTicks());

    GameMgr::getInst()->addGold(BigInteger(500), false);
    advanceClock(std::chrono::seconds(5));
    ArchiveMgr::getInst()->SaveGame();
    auto second = BinarySaver().DeserializeObject(main(), error);
    auto previous = BinarySaver().DeserializeObject(backup(), error);
    ASSERT_TRUE(second && previous);
    EXPECT_EQ(second->gold, "500");
    EXPECT_EQ(previous->gold, "0");
}

TEST_F(ArchiveLoadTest, ARecordThatCannotBeWrittenLeavesTheOldFile) {
    const std::string good = encodeArchive(testing_support::fullArchive());
    writeBytes(main(), good);
    Archive bad = testing_support::fullArchive();
    // The bytes 0xFF and 0xFE never occur in UTF-8. Encoding has to fail before the file is
    // touched, or the last good save would be lost to a record that cannot be written.
    bad.vipAccelerateTime = "\xff\xfe"; // not text the stream can carry
    std::string error;
    EXPECT_FALSE(BinarySaver().SerializeObject(bad, main(), error));
    EXPECT_NE(error.find("could not be encoded"), std::string::npos) << error;
    EXPECT_EQ(*eng::Resources::readFile(main()), good);
}
