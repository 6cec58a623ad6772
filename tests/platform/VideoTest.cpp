/*
 * Runs the simulated rewarded video through the helper, the supervisor and the desktop host frame
 * by frame, checking when it loads, what it shows and what it pays. Most tests follow one order:
 * bringUp(), frames until the helper reports ready, then jhShow() with a callback that raises the
 * fixture's rewards counter. Showing puts an overlay named simVideo into the world, and its end, a
 * skip or the loss of the supervisor takes it away again. The last test drives a host directly,
 * without a world, and reads its messages. All times are counted in frames, 60 to the second.
 */
#include "engine/core/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "tests/platform/PlatformFixture.h"

namespace {
using testing_support::PlatformFixture;

class SimulatedVideo : public PlatformFixture {
protected:
    // Frames until a rewarded video is reported ready, at most limit.
    int framesUntilReady(int limit = 2000) {
        // A frame runs before each query, so the result is at least 1 and callers can test for >
        // 0; a timeout gives -1.
        for (int i = 1; i <= limit; ++i) {
            frames(1);
            if (helper->jhIsReady(2)) return i;
        }
        return -1;
    }
    // Call this only while the overlay is up: neither the overlay nor the node found in it is
    // checked for null.
    std::string countdown() const {
        auto* node = host()->overlay()->Find("Panel/Countdown");
        return node->GetComponent<eng::ui::Text>()->text();
    }
    int rewards = 0;
    // The callback writes to this fixture, so it must not run after the fixture is gone. It counts
    // instead of setting a flag, so that a second payment shows.
    CommonWorkFlow::Callback<> reward() {
        return [this] { ++rewards; };
    }
};

TEST_F(SimulatedVideo, ADefaultVideoIsReadyPlaysCountsDownAndPaysOnce) {
    bringUp();
    EXPECT_EQ(helper->curAdsModel, AdsModel::qn);
    EXPECT_TRUE(helper->havaRebirth);
    EXPECT_FALSE(helper->isEU());
    EXPECT_FALSE(helper->jhIsReady(2));
    EXPECT_EQ(framesUntilReady(), 2 * 60 - 1);

    // Drops what loading recorded, so designs() below holds only what showing the video caused.
    clearEvents();
    helper->jhShow(2, reward());
    EXPECT_TRUE(sdk->ADSPlaying());
    EXPECT_TRUE(Ports::ads().ADSPlaying());
    EXPECT_FALSE(helper->jhIsReady(2));
    ASSERT_NE(host()->overlay(), nullptr);
    // Scripts find the button by this path.
    EXPECT_NE(world->Find("simVideo/Panel/SkipButton"), nullptr);
    EXPECT_EQ(countdown(), "3");
    // One frame past the first second, so the label has moved from 3 to 2.
    frames(61);
    EXPECT_EQ(countdown(), "2");
    // 61 + 118 = 179 frames, one short of the 180 that make three seconds; the single frame after
    // this one pays.
    frames(118);
    EXPECT_EQ(rewards, 0) << "the video runs its three seconds to the frame";
    frames(1);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(host()->overlay(), nullptr);
    EXPECT_EQ(designs(), std::vector<std::string>{"CountAllAds"});
    EXPECT_TRUE(sdk->ADSPlaying()) << "cleared a second after the reward";
    // The playing flag outlasts the overlay by this many frames, so a missing overlay does not yet
    // mean that ADSPlaying() is false.
    frames(SDKSupervisorDemo::kPlayingClearFrames);
    EXPECT_FALSE(sdk->ADSPlaying());
    EXPECT_GT(framesUntilReady(), 0) << "the next video loads after the last";
    EXPECT_EQ(rewards, 1);
}

TEST_F(SimulatedVideo, SkippingClosesEarlyAndEarnsNothing) {
    bringUp();
    ASSERT_GT(framesUntilReady(), 0);
    helper->jhShow(2, reward());
    frames(30);
    auto* skip = host()->overlay()->Find("Panel/SkipButton");
    ASSERT_NE(skip, nullptr);
    // Invokes the handler directly, past input and hit testing, so no screen size or pointer state
    // is needed here.
    skip->GetComponent<eng::ui::Button>()->onClick.invoke();
    frames(2);
    EXPECT_EQ(host()->overlay(), nullptr);
    // Five seconds is longer than the whole video, so a reward that was merely delayed would show
    // up here.
    frames(300);
    EXPECT_EQ(rewards, 0);
    EXPECT_FALSE(sdk->ADSPlaying());
}

// The overlay takes the finger as a player's tap: the shade swallows a tap
// beside the panel, the skip button ends the video.
TEST_F(SimulatedVideo, TheSkipButtonTakesARealTap) {
    // Input, event system and screen size are static state shared with other tests, so they are
    // set up here and put back at the end.
    eng::Input::reset();
    eng::ui::EventSystem::reset();
    eng::ui::Canvas::setScreenSize({1080, 1920});
    const auto tap = [&](float x, float yUp) {
        for (bool down : {true, false}) {
            // Callers give y from the bottom and the simulated pointer takes it from the top:
            // tap(540, 560) presses at y = 1360. Press and release get a frame each, since a tap
            // needs both to be seen.
            eng::Input::simulate(down, {x, 1920.0f - yUp});
            frames(1);
            eng::Input::endFrame();
        }
    };
    bringUp();
    ASSERT_GT(framesUntilReady(), 0);
    helper->jhShow(2, reward());
    tap(540, 1800); // on the shade, above the panel
    EXPECT_NE(host()->overlay(), nullptr);
    tap(540, 560); // the skip button, centred 100 above the panel's bottom
    EXPECT_EQ(host()->overlay(), nullptr);
    frames(300);
    EXPECT_EQ(rewards, 0);
    eng::Input::reset();
    eng::ui::EventSystem::reset();
    eng::ui::Canvas::setScreenSize({0, 0});
}

TEST_F(SimulatedVideo, TheOverlayGoesWithTheSupervisor) {
    bringUp();
    ASSERT_GT(framesUntilReady(), 0);
    helper->jhShow(2, reward());
    ASSERT_NE(world->Find("simVideo"), nullptr);
    // The test does not touch sdk after this line; the checks go through the world, the bridge and
    // the helper, which must all cope with the supervisor's absence.
    world->Destroy(sdk->gameObject());
    frames(2);
    EXPECT_EQ(world->Find("simVideo"), nullptr) << "its skip button would call a host that is gone";
    EXPECT_EQ(eng::NativeBridge::current(), nullptr);
    EXPECT_FALSE(helper->jhIsReady(2));
    EXPECT_FALSE(helper->ADSPlaying());
    helper->jhShow(2, reward()); // logged, nothing else
    EXPECT_EQ(rewards, 0);
}

// The fixture's world goes while the video is on screen.
TEST_F(SimulatedVideo, TheWorldMayEndMidVideo) {
    bringUp();
    ASSERT_GT(framesUntilReady(), 0);
    helper->jhShow(2, reward());
    frames(10);
    // The body ends here on purpose with the overlay still open: what is tested is that the
    // fixture's teardown gets through it.
    ASSERT_NE(host()->overlay(), nullptr);
}

TEST_F(SimulatedVideo, SettingsShapeTheHostAnswersAndTheVideos) {
    struct Row {
        const char* settings;
        bool everReady;
        int rewardsAfterWatching;
        bool rebirth;
        bool eu;
    };
    const Row rows[] = {
        {R"({"switchAdsSdk":"fyber"})", false, 0, true, false},
        {R"({"videoFillRate":0})", false, 0, true, false},
        {R"({"videoEnding":"close","isEU":"1","switchRebirth":false})", true, 0, false, true},
        {R"({"videoLoadSeconds":0,"videoSeconds":0.5})", true, 1, true, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.settings);
        // The old world is destroyed before the next is built. Plain assignment would construct
        // the new one first, and two worlds would exist at once.
        world.reset();
        world = std::make_unique<eng::World>();
        // Must come before bringUp(), so that the row's settings are in place when the host
        // starts.
        writeSettings(r.settings);
        rewards = 0;
        bringUp();
        EXPECT_EQ(helper->havaRebirth, r.rebirth);
        EXPECT_EQ(helper->isEU(), r.eu);
        // Ten seconds is far more than the two a default load takes, so -1 here means that the
        // video never fills.
        const bool ready = framesUntilReady(600) > 0;
        EXPECT_EQ(ready, r.everReady);
        // A caller that ignores jhIsReady still gets nothing without a video.
        helper->jhShow(2, reward());
        frames(600);
        EXPECT_EQ(rewards, r.rewardsAfterWatching);
        EXPECT_FALSE(sdk->ADSPlaying());
    }
}

TEST_F(SimulatedVideo, AFillRateFillsThatShareOfLoadsInAFixedPattern) {
    PlatformSettings settings;
    settings.videoFillRate = 0.5;
    settings.videoLoadSeconds = 1.0;
    settings.videoSeconds = 1.0;
    DesktopHost sim(settings);
    sim.call(eng::NativeBridge::Target::SdkClass, "aa", {"currentActivity"});
    std::vector<int> answers;
    const auto run = [&](int n) {
        for (int i = 0; i < n; ++i) {
            sim.advanceFrame();
            for (const auto& m : sim.takeMessages()) {
                const auto j = nlohmann::json::parse(m);
                // Only messages of type 0 carry the load answer; the boolean is stored as 1 or 0.
                if (j["msgType"] == 0) answers.push_back(j["hasAd"]);
            }
        }
    };
    // Five seconds would hold several one-second loads, yet one answer arrives: no new load starts
    // while a filled video is waiting.
    run(5 * 60);
    EXPECT_EQ(answers, std::vector<int>{1}) << "a loaded video waits to be shown";
    sim.call(eng::NativeBridge::Target::SdkObject, "cc", {R"({"adType":2,"adPlace":0})"});
    EXPECT_TRUE(sim.videoPlaying());
    // One second for the video itself, then three for the loads that follow it.
    run(60 + 3 * 60);
    // After the video: a failed load, then one that fills.
    EXPECT_EQ(answers, (std::vector<int>{1, 0, 1}));
}

} // namespace
