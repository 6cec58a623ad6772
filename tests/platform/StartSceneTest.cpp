// The bridge as the start scenes place it: up before the game state is built,
// alive in the scene "game", and hearing the game's first events.

#include "tests/platform/PlatformFixture.h"

namespace {
using testing_support::PlatformFixture;

class PlatformStartScene : public PlatformFixture {};

TEST_F(PlatformStartScene, TheBridgeComesUpBeforeTheGameAndSurvivesIntoIt) {
    world->LoadScene("Loading");
    for (int i = 0; i < 400 && !GameMgr::getInst(); ++i)
        frames(1);
    ASSERT_TRUE(GameMgr::getInst()) << "the game scene never came up";
    EXPECT_EQ(world->activeScene().name(), "game");
    ASSERT_NE(PlatformHelper::getInst(), nullptr);
    ASSERT_NE(SDKSupervisorDemo::getInst(), nullptr);
    EXPECT_EQ(&Ports::analytics(), PlatformHelper::getInst());
    EXPECT_EQ(PlatformHelper::getInst()->curAdsModel, AdsModel::qn);
    EXPECT_TRUE(PlatformHelper::getInst()->havaRebirth);
    EXPECT_NE(host(), nullptr);

    // The first start's progression reached the facade, not a recorder.
    bool started = false;
    for (const auto& e : events())
        started = started ||
                  (e["kind"] == "progression" && e["name"] == "Level-1" && e["status"] == "Start");
    EXPECT_TRUE(started);
    EXPECT_FALSE(logged("no native side"));

    int ready = 0;
    for (int i = 0; i < 300 && !ready; ++i) {
        frames(1);
        ready = PlatformHelper::getInst()->jhIsReady(2);
    }
    EXPECT_TRUE(ready) << "a video should load in the game scene";
}

} // namespace
