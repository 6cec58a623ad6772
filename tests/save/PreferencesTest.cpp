// The preference records kept in Config, and the daily reset.

#include "tests/core/GameFixture.h"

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
