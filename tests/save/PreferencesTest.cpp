// The preference records kept in Config, and the daily reset.

#include <fstream>

#include "engine/res/Resources.h"
#include "tests/core/GameFixture.h"
#include "tests/engine/EngineTestSupport.h"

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

TEST_F(PreferencesTest, ADashboardStepOfTheWrongTypeEndsTheLadderThereWithItsFileAndKey) {
    auto& m = addArchives();
    engtest::TempDir assets;
    std::filesystem::create_directories(assets / "Resources/Config");
    std::ofstream(assets / "Resources/Config/DashboardJson.json") << R"({ "Dashboard": [
        { "Duration": 1800, "Multiple": 2 }, { "Duration": 1800, "Multiple": 2.5 },
        { "Duration": "1800", "Multiple": 3 }, { "Duration": 1800, "Multiple": 4 } ] })";
    const auto oldRoot = eng::Resources::root();
    eng::Resources::setRoot(assets.path());
    engtest::LogCapture capture;
    m.LoadDashboardJson();
    eng::Resources::setRoot(oldRoot);
    ASSERT_EQ(Config::dashboardJSONDataList.size(), 2u);
    EXPECT_FLOAT_EQ(Config::dashboardJSONDataList[1].multiple, 2.5f);
    ASSERT_EQ(capture.errors.size(), 1u);
    EXPECT_EQ(capture.errors[0],
              "Config/DashboardJson.json: entry Dashboard[2], key 'Duration': expected a whole "
              "number from -9223372036854775808 to 9223372036854775807, got \"1800\"; the "
              "dashboard stops at step 2");
}
