// The offline dialog's video in the whole game scene, played by the desktop's
// simulated ad SDK, while the native side also posts messages it should not:
// garbage, unknown functions and rewards nobody asked for or sent twice. The
// player is paid nine times the offline earnings exactly once.

#include "engine/platform/NativeBridge.h"
#include "engine/ui/Selectable.h"
#include "game/platform/PlatformHelper.h"
#include "game/platform/SDKSupervisor.h"
#include "game/ui/GameUIMgr.h"
#include "game/ui/LoadingADSPanel.h"
#include "game/ui/UIOfflinePanel.h"
#include "tests/lines/GameSceneFixture.h"

#include <gtest/gtest.h>
#include <string>

namespace {

constexpr const char* kReward = R"({"function":"receivedAdMsg","msgType":1,"adType":2,"reward":1})";
constexpr const char* kClose =
    R"({"function":"receivedAdMsg","msgType":2,"adType":2,"adPlayStatus":0})";

class NativeMessages : public testing_support::GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        withLines({{1, 1}});
        startFactory();
        main = GameUIMgr::getInst();
        ASSERT_TRUE(main && main->uIOfflinePanel.get());
        if (offline().offer()) offline().OnCollectButtonClick();
        sdk = &world->CreateObject("SDKSupervisorDemo").AddComponent<SDKSupervisorDemo>();
        world->CreateObject("PlatformHelper").AddComponent<PlatformHelper>();
        frames(1);
    }
    void TearDown() override {
        if (PlatformHelper* p = PlatformHelper::getInst()) p->OnDestroy();
        GameSceneFixture::TearDown();
    }
    void post(const std::string& message) { eng::NativeBridge::current()->post(message); }
    void seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }
    UIOfflinePanel& offline() { return *main->uIOfflinePanel.get(); }

    GameUIMgr* main = nullptr;
    SDKSupervisorDemo* sdk = nullptr;
};

TEST_F(NativeMessages, BadAndRepeatedMessagesDuringTheOfflineVideoPayItOnce) {
    seconds(2.5); // the first video has loaded
    main->isInOfflinePanel = true;
    offline().OnShow(600);
    ASSERT_TRUE(offline().offer());
    const BigInteger video = offline().offer()->video;
    const BigInteger before = game->gold();

    // Before anyone asked for a video: none of these pays or breaks the dialog.
    for (const char* m : {"{not json", "[]", R"({"function":"noSuchMethod","x":1})",
                          R"({"msgType":1,"reward":1})", kReward})
        post(m);
    frames(2);
    EXPECT_EQ(game->gold(), before);
    ASSERT_TRUE(offline().gameObject().activeSelf());

    offline().adsButton->onClick.invoke();
    seconds(1);
    ASSERT_TRUE(sdk->ADSPlaying()) << "the simulated video should be playing";
    EXPECT_EQ(game->gold(), before);
    // The native side reports the reward early and twice, and noise between.
    post(kReward);
    post("}{");
    post(kReward);
    post(R"({"function":"receivedAdMsg","msgType":1,"adType":2,"reward":"1"})");
    frames(1);
    EXPECT_EQ(game->gold() - before, video);
    // The simulated video then ends with its own reward and close, and a late
    // reward and a second close follow.
    seconds(4);
    post(kReward);
    post(kClose);
    post(kClose);
    seconds(2);
    EXPECT_EQ(game->gold() - before, video);
    EXPECT_FALSE(offline().gameObject().activeSelf());
    EXPECT_FALSE(main->isInOfflinePanel);
    EXPECT_FALSE(sdk->ADSPlaying());
}

} // namespace
