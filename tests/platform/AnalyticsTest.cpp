/*
 * Checks what the game's numbers and calls turn into in the analytics log. The band functions are
 * called directly with the values at the edges of their ranges. The other tests bring up the
 * supervisor and PlatformHelper, call the helper or raise its ports, and read analytics.jsonl back
 * through designs() or events(). Coming up writes records of its own, so a test that compares its
 * own events clears the log after bringUp(), while the start-up test reads those first records on
 * purpose.
 */
#include "game/data/GameDataUtils.h"
#include "tests/platform/PlatformFixture.h"

#include <functional>

namespace {
using testing_support::PlatformFixture;

class PlatformAnalytics : public PlatformFixture {};

TEST_F(PlatformAnalytics, BandsFollowTheirRanges) {
    struct Row {
        // A plain function pointer is enough because the band functions are static and take and
        // return an int.
        int (*band)(int);
        int input;
        int expected;
    };
    const Row rows[] = {
        // count band (drags, line level-ups)
        {PlatformHelper::countBand, -3, 0},
        {PlatformHelper::countBand, 0, 0},
        {PlatformHelper::countBand, 1, 1},
        {PlatformHelper::countBand, 5, 1},
        {PlatformHelper::countBand, 6, 2},
        {PlatformHelper::countBand, 10, 2},
        {PlatformHelper::countBand, 11, 3},
        {PlatformHelper::countBand, 30, 3},
        {PlatformHelper::countBand, 31, 4},
        {PlatformHelper::countBand, 60, 4},
        {PlatformHelper::countBand, 61, 5},
        {PlatformHelper::countBand, 100000, 5},
        // level band (player level)
        {PlatformHelper::levelBand, 1, 0},
        {PlatformHelper::levelBand, 4, 0},
        {PlatformHelper::levelBand, 5, 1},
        {PlatformHelper::levelBand, 10, 1},
        {PlatformHelper::levelBand, 11, 2},
        {PlatformHelper::levelBand, 20, 2},
        {PlatformHelper::levelBand, 21, 3},
        {PlatformHelper::levelBand, 40, 3},
        {PlatformHelper::levelBand, 41, 4},
        {PlatformHelper::levelBand, 80, 4},
        {PlatformHelper::levelBand, 81, 5},
        {PlatformHelper::levelBand, 120, 5},
        {PlatformHelper::levelBand, 121, 6},
        {PlatformHelper::levelBand, 180, 6},
        {PlatformHelper::levelBand, 181, 7},
        {PlatformHelper::levelBand, 228, 7},
        {PlatformHelper::levelBand, 229, 229},
        {PlatformHelper::levelBand, 300, 300},
        // line band (highest unlocked line)
        {PlatformHelper::lineBand, 1, 0},
        {PlatformHelper::lineBand, 3, 0},
        {PlatformHelper::lineBand, 4, 1},
        {PlatformHelper::lineBand, 6, 1},
        {PlatformHelper::lineBand, 7, 2},
        {PlatformHelper::lineBand, 12, 2},
        {PlatformHelper::lineBand, 13, 3},
        {PlatformHelper::lineBand, 20, 3},
        {PlatformHelper::lineBand, 21, 4},
        {PlatformHelper::lineBand, 30, 4},
        {PlatformHelper::lineBand, 31, 5},
        {PlatformHelper::lineBand, 40, 5},
        {PlatformHelper::lineBand, 41, 6},
        {PlatformHelper::lineBand, 44, 6},
        {PlatformHelper::lineBand, 45, 45},
        {PlatformHelper::lineBand, 50, 50},
    };
    for (const Row& r : rows)
        EXPECT_EQ(r.band(r.input), r.expected) << "input " << r.input;
}

TEST_F(PlatformAnalytics, EventBuildersSendTheExactNames) {
    bringUp();
    struct Row {
        const char* what;
        // Has to be a std::function, since some rows capture buff and a capturing lambda does not
        // convert to a function pointer.
        std::function<void(PlatformHelper&)> send;
        std::vector<std::string> expected;
    };
    // The number cast here is the one that shows up in the event name, so buff(4) gives
    // RandomEvent4.
    const auto buff = [](int t) { return static_cast<gameEventType>(t); };
    const std::vector<Row> rows = {
        {"design", [](PlatformHelper& p) { p.GADesignEvent("Guide_Drag"); }, {"Guide_Drag"}},
        {"design with value",
         [](PlatformHelper& p) { p.GADesignEvent("x2Buff_3min_Ads", 2); },
         {"x2Buff_3min_Ads:2"}},
        {"buff appear",
         [&](PlatformHelper& p) { p.GABuffEvent(buff(4), 0); },
         {"RandomEvent4_IconAppear"}},
        {"buff click",
         [&](PlatformHelper& p) { p.GABuffEvent(buff(1), 1); },
         {"RandomEvent1_IconClick"}},
        {"buff ads click",
         [&](PlatformHelper& p) { p.GABuffEvent(buff(3), 2); },
         {"RandomEvent3_AdsClick"}},
        {"buff ads showed",
         [&](PlatformHelper& p) { p.GABuffEvent(buff(2), 3); },
         {"RandomEvent2_AdsShowed"}},
        {"buff close",
         [&](PlatformHelper& p) { p.GABuffEvent(buff(5), 4); },
         {"RandomEvent5_CloseClick"}},
        {"buff state 5", [&](PlatformHelper& p) { p.GABuffEvent(buff(1), 5); }, {}},
        {"buff state -1", [&](PlatformHelper& p) { p.GABuffEvent(buff(1), -1); }, {}},
        {"diamond click",
         [&](PlatformHelper& p) { p.GABuffDiamondEvent(buff(3), 2); },
         {"RandomEvent3_DiamondClick"}},
        {"diamond buy",
         [&](PlatformHelper& p) { p.GABuffDiamondEvent(buff(3), 3); },
         {"RandomEvent3_DiamondBuy"}},
        {"diamond state 1", [&](PlatformHelper& p) { p.GABuffDiamondEvent(buff(3), 1); }, {}},
        {"rebirth click", [](PlatformHelper& p) { p.GARebirthEvent(2, -1); }, {"Reset02_Click"}},
        {"rebirth ads", [](PlatformHelper& p) { p.GARebirthEvent(3, 2); }, {"Reset03_Ads:2"}},
        {"daily login",
         [](PlatformHelper& p) { p.AGEverydayLoginEvent(3, 12, 5); },
         {"Day3Start_PlayerLevel:2", "Day3Start_UnlockLine:1"}},
        {"daily login high",
         [](PlatformHelper& p) { p.AGEverydayLoginEvent(7, 240, 46); },
         {"Day7Start_PlayerLevel:240", "Day7Start_UnlockLine:46"}},
    };
    for (const Row& r : rows) {
        // The rows share one helper and one log file, so without this a row would also see the
        // events of the rows before it.
        clearEvents();
        r.send(*helper);
        EXPECT_EQ(designs(), r.expected) << r.what;
    }
}

TEST_F(PlatformAnalytics, QuitReportsAndResetsTheCounters) {
    startGame();
    bringUp();
    // 7 drags fall in the band 6 to 10 and are sent as 2; 31 line level-ups fall in 31 to 60 and
    // are sent as 4.
    game->dragNum = 7;
    game->upEngineNum = 31;
    clearEvents();
    helper->applicationQuit();
    EXPECT_EQ(designs(),
              (std::vector<std::string>{"WhenKill_Drag_Num:2", "WhenKill__LineLvUp_Num:4",
                                        "WhenKill_IsBuff:1"}));
    // Quitting sets both counters back once they are reported, so a later quit does not count them
    // again.
    EXPECT_EQ(game->dragNum, 0);
    EXPECT_EQ(game->upEngineNum, 0);

    // An offer waiting on the main screen, and a second quit with nothing counted.
    helper->isBuffOfferWaiting = [] { return true; };
    // The zeroed counters are still reported, as band 0, and the buff flag turns from 1 to 0
    // because an offer is now waiting.
    clearEvents();
    helper->applicationQuit();
    EXPECT_EQ(designs(),
              (std::vector<std::string>{"WhenKill_Drag_Num:0", "WhenKill__LineLvUp_Num:0",
                                        "WhenKill_IsBuff:0"}));
}

TEST_F(PlatformAnalytics, LineProgressionGoesToBothServices) {
    bringUp();
    clearEvents();
    // The first argument is the state, 2 for start, 1 for finish and 0 for fail, and the second is
    // the level. One call writes two records, the second service's before the primary's.
    helper->umengLevel(2, 5);
    helper->umengLevel(1, 4);
    helper->umengLevel(0, 6);
    helper->umengLevel(9, 6); // no such state: nothing
    // Each record is flattened to one string so that order and content compare together. The user
    // level is added when the record has one, so a finish or fail that carried it would break the
    // match.
    std::vector<std::string> seen;
    for (const auto& e : events())
        seen.push_back(e["service"].get<std::string>() + " " + e["kind"].get<std::string>() + " " +
                       e["name"].get<std::string>() + " " + e["status"].get<std::string>() +
                       (e.contains("userLevel") ? " user " + e["userLevel"].dump() : ""));
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "second level Level-5 start user 5", "primary progression Level-5 Start",
                        "second level Level-4 finish", "primary progression Level-4 Complete",
                        "second level Level-6 fail", "primary progression Level-6 Fail"}));
}

TEST_F(PlatformAnalytics, NamedAndHostLogEventsPassTheirTextsAsTheyAre) {
    bringUp();
    clearEvents();
    helper->umengEventByName("buffClick");
    // The text must come back character for character, with its inner quotes and the unquoted word
    // level. events() parses each line as JSON, so the text has to be stored as a string value and
    // not spliced into the record.
    helper->faceBookEvent("{\"type\":level,\"level\":12}", 12.0f);
    const auto e = events();
    // Stops the test here on a wrong count, since the checks below index both records.
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0]["service"], "second");
    EXPECT_EQ(e[0]["kind"], "named");
    EXPECT_EQ(e[0]["name"], "buffClick");
    EXPECT_EQ(e[1]["service"], "host");
    EXPECT_EQ(e[1]["kind"], "hostlog");
    EXPECT_EQ(e[1]["name"], "{\"type\":level,\"level\":12}");
    EXPECT_TRUE(e[1]["t"].is_number_integer());
}

TEST_F(PlatformAnalytics, StartUpSetsTheDimensionAndStartsBothServices) {
    startGame();
    // A birthday of today is what makes the dimension newPlayer. It is set before bringUp()
    // because the dimension is the first thing the start reports.
    archives->curArchive.birthDay = GameDataUtils::getCurDayString();
    bringUp();
    std::vector<std::string> seen;
    for (const auto& e : events())
        if (e["kind"] != "design")
            seen.push_back(e["service"].get<std::string>() + " " + e["kind"].get<std::string>() +
                           " " + e["name"].get<std::string>());
    EXPECT_EQ(seen, (std::vector<std::string>{"primary dimension newPlayer",
                                              "primary start primary", "second start second"}));
    // This indexes the whole log, not the filtered list above, so it also needs the first three
    // records to be free of design events.
    const auto second = events()[2];
    // The key is the one bringUp() puts into umeng_key before the first frame runs.
    EXPECT_EQ(second["appKey"], "5e749cbe9c9cd48ceddef8b2");
    EXPECT_EQ(second["channel"], "google");
}

// While the facade is up the lower layers report through it, not to the
// recorders; when it goes they get the recorders back.
TEST_F(PlatformAnalytics, TheFacadeIsThePortWhileItLives) {
    bringUp();
    clearEvents();
    Ports::clearCalls();
    Ports::analytics().designEvent("Guide_Drag");
    Ports::analytics().loginDayEvent(2, 5, 4);
    EXPECT_EQ(designs(), (std::vector<std::string>{"Guide_Drag", "Day2Start_PlayerLevel:1",
                                                   "Day2Start_UnlockLine:1"}));
    EXPECT_TRUE(Ports::calls().empty());

    // The frame after Destroy lets the removal take effect; from then on the same port call lands
    // in the recorder and no longer in the log file.
    world->Destroy(helper->gameObject());
    frames(1);
    Ports::analytics().designEvent("Guide_Drag");
    EXPECT_EQ(Ports::calls(), std::vector<std::string>{"designEvent(Guide_Drag)"});
    EXPECT_FALSE(Ports::ads().ADSPlaying());
}

} // namespace
