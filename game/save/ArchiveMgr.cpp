/*
 * Moves the player's progress between disk and memory through two stores: JSON records in the
 * preferences, mirrored in Config, and one archive file, mirrored in curArchive. Awake applies the
 * developer switches, runs LoadGame and may start a save timer. LoadGame also fills the dashboard
 * and shop tables, which are accepted whole or left empty. A registered ArchiveState builds itself
 * from curArchive and copies itself back just before the file is written. Pause, quit and the
 * timer lead to SaveGame, which writes the preferences and then the archive. Once deleteSavedData
 * has set its flag, SaveGame and SaveArchive return without writing.
 */
#include "game/save/ArchiveMgr.h"

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/Device.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/res/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/base/Ports.h"
#include "game/data/GameDataUtils.h"
#include "game/framework/TimeHelper.h"
#include "game/save/Config.h"
#include "game/save/PrefRecord.h"

#include <fstream>
#include <nlohmann/json.hpp>

ArchiveMgr::~ArchiveMgr() {
    // A manager that woke later has already put itself in instance, so an older one being
    // destroyed must leave that pointer alone.
    if (instance == this) instance = nullptr;
}

// These are the scene's values; loadDeveloperSettings, called from Awake, can still override them.
void ArchiveMgr::Deserialize(eng::FieldReader& f) {
    f.read("clearSave", clearSave);
    f.read("isTest", isTest);
    f.read("isNewFunction", isNewFunction);
}

void ArchiveMgr::Awake() {
    if (auto* w = eng::World::current()) w->DontDestroyOnLoad(gameObject());
    instance = this;
    // The switches must be in place before LoadGame, because ReadArchive branches on isTest and
    // clearSave, and before the timer test below, which reads autoSaveSeconds.
    loadDeveloperSettings();
    LoadGame();
    // The interval is also the first delay: with 30, the first save comes after 30 seconds and the
    // next 30 seconds later. The default of 0 starts no timer.
    if (autoSaveSeconds > 0.0f)
        InvokeRepeating([this] { SaveGame(); }, autoSaveSeconds, autoSaveSeconds);
}

void ArchiveMgr::loadDeveloperSettings() {
    const auto file = eng::Device::persistentDataPath() / "developer.json";
    auto text = eng::Resources::readFile(file);
    if (!text) return;
    // With exceptions switched off, a syntax error gives a discarded value. That is not an object,
    // so the test below turns it away together with arrays and plain values.
    auto j = nlohmann::json::parse(*text, nullptr, false);
    if (!j.is_object()) {
        eng::log::warn("developer settings in " + file.string() +
                       " are not a JSON object; ignored");
        return;
    }
    // An absent key falls back to the member's current value, so the file may name just the
    // switches it wants to change: {"isTest": true} leaves the other four as they were.
    isTest = j.value("isTest", isTest);
    clearSave = j.value("clearSave", clearSave);
    isNewFunction = j.value("isNewFunction", isNewFunction);
    autoSaveSeconds = j.value("autoSaveSeconds", autoSaveSeconds);
    saveJournal = j.value("saveJournal", saveJournal);
}

std::filesystem::path ArchiveMgr::archivePath() const {
    return eng::Device::persistentDataPath() / ArchiveName;
}

// Compares whole days, so the answer stays true through restarts on the day the archive was
// created and turns false once the day string changes. A test archive is stamped with today and
// counts as new too.
bool ArchiveMgr::isNewPlayer() const {
    return curArchive.birthDay == GameDataUtils::getCurDayString();
}

// Keeps a plain pointer without owning the state, so the state has to unregister before it is
// destroyed. The build reads curArchive at once, so LoadGame must have run by then. A second
// registration replaces the first.
void ArchiveMgr::registerState(ArchiveState& state) {
    m_state = &state;
    state.buildFromArchive(curArchive);
}

void ArchiveMgr::unregisterState(ArchiveState& state) {
    // If a new state registers before the old one goes, the old one's late call must not detach
    // its successor, or SaveArchive would stop writing.
    if (m_state == &state) m_state = nullptr;
}

// ---- loading ---------------------------------------------------------------

void ArchiveMgr::LoadGame() {
    LoadUserData();
    LoadAllBuff();
    LoadDashboardJson();
    LoadDashboardInfo();
    LoadShopInfo();
    ReadArchive();
    // Must follow LoadUserData: it compares today with the loaded currentDayStr and may replace
    // the loaded subscribedCount.
    LoadDateTime();
}

// Only the creation day is set here; the other fields keep the defaults Archive gives them.
Archive ArchiveMgr::newArchive() {
    Archive a;
    a.birthDay = GameDataUtils::getCurDayString();
    return a;
}

// Builds an advanced game in memory, so that isTest needs no file to start from.
Archive ArchiveMgr::testArchive() {
    Archive a;
    a.level = 30;
    // Amounts are decimal text because they outgrow the built-in integers: this one has 45 digits,
    // while an unsigned 64-bit value has at most 20.
    a.gold = "156185611253541321161815435163541354397565960";
    a.needExp = "0";
    a.loginNum = 9;
    a.lastOffLineTime = GameDataUtils::getCurTicks();
    a.lvOnlineTime = 0.0f;
    a.birthDay = GameDataUtils::getCurDayString();
    a.engineDic = std::make_shared<EngineDic>();
    // Fills ids 1 to 40 inclusive, each entry stored under its own id.
    for (int id = 1; id <= 40; ++id) {
        auto e = std::make_shared<EngineInfo>();
        e->id = id;
        e->lv = 100;
        e->state = kEngineStateUnlocked;
        a.engineDic->set(id, e);
    }
    a.buffLst = std::make_shared<BuffList>();
    a.guideIndex = 10;
    return a;
}

// Picks one of four sources: the test archive, a new game, the newest readable file, or a new game
// when no file can be read. The result is stored in curArchive and returned by reference, so a
// caller's changes reach the next save.
Archive& ArchiveMgr::ReadArchive() {
    if (isTest) {
        curArchive = testArchive();
        return curArchive;
    }
    const auto path = archivePath();
    // clearSave shares the path of a first start, so the preferences are wiped along with the
    // progress. The unreadable-file case further down keeps them.
    if (!BS.hasFile(path) || clearSave) {
        curArchive = newArchive();
        eng::PlayerPrefs::DeleteAll();
        return curArchive;
    }
    // The main file first, then the backup. A file that does not read is
    // moved aside, never deleted, so a player's progress can still be rescued.
    if (auto a = BS.LoadNewestGood(path)) {
        curArchive = std::move(*a);
        return curArchive;
    }
    // Nothing readable: a new game, as for a first start, but the damaged
    // files stay where they were moved and the preferences are kept.
    curArchive = newArchive();
    return curArchive;
}

void ArchiveMgr::LoadUserData() {
    const PrefRecord r("UserData");
    // Without a record this is a first start, and every field is set explicitly, since Config is
    // static and may hold values from before.
    if (!r.present()) {
        Config::CurrentDiamond = 0;
        Config::CurrentProfit = 0.0f;
        Config::isBuyBoostProfit1 = Config::isBuyBoostProfit2 = Config::isBuyBoostProfit3 = false;
        Config::isFirstShowDashboard = true;
        Config::isFirstShowPest = true;
        Config::guideIndex = 0;
        Config::isNewPlayer = true;
        Config::subscribedCount = 0;
        Config::currentDayStr.clear();
        return;
    }
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    // The arguments after the key are the fallback and the allowed bounds, so a damaged record
    // cannot bring in a negative balance.
    Config::CurrentDiamond = r.int32("CurrentDiamond", 0, 0, kMax);
    Config::CurrentProfit = r.real("CurrentProfit", 0.0f, 0.0f);
    Config::isBuyBoostProfit1 = r.flag("isBuyBoostProfit1", false);
    Config::isBuyBoostProfit2 = r.flag("isBuyBoostProfit2", false);
    Config::isBuyBoostProfit3 = r.flag("isBuyBoostProfit3", false);
    Config::isFirstShowDashboard = r.flag("isFirstShowDashboard", true);
    Config::isFirstShowPest = r.flag("isFirstShowPest", true);
    Config::guideIndex = r.int32("guideIndex", 0, 0, kMax);
    // The fallback is false here but the value is true when the whole record is absent: a record
    // that exists was written by an earlier run, so a missing key must not make its player new
    // again.
    Config::isNewPlayer = r.flag("isNewPlayer", false);
    Config::subscribedCount = r.int32("subscribedCount", 0, 0, kMax);
    Config::currentDayStr = r.text("currentDayStr", "");
}

// The keys must match those in LoadUserData letter for letter, or a value silently falls back at
// the next start. SetString is followed by one PlayerPrefs::Save in SaveGame, so a direct caller
// has to do that step itself.
void ArchiveMgr::SaveUserData() {
    nlohmann::ordered_json j;
    j["CurrentDiamond"] = Config::CurrentDiamond;
    // Widening to double is exact, so the number reads back as the same float: 0.1f is written as
    // 0.10000000149011612 and narrows to 0.1f again.
    j["CurrentProfit"] = static_cast<double>(Config::CurrentProfit);
    j["isBuyBoostProfit1"] = Config::isBuyBoostProfit1;
    j["isBuyBoostProfit2"] = Config::isBuyBoostProfit2;
    j["isBuyBoostProfit3"] = Config::isBuyBoostProfit3;
    j["isFirstShowDashboard"] = Config::isFirstShowDashboard;
    j["isFirstShowPest"] = Config::isFirstShowPest;
    j["guideIndex"] = Config::guideIndex;
    j["isNewPlayer"] = Config::isNewPlayer;
    j["subscribedCount"] = Config::subscribedCount;
    j["currentDayStr"] = Config::currentDayStr;
    eng::PlayerPrefs::SetString("UserData", j.dump());
}

void ArchiveMgr::LoadAllBuff() {
    Config::_AllBuff.clear();
    const PrefRecord r("AllBuff");
    // Seconds left are never below zero, whatever the record says.
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    Config::_AllBuff["Bonus"] = r.int32("Bonus", 0, 0, kMax);
    Config::_AllBuff["Diamond"] = r.int32("Diamond", 0, 0, kMax);
}

// Just these two keys are stored. Another entry put into _AllBuff would be lost, because
// LoadAllBuff clears the map and reads back the same two.
void ArchiveMgr::SaveAllBuff() {
    nlohmann::ordered_json j;
    j["Bonus"] = Config::_AllBuff["Bonus"];
    j["Diamond"] = Config::_AllBuff["Diamond"];
    eng::PlayerPrefs::SetString("AllBuff", j.dump());
}

void ArchiveMgr::LoadDateTime() {
    // "2021_3_7": plain numbers, no leading zeros.
    const auto now = CommonWorkFlow::TimeHelper::GetCurrentTime();
    const std::string today = std::to_string(now.Year()) + "_" + std::to_string(now.Month()) + "_" +
                              std::to_string(now.Day());
    // Any difference counts as a new day, a clock set back included. With "2021_3_7" stored and
    // "2021_3_8" today, the count goes back to 5 whatever was left. On a first start the stored
    // day is cleared, so the 0 set by LoadUserData becomes 5 here.
    if (today != Config::currentDayStr) {
        Config::currentDayStr = today;
        Config::subscribedCount = 5;
    }
}

void ArchiveMgr::LoadDashboardJson() {
    // The table is all or nothing: a ladder with a hole, or a step that takes
    // time off, would charge the player for a boost that is not there or one
    // that never runs out. Without a table the dashboard stays off.
    Config::dashboardJSONDataList.clear();
    // The list is already cleared at this point, so each early return below leaves it empty.
    auto text = eng::Resources::loadText("Config/DashboardJson");
    // A missing table is named by the file the game looks for.
    const std::string file =
        text ? eng::Resources::fileName("Config/DashboardJson") : "Config/DashboardJson.json";
    const char* fix = "every entry needs a whole \"Duration\" of at least 1 second and a "
                      "\"Multiple\" above 0";
    // Returns void, which lets the checks below log the reason and leave the function in one
    // statement.
    auto refuse = [&](const std::string& why) {
        eng::log::error("the dashboard table " + file + " is refused: " + why + "; " + fix +
                        ". The dashboard is off until the table is fixed");
    };
    if (!text) return refuse("the file is missing");
    auto j = nlohmann::json::parse(*text, nullptr, false);
    // find is called only on an object. In the test below the order matters too: steps is
    // dereferenced only once it is known not to be the end.
    auto steps = j.is_object() ? j.find("Dashboard") : j.end();
    if (!j.is_object() || steps == j.end() || !steps->is_array())
        return refuse("it is not a JSON object with an array \"Dashboard\"");
    if (steps->empty()) return refuse("the array \"Dashboard\" is empty");

    eng::ContentErrors problems;
    std::vector<UiDashboardInfo> table;
    for (std::size_t i = 0; i < steps->size(); ++i) {
        const std::string where = "entry Dashboard[" + std::to_string(i) + "]";
        eng::FieldReader e((*steps)[i], file + ": " + where, problems);
        UiDashboardInfo info;
        // The level is the entry's position and is not read from the file, so Dashboard[2] gets
        // mlevel 2 and reordering the entries renumbers them.
        info.mlevel = static_cast<std::int32_t>(i);
        const bool hasDuration = e.read("Duration", info.duration);
        const bool hasMultiple = e.read("Multiple", info.multiple);
        e.reportUnread(eng::FieldReader::Unread::Warning);
        // Errors collected by the reader take precedence over the messages below. Breaking instead
        // of returning leads to the common exit, where the warnings gathered so far are logged
        // before the refusal.
        if (problems.failed()) break;
        if (!hasDuration || !hasMultiple)
            return refuse(where + " has no \"" + (hasDuration ? "Multiple" : "Duration") + "\"");
        if (info.duration < 1)
            return refuse(where + " has the duration " + std::to_string(info.duration));
        // Written as a negated comparison so that a NaN is refused as well; a test for <= 0 would
        // let it pass.
        if (!(info.multiple > 0.0f))
            return refuse(where + " has the multiple " + std::to_string(info.multiple));
        table.push_back(info);
    }
    problems.logWarnings();
    if (problems.failed()) return refuse(problems.summary());
    // The only place that fills the list, reached once all entries have passed.
    Config::dashboardJSONDataList = std::move(table);
}

namespace {
// An absent text key reads as empty, with a warning naming it.
void readText(eng::FieldReader& e, eng::ContentErrors& problems, const char* key,
              std::string& out) {
    if (!e.has(key)) problems.warning(e.place(key) + ": missing; it reads as empty");
    e.read(key, out);
}
} // namespace

// Reads without judging: a missing text gives a warning, a missing number keeps its default
// without one. The caller's checks decide, so an item without a CostType arrives with an empty one
// and is refused for not matching its slot.
ShopBonusAndBoostAndDiamondInfo ArchiveMgr::LoadShopInfo_2(eng::FieldReader& e,
                                                           eng::ContentErrors& problems) {
    ShopBonusAndBoostAndDiamondInfo info;
    auto text = [&](const char* key, std::string& out) { readText(e, problems, key, out); };
    text("CostType", info.CostType);
    e.read("Cost", info.Cost);
    text("AcquireType", info.AcquireType);
    e.read("AcquireDiamondCount", info.AcquireDiamondCount);
    e.read("AcquireSkipSpanTime", info.AcquireSkipSpanTime);
    e.read("AcqureProfitNum", info.AcqureProfitNum);
    text("Icon1", info.Icon1);
    text("Icon2", info.Icon2);
    text("CostIcon", info.CostIcon);
    e.read("TimeCD", info.TimeCD);
    return info;
}

void ArchiveMgr::LoadShopInfo() {
    // All or nothing: a price below zero would pay the player for buying, a
    // prize the draw cannot weigh would skew every box, and an item in the
    // wrong place would sell a boost as a box. Without a catalogue the shop
    // shows no items.
    Config::BonusInfo.clear();
    Config::DiamondInfo.clear();
    Config::BoostInfo.clear();
    Config::BonusWeightInfo.clear();
    constexpr const char* kName = "Config/ShopInfoJson";
    auto text = eng::Resources::loadText(kName);
    const std::string file = text ? eng::Resources::fileName(kName) : std::string(kName) + ".json";
    const char* fix =
        "it needs the arrays \"Bonus\" (free, normal and magic box), \"Diamond\" (free "
        "diamonds), \"Boost\" (two \"Skip\" items, then three \"Profit\" items) and "
        "\"BonusWeight\" (prizes of \"Type\" \"Pest\", \"Skip\" or \"Boost\", each with a whole "
        "Weight1, Weight2 and Weight3 of at least 1 and an AcquireCount above 0); prices, grants "
        "and cool-downs are never negative";
    auto refuse = [&](const std::string& why) {
        eng::log::error("the shop catalogue " + file + " is refused: " + why + "; " + fix +
                        ". The shop shows no items until the catalogue is fixed");
    };
    if (!text) return refuse("the file is missing");
    const auto j = nlohmann::json::parse(*text, nullptr, false);
    if (!j.is_object()) return refuse("it is not a JSON object");
    // Checking all four keys up front is what lets the code below use j.at(key) without a throw
    // and treat the results as arrays.
    for (const char* key : {"Bonus", "Diamond", "Boost", "BonusWeight"}) {
        const auto it = j.find(key);
        if (it == j.end()) return refuse("the key \"" + std::string(key) + "\" is missing");
        if (!it->is_array()) return refuse("the key \"" + std::string(key) + "\" is not an array");
    }

    eng::ContentErrors problems;
    // Each item's place fixes what it is; the expected CostType and, for
    // the boosts, AcquireType of every position.
    struct Slot {
        const char* costType;
        const char* acquireType;
    };
    // Returns an empty string on success and the reason for refusal otherwise. Items are appended
    // to the caller's local vector, so a failure halfway leaves Config untouched.
    auto readItems = [&](const char* key, std::initializer_list<Slot> slots,
                         std::vector<ShopBonusAndBoostAndDiamondInfo>& out) -> std::string {
        const auto& array = j.at(key);
        // The exact count also keeps array[i] within bounds, since the loop runs over the slots
        // and not over the array.
        if (array.size() != slots.size())
            return "the array \"" + std::string(key) + "\" holds " + std::to_string(array.size()) +
                   " items instead of " + std::to_string(slots.size());
        std::size_t i = 0;
        for (const Slot& slot : slots) {
            const std::string where = std::string(key) + "[" + std::to_string(i) + "]";
            eng::FieldReader e(array[i], file + ": " + where, problems);
            ShopBonusAndBoostAndDiamondInfo info = LoadShopInfo_2(e, problems);
            e.reportUnread(eng::FieldReader::Unread::Warning);
            if (problems.failed()) return problems.summary();
            if (info.CostType != slot.costType)
                return where + " has the CostType \"" + info.CostType + "\" instead of \"" +
                       slot.costType + "\"";
            // A null acquireType means the position accepts any; the boxes and the free diamonds
            // use that.
            if (slot.acquireType && info.AcquireType != slot.acquireType)
                return where + " has the AcquireType \"" + info.AcquireType + "\" instead of \"" +
                       slot.acquireType + "\"";
            const std::pair<const char*, double> amounts[] = {
                {"Cost", info.Cost},
                {"AcquireDiamondCount", info.AcquireDiamondCount},
                {"AcquireSkipSpanTime", info.AcquireSkipSpanTime},
                {"AcqureProfitNum", info.AcqureProfitNum},
                {"TimeCD", static_cast<double>(info.TimeCD)},
            };
            // Zero is allowed, for a free item or a grant that does not apply; -1 is refused.
            for (const auto& [name, value] : amounts)
                if (value < 0.0) return where + " has the " + name + " " + eng::describeJson(value);
            out.push_back(std::move(info));
            ++i;
        }
        return {};
    };
    std::vector<ShopBonusAndBoostAndDiamondInfo> bonus, diamond, boost;
    std::string why =
        readItems("Bonus", {{"ADS", nullptr}, {"Diamond", nullptr}, {"Diamond", nullptr}}, bonus);
    // Later arrays are read only while no reason has been found, so the log names the first
    // problem.
    if (why.empty()) why = readItems("Diamond", {{"ADS", nullptr}}, diamond);
    if (why.empty())
        why = readItems("Boost",
                        {{"Diamond", "Skip"},
                         {"Diamond", "Skip"},
                         {"Diamond", "Profit"},
                         {"Diamond", "Profit"},
                         {"Diamond", "Profit"}},
                        boost);
    if (!why.empty()) return refuse(why);

    const auto& prizes = j.at("BonusWeight");
    if (prizes.empty()) return refuse("the array \"BonusWeight\" is empty");
    std::vector<ShopBonusWeight> weights;
    for (std::size_t i = 0; i < prizes.size(); ++i) {
        const std::string where = "BonusWeight[" + std::to_string(i) + "]";
        eng::FieldReader e(prizes[i], file + ": " + where, problems);
        ShopBonusWeight w;
        readText(e, problems, "Type", w.Type);
        e.read("Weight1", w.Weight1);
        e.read("Weight2", w.Weight2);
        e.read("Weight3", w.Weight3);
        e.read("AcquireCount", w.AcquireCount);
        e.reportUnread(eng::FieldReader::Unread::Warning);
        // Must come before the value checks, which would otherwise blame a default left behind by
        // a failed read.
        if (problems.failed()) return refuse(problems.summary());
        if (w.Type != "Pest" && w.Type != "Skip" && w.Type != "Boost")
            return refuse(where + " has the unknown prize Type \"" + w.Type + "\"");
        const std::pair<const char*, std::int32_t> columns[] = {
            {"Weight1", w.Weight1}, {"Weight2", w.Weight2}, {"Weight3", w.Weight3}};
        for (const auto& [name, value] : columns)
            if (value < 1) return refuse(where + " has the " + name + " " + std::to_string(value));
        if (!(w.AcquireCount > 0.0))
            return refuse(where + " has the AcquireCount " + eng::describeJson(w.AcquireCount));
        weights.push_back(std::move(w));
    }
    // The column sums must stay within the draw's 32-bit range.
    std::array<std::int64_t, 3> sums{};
    // Added up in 64 bits so that the sum itself cannot wrap: two weights of 2147483647 give
    // 4294967294, which the test below can still see and refuse. A sum of exactly 2147483647
    // passes.
    for (const auto& w : weights) {
        sums[0] += w.Weight1;
        sums[1] += w.Weight2;
        sums[2] += w.Weight3;
    }
    for (std::size_t c = 0; c < 3; ++c)
        if (sums[c] > std::numeric_limits<std::int32_t>::max())
            return refuse("the Weight" + std::to_string(c + 1) + " column sums to " +
                          std::to_string(sums[c]) + ", beyond 2147483647");
    problems.logWarnings();
    // The four lists are replaced together after the last check, so the shop does not see a mix of
    // accepted and refused data.
    Config::BonusInfo = std::move(bonus);
    Config::DiamondInfo = std::move(diamond);
    Config::BoostInfo = std::move(boost);
    Config::BonusWeightInfo = std::move(weights);
}

void ArchiveMgr::LoadDashboardInfo() {
    Config::dashboardInfo = {};
    const PrefRecord dash("DashboardInfo");
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    Config::dashboardInfo.multiple = dash.real("Multiple", 0.0f, 0.0f);
    Config::dashboardInfo.duration = dash.int32("Duration", 0, 0, kMax);
    Config::dashboardInfo.mlevel = dash.int32("mlevel", 0, 0, kMax);
    // This flag has a record of its own, named like its key, and reads as true when absent, so a
    // new player starts in the guide.
    Config::isInGuide = PrefRecord("isInGuide").flag("isInGuide", true);
}

// Writes two records, the counterpart of LoadDashboardInfo. The key spelling is mixed, "Duration"
// but "mlevel", and has to stay the same on both sides.
void ArchiveMgr::SaveDashboardInfo() {
    nlohmann::ordered_json d;
    d["Multiple"] = static_cast<double>(Config::dashboardInfo.multiple);
    d["Duration"] = Config::dashboardInfo.duration;
    d["mlevel"] = Config::dashboardInfo.mlevel;
    eng::PlayerPrefs::SetString("DashboardInfo", d.dump());
    nlohmann::ordered_json g;
    g["isInGuide"] = Config::isInGuide;
    eng::PlayerPrefs::SetString("isInGuide", g.dump());
}

// ---- saving ----------------------------------------------------------------

void ArchiveMgr::SaveGame() {
    // Checked here as well as in SaveArchive, because the preference records would otherwise bring
    // deleted data back.
    if (m_dataDeleted) return;
    SaveUserData();
    SaveDashboardInfo();
    SaveAllBuff();
    // One flush covers the records set above. It does not depend on a registered state, so
    // preferences are saved even when SaveArchive has nothing to write.
    eng::PlayerPrefs::Save();
    SaveArchive();
}

void ArchiveMgr::SaveArchive() {
    if (!m_state || m_dataDeleted) return;
    // Brings curArchive up to date before it is written. If the write fails, the record in memory
    // keeps these values and the next save tries again.
    m_state->save(curArchive);
    std::string error;
    if (!BS.SerializeObject(curArchive, archivePath(), error)) {
        eng::log::error("archive not saved: " + error);
        return;
    }
    if (saveJournal) {
        // Written only after the save is on disk, so the journal never runs
        // ahead of the file it describes.
        std::ofstream journal(eng::Device::persistentDataPath() / "save-journal.txt",
                              std::ios::app);
        journal << curArchive.lastOffLineTime << "\n";
    }
}

bool ArchiveMgr::deleteSavedData() {
    // Set before anything is removed, so a later pause, quit or timer save cannot recreate the
    // files. It stays set even if a removal fails.
    m_dataDeleted = true;
    eng::PlayerPrefs::DeleteAll();
    bool ok = true;
    for (const std::filesystem::path& file : {archivePath(), eng::PlayerPrefs::file()}) {
        std::string error;
        // A failure does not end the loop: it is logged and remembered in the result, and the
        // other file is still tried.
        if (!eng::removeFileAndCopies(file, error)) {
            eng::log::error("saved data not deleted: " + error);
            ok = false;
        }
    }
    eng::log::info("saved data deleted at the player's request");
    return ok;
}

// ---- lifecycle -------------------------------------------------------------

void ArchiveMgr::OnApplicationPause(bool paused) {
    // Mobile systems may end an app in the background without another call, so going to the
    // background is handled like a quit.
    if (paused) {
        Ports::analytics().applicationQuit();
        SaveGame();
        return;
    }
    MainScreenPort* ui = Ports::mainScreen();
    // A return while an ad is playing is not treated as an absence, so it brings up no offline
    // earnings.
    if (!ui || Ports::ads().ADSPlaying()) return;
    if (m_state) {
        // The time away has to be counted before the screen is asked to show what it earned.
        m_state->setOfflineSecond();
        ui->showOfflineEarn(false);
    }
}

void ArchiveMgr::OnApplicationQuit() {
    eng::log::info(">>>>>>>>>>>>>>>Archive Quit:");
    Ports::analytics().applicationQuit();
    // May follow a pause that has already saved; the second save simply writes the current state
    // again.
    SaveGame();
}
