// The preference records kept in Config, and the daily reset.

#include <fstream>

#include "engine/res/Resources.h"
#include "tests/core/GameFixture.h"
#include "tests/engine/EngineTestSupport.h"

#include <fstream>

using testing_support::GameFixture;

class PreferencesTest : public GameFixture {};

TEST_F(PreferencesTest, FirstStartDefaults) {
    auto& m = addArchives();
    EXPECT_EQ(Config::CurrentDiamond, 0);
    EXPECT_EQ(Config::CurrentProfit, 0.0f);
    EXPECT_TRUE(Config::isNewPlayer);
    EXPECT_TRUE(Config::isFirstShowDashboard);
    EXPECT_EQ(Config::subscribedCount, 5); // the empty day differs from today
    EXPECT_EQ(Config::currentDayStr, "2026_3_10");
    EXPECT_EQ(Config::_AllBuff.at("Bonus"), 0);
    EXPECT_EQ(Config::_AllBuff.at("Diamond"), 0);
    (void)m;
}

TEST_F(PreferencesTest, RecordsRoundTripAndMissingMembersTakeTheirDefaults) {
    auto& m = addArchives();
    Config::CurrentDiamond = 120;
    Config::CurrentProfit = 0.15f;
    Config::isBuyBoostProfit2 = true;
    Config::subscribedCount = 2;
    Config::_AllBuff["Bonus"] = 300;
    m.SaveGame();
    eng::PlayerPrefs::unload();
    Config::resetSharedState();
    m.LoadUserData();
    m.LoadAllBuff();
    m.LoadDateTime();
    EXPECT_EQ(Config::CurrentDiamond, 120);
    EXPECT_FLOAT_EQ(Config::CurrentProfit, 0.15f);
    EXPECT_TRUE(Config::isBuyBoostProfit2);
    EXPECT_EQ(Config::subscribedCount, 2); // same day: kept
    EXPECT_EQ(Config::_AllBuff.at("Bonus"), 300);

    // A record without "isNewPlayer" reads false; a missing record reads true.
    eng::PlayerPrefs::SetString("UserData", R"({"CurrentDiamond": 7})");
    eng::PlayerPrefs::SetString("AllBuff", R"({"Bonus": 12})");
    m.LoadUserData();
    m.LoadAllBuff();
    EXPECT_EQ(Config::CurrentDiamond, 7);
    EXPECT_FALSE(Config::isNewPlayer);
    EXPECT_TRUE(Config::isFirstShowPest);
    EXPECT_EQ(Config::_AllBuff.at("Diamond"), 0);
    EXPECT_EQ(Config::_AllBuff.at("Bonus"), 12);

    // The next day the daily VIP boosts come back.
    advanceClock(std::chrono::hours(24));
    m.LoadDateTime();
    EXPECT_EQ(Config::subscribedCount, 5);
    EXPECT_EQ(Config::currentDayStr, "2026_3_11");
}

TEST_F(PreferencesTest, DashboardAndGuideRecords) {
    auto& m = addArchives();
    EXPECT_EQ(Config::dashboardJSONDataList.size(), 5u);
    EXPECT_EQ(Config::dashboardJSONDataList[4].mlevel, 4);
    EXPECT_EQ(Config::dashboardInfo.multiple, 0.0f);
    EXPECT_TRUE(Config::isInGuide);
    Config::dashboardInfo = {120, 3, 2.5f};
    Config::isInGuide = false;
    m.SaveGame();
    EXPECT_EQ(eng::PlayerPrefs::GetString("DashboardInfo"),
              R"({"Multiple":2.5,"Duration":120,"mlevel":3})");
    Config::resetSharedState();
    m.LoadDashboardInfo();
    EXPECT_EQ(Config::dashboardInfo.duration, 120);
    EXPECT_EQ(Config::dashboardInfo.mlevel, 3);
    EXPECT_FLOAT_EQ(Config::dashboardInfo.multiple, 2.5f);
    EXPECT_FALSE(Config::isInGuide);
}

// prefs.json is text a player can edit: numbers are range-checked before any conversion (a
// cast out of range is undefined), numbers written as text are read, and nothing of the wrong
// type turns into 0 without a log line naming the record and the field.
TEST_F(PreferencesTest, HandEditedRecordsAreCheckedFieldByField) {
    struct Case {
        const char* record;
        const char* text; // the record's JSON, as it sits in the store
        std::int32_t diamonds;
        float profit;
        const char* logged; // "" when the record reads cleanly
    };
    const Case cases[] = {
        {"UserData", R"({"CurrentDiamond": 40, "CurrentProfit": 0.5})", 40, 0.5f, ""},
        {"UserData", R"({"CurrentDiamond": "40"})", 40, 0.0f, ""},
        {"UserData", R"({"CurrentDiamond": 1e12})", 0, 0.0f, "UserData.CurrentDiamond"},
        {"UserData", R"({"CurrentDiamond": 4294967336})", 0, 0.0f, "UserData.CurrentDiamond"},
        {"UserData", R"({"CurrentDiamond": -5})", 0, 0.0f, "UserData.CurrentDiamond"},
        {"UserData", R"({"CurrentDiamond": 2.5})", 0, 0.0f, "UserData.CurrentDiamond"},
        {"UserData", R"({"CurrentDiamond": "lots"})", 0, 0.0f, "UserData.CurrentDiamond"},
        {"UserData", R"({"CurrentDiamond": 7, "CurrentProfit": 1e300})", 7, 0.0f,
         "UserData.CurrentProfit"},
        {"UserData", R"({"CurrentDiamond": 7, "guideIndex": "two"})", 7, 0.0f,
         "UserData.guideIndex"},
        {"UserData", "[1, 2]", 0, 0.0f, "UserData"},
    };
    auto& m = addArchives();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Config::resetSharedState();
        eng::PlayerPrefs::SetString(c.record, c.text);
        engtest::LogCapture capture;
        m.LoadUserData();
        EXPECT_EQ(Config::CurrentDiamond, c.diamonds);
        EXPECT_FLOAT_EQ(Config::CurrentProfit, c.profit);
        EXPECT_FALSE(Config::isNewPlayer) << "a record was there";
        if (*c.logged) {
            ASSERT_EQ(capture.errors.size(), 1u);
            EXPECT_NE(capture.errors[0].find(c.logged), std::string::npos) << capture.errors[0];
        } else {
            EXPECT_TRUE(capture.errors.empty()) << capture.errors.front();
        }
    }

    // The other records go through the same checks.
    eng::PlayerPrefs::SetString("AllBuff", R"({"Bonus": 3e10, "Diamond": 4})");
    eng::PlayerPrefs::SetString("DashboardInfo",
                                R"({"Multiple": -1, "Duration": 1e40, "mlevel": 2})");
    engtest::LogCapture capture;
    m.LoadAllBuff();
    m.LoadDashboardInfo();
    EXPECT_EQ(Config::_AllBuff.at("Bonus"), 0);
    EXPECT_EQ(Config::_AllBuff.at("Diamond"), 4);
    EXPECT_EQ(Config::dashboardInfo.multiple, 0.0f);
    EXPECT_EQ(Config::dashboardInfo.duration, 0);
    EXPECT_EQ(Config::dashboardInfo.mlevel, 2);
    ASSERT_EQ(capture.errors.size(), 3u);
    EXPECT_NE(capture.errors[0].find("AllBuff.Bonus"), std::string::npos);
    EXPECT_NE(capture.errors[1].find("DashboardInfo.Multiple"), std::string::npos);
    EXPECT_NE(capture.errors[2].find("DashboardInfo.Duration"), std::string::npos);
}

// A record stored as something other than text (a hand edit pasting the JSON, or a number)
// once read as a first start in silence.
TEST_F(PreferencesTest, ARecordOfTheWrongTypeIsReported) {
    std::ofstream(dir / "prefs.json") << R"({"UserData": 5})";
    eng::PlayerPrefs::unload();
    engtest::LogCapture capture;
    auto& m = addArchives();
    (void)m;
    EXPECT_EQ(Config::CurrentDiamond, 0);
    ASSERT_FALSE(capture.errors.empty());
    EXPECT_NE(capture.errors[0].find("UserData"), std::string::npos) << capture.errors[0];
    EXPECT_NE(capture.errors[0].find("not text"), std::string::npos) << capture.errors[0];
}
