// Start-up through the three scenes, the loading screen's fade, and the app
// lifecycle reaching the save manager.

#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine/scene/ComponentRegistry.h"
#include "game/GameComponents.h"
#include "game/core/LoadingScene.h"
#include "game/data/GameDataUtils.h"
#include "tests/core/GameFixture.h"

using testing_support::GameFixture;

namespace {
// Searches the recorded port calls for an exact text, for tests that run the start-up scenes frame
// by frame. They check which scene is active, what has reached the disk and which calls went out
// to the platform or the screen.
bool called(const std::string& call) {
    const auto& c = Ports::calls();
    return std::find(c.begin(), c.end(), call) != c.end();
}
} // namespace

class LoadingScreenTest : public GameFixture {};

TEST_F(LoadingScreenTest, FadeTakesOneHundredFramesThenHandsOver) {
    bool built = false;
    world->registerScene("Next", [&](eng::Scene&) { built = true; });
    auto owned = std::make_unique<LoadingScene>();
    // Set before the component is attached, while the test still owns it. AddComponent then takes
    // ownership and the test keeps just a reference.
    owned->sceneToLoad = "Next";
    auto& screen = static_cast<LoadingScene&>(managers->AddComponent(std::move(owned)));
    // The switch frees the loading screen with its scene, so what it showed
    // last is read on the frame before.
    struct Shown {
        int fadeSteps = 0;
        float fadeInput = 0.0f;
        // Starts below any real alpha, so the first comparison passes even when the logo is fully
        // transparent.
        float alpha = -1.0f;
        int progress = 0;
    } last;
    int frame = 0;
    int handedOverAt = -1;
    // The frame limit ends the loop if the hand-over never comes. The checks after it then fail
    // instead of the test hanging.
    while (frame < 400 && handedOverAt < 0) {
        // Copied before the frame is stepped, since the reference to the screen is dead once the
        // scene has switched.
        const Shown now{screen.fadeSteps(), screen.lastFadeInput(), screen.logoAlpha(),
                        screen.displayProgress()};
        EXPECT_GE(now.alpha, last.alpha); // the logo only ever fades in
        last = now;
        frames(1);
        ++frame;
        if (world->activeScene().name() == "Next") handedOverAt = frame;
    }
    EXPECT_TRUE(built);
    EXPECT_EQ(last.fadeSteps, 100);
    EXPECT_FLOAT_EQ(last.fadeInput, 3.0f);
    EXPECT_FLOAT_EQ(last.alpha, 1.0f);
    EXPECT_EQ(last.progress, 100);
    // One fade step per frame: the hand-over cannot come before the 100th.
    EXPECT_GE(handedOverAt, 100);
    // Leaves ten frames after the last fade step for the switch itself.
    EXPECT_LE(handedOverAt, 110);
    EXPECT_TRUE(called("LoadAtlasSprite(TexturesOnLoad/BallImageGroup)"));
    EXPECT_TRUE(called("LoadAtlasSprite(TexturesOnLoad/UITextureGroups)"));
}

class StartupTest : public GameFixture {
protected:
    // The components are registered before the first scene is loaded, so that the scenes can find
    // them when they are built.
    void SetUp() override {
        GameFixture::SetUp();
        registerGameComponents();
        world->LoadScene("Loading");
    }
    void runUntilGame(int limit = 400) {
        // Stops as soon as a game state exists. The extra frames after the check let the new scene
        // run a little before a test looks at it.
        for (int i = 0; i < limit && !GameMgr::getInst(); ++i) frames(1);
        ASSERT_TRUE(GameMgr::getInst()) << "the game scene never came up";
        frames(2);
    }
    std::filesystem::path archiveFile() const { return dir / "AAAA"; }
};

TEST_F(StartupTest, ComesUpThroughThreeScenesWithManagersThatSurvive) {
    runUntilGame();
    // A failed ASSERT in a helper leaves just that helper, so the test has to stop itself before
    // it uses a null game state.
    if (HasFatalFailure()) return;
    EXPECT_EQ(world->activeScene().name(), "game");
    EXPECT_TRUE(world->Find("ArchiveMgr"));
    EXPECT_TRUE(world->Find("GameDataMgr"));
    EXPECT_TRUE(world->Find("GameController"));
    EXPECT_FALSE(world->Find("LoadingScreen"));
    ASSERT_TRUE(GameDataMgr::getInst()->tablesReady());
    auto* g = GameMgr::getInst();
    EXPECT_EQ(g->loginNum, 1);
    EXPECT_EQ(g->unitLst, GameDataMgr::getInst()->unitData.unitAllData);
    // The counter rises by one per frame, so ten frames must add exactly ten.
    const int before = g->logicLoopIndex();
    frames(10);
    EXPECT_EQ(g->logicLoopIndex(), before + 10);
}

TEST_F(StartupTest, ClosingDuringLoadingWritesNoArchive) {
    // Three frames are far short of the hundred fade steps, so the quit arrives while there is no
    // game state to save.
    frames(3);
    world->broadcastQuit();
    EXPECT_FALSE(std::filesystem::exists(archiveFile()));
    EXPECT_TRUE(GameMgr::getInst() == nullptr);
}

TEST_F(StartupTest, FirstStartWritesNothingUntilTheAppLeaves) {
    runUntilGame();
    if (HasFatalFailure()) return;
    EXPECT_FALSE(std::filesystem::exists(archiveFile()));
    world->broadcastPause(true);
    // The platform facade of the start scene hears it and sends the quit-time events.
    std::ifstream events(dir / "analytics.jsonl");
    // Reads the whole file right after the pause, with no frame between, so the event has to be on
    // disk by the time the broadcast returns.
    const std::string text((std::istreambuf_iterator<char>(events)), {});
    EXPECT_NE(text.find("\"WhenKill_IsBuff:1\""), std::string::npos) << text;
    EXPECT_TRUE(std::filesystem::exists(dir / "prefs.json"));
}

namespace {
// Reports a playing video until the test clears the flag, so one object serves both halves of the
// test.
struct PlayingAds : AdsPort {
    bool playing = true;
    bool ADSPlaying() override { return playing; }
};
} // namespace

TEST_F(StartupTest, ComingBackRunsOfflineAccountingUnlessAVideoIsPlaying) {
    runUntilGame();
    if (HasFatalFailure()) return;
    PlayingAds ads;
    // The ports are given the address of a local object. The reset at the end has to come before
    // that object goes out of scope.
    Ports::setAds(&ads);
    Ports::setMainScreen(&Ports::recordingMainScreen());
    auto* g = GameMgr::getInst();
    // Pins the start of the absence, so moving the clock by 600 seconds gives exactly 600.
    g->lastOffLineTime = GameDataUtils::getCurTicks();
    advanceClock(std::chrono::seconds(600));
    Ports::clearCalls();
    // Coming back while a video plays must also leave the stored time alone: the second return
    // still finds the full 600 seconds.
    world->broadcastPause(false);
    EXPECT_EQ(g->offLineSecond, 0);
    EXPECT_FALSE(called("showOfflineEarn(false)"));

    ads.playing = false;
    world->broadcastPause(false);
    EXPECT_EQ(g->offLineSecond, 600);
    EXPECT_TRUE(called("showOfflineEarn(false)"));
    Ports::reset();
}
