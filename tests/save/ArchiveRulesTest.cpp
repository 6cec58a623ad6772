// The record tables: they lay the file out as it has always been, drive the
// binary and the JSON form alike, and hold the rules a decoded or loaded
// record must keep before the game sees it.

#include "engine/nrbf/Nrbf.h"
#include "game/save/ArchiveCodec.h"
#include "game/save/ArchiveJson.h"
#include "game/save/ArchiveRecords.h"
#include "tests/core/GameFixture.h"
#include "tests/support/SampleArchive.h"

#include <cmath>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

namespace {
using testing_support::fullArchive;
constexpr auto kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr auto kInt32Max = std::numeric_limits<std::int32_t>::max();

// fullArchive() as the game wrote it before the tables existed.
std::string pinnedFullArchive() {
    auto bytes = eng::Resources::readFile(std::string(SW_TEST_DATA_DIR) + "/save/full_archive.dat");
    return bytes.value_or("");
}

// Files a line under its own id, as the game does.
void putLine(Archive& a, std::int32_t id) {
    auto e = std::make_shared<EngineInfo>();
    e->id = id;
    e->lv = 1;
    a.engineDic->set(id, e);
}

// Collects the warnings logged while alive.
class Warnings {
public:
    Warnings() {
        previous_ = eng::log::setSink([this](eng::log::Level level, std::string_view m) {
            if (level == eng::log::Level::Warning) lines.emplace_back(m);
        });
    }
    ~Warnings() { eng::log::setSink(std::move(previous_)); }
    Warnings(const Warnings&) = delete;
    Warnings& operator=(const Warnings&) = delete;
    std::vector<std::string> lines;

private:
    eng::log::Sink previous_;
};

// One record through both readers: the binary decode and the save tool's JSON.
std::optional<Archive> throughDecode(const Archive& a, std::string& error) {
    return decodeArchive(encodeArchive(a), error);
}
std::optional<Archive> throughJson(const Archive& a, std::string& error) {
    return archiveFromJson(nlohmann::json::parse(archiveToJson(a).dump()), error);
}
} // namespace

TEST(ArchiveRecordsTest, TablesLayTheFileOutAsItHasAlwaysBeen) {
    const std::string pinned = pinnedFullArchive();
    ASSERT_FALSE(pinned.empty());
    EXPECT_EQ(encodeArchive(fullArchive()), pinned);
    // The JSON form reads back into the same bytes, so the tool and the game
    // agree on every field.
    std::string error;
    auto fromJson =
        archiveFromJson(nlohmann::json::parse(archiveToJson(fullArchive()).dump()), error);
    ASSERT_TRUE(fromJson) << error;
    EXPECT_EQ(encodeArchive(*fromJson), pinned);
    auto decoded = decodeArchive(pinned, error);
    ASSERT_TRUE(decoded) << error;
    EXPECT_EQ(archiveToJson(*decoded), archiveToJson(fullArchive()));
}

TEST(ArchiveRecordsTest, FileMembersAndJsonKeysFollowTheTableRows) {
    const auto bytes = encodeArchive(fullArchive());
    const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const eng::nrbf::Graph g = eng::nrbf::read({p, bytes.size()});
    const auto& root = *g.root.asClass();
    const auto json = archiveToJson(fullArchive());
    const auto& rows = archiveRecord().fields;
    ASSERT_EQ(root.size(), rows.size());
    ASSERT_EQ(json.size(), rows.size());
    auto key = json.begin();
    for (std::size_t i = 0; i < rows.size(); ++i, ++key) {
        EXPECT_EQ(root.memberName(i), rows[i].name);
        EXPECT_EQ(key.key(), rows[i].name);
    }
    // The nested records too.
    const auto& line =
        *eng::nrbf::readIntDictionary(root.get("engineDic")).entries[0].second.asClass();
    ASSERT_EQ(line.size(), engineInfoRecord().fields.size());
    for (std::size_t i = 0; i < line.size(); ++i)
        EXPECT_EQ(line.memberName(i), engineInfoRecord().fields[i].name);
}

// A value no game writes: the record is refused, naming the field, whichever
// way it comes in.
TEST(ArchiveRecordsTest, RefusingRulesRefuseTheRecordAndNameTheField) {
    struct Case {
        const char* mentions;
        std::function<void(Archive&)> breakIt;
    };
    const Case cases[] = {
        {"engineDic[40].id", [](Archive& a) { putLine(a, 2'000'000'000); }},
        {"engineDic[0]", [](Archive& a) { (*a.engineDic->find(1))->id = 0; }}, // filed under 1
        {"engineDic[2].rebirthLv", [](Archive& a) { (*a.engineDic->find(3))->rebirthLv = 16; }},
        {"engineDic[4].lv", [](Archive& a) { (*a.engineDic->find(5))->lv = -1; }},
        {"engineDic[0].state", [](Archive& a) { (*a.engineDic->find(1))->state = 7; }},
        {"gold", [](Archive& a) { a.gold = "12x"; }},
        {"gold", [](Archive& a) { a.gold = "-5"; }},
        {"needExp", [](Archive& a) { a.needExp = ""; }},
        {"loginNum", [](Archive& a) { a.loginNum = -1; }},
        {"level", [](Archive& a) { a.level = 0; }},
        {"lastOffLineTime", [](Archive& a) { a.lastOffLineTime = -1; }},
        {"lastOffLineTime",
         [](Archive& a) { a.lastOffLineTime = std::numeric_limits<std::int64_t>::max(); }},
        {"globalSellScale", [](Archive& a) { a.globalSellScale = kInt32Max; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mentions);
        Archive bad = fullArchive();
        c.breakIt(bad);
        for (auto read : {throughDecode, throughJson}) {
            std::string error;
            EXPECT_FALSE(read(bad, error));
            EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
        }
    }
}

// Counts and levels whose wrong value costs the player nothing are pulled
// into range and logged, the same way in both readers.
TEST(ArchiveRecordsTest, ClampingRulesKeepTheRecordAndLogTheField) {
    struct Case {
        const char* field;
        std::function<void(Archive&)> breakIt;
        std::function<bool(const Archive&)> kept;
    };
    const Case cases[] = {
        {"engineDic[1].unlockAdsNum",
         [](Archive& a) { (*a.engineDic->find(2))->unlockAdsNum = -3; },
         [](const Archive& a) { return (*a.engineDic->find(2))->unlockAdsNum == 0; }},
        {"loginDay", [](Archive& a) { a.loginDay = kInt32Min; },
         [](const Archive& a) { return a.loginDay == 0; }},
        {"pestDic[4].level", [](Archive& a) { (*a.pestDic->find(4))->level = 12; },
         [](const Archive& a) { return (*a.pestDic->find(4))->level == 10; }},
        {"pestDic[4].earnings", [](Archive& a) { (*a.pestDic->find(4))->earnings = -0.5f; },
         [](const Archive& a) { return (*a.pestDic->find(4))->earnings == 0.0f; }},
        {"lvOnlineTime", [](Archive& a) { a.lvOnlineTime = -1.0f; },
         [](const Archive& a) { return a.lvOnlineTime == 0.0f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        Archive odd = fullArchive();
        c.breakIt(odd);
        for (auto read : {throughDecode, throughJson}) {
            Warnings log;
            std::string error;
            auto back = read(odd, error);
            ASSERT_TRUE(back) << error;
            EXPECT_TRUE(c.kept(*back));
            ASSERT_EQ(log.lines.size(), 1u);
            EXPECT_NE(log.lines[0].find(c.field), std::string::npos) << log.lines[0];
        }
    }
}

// A buff the game could not run is dropped from the list with a line naming
// it; the other buffs and the rest of the file load.
TEST(ArchiveRecordsTest, UnusableBuffsAreDroppedAndTheRestLoads) {
    struct Case {
        const char* mentions;
        std::function<void(EventBuffInfo&)> breakIt;
    };
    const Case cases[] = {
        {"type 99", [](EventBuffInfo& b) { b.type = static_cast<gameEventType>(99); }},
        {"type 4", [](EventBuffInfo& b) { b.type = gameEventType::superAccelerate; }},
        {"type 0", [](EventBuffInfo& b) { b.type = gameEventType::none; }},
        {"times -7", [](EventBuffInfo& b) { b.times = -7; }},
        {"totalTime -1", [](EventBuffInfo& b) { b.totalTime = -1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mentions);
        Archive odd = fullArchive();
        c.breakIt(*(*odd.buffLst)[1]);
        for (auto read : {throughDecode, throughJson}) {
            Warnings log;
            std::string error;
            auto back = read(odd, error);
            ASSERT_TRUE(back) << error;
            ASSERT_EQ(back->buffLst->size(), 2u);
            EXPECT_EQ((*back->buffLst)[0]->type, gameEventType::ads);
            EXPECT_EQ((*back->buffLst)[1]->type, gameEventType::mysteriousGift);
            EXPECT_EQ((*back->buffLst)[1]->times, 5);
            EXPECT_EQ(back->engineDic->size(), 40u);
            ASSERT_EQ(log.lines.size(), 1u);
            EXPECT_NE(log.lines[0].find("buffLst[1]"), std::string::npos) << log.lines[0];
            EXPECT_NE(log.lines[0].find(c.mentions), std::string::npos) << log.lines[0];
        }
    }
}

// A pest the game has no kind for is dropped with a line naming it; a pest
// with a negative count keeps its record, clamped. The rest loads.
TEST(ArchiveRecordsTest, StrayPestsAreDroppedAndBadCountsClamped) {
    struct Case {
        const char* mentions;
        std::function<void(Archive&)> breakIt;
        std::size_t pests;
    };
    auto stray = [](std::int32_t id) {
        return [id](Archive& a) {
            auto p = std::make_shared<PestInfo>();
            p->Id = id;
            p->Fragment = 3;
            a.pestDic->set(id, p);
        };
    };
    const Case cases[] = {
        {"pestDic[12] dropped: id 12 is not a pest", stray(12), 12},
        {"pestDic[12] dropped: id -1 is not a pest", stray(-1), 12},
        {"pestDic[7].Fragment", [](Archive& a) { (*a.pestDic->find(7))->Fragment = -4; }, 12},
        {"pestDic[3].tempFragment",
         [](Archive& a) { (*a.pestDic->find(3))->tempFragment = kInt32Min; }, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mentions);
        Archive odd = fullArchive();
        c.breakIt(odd);
        for (auto read : {throughDecode, throughJson}) {
            Warnings log;
            std::string error;
            auto back = read(odd, error);
            ASSERT_TRUE(back) << error;
            EXPECT_EQ(back->pestDic->size(), c.pests);
            for (const auto& [id, p] : *back->pestDic) {
                EXPECT_GE(p->Fragment, 0);
                EXPECT_GE(p->tempFragment, 0);
            }
            EXPECT_EQ(back->engineDic->size(), 40u);
            EXPECT_EQ(back->gold, odd.gold);
            ASSERT_EQ(log.lines.size(), 1u);
            EXPECT_NE(log.lines[0].find(c.mentions), std::string::npos) << log.lines[0];
        }
    }
}

// JSON cannot carry NaN, so the file alone can bring one.
TEST(ArchiveRecordsTest, NotANumberInTheFileIsClampedNotPriced) {
    Archive odd = fullArchive();
    (*odd.pestDic->find(5))->earnings = std::numeric_limits<float>::quiet_NaN();
    (*odd.pestDic->find(6))->earnings = std::numeric_limits<float>::infinity();
    std::string error;
    auto back = throughDecode(odd, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ((*back->pestDic->find(5))->earnings, 0.0f);
    EXPECT_EQ((*back->pestDic->find(6))->earnings, 10.0f);
}

// The save tool writes only what its own dump can load again.
TEST(ArchiveJsonRulesTest, NumbersBeyondTheirWireTypeAndWrongTypesAreRefused) {
    const auto good = nlohmann::json::parse(archiveToJson(fullArchive()).dump());
    struct Case {
        const char* pointer;
        nlohmann::json value;
        const char* mentions;
    };
    const Case cases[] = {
        {"/lastOffLineTime", std::numeric_limits<std::uint64_t>::max(), "lastOffLineTime"},
        {"/lastOffLineTime", 1.5, "lastOffLineTime"},
        {"/level", std::int64_t{1} << 31, "level"},
        {"/loginNum", kInt32Min - std::int64_t{1}, "loginNum"},
        {"/lvOnlineTime", 1e300, "lvOnlineTime"},
        {"/pestDic/2/earnings", -1e300, "pestDic[2].earnings"},
        {"/engineDic/0/lv", "5", "engineDic[0].lv"},
        {"/buffLst/0/isVip", 1, "buffLst[0].isVip"},
        {"/buffLst/1", nullptr, "buffLst[1]"},
        {"/preLoginDay", 20261221, "preLoginDay"},
        {"/gold", 5, "gold"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pointer);
        nlohmann::json bad = good;
        bad[nlohmann::json::json_pointer(c.pointer)] = c.value;
        std::string error;
        EXPECT_FALSE(archiveFromJson(bad, error));
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
    nlohmann::json missing = good;
    missing["engineDic"][3].erase("rebirthLv");
    std::string error;
    EXPECT_FALSE(archiveFromJson(missing, error));
    EXPECT_NE(error.find("engineDic[3].rebirthLv is missing"), std::string::npos) << error;
}

// A file whose record breaks a refusing rule is a damaged file: set aside,
// the backup read, the player's gold kept rather than zeroed.
class ArchiveRulesLoadTest : public testing_support::GameFixture {};

TEST_F(ArchiveRulesLoadTest, ARefusedRecordIsSetAsideAndTheBackupRead) {
    const std::string good = encodeArchive(fullArchive());
    Archive bad = fullArchive();
    bad.gold = "98765432109876543210x";
    std::ofstream(dir / "AAAA", std::ios::binary) << encodeArchive(bad);
    std::ofstream(dir / "AAAA.bak", std::ios::binary) << good;
    auto& m = addArchives();
    EXPECT_EQ(m.curArchive.gold, fullArchive().gold);
    ASSERT_TRUE(std::filesystem::exists(dir / "AAAA.bad-1"));
    EXPECT_EQ(*eng::Resources::readFile(dir / "AAAA.bad-1"), encodeArchive(bad));
}
