// One whole line of each family from the shipped templates, with real
// bodies: material comes out of the machine, is cut by the grinder, and its
// pieces ride the output belt into the ice-cream machine.

#include "engine/scene/Prefabs.h"
#include "game/GameComponents.h"
#include "game/lines/BeltEngine.h"
#include "game/lines/Engine.h"
#include "game/lines/EngineUI.h"
#include "game/lines/Grinders.h"
#include "game/lines/MaterialMachine.h"
#include "game/lines/MyPool.h"
#include "tests/core/GameFixture.h"

class LineSmokeTest : public testing_support::GameFixture {};

TEST_F(LineSmokeTest, MaterialBecomesPiecesThatTheMachineTakesIn) {
    registerGameComponents();
    startGame();
    managers->AddComponent<MyPool>();
    const struct {
        int id; // lines past the tutorial, one of each type
        const char* grinder;
        const char* machine;
    } cases[] = {{4, "GearGrinder", "IceCream"},
                 {5, "GearGrinderSingle", "IceCreamTwoBlock"},
                 {6, "GearGrinderBlock", "IceCreamBlock"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.grinder);
        auto info = game->getEngineInfo(c.id);
        if (!info) info = game->createEngineInfo(c.id);
        info->lv = 10;
        info->state = 2;

        // Laid out and wired as the line templates do it.
        auto& root = world->CreateObject("line" + std::to_string(c.id));
        root.transform().setLocalPosition({0.0f, 10.0f * static_cast<float>(c.id), 0.0f});
        auto* inObj = eng::Prefabs::Instantiate("Prefabs/Lines/BeltIn", &root);
        auto* outObj = eng::Prefabs::Instantiate("Prefabs/Lines/BeltOut", &root);
        ASSERT_TRUE(inObj && outObj);
        inObj->transform().setLocalPosition({0.0f, 0.8f, 0.0f});
        outObj->transform().setLocalPosition({0.0f, -1.8f, 0.0f});
        auto* grinderObj =
            eng::Prefabs::Instantiate(std::string("Prefabs/Lines/") + c.grinder, inObj);
        auto* creamObj =
            eng::Prefabs::Instantiate(std::string("Prefabs/Lines/") + c.machine, outObj);
        ASSERT_TRUE(grinderObj && creamObj);
        grinderObj->transform().setLocalPosition({3.9f, -1.5f, 0.0f});
        auto* bin = inObj->GetComponent<BeltEngine>();
        auto* bout = outObj->GetComponent<BeltEngine>();
        auto* grinder = grinderObj->GetComponent<Mechanism>();
        bin->gearGrinder.set(grinder);
        bout->iceCream.set(creamObj->GetComponent<Mechanism>());
        auto& ui = root.CreateChild("EngineUI").AddComponent<EngineUI>();
        auto& line = root.AddComponent<Engine>();
        line.beltIn.set(bin);
        line.beltOut.set(bout);
        line.engineUI.set(&ui);
        line.engineType = static_cast<EngineType>((c.id - 1) % 3);
        line.init(c.id, 1);
        ASSERT_TRUE(bin->material()->moreItemClone);

        frames(60 * 20);
        EXPECT_GT(line.tally.materialCreated, 5);
        EXPECT_GT(grinder->smashNum, 3);
        EXPECT_GE(line.tally.piecesCreated, 3 * grinder->smashNum);
        EXPECT_EQ(line.tally.fallLost, 0);
        // Pieces came back to their pool from the machine's intake.
        EXPECT_GT(MyPool::getInst()->idleCount("line" + std::to_string(c.id) + "_0"), 0u);
        EXPECT_LE(line.getTotalItemNum(), 21);
        EXPECT_FALSE(bin->material()->moreItemClone); // the marker of a fresh line went
    }
}
