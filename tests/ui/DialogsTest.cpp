// The main screen's dialogs in the game scene: the offer dialog, the
// rewarded-video waiting dialog, the diamonds notice and the offline
// earnings, with a stand-in for the ad SDK that decides when a video is
// ready and when it has been watched.

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/save/Config.h"
#include "game/ui/GameUIMgr.h"
#include "game/ui/LoadingADSPanel.h"
#include "game/ui/NoEnoughTip.h"
#include "game/ui/UIOfflinePanel.h"
#include "game/ui/UITipPanel.h"
#include "tests/lines/GameSceneFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class StandInVideos : public RewardedVideoSource {
public:
    bool isReady = false;
    // finish() leaves its entry in the list, so calling it again reports the same reward a second
    // time.
    std::vector<CommonWorkFlow::Callback<>> shown; // one per video played
    bool ready() override { return isReady; }
    void show(CommonWorkFlow::Callback<> watched) override { shown.push_back(std::move(watched)); }
    // The SDK reports the reward of the last video played.
    void finish() { shown.back().invoke(); }
};

class Dialogs : public testing_support::GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        RewardedVideo::setSource(&videos);
        withLines({{1, 1}});
        startFactory();
        main = GameUIMgr::getInst();
        // The accessors below dereference these panels unchecked, so a missing one has to end the
        // test here.
        ASSERT_TRUE(main && main->uiTipPanel.get() && main->loadingAdsPanel.get() &&
                    main->noEnoughTup.get() && main->uIOfflinePanel.get());
    }
    void TearDown() override {
        // The source is a pointer to a member of this fixture, so it is withdrawn while that
        // member still exists.
        RewardedVideo::setSource(nullptr);
        GameSceneFixture::TearDown();
    }

    static eng::Vec2 pos(eng::Component& c) {
        return c.GetComponent<eng::ui::RectTransform>()->anchoredPosition();
    }
    // A missing label turns into a text no dialog shows, so the comparison fails readably instead
    // of crashing.
    static std::string textOf(eng::ui::Text* t) { return t ? t->text() : "<none>"; }
    // Repeating work is found by its scheduler key, which lets a test see whether a loop is still
    // armed without waiting for its next step.
    bool scheduled(const std::string& key) const { return game->mLogicScheduler.IsScheduled(key); }

    UITipPanel& offer() { return *main->uiTipPanel.get(); }
    LoadingADSPanel& waiting() { return *main->loadingAdsPanel.get(); }
    NoEnoughTip& notice() { return *main->noEnoughTup.get(); }
    UIOfflinePanel& offline() { return *main->uIOfflinePanel.get(); }

    StandInVideos videos;
    GameUIMgr* main = nullptr;
};

// ---------------------------------------------------------------------------
// the offer dialog

TEST_F(Dialogs, DiamondUpgradeNeedsTheFullPriceAndOtherwiseKeepsTheOfferOpen) {
    struct Case {
        int diamonds;
        int left;
        bool offerStays;
    };
    for (const Case c : {Case{5, 0, false}, Case{4, 4, true}, Case{12, 7, false}}) {
        SCOPED_TRACE("diamonds " + std::to_string(c.diamonds));
        Config::CurrentDiamond = c.diamonds;
        offer().OnShow(gameEventType::none, 1);
        EXPECT_EQ(pos(offer()), UITipPanel::kShownPos);
        EXPECT_EQ(offer().infoID, 1);
        // A second tap on the same frame must not buy twice.
        offer().diamondButton->onClick.invoke();
        offer().diamondButton->onClick.invoke();
        EXPECT_EQ(Config::CurrentDiamond, c.left);
        EXPECT_EQ(pos(offer()), c.offerStays ? UITipPanel::kShownPos : UITipPanel::kHiddenPos);
        EXPECT_EQ(pos(notice()), c.offerStays ? NoEnoughTip::kShownPos : NoEnoughTip::kRestPos);
        EXPECT_EQ(scheduled("LoopADSVedio"), c.offerStays);
        offer().OnCloseButtonClick();
        // Gives the notice time to slide away, since the next case expects it back at its rest
        // position.
        seconds(1.2);
    }
}

TEST_F(Dialogs, VideoButtonFollowsReadinessEverySecondUntilTheOfferIsClosed) {
    offer().OnShow(gameEventType::none, 1);
    eng::ui::Image* videoIcon = offer().adsButtonImage;
    ASSERT_TRUE(videoIcon);
    EXPECT_TRUE(videoIcon->gameObject().activeSelf());
    EXPECT_FALSE(offer().NoADSText->gameObject().activeSelf());
    EXPECT_EQ(textOf(offer().adsButtonText), "Loading…");
    EXPECT_NE(videoIcon->material(), nullptr) << "greyed while no video is ready";

    videos.isReady = true;
    // The dialog asks for readiness once a second, so the change shows after the next step; 1.1 s
    // is just past it.
    seconds(1.1);
    EXPECT_EQ(textOf(offer().adsButtonText), "Free");
    EXPECT_EQ(videoIcon->material(), nullptr);

    offer().closeButton->onClick.invoke();
    EXPECT_EQ(pos(offer()), UITipPanel::kHiddenPos);
    EXPECT_FALSE(scheduled("LoopADSVedio"));
    // Long enough for two more steps, so a loop that armed itself again would be caught.
    seconds(2.5);
    EXPECT_FALSE(scheduled("LoopADSVedio")) << "the loop must not re-arm itself after a close";
}

TEST_F(Dialogs, EventOfferShowsTheClaimCaptionItsTextAndIcon) {
    // An event offer passes its event type and -1 for the upgrade. It has no video to wait for, so
    // the Free or Loading caption gives way to a fixed one and no check is scheduled.
    offer().OnShow(gameEventType::superAccelerate, -1);
    EXPECT_FALSE(offer().adsButtonImage->gameObject().activeSelf());
    EXPECT_FALSE(offer().adsButtonText->gameObject().activeSelf());
    EXPECT_TRUE(offer().NoADSText->gameObject().activeSelf());
    EXPECT_EQ(textOf(offer().NoADSText), "Claim");
    // rfind with position 0 can match only at the very start, so this asks whether the text begins
    // with these words.
    EXPECT_EQ(textOf(offer().descripts).rfind("Super Rush!", 0), 0u);
    EXPECT_FALSE(scheduled("LoopADSVedio"));
    EXPECT_FALSE(offer().sureButton->gameObject().activeSelf());

    // virusAccelerate sets no description: the previous one stays.
    offer().OnShow(gameEventType::virusAccelerate, -1);
    EXPECT_EQ(textOf(offer().descripts).rfind("Super Rush!", 0), 0u);

    // Too few diamonds for an event: the notice, and the offer stays.
    Config::CurrentDiamond = 0;
    offer().diamondButton->onClick.invoke();
    EXPECT_EQ(pos(offer()), UITipPanel::kShownPos);
    EXPECT_EQ(pos(notice()), NoEnoughTip::kShownPos);
}

// ---------------------------------------------------------------------------
// the waiting dialog

TEST_F(Dialogs, WaitingDialogPlaysAVideoThatBecomesReadyMidCountdown) {
    int paid = 0;
    std::vector<int> outcomes;
    playRewardedVideo([&] { ++paid; }, [&](int o) { outcomes.push_back(o); });
    ASSERT_TRUE(waiting().gameObject().activeSelf());
    EXPECT_EQ(textOf(waiting().timeText), "8");
    EXPECT_EQ(textOf(waiting().descriptText), "Loading a video, please wait…");
    // A little past the third one-second step, so 8 has gone down to 5 without the reading falling
    // right on a step.
    seconds(3.05);
    EXPECT_EQ(textOf(waiting().timeText), "5");

    videos.isReady = true;
    seconds(1.0);
    ASSERT_EQ(videos.shown.size(), 1u) << "played at the next step";
    EXPECT_FALSE(scheduled("LoopTimeText")) << "the rest of the countdown is cancelled";
    frames(2);
    EXPECT_FALSE(waiting().gameObject().activeSelf())
        << "closed while the video plays: a skipped video never reports back";
    // Starting the video earns nothing yet; the reward waits for the source to report it.
    EXPECT_EQ(paid, 0);

    videos.finish();
    videos.finish(); // the SDK reporting the same reward twice
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(outcomes, std::vector<int>{LoadingADSPanel::kWatched});
    EXPECT_FALSE(waiting().gameObject().activeSelf());
    // Longer than a whole countdown, so a leftover step would have had time to play another video.
    seconds(10);
    EXPECT_EQ(videos.shown.size(), 1u);
}

TEST_F(Dialogs, WaitingDialogCountsEightToZeroThenGivesUpWithoutTheReward) {
    int paid = 0;
    std::vector<int> outcomes;
    std::vector<std::string> shownTimes;
    playRewardedVideo([&] { ++paid; }, [&](int o) { outcomes.push_back(o); });
    // The readings then fall at 0.5 s, 1.5 s and so on up to 8.5 s, one for each number from 8 to
    // 0, with half a second to spare on either side of a step.
    seconds(0.5); // read each second half-way between steps
    for (int s = 0; s < 9; ++s) {
        if (s > 0) seconds(1.0);
        shownTimes.push_back(textOf(waiting().timeText));
    }
    EXPECT_EQ(shownTimes, (std::vector<std::string>{"8", "7", "6", "5", "4", "3", "2", "1", "0"}));
    EXPECT_TRUE(outcomes.empty()) << "still waiting at 0";
    // Now 9.2 s in. The 0 is thus shown for its own second before the dialog gives up.
    seconds(0.7);
    EXPECT_EQ(outcomes, std::vector<int>{LoadingADSPanel::kGaveUp});
    EXPECT_FALSE(waiting().gameObject().activeSelf());
    EXPECT_FALSE(scheduled("LoopTimeText"));
    // The reward is dropped along with the wait, so nothing is left for a later video to pay.
    EXPECT_TRUE(waiting()._callback.empty());

    // A video arriving later plays nothing and pays nothing.
    videos.isReady = true;
    seconds(2);
    EXPECT_TRUE(videos.shown.empty());
    EXPECT_EQ(paid, 0);
}

TEST_F(Dialogs, ReadyVideoPlaysAtOnceAndHidingTheWaitingDialogStopsItsCountdown) {
    int paid = 0;
    videos.isReady = true;
    playRewardedVideo([&] { ++paid; });
    // With a video ready there is nothing to wait for, so the dialog is not left open.
    EXPECT_FALSE(waiting().gameObject().activeSelf());
    ASSERT_EQ(videos.shown.size(), 1u);
    videos.finish();
    videos.finish();
    EXPECT_EQ(paid, 1);

    // A caller that shows the dialog itself and hands over its reward after.
    waiting().gameObject().SetActive(true);
    waiting()._callback = [&] { paid += 10; };
    ASSERT_EQ(videos.shown.size(), 2u);
    frames(2);
    EXPECT_FALSE(waiting().gameObject().activeSelf());
    videos.finish();
    EXPECT_EQ(paid, 11);

    videos.isReady = false;
    playRewardedVideo([&] { ++paid; });
    EXPECT_TRUE(scheduled("LoopTimeText"));
    // Hiding has to cancel the countdown itself, or its steps would go on behind a closed dialog.
    waiting().hide();
    EXPECT_FALSE(scheduled("LoopTimeText"));
}

// ---------------------------------------------------------------------------
// the notice

TEST_F(Dialogs, NoticeIgnoresASecondRequestWhileSlidingAndLeavesAfterItsTime) {
    notice().OnShow(false);
    EXPECT_EQ(pos(notice()), NoEnoughTip::kShownPos);
    EXPECT_EQ(textOf(notice().TipText), "Not enough diamonds!");
    EXPECT_TRUE(notice().sliding());
    // Lets the slide get part of the way, so that a restart would show as a jump back.
    frames(6);
    auto* bubble = notice().gameObject().Find("Bubble")->GetComponent<eng::ui::RectTransform>();
    const float partWay = bubble->anchoredPosition().y;
    notice().OnShow(false);
    // No frame runs between the two readings, so an ignored request leaves exactly the same
    // height.
    EXPECT_EQ(bubble->anchoredPosition().y, partWay) << "the slide must not restart";

    seconds(1.0);
    EXPECT_EQ(pos(notice()), NoEnoughTip::kRestPos);

    // Once the slide is over a new request shows it again, for its full time
    // even though an earlier showing's timer ends meanwhile.
    notice().OnShow(false);
    seconds(0.5);
    notice().OnShow(false); // slide over: accepted
    // Now 1.2 s after the first request but 0.7 s after the second. The timer of the first must
    // not take the notice away; it goes by 1.7 s, when the second has had its own time.
    seconds(0.7);
    EXPECT_EQ(pos(notice()), NoEnoughTip::kShownPos);
    seconds(0.5);
    EXPECT_EQ(pos(notice()), NoEnoughTip::kRestPos);
}

// ---------------------------------------------------------------------------
// the offline earnings

TEST_F(Dialogs, OfflineDialogOffersBaseTripleAndNineTimesAndPaysOnce) {
    // Line 1 at level 1 makes 660 gold in 240 s.
    struct Case {
        const char* name;
        bool byVideo;
        int times;
    };
    for (const Case c : {Case{"collect", false, 3}, Case{"video", true, 9}}) {
        SCOPED_TRACE(c.name);
        main->isInOfflinePanel = true;
        offline().OnShow(240);
        ASSERT_TRUE(offline().offer());
        EXPECT_EQ(offline().offer()->seconds, 240);
        EXPECT_EQ(offline().offer()->base, BigInteger(660));
        EXPECT_EQ(offline().offer()->collect, BigInteger(1980));
        EXPECT_EQ(offline().offer()->video, BigInteger(5940));
        EXPECT_EQ(textOf(offline().buttonText2), "x9");
        EXPECT_EQ(textOf(offline().buttonText1), "Collect");
        EXPECT_TRUE(offline().VIPObj1->activeSelf());

        // Read after OnShow, so the difference holds the payment and nothing else.
        const BigInteger before = game->gold();
        videos.isReady = c.byVideo;
        if (c.byVideo) {
            // Two taps may start one video or more; the test accepts either. What counts is that
            // all the rewards together, each reported twice, pay once.
            offline().adsButton->onClick.invoke();
            offline().adsButton->onClick.invoke();
            ASSERT_FALSE(videos.shown.empty());
            for (auto& v : videos.shown)
                v.invoke(); // each video's reward, twice
            for (auto& v : videos.shown)
                v.invoke();
        } else {
            offline().collectButton->onClick.invoke();
            offline().collectButton->onClick.invoke();
        }
        EXPECT_EQ(game->gold() - before, BigInteger(660 * c.times));
        EXPECT_FALSE(main->isInOfflinePanel);
        EXPECT_FALSE(offline().gameObject().activeSelf());
        EXPECT_FALSE(offline().offer());
        // Keeps the callbacks of this case from being counted in a later one.
        videos.shown.clear();
    }
}

TEST_F(Dialogs, OfflineVideoThatNeverComesLeavesTheDialogToCollect) {
    main->isInOfflinePanel = true;
    offline().OnShow(240);
    const BigInteger before = game->gold();
    offline().adsButton->onClick.invoke();
    EXPECT_TRUE(waiting().gameObject().activeSelf());
    // Outlasts the countdown, which has given up by then. Giving up closes just the waiting
    // dialog; the earnings stay on offer and can still be collected at three times the base.
    seconds(9.5);
    EXPECT_FALSE(waiting().gameObject().activeSelf());
    EXPECT_EQ(game->gold(), before) << "no video, no pay";
    EXPECT_TRUE(offline().gameObject().activeSelf());
    EXPECT_TRUE(main->isInOfflinePanel);

    offline().collectButton->onClick.invoke();
    EXPECT_EQ(game->gold() - before, BigInteger(1980));
}

// A video's reward belongs to the showing it was started from. Collecting ends that showing, so
// the late report finds a different offer, for 480 s, and must neither pay it nor close it.
TEST_F(Dialogs, AVideoRewardFromAnEarlierShowingPaysNothingLater) {
    offline().OnShow(240);
    videos.isReady = true;
    offline().adsButton->onClick.invoke(); // the video starts...
    ASSERT_EQ(videos.shown.size(), 1u);
    offline().collectButton->onClick.invoke(); // ...and the dialog is collected meanwhile
    const BigInteger afterCollect = game->gold();
    offline().OnShow(480); // the next absence
    videos.finish();       // the old video's reward arrives late
    EXPECT_EQ(game->gold(), afterCollect);
    ASSERT_TRUE(offline().offer());
    EXPECT_EQ(offline().offer()->seconds, 480);
}

} // namespace
