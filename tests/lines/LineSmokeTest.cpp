// One whole line from the shipped templates, with real bodies: material
// comes out of the machine, is cut by the grinder, and its pieces ride the
// output belt into the ice-cream machine.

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
    const int id = 4; // a two-gear line past the tutorial
    auto info = game->getEngineInfo(id);
    if (!info) info = game->createEngineInfo(id);
    info->lv = 10;
    info->state = 2;

    auto& root = world->CreateObject("line4");
    auto* inObj = eng::Prefabs::Instantiate("Prefabs/Lines/BeltIn", &root);
    auto* outObj = eng::Prefabs::Instantiate("Prefabs/Lines/BeltOut", &root);
    ASSERT_TRUE(inObj && outObj);
    inObj->transform().setLocalPosition({0.0f, 0.8f, 0.0f});
    outObj->transform().setLocalPosition({0.0f, -1.8f, 0.0f});
    auto* grinderObj = eng::Prefabs::Instantiate("Prefabs/Lines/GearGrinder", inObj);
    auto* creamObj = eng::Prefabs::Instantiate("Prefabs/Lines/IceCream", outObj);
    ASSERT_TRUE(grinderObj && creamObj);
    grinderObj->transform().setLocalPosition({3.9f, -1.5f, 0.0f});
    auto* bin = inObj->GetComponent<BeltEngine>();
    auto* bout = outObj->GetComponent<BeltEngine>();
    auto* grinder = grinderObj->GetComponent<GearGrinder>();
    bin->gearGrinder.set(grinder);
    bout->iceCream.set(creamObj->GetComponent<Mechanism>());
    auto& ui = root.CreateChild("EngineUI").AddComponent<EngineUI>();
    auto& line = root.AddComponent<Engine>();
    line.beltIn.set(bin);
    line.beltOut.set(bout);
    line.engineUI.set(&ui);
    line.engineType = EngineType::twoGear;
    line.init(id, 1);
    ASSERT_TRUE(bin->material()->moreItemClone);

    frames(60 * 20);
    EXPECT_GT(line.tally.materialCreated, 5);
    EXPECT_GT(grinder->smashNum, 3);
    EXPECT_GE(line.tally.piecesCreated, 3 * grinder->smashNum);
    EXPECT_EQ(line.tally.fallLost, 0);
    // Pieces came back to their pool from the machine's intake.
    EXPECT_GT(MyPool::getInst()->idleCount("line4_0"), 0u);
    EXPECT_LE(line.getTotalItemNum(), 21);
    EXPECT_FALSE(bin->material()->moreItemClone); // the marker of a fresh line went
}
