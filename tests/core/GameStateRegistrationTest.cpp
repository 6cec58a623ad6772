// The layers below the game state reach it only through what it registers
// with them: the save manager's state, the windows' factory control and the
// language event. All of it has to go with the state, however it goes.

#include "engine/res/Resources.h"
#include "game/data/Localization.h"
#include "game/framework/FactoryControl.h"
#include "tests/core/GameFixture.h"

#include <chrono>
#include <string>

using CommonWorkFlow::FactoryControl;
using testing_support::GameFixture;

namespace {
class GameStateRegistrationTest : public GameFixture {
protected:
    std::filesystem::path archiveFile() const { return dir / "AAAA"; }
};
} // namespace

TEST_F(GameStateRegistrationTest, TheSaveManagerWritesAndResumesTheStateOnlyWhileItLives) {
    startGame();
    archives->SaveGame();
    const auto written = eng::Resources::readFile(archiveFile());
    ASSERT_TRUE(written);

    world->Destroy(game->gameObject());
    frames(1);
    ASSERT_EQ(GameMgr::getInst(), nullptr);
    advanceClock(std::chrono::seconds(600));
    archives->SaveGame();
    // A save from the state would have stamped a new offline time.
    EXPECT_EQ(eng::Resources::readFile(archiveFile()), written);

    Ports::setMainScreen(&Ports::recordingMainScreen());
    Ports::clearCalls();
    world->broadcastPause(false);
    for (const std::string& c : Ports::calls())
        EXPECT_NE(c, "showOfflineEarn(false)");
    Ports::reset();
}

TEST_F(GameStateRegistrationTest, NothingStaysRegisteredWhenTheStateGoes) {
    for (const bool wholeWorld : {false, true}) {
        SCOPED_TRACE(wholeWorld ? "the world torn down at once" : "the state destroyed");
        GameMgr& g = startGame();
        EXPECT_EQ(FactoryControl::current(), static_cast<FactoryControl*>(&g));
        EXPECT_EQ(Localization::languageEvent(), &g.languageEvent);
        if (wholeWorld) {
            world.reset(); // no OnDestroy: the objects just go
        } else {
            world->Destroy(g.gameObject());
            frames(1);
        }
        EXPECT_EQ(GameMgr::getInst(), nullptr);
        EXPECT_EQ(FactoryControl::current(), nullptr);
        EXPECT_EQ(Localization::languageEvent(), nullptr);
        TearDown();
        SetUp();
    }
}
