// The privacy consent panel: what each choice does, the start-up of a player
// in the EU, analytics held back until the agreement, and the deletion of
// the saved data.

#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/Prefabs.h"
#include "tests/settings/SettingsFixture.h"

#include <filesystem>

using settings_test::SettingsFixture;

namespace {

// Adds a text form of the panel's state to the settings fixture, so that one string comparison
// checks which views are visible and which are not.
class ConsentTest : public SettingsFixture {
protected:
    // The names of the panel's views that are on screen, in a fixed order.
    static std::string onScreen(SecretUI& panel) {
        // Each visible view adds the last step of its path, so the opening page reads "startUI
        // askbg msg1". An empty result means none of the listed views is on screen.
        std::string out;
        for (const char* path :
             {"startUI", "startUI/askbg", "startUI/reAskbg", "startUI/askbg/msg1",
              "startUI/askbg/msg2", "dataMgrUI", "dataMgrUI/btnbg", "dataMgrUI/collectMsg"})
            if (shown(panel.gameObject(), path))
                out += (out.empty() ? "" : " ") + std::filesystem::path(path).filename().string();
        return out;
    }
};

TEST_F(ConsentTest, EachChoiceDoesWhatItsNumberSays) {
    startGame();
    eng::GameObject& root = world->CreateObject("root");
    const std::string consentPage = "startUI askbg msg1";
    // Choices 0 and 2 accept and close the panel, 7 and 9 close it without accepting, and 3, 4 and
    // 6 ask to quit while the page stays up. Numbers without an action, 10 and -1, leave the view
    // as it was.
    struct Case {
        int btnType;
        bool fromDataPage;
        std::string after;
        int accepted;
        bool quits;
    } cases[] = {
        {0, false, "", 1, false},
        {1, false, "startUI reAskbg", 0, false},
        {2, false, "", 1, false},
        {3, false, consentPage, 0, true},
        {4, false, consentPage, 0, true},
        {5, true, "dataMgrUI collectMsg", 0, false},
        {6, false, consentPage, 0, true},
        {7, true, "", 0, false},
        {8, false, "startUI askbg msg2", 0, false},
        {9, false, "", 0, false},
        {10, false, consentPage, 0, false},
        {-1, true, "dataMgrUI btnbg", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("clickBtn(" + std::to_string(c.btnType) + ")");
        // Calls are recorded across the loop, so without this a quitGame() from an earlier case
        // would count for the next one.
        Ports::reset();
        eng::GameObject* made = eng::Prefabs::Instantiate("Prefabs/UI/secretUI", &root);
        ASSERT_TRUE(made);
        auto* panel = made->GetComponent<SecretUI>();
        ASSERT_TRUE(panel);
        // A counter and not a flag, so that a callback run twice for one click would fail the
        // test.
        int accepted = 0;
        panel->showStart([&] { ++accepted; });
        EXPECT_EQ(onScreen(*panel), consentPage);
        if (c.fromDataPage) panel->showDataMgr();
        panel->clickBtn(c.btnType);
        EXPECT_EQ(onScreen(*panel), c.after);
        EXPECT_EQ(accepted, c.accepted);
        EXPECT_EQ(called("quitGame()"), c.quits);
        world->Destroy(*made);
        // Destroy takes effect at the end of a frame. The old panel has to be gone before the next
        // case, also because its callback refers to this pass's counter.
        frames(1);
    }
}

TEST_F(ConsentTest, DetailsSwapTheShortTextAndTheLongOneBackAndForth) {
    startPlaying(true);
    // Long enough for the panel, which opens a tenth of a second after the start.
    seconds(0.2);
    SecretUI* panel = consent();
    ASSERT_TRUE(panel);
    eng::GameObject& o = panel->gameObject();
    // One button does both: the first tap shows the long text, the second brings the short one
    // back and the third shows the long one again.
    for (bool detailsShown : {true, false, true}) {
        tap(o, "startUI/askbg/detailsBtn");
        EXPECT_EQ(shown(o, "startUI/askbg/msg2"), detailsShown);
        EXPECT_EQ(shown(o, "startUI/askbg/msg1"), !detailsShown);
    }
    // The template's other ways around the pages.
    tap(o, "startUI/askbg/dataBtn");
    EXPECT_EQ(onScreen(*panel), "dataMgrUI btnbg");
    tap(o, "dataMgrUI/btnbg/collectBtn");
    EXPECT_EQ(onScreen(*panel), "dataMgrUI collectMsg");
    tap(o, "dataMgrUI/collectMsg/backBtn");
    EXPECT_EQ(onScreen(*panel), "dataMgrUI btnbg");
    tap(o, "dataMgrUI/closeBtn");
    EXPECT_FALSE(o.activeSelf());
    // Leaving through the data page closes the panel but is not an agreement.
    EXPECT_FALSE(game->secretAgree);
}

TEST_F(ConsentTest, AnEuStartAsksFirstAndSendsNothingBeforeTheAgreement) {
    startPlaying(true);
    EXPECT_FALSE(consent()) << "the panel waits a tenth of a second";
    seconds(0.1);
    SecretUI* panel = consent();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(shown(panel->gameObject(), "startUI/askbg"));
    // Leaves the panel unanswered for a while, so that anything sent on a timer would show up in
    // the checks below.
    seconds(2);
    EXPECT_FALSE(called("offlineEarnings("));
    EXPECT_EQ(analyticsLines(), std::vector<std::string>{});

    tap(panel->gameObject(), "startUI/askbg/agreeBtn");
    frames(1);
    EXPECT_TRUE(game->secretAgree);
    EXPECT_TRUE(called("offlineEarnings("));
    EXPECT_FALSE(consent()) << "the panel goes once the player agreed";
    const auto lines = analyticsLines();
    ASSERT_FALSE(lines.empty());
    // The earnings dialog's own event is the first to go out.
    EXPECT_NE(lines.front().find("\"OffLine_IsVIP_Appear\""), std::string::npos) << lines.front();
}

TEST_F(ConsentTest, APlayerWhoQuitsFromThePanelLeavesNoAnalytics) {
    startPlaying(true);
    seconds(0.2);
    ASSERT_TRUE(consent());
    eng::GameObject& o = consent()->gameObject();
    // Declining does not quit yet: it leads to the second question, and the quit button used next
    // is on that page.
    tap(o, "startUI/askbg/declineBtn");
    tap(o, "startUI/reAskbg/quitBtn");
    EXPECT_TRUE(called("quitGame()"));
    world->broadcastQuit(); // the app closes, and sends its quit-time events
    EXPECT_FALSE(called("offlineEarnings("));
    EXPECT_EQ(analyticsLines(), std::vector<std::string>{});
    EXPECT_FALSE(game->secretAgree);
}

TEST_F(ConsentTest, PlayersWhoAreNotAskedAreCountedFromTheStart) {
    for (bool inEU : {false, true}) {
        SCOPED_TRACE(inEU ? "agreed before, in the EU" : "outside the EU");
        // inEU is passed for both arguments, so the two passes are a player outside the EU who
        // never agreed and one inside who had agreed before.
        startPlaying(inEU, /*agreed=*/inEU);
        seconds(0.2);
        EXPECT_FALSE(consent());
        EXPECT_TRUE(called("offlineEarnings("));
        const auto lines = analyticsLines();
        // The platform's first events come before the game state exists.
        ASSERT_FALSE(lines.empty());
        EXPECT_NE(lines.front().find("\"dimension\""), std::string::npos) << lines.front();
        // Gives the second pass a new fixture. The loop ends on SetUp because the test framework
        // still runs its own TearDown afterwards.
        TearDown();
        SetUp();
    }
}

TEST_F(ConsentTest, DeletingTheDataLeavesNothingBehindAndTheNextStartIsNew) {
    startPlaying(false);
    eng::PlayerPrefs::SetInt("languageID", 7);
    archives->SaveGame();
    archives->SaveGame(); // now with backups
    // These two are written by hand as leftovers of a damaged save and an interrupted write, to
    // show that the deletion reaches more than the current files and their backups.
    std::ofstream(dir / "AAAA.bad-1") << "moved aside";
    std::ofstream(dir / "prefs.json.tmp") << "cut off";
    ASSERT_TRUE(std::filesystem::exists(dir / "AAAA.bak"));
    ASSERT_TRUE(std::filesystem::exists(dir / "prefs.json.bak"));
    const std::size_t sent = analyticsLines().size();

    main().openDataMgr();
    ASSERT_TRUE(consent());
    tap(consent()->gameObject(), "dataMgrUI/btnbg/deleteBtn");
    EXPECT_TRUE(called("quitGame()"));
    EXPECT_FALSE(eng::PlayerPrefs::HasKey("languageID"));
    world->broadcastQuit(); // the normal close saves: here it must not
    std::vector<std::string> left;
    for (const auto& f : std::filesystem::directory_iterator(dir))
        left.push_back(f.path().filename().string());
    // A directory is listed in no particular order, so the names are sorted before they are
    // compared.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"analytics.jsonl", "platform.json"}));
    EXPECT_EQ(analyticsLines().size(), sent) << "nothing is sent after the deletion";

    // Plays an app restart: the old world goes first, and the preferences are unloaded so that the
    // next read comes from disk and not from memory. managers pointed into the old world and has
    // to be made anew before startGame.
    world.reset();
    Ports::reset();
    eng::PlayerPrefs::unload();
    world = std::make_unique<eng::World>();
    managers = &world->CreateObject("managers");
    startGame();
    frames(1);
    EXPECT_EQ(game->level, 1);
    EXPECT_EQ(game->guideIndex, 0);
    EXPECT_FALSE(eng::PlayerPrefs::HasKey("languageID"));
}

} // namespace
