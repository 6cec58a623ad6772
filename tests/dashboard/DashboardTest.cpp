// The price-boost dashboard in the running game: boosts climb the table's
// ladder by video or diamonds, the needle follows, the countdown runs out
// back to rest, every sale pays the multiplier meanwhile, and a table that
// cannot be trusted is refused whole.

#include "engine/prefs/PlayerPrefs.h"
#include "engine/res/Resources.h"
#include "engine/scene/Transform.h"
#include "game/core/LogicScheduler.h"
#include "game/save/ArchiveMgr.h"
#include "game/ui/NoEnoughTip.h"
#include "tests/dashboard/EventPanelsFixture.h"
#include "tests/engine/EngineTestSupport.h"

#include <filesystem>
#include <fstream>

namespace {

using event_panels_test::EventPanelsFixture;
using Events = std::vector<std::string>;

// Adds shortcuts for reading the dashboard panel, so the tests can compare what it displays with
// the state held in Config.
class DashboardTest : public EventPanelsFixture {
protected:
    // A failed assertion here leaves only this helper; the calling test carries on.
    void open() {
        main->OpenDashboard(1);
        ASSERT_TRUE(shown(dashboard(), "Panel"));
    }
    float needle() { return node(dashboard(), "Panel/NeedleParent")->transform().localRotation(); }
    // Builds the expected caption from the language table, so the tests don't depend on the
    // wording of the current language.
    static std::string content(const std::string& times) { return language(126) + " x" + times; }
    std::string contentText() { return textAt(dashboard(), "Panel/ContentText"); }
    std::string timeText() { return textAt(dashboard(), "Panel/TimeText"); }
    // Asks the scheduler for the countdown's key, which tells a stopped countdown apart from one
    // that merely shows zero.
    bool ticking() const { return game->mLogicScheduler.IsScheduled(GameUIMgr::kDashboardLoopKey); }
};

// Buys six boosts in a row with a five-entry table, so both the climb and the behaviour past its
// end are covered.
TEST_F(DashboardTest, DiamondBoostsClimbTheLadderAndTheNeedleFollowsEachStep) {
    start();
    // A copy, so the expected values stay fixed whatever the game does with its own table.
    const auto table = Config::dashboardJSONDataList;
    ASSERT_EQ(table.size(), 5u);
    Config::CurrentDiamond = 100;
    const int windows = main->openWindowCount();
    open();
    EXPECT_EQ(main->openWindowCount(), windows + 1);
    EXPECT_FALSE(game->canControl);
    EXPECT_EQ(textAt(dashboard(), "TopPanel/DiamondInfo/Text"), "100");
    // 78 is the resting position. The needle turns down from there through 42.5, 0 and -42.5 to
    // -78.
    EXPECT_FLOAT_EQ(needle(), 78.0f);
    EXPECT_EQ(contentText(), content("1"));
    EXPECT_EQ(timeText(), "00:00:00");
    EXPECT_EQ(textAt(dashboard(), "Panel/Title"), language(126));
    EXPECT_EQ(textAt(dashboard(), "Panel/Descript"), language(127));

    struct Step {
        std::size_t entry;
        const char* times;
        float angle;
    };
    // The sixth boost repeats the last entry; the needle has no sixth stop.
    const Step steps[] = {{0, "2", 42.5f},  {1, "2.5", 0.0f}, {2, "3", -42.5f},
                          {3, "4", -78.0f}, {4, "5", -78.0f}, {4, "5", -78.0f}};
    int boosts = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE("boost " + std::to_string(boosts + 1));
        // Read afresh for every boost, because the countdown goes on during the wait at the end of
        // the previous round. Durations add up: a new boost extends the time left rather than
        // replacing it.
        const std::int64_t before = Config::dashboardInfo.duration;
        click(dashboard(), "Panel/DiamondButton");
        ++boosts;
        // The boost's own timer step takes one second at once.
        EXPECT_EQ(Config::dashboardInfo.duration, before + table[s.entry].duration - 1);
        EXPECT_EQ(Config::dashboardInfo.mlevel, boosts);
        EXPECT_FLOAT_EQ(Config::dashboardInfo.multiple, table[s.entry].multiple);
        EXPECT_EQ(contentText(), content(s.times));
        EXPECT_EQ(timeText(), GameUIMgr::dashboardTimeText(Config::dashboardInfo.duration));
        EXPECT_EQ(Config::CurrentDiamond, 100 - 5 * boosts);
        // Reading the events also clears them, so each round sees only its own click and purchase.
        EXPECT_EQ(events(), (Events{"PricePanel_DiamondClick", "PricePanel_DiamondBuy"}));
        seconds(0.6); // the turn takes 0.5 s
        EXPECT_FLOAT_EQ(needle(), s.angle);
        EXPECT_TRUE(ticking());
    }

    // Opened again above the fifth level: the top reading.
    click(dashboard(), "Panel/CloseButton");
    EXPECT_FALSE(shown(dashboard(), "Panel"));
    EXPECT_EQ(main->openWindowCount(), windows);
    // Six boosts at 5 diamonds each took 30 of the 100.
    EXPECT_EQ(textAt(dashboard(), "TopPanel/DiamondInfo/Text"), "70");
    seconds(0.4);
    // Control comes back some time after the close, so the test lets 0.4 seconds pass before
    // looking. The panel's own repeating jobs must be gone by then.
    EXPECT_TRUE(game->canControl);
    EXPECT_FALSE(game->mLogicScheduler.IsScheduled(Dashboard::kVideoLoopKey));
    EXPECT_FALSE(game->mLogicScheduler.IsScheduled(Dashboard::kReadOutKey));
    open();
    EXPECT_EQ(contentText(), content("5"));
    // Checked without any wait: a reopened panel has its needle in place at once instead of
    // turning there.
    EXPECT_FLOAT_EQ(needle(), -78.0f);
}

// Holds the video's callback back, so the states before, during and after watching can be checked
// separately.
TEST_F(DashboardTest, AVideoBoostGoesThroughTheRewardFlowAndLandsEvenAfterTheClose) {
    start();
    open();
    seconds(0.6);
    ASSERT_TRUE(clickable(dashboard(), "Panel/Button"));
    EXPECT_EQ(textAt(dashboard(), "Panel/Button/com/Text"), "+30" + language(7));

    click(dashboard(), "Panel/Button");
    // While a video is pending the button is inert and shows the loading caption, which keeps a
    // second tap from asking for another video.
    EXPECT_FALSE(clickable(dashboard(), "Panel/Button"));
    EXPECT_EQ(textAt(dashboard(), "Panel/Button/com/Text"), language(148));
    EXPECT_EQ(events(), (Events{"PricePanel_Click1"}));
    ASSERT_EQ(videos.shown.size(), 1u);
    // Asking for the video grants nothing yet; the level rises only when the callback runs.
    EXPECT_EQ(Config::dashboardInfo.mlevel, 0);
    videos.finish();
    EXPECT_EQ(Config::dashboardInfo.mlevel, 1);
    // The first entry's 1800 seconds less the one taken at once, shown as 0:29:59.
    EXPECT_EQ(Config::dashboardInfo.duration, 1799);
    EXPECT_EQ(main->dashboardTimeString, "0:29:59");
    EXPECT_EQ(timeText(), "0:29:59");
    EXPECT_EQ(events(), (Events{"PricePanel_Click1_ADS:2"}));
    seconds(0.6);
    // The caption now offers the next boost, 25 minutes instead of 30.
    EXPECT_EQ(textAt(dashboard(), "Panel/Button/com/Text"), "+25" + language(7));

    // The player closes the panel while the next video plays: the boost is still theirs.
    click(dashboard(), "Panel/Button");
    click(dashboard(), "Panel/CloseButton");
    // Runs the callback handed over before the close, so granting the boost must not depend on the
    // panel being open.
    videos.finish();
    EXPECT_EQ(Config::dashboardInfo.mlevel, 2);
    EXPECT_FLOAT_EQ(Config::dashboardInfo.multiple, Config::dashboardJSONDataList[1].multiple);

    // No video: the button is inert with the loading caption, diamonds still work.
    videos.isReady = false;
    open();
    seconds(0.6);
    EXPECT_FALSE(clickable(dashboard(), "Panel/Button"));
    EXPECT_EQ(textAt(dashboard(), "Panel/Button/com/Text"), language(148));
    EXPECT_TRUE(clickable(dashboard(), "Panel/DiamondButton"));
}

TEST_F(DashboardTest, ShortOfDiamondsTheBoostIsRefusedWithTheNotice) {
    start();
    // One short of the price of 5, the closest amount that must still be refused.
    Config::CurrentDiamond = 4;
    open();
    click(dashboard(), "Panel/DiamondButton");
    EXPECT_EQ(Config::CurrentDiamond, 4);
    EXPECT_EQ(Config::dashboardInfo.mlevel, 0);
    EXPECT_FLOAT_EQ(Config::dashboardInfo.multiple, 0.0f);
    EXPECT_TRUE(main->noEnoughTup.get()->sliding());
    // The click is reported but no purchase follows it, which is how the events tell a refused tap
    // from a paid one.
    EXPECT_EQ(events(), (Events{"PricePanel_DiamondClick"}));
}

TEST_F(DashboardTest, TheCountdownReadsHoursMinutesSecondsAndRunsOutBackToRest) {
    start();
    struct Case {
        std::int64_t left; // before the tick
        const char* shows;
    };
    // Each tick takes one second before the text is made: 3726 becomes 3725, which is 1 hour, 2
    // minutes and 5 seconds. The parts are not padded, and hours run past 24, so 90000 seconds
    // read 25:0:0.
    for (const Case& c : {Case{3726, "1:2:5"}, Case{90001, "25:0:0"}, Case{61, "0:1:0"}}) {
        // The fields are the seconds left, the level and the multiple. Calling the tick directly
        // avoids waiting for the scheduler.
        Config::dashboardInfo = {c.left, 1, 2.0f};
        main->LoopDashboardTime();
        EXPECT_EQ(main->dashboardTimeString, c.shows) << c.left;
    }

    Config::CurrentDiamond = 10;
    open();
    // The loop above left level 1 in place, so this is the second boost, and running out has to
    // clear more than one level.
    click(dashboard(), "Panel/DiamondButton");
    Config::dashboardInfo.duration = 3; // as if the half hour had nearly passed
    // Four seconds leave room for the three ticks and for the needle to turn back.
    seconds(4.0);
    EXPECT_EQ(Config::dashboardInfo.duration, 0);
    EXPECT_EQ(Config::dashboardInfo.mlevel, 0);
    EXPECT_FLOAT_EQ(Config::dashboardInfo.multiple, 0.0f);
    EXPECT_FALSE(ticking());
    // The open panel falls back with it.
    EXPECT_EQ(timeText(), "00:00:00");
    EXPECT_EQ(contentText(), content("1"));
    EXPECT_FLOAT_EQ(needle(), 78.0f);
    // The ladder starts again at its first entry.
    click(dashboard(), "Panel/DiamondButton");
    // Falling back to level 0 matters here, since the level picks the table entry for the next
    // boost.
    EXPECT_EQ(Config::dashboardInfo.duration, Config::dashboardJSONDataList[0].duration - 1);
    EXPECT_EQ(Config::dashboardInfo.mlevel, 1);
}

TEST_F(DashboardTest, ASavedLastSecondIsClearedByTheFirstTickAtStartUp) {
    // Must be written before start(), which brings up the game that reads it. One second is left,
    // so a single tick has to clear the saved level and multiple as well as the time.
    eng::PlayerPrefs::SetString("DashboardInfo", R"({"Multiple": 3, "Duration": 1, "mlevel": 3})");
    eng::PlayerPrefs::Save();
    start();
    EXPECT_EQ(Config::dashboardInfo.duration, 0);
    EXPECT_EQ(Config::dashboardInfo.mlevel, 0);
    EXPECT_FLOAT_EQ(Config::dashboardInfo.multiple, 0.0f);
    EXPECT_FALSE(ticking());
}

// Measures sales before, during and after a boost over equal spans, with the unboosted span as the
// baseline.
TEST_F(DashboardTest, EverySaleOfARunningLinePaysTheMultiplierUntilTheTimeRunsOut) {
    start({{1, 10}});
    Config::CurrentDiamond = 5;
    Engine& l = line(1);
    // Read once and used for all three spans, so the comparison relies on the line's price staying
    // the same.
    const BigInteger price = l.sellPrice;
    // Returns the sales and the gold paid within the span by subtracting the tallies taken at its
    // start. It also checks that the factory's gold grew by exactly the amount paid, so no other
    // income or cost can distort the figures.
    auto salesOver = [&](double s) {
        const long long sales = l.tally.sales;
        const BigInteger paid = l.tally.goldPaid;
        const BigInteger gold = game->gold();
        seconds(s);
        EXPECT_EQ(game->gold() - gold, l.tally.goldPaid - paid);
        return std::pair{l.tally.sales - sales, l.tally.goldPaid - paid};
    };
    const auto [plainSales, plainPaid] = salesOver(30);
    ASSERT_GT(plainSales, 0);
    // Stops the test early if sales pay something other than the price even without a boost, since
    // the doubled figure below would then prove nothing.
    ASSERT_EQ(plainPaid, BigInteger(plainSales) * price) << "the line's sales are not plain";

    open();
    click(dashboard(), "Panel/DiamondButton");
    ASSERT_FLOAT_EQ(Config::dashboardInfo.multiple, 2.0f);
    const auto [boostedSales, boostedPaid] = salesOver(30);
    ASSERT_GT(boostedSales, 0);
    EXPECT_EQ(boostedPaid, BigInteger(2) * BigInteger(boostedSales) * price);

    Config::dashboardInfo.duration = 1; // the last second
    // Lets the last tick happen. Sales made meanwhile may still be doubled, but the next span
    // takes its own starting tallies and leaves them out.
    seconds(1.5);
    const auto [afterSales, afterPaid] = salesOver(30);
    ASSERT_GT(afterSales, 0);
    EXPECT_EQ(afterPaid, BigInteger(afterSales) * price);
}

// ---------------------------------------------------------------------------
// a table that cannot be trusted

class DashboardTableTest : public EventPanelsFixture {
protected:
    // Loads the table from a resource root holding only that text (none: no file).
    std::vector<std::string> load(const char* text) {
        engtest::TempDir assets;
        std::filesystem::create_directories(assets / "Resources/Config");
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the load reads it.
        if (text) std::ofstream(assets / "Resources/Config/DashboardJson.json") << text;
        // The resource root is shared by the whole process. It is put back after the load, before
        // the temporary directory goes away.
        const auto oldRoot = eng::Resources::root();
        eng::Resources::setRoot(assets.path());
        // Created just before the load, so that the returned errors come from the load alone.
        engtest::LogCapture capture;
        ArchiveMgr::LoadDashboardJson();
        eng::Resources::setRoot(oldRoot);
        return capture.errors;
    }
};

TEST_F(DashboardTableTest, AMissingEmptyOrNegativeTableIsRefusedWholeNamingFileEntryAndFix) {
    struct Case {
        const char* text;
        const char* names; // what the message says is wrong
    };
    // Several cases put a sound entry before the bad one, to show that nothing of a faulty table
    // is kept. A duration written as the text "60" is refused, not converted.
    const Case cases[] = {
        {nullptr, "the file is missing"},
        {R"({"Dashboard": []})", "is empty"},
        {"[1, 2]", "not a JSON object"},
        {R"({"Dashboard": [{"Duration": 1800, "Multiple": 2}, {"Duration": -60, "Multiple": 3}]})",
         "entry Dashboard[1] has the duration -60"},
        {R"({"Dashboard": [{"Duration": 0, "Multiple": 2}]})",
         "entry Dashboard[0] has the duration 0"},
        {R"({"Dashboard": [{"Duration": 60, "Multiple": 2}, {"Multiple": 3}]})",
         "entry Dashboard[1] has no \"Duration\""},
        {R"({"Dashboard": [{"Duration": 60, "Multiple": 0}]})",
         "entry Dashboard[0] has the multiple"},
        {R"({"Dashboard": [{"Duration": 60, "Multiple": 2}, {"Duration": "60", "Multiple": 3}]})",
         "entry Dashboard[1], key 'Duration'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(no file)");
        // Starts from a filled list, so finding it empty proves that the refusal cleared the old
        // entries.
        Config::dashboardJSONDataList = {{60, 0, 2.0f}};
        const auto errors = load(c.text);
        EXPECT_TRUE(Config::dashboardJSONDataList.empty());
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("Config/DashboardJson.json"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.names), std::string::npos) << errors[0];
        // Whatever the fault, the single message also states the rule for durations, so whoever
        // edits the table learns what is accepted.
        EXPECT_NE(errors[0].find("at least 1 second"), std::string::npos) << errors[0];
    }
    // A sound table loads every level in order.
    EXPECT_TRUE(
        load(
            R"({"Dashboard": [{"Duration": 60, "Multiple": 2}, {"Duration": 30, "Multiple": 2.5}]})")
            .empty());
    ASSERT_EQ(Config::dashboardJSONDataList.size(), 2u);
    EXPECT_EQ(Config::dashboardJSONDataList[1].duration, 30);
    // The level is not in the JSON text; it follows from the entry's position, counted from 0.
    EXPECT_EQ(Config::dashboardJSONDataList[1].mlevel, 1);
    EXPECT_FLOAT_EQ(Config::dashboardJSONDataList[1].multiple, 2.5f);
}

TEST_F(DashboardTableTest, WithoutATableTheDashboardIsInertAndChargesNothing) {
    start();
    // Cleared after start(), so the game comes up normally and only then loses its table.
    Config::dashboardJSONDataList.clear();
    Config::CurrentDiamond = 20;
    // Called directly, past the buttons: with no entry to pick, it must leave time and multiple
    // untouched.
    main->AddDashboardBuff();
    EXPECT_EQ(Config::dashboardInfo.duration, 0);
    EXPECT_FLOAT_EQ(Config::dashboardInfo.multiple, 0.0f);

    main->OpenDashboard(1);
    seconds(0.6);
    EXPECT_FALSE(clickable(dashboard(), "Panel/Button"));
    EXPECT_FALSE(clickable(dashboard(), "Panel/DiamondButton"));
    // These clicks reach the handlers although the buttons are inert, so the handlers themselves
    // must refuse before a video is requested, a diamond is taken or an event is sent.
    click(dashboard(), "Panel/Button");
    click(dashboard(), "Panel/DiamondButton");
    EXPECT_TRUE(videos.shown.empty());
    EXPECT_EQ(Config::CurrentDiamond, 20);
    EXPECT_EQ(Config::dashboardInfo.mlevel, 0);
    EXPECT_TRUE(events().empty());
    // It still closes.
    click(dashboard(), "Panel/CloseButton");
    EXPECT_FALSE(shown(dashboard(), "Panel"));
}

} // namespace
