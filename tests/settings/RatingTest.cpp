// The rating prompt on the real main screen: when it is offered (play time,
// once a day and once a run, network, refusals, a rating given), the star
// rules, what each of its buttons does and reports, and the main screen's
// reference to it once it is gone.

#include "engine/core/WallClock.h"
#include "engine/platform/Device.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/platform/StorePage.h"
#include "game/settings/UIEvaluatePanel.h"
#include "game/ui/GameUIMgr.h"
#include "tests/lines/GameSceneFixture.h"

#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The fixture's pinned clock falls on this day.
constexpr const char* kToday = "20260310";

// Starts the factory with the network reported as reachable, so a test has to switch off only the
// condition it is about. Prompts are opened through GameUIMgr and judged by the panel's state, the
// saved answers and the recorded platform calls.
class RatingTest : public testing_support::GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        eng::Device::overrideInternetReachable(1);
        withLines({{1, 5}}, 2);
        startFactory();
        ui = GameUIMgr::getInst();
        ASSERT_NE(ui, nullptr);
        // Starting the factory makes platform calls of its own; dropping them lets the tests
        // compare the complete list.
        Ports::clearCalls();
    }
    void TearDown() override {
        // The override is static and would otherwise carry over into later tests; -1 ends it,
        // where 1 and 0 mean online and offline.
        eng::Device::overrideInternetReachable(-1);
        GameSceneFixture::TearDown();
    }
    // Stands for a new run of the game within one test. Panels and pointers taken before it are no
    // longer valid, and ui is fetched again by SetUp.
    void restart() {
        TearDown();
        SetUp();
    }

    // Null both when the prompt never opened and once it was destroyed, because the reference
    // empties itself.
    UIEvaluatePanel* prompt() {
        eng::GameObject* o = ui->evaluatePanelUIClone.get();
        return o ? o->GetComponent<UIEvaluatePanel>() : nullptr;
    }
    // The prompt as the player meets it: made, and through its first frame.
    UIEvaluatePanel& open() {
        // Past the two minutes a request needs, so the call below opens the prompt at once and
        // does not leave it waiting.
        game->playTime = 200;
        ui->autoOpenEvaluateUI();
        frames(1);
        UIEvaluatePanel* p = prompt();
        // The test framework's ASSERT macros return without a value and cannot be used in a
        // function that returns a reference.
        SW_ASSERT(p != nullptr, "the rating prompt did not open");
        Ports::clearCalls();
        return *p;
    }
    static void tap(const eng::ObjectRef<eng::ui::Button>& b) {
        // A failure here leaves only this helper; the calling test carries on and reports its own
        // checks as well.
        ASSERT_TRUE(b.get());
        b.get()->onClick.invoke();
    }
    static bool shown(const eng::ObjectRef<eng::GameObject>& o) {
        return o.get() && o.get()->activeSelf();
    }
    static bool shown(const eng::ObjectRef<eng::ui::Button>& b) {
        return b.get() && b.get()->gameObject().activeSelf();
    }
    static int litStars(UIEvaluatePanel& p) {
        return static_cast<int>(std::count_if(p.m_StarsArray.begin(), p.m_StarsArray.end(),
                                              [](const auto& s) { return shown(s->m_StarsMask); }));
    }
    static std::string continueLabel(UIEvaluatePanel& p) {
        return p.m_ContinueBut->gameObject().Find("Text")->GetComponent<eng::ui::Text>()->text();
    }
    static std::vector<std::string> calls() { return Ports::calls(); }

    GameUIMgr* ui = nullptr;
};

TEST_F(RatingTest, OfferedAfterTwoMinutesOfPlayOnceADayOnlineUntilRatedOrRefusedSixTimes) {
    // The three ways in: a request such as a line unlock makes, and the two calls that belong to
    // the 120th and the 600th second of play. The cases call them directly and do not wait for the
    // timer.
    enum class Call { request, second120, second600 };
    struct Case {
        const char* name;
        int playTime;
        Call call;
        bool opens;
        std::string shownOn = "";
        bool online = true;
        int refusals = 0;
        bool rated = false;
    };
    // A row names only what differs from a player who is online, has not rated and has not
    // refused. The limit on refusals lies between five, which still opens, and six, which does
    // not.
    const std::vector<Case> cases = {
        {"a request after two minutes", 121, Call::request, true},
        {"a request before two minutes waits", 60, Call::request, false},
        {"the waiting request of the run, at the 120th second", 120, Call::second120, true},
        {"the 600th second", 600, Call::second600, true},
        {"shown earlier today", 600, Call::second600, false, kToday},
        {"shown yesterday", 600, Call::second600, true, "20260309"},
        {"offline", 600, Call::second600, false, "", false},
        {"offline at the 120th second", 120, Call::second120, false, "", false},
        {"refused five times", 600, Call::second600, true, "", true, 5},
        {"refused six times", 600, Call::second600, false, "", true, 6},
        {"refused six times, at the 120th second", 120, Call::second120, false, "", true, 6},
        {"rated", 600, Call::second600, false, "", true, 0, true},
        {"rated, at the 120th second", 120, Call::second120, false, "", true, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The prompt opens at most once a run, so without a new run each case after the first that
        // opens would fail. The state is set after it, because the restart replaces the game.
        restart();
        eng::Device::overrideInternetReachable(c.online ? 1 : 0);
        game->preAutoOpenEvaluateTime = c.shownOn;
        game->rejectEvaluateNum = c.refusals;
        game->isEvaluate = c.rated;
        game->playTime = c.playTime;
        if (c.call == Call::request) ui->autoOpenEvaluateUI();
        if (c.call == Call::second120) ui->haveWaitEvaluate();
        if (c.call == Call::second600) ui->autoOpenEvaluate();
        EXPECT_EQ(prompt() != nullptr, c.opens);
        // Only a prompt that opens marks the day. "Shown yesterday" moves from 20260309 to
        // 20260310, while an offline attempt leaves the stored day alone, so the day's chance is
        // not used up.
        EXPECT_EQ(game->preAutoOpenEvaluateTime, c.opens ? kToday : c.shownOn);
    }
}

TEST_F(RatingTest, TheRequestOfAFreshRunOpensWhenThePlayTimerReaches120) {
    // The run's own waiting request, and a line unlock's one made early.
    ui->autoOpenEvaluateUI();
    // The timer counts whole seconds: after 0.5 s it still reads 119, and after 1.1 s in all it
    // has ticked once, to 120.
    game->playTime = 119;
    seconds(0.5);
    EXPECT_EQ(prompt(), nullptr);
    seconds(0.6);
    EXPECT_EQ(game->playTime, 120);
    EXPECT_NE(prompt(), nullptr);
    frames(3);
    // Two requests were waiting, the run's own and the early one, and they must end in a single
    // window with a single Judge_Appear.
    EXPECT_EQ(ui->openWindowCount(), 1);
    EXPECT_EQ(calls(), (std::vector<std::string>{"ratingPrompt()", "designEvent(Judge_Appear)"}));
}

TEST_F(RatingTest, AMissedChanceIsDroppedUntilTheNextRequest) {
    eng::Device::overrideInternetReachable(0);
    game->playTime = 120;
    // The waiting request is used up here although nothing can open offline. Being online again is
    // then not enough, and only a new request brings the prompt back.
    ui->haveWaitEvaluate();
    eng::Device::overrideInternetReachable(1);
    ui->autoOpenEvaluateUIWait();
    EXPECT_EQ(prompt(), nullptr);
    ui->autoOpenEvaluateUI();
    EXPECT_NE(prompt(), nullptr);
}

TEST_F(RatingTest, NeverTwiceInOneRunNotEvenPastMidnight) {
    UIEvaluatePanel& p = open();
    ui->autoOpenEvaluateUI();
    // Compares addresses, so a second prompt that replaced the first would fail too.
    EXPECT_EQ(prompt(), &p) << "a second request while it is up";
    tap(p.m_NextTimeBut);
    frames(1);
    ASSERT_EQ(prompt(), nullptr);
    ui->autoOpenEvaluateUI();
    EXPECT_EQ(prompt(), nullptr) << "the same day";
    // A day later the stored date no longer blocks the prompt, which leaves the once-a-run rule as
    // the only reason for it to stay closed.
    eng::WallClock::pin(testing_support::fixedNow() + std::chrono::hours(24));
    ui->autoOpenEvaluateUI();
    EXPECT_EQ(prompt(), nullptr) << "the next day, same run";
    restart();
    eng::WallClock::pin(testing_support::fixedNow() + std::chrono::hours(24));
    // Needs no check of its own, since open() stops the test when no prompt appears.
    open();
}

TEST_F(RatingTest, FiveStarsAreFinalFewerMayChange) {
    UIEvaluatePanel& p = open();
    EXPECT_EQ(calls(), std::vector<std::string>{}) << "Judge_Appear belongs to the opening";
    EXPECT_EQ(litStars(p), 0);
    EXPECT_FALSE(shown(p.m_ContinueBut));
    EXPECT_FALSE(shown(p.m_NextTimeBut));
    EXPECT_TRUE(shown(p.nostarTxt));

    // The array counts from zero: index 2 is the third star and lights three. Choosing index 0
    // next lowers that to one, so a choice below five can go down as well as up.
    tap(p.m_StarsArray[2]->m_StarsButton);
    EXPECT_EQ(litStars(p), 3);
    tap(p.m_StarsArray[0]->m_StarsButton);
    EXPECT_EQ(litStars(p), 1);
    EXPECT_TRUE(shown(p.m_StarsArray[0]->m_StarsMask));
    // Holds the index and not the number of stars: 0 stands for one star and, further down, 4 for
    // five.
    EXPECT_EQ(p.selectStarNum, 0);
    EXPECT_TRUE(shown(p.m_ContinueBut));
    EXPECT_TRUE(shown(p.m_NextTimeBut));
    EXPECT_FALSE(shown(p.nostarTxt));
    EXPECT_TRUE(shown(p.star4Txt));
    EXPECT_FALSE(shown(p.star5Txt));
    EXPECT_EQ(continueLabel(p), "Feedback");

    // The fifth star changes where the continue button leads, from the feedback page to the store,
    // and its label with it.
    tap(p.m_StarsArray[4]->m_StarsButton);
    EXPECT_EQ(litStars(p), 5);
    EXPECT_EQ(continueLabel(p), "Google Play");
    EXPECT_FALSE(shown(p.star4Txt));
    EXPECT_TRUE(shown(p.star5Txt));
    tap(p.m_StarsArray[1]->m_StarsButton);
    EXPECT_EQ(litStars(p), 5) << "five stars lock the choice";
    EXPECT_EQ(p.selectStarNum, 4);
}

TEST_F(RatingTest, EachButtonRecordsItsAnswerReportsItAndRemovesThePrompt) {
    struct Case {
        const char* name;
        int stars; // 0: no star touched
        bool viaComment;
        bool closeOnComment;
        std::vector<std::string> log;
        bool rated;
        int refusals;
    };
    // Built from the game's own address, so the test checks that the right page is opened without
    // repeating it.
    const std::string store = "openStorePage(" + StorePage::url() + ")";
    // Sending feedback counts as rated even with two stars, though no store page opens. Closing
    // the feedback page instead counts as a refusal and reports two events, one for entering it
    // and one for leaving.
    const std::vector<Case> cases = {
        {"five stars, continue",
         5,
         false,
         false,
         {store, "designEvent(Judge_GooglePlay_Click)"},
         true,
         0},
        {"next time", 3, false, false, {"designEvent(Judge_NextTime_Click)"}, false, 1},
        {"close", 0, false, false, {"designEvent(Judge_Close_Click)"}, false, 1},
        {"feedback, send", 2, true, false, {"designEvent(Judge_Suggest_Click)"}, true, 0},
        {"feedback, close",
         4,
         true,
         true,
         {"designEvent(Judge_Suggest_Click)", "designEvent(Judge_Close_Click)"},
         false,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        UIEvaluatePanel& p = open();
        // Stars are given as a count, so five becomes index 4; zero leaves the stars untouched and
        // goes straight to the close button.
        if (c.stars > 0) tap(p.m_StarsArray[c.stars - 1]->m_StarsButton);
        if (c.viaComment) {
            tap(p.m_ContinueBut);
            EXPECT_TRUE(shown(p.commentPanel));
            // The feedback page replaces the stars inside the same prompt, which stays open until
            // that page is sent or closed.
            EXPECT_FALSE(shown(p.scorePanel));
            EXPECT_NE(prompt(), nullptr);
            tap(c.closeOnComment ? p.commentCloseBtn : p.commentSendBtn);
        } else if (c.stars == 5) {
            tap(p.m_ContinueBut);
        } else if (c.stars > 0) {
            tap(p.m_NextTimeBut);
        } else {
            // A double tap lands twice before the prompt is gone: one refusal.
            eng::ui::Button* close = p.m_CloseBut.get();
            close->onClick.invoke();
            // The button was taken as a plain pointer before the first click, because the panel's
            // references may read empty after it. The object itself lasts until the end of the
            // frame, so this second click still reaches it.
            close->onClick.invoke();
        }
        EXPECT_EQ(prompt(), nullptr) << "the reference reads empty at once";
        // The window count has to drop together with the reference and not a frame later, when the
        // object is really removed.
        EXPECT_EQ(ui->openWindowCount(), 0);
        frames(1);
        EXPECT_EQ(prompt(), nullptr);
        EXPECT_EQ(calls(), c.log);
        EXPECT_EQ(game->isEvaluate, c.rated);
        EXPECT_EQ(game->rejectEvaluateNum, c.refusals);
    }
}

} // namespace
