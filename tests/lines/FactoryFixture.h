#pragma once
// The factory of the game scene in miniature: the game state with a level
// table that opens line k at level k, the item pools, a factory camera and
// the line manager with its view input. Lines are built in code (two belts,
// the material machine, a grinder and the panel), so the manager's rules
// run against real lines without their art.

#include "engine/core/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "game/GameComponents.h"
#include "game/lines/BeltEngine.h"
#include "game/lines/BeltScroll.h"
#include "game/lines/Engine.h"
#include "game/lines/EngineUI.h"
#include "game/lines/MaterialMachine.h"
#include "game/lines/MyPool.h"
#include "game/lines/ScrollMove.h"
#include "tests/core/GameFixture.h"

namespace testing_support {

inline eng::GameObject* makeTestLine(EngineType, eng::GameObject& parent) {
    auto& row = parent.CreateChild("line");
    auto& inObj = row.CreateChild("BeltIn");
    inObj.transform().setLocalPosition({0.0f, 0.8f, 0.0f});
    auto& in = inObj.AddComponent<BeltEngine>();
    auto& machineObj = inObj.CreateChild("MaterialMachine");
    machineObj.transform().setLocalPosition({-0.6f, 1.4f, 0.0f});
    in.materialMachine.set(&machineObj.AddComponent<MaterialMachine>());
    in.gearGrinder.set(&inObj.CreateChild("Grinder").AddComponent<Mechanism>());
    auto& outObj = row.CreateChild("BeltOut");
    outObj.transform().setLocalPosition({0.0f, -1.8f, 0.0f});
    auto& out = outObj.AddComponent<BeltEngine>();
    auto& line = row.AddComponent<Engine>();
    line.beltIn.set(&in);
    line.beltOut.set(&out);
    line.engineUI.set(&row.CreateChild("EngineUI").AddComponent<EngineUI>());
    return &row;
}

class FactoryFixture : public GameFixture {
protected:
    static constexpr float kGapH = 4.8f;

    void TearDown() override {
        eng::Input::reset();
        dropPool();
        GameFixture::TearDown();
    }

    // The item pools, destroyed the way a scene ends so that none of them is
    // left registered past its world.
    void addPool() { pool = &world->CreateObject("MyPool"); pool->AddComponent<MyPool>(); }
    void dropPool() {
        if (!world || !pool) return;
        world->Destroy(*pool);
        pool = nullptr;
        frames(1);
    }
    // A new, empty world for the next case of a table.
    void restartWorld() {
        dropPool();
        world.reset();
        world = std::make_unique<eng::World>();
        managers = &world->CreateObject("managers");
    }

    // A table opening lines 1..tableLines; lines 1..unlocked are open and
    // records exist up to `records` (the rest of them locked). Runs the
    // first frame, so the manager has started.
    BeltScroll& buildFactory(int tableLines, int unlocked, int records = 0) {
        records = std::max(records, unlocked);
        LevelData table;
        for (int lv = 1; lv <= tableLines + 2; ++lv)
            table.allData.push_back({lv, 100, 0, lv <= tableLines ? lv : 0, "Lv" + std::to_string(lv)});
        startGame(table);
        for (int id = 1; id <= records; ++id) {
            auto info = game->getEngineInfo(id) ? game->getEngineInfo(id) : game->createEngineInfo(id);
            info->state = id <= unlocked ? kEngineStateUnlocked : 0;
            // Above level 1 line 1 is out of the tutorial's one-item rule.
            info->lv = 2;
        }
        game->maxUnlockEngineID = std::max(unlocked, 1);
        game->level = std::max(unlocked, 1);

        registerGameComponents(); // the flick streak's template
        eng::ui::Canvas::setScreenSize({1080.0f, 1920.0f});
        addPool();
        camera = &world->CreateObject("FactoryCamera").AddComponent<eng::Camera>();
        auto& obj = world->CreateObject("LineManager");
        move = &obj.AddComponent<ScrollMove>();
        move->mainCamera.set(camera);
        lines = &obj.AddComponent<BeltScroll>();
        lines->gapH = kGapH;
        lines->makeLineObject = makeTestLine;
        auto& shade = obj.CreateChild("Shade");
        lines->shadowTr.set(&shade);
        frames(1);
        return *lines;
    }

    Engine& line(int id) {
        Engine* e = lines->engine(id);
        EXPECT_NE(e, nullptr) << "line " << id;
        return *e;
    }
    bool active(int id) { return line(id).gameObject().activeSelf(); }
    float lineY(int id) { return line(id).transform().position().y; }
    float cameraY() const { return camera->transform().position().y; }

    // The finger at a point given in world units from the camera's centre.
    void touch(bool down, float x, float y) {
        eng::Input::simulate(down, {540.0f + x * 100.0f, 960.0f - y * 100.0f});
        frames(1);
        eng::Input::endFrame();
    }

    eng::GameObject* pool = nullptr;
    eng::Camera* camera = nullptr;
    ScrollMove* move = nullptr;
    BeltScroll* lines = nullptr;
};

} // namespace testing_support
