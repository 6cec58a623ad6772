#pragma once
// A line in miniature: the game state, the item pools and one line whose
// belts, grinder and machine are wired in code, with item templates written
// to a scratch asset folder, so the line's own rules can be watched without
// the art or the physics of the real parts.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/res/Resources.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Prefabs.h"
#include "game/GameComponents.h"
#include "game/lines/BeltEngine.h"
#include "game/lines/Engine.h"
#include "game/lines/EngineUI.h"
#include "game/lines/FlyGold.h"
#include "game/lines/MaterialMachine.h"
#include "game/lines/MyPool.h"
#include "tests/core/GameFixture.h"

namespace linetest {

// A belt item that does nothing by itself.
struct TestItem : Mechanism {};

// The grinder and the ice-cream machine as the line sees them: the speeds
// it hands them.
struct TestGrinder : Mechanism {
    using Mechanism::setPreVelocity;
    void setPreVelocity(float v) override { preVelocity = v; }
};

struct TestCream : Mechanism {
    using Mechanism::setPreVelocity;
    using Mechanism::setVelocity;
    void init(const std::vector<std::string>& args) override { initArgs = args; }
    void setVelocity(float a, float b) override {
        ani = a;
        bottom = b;
    }
    void setPreVelocity(float a, float b) override {
        preAni = a;
        preBottom = b;
    }
    std::vector<std::string> initArgs;
    float ani = 0, bottom = 0, preAni = 0, preBottom = 0;
};

class EngineFixture : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        registerGameComponents();
        eng::ComponentRegistry::add<TestItem>("LineTestItem");
        eng::ComponentRegistry::add<FlyGold>("FlyGold");
        startGame();
        // Tables are loaded; from here on templates come from the scratch folder.
        assets = dir / "assets";
        for (const char* p : {"cream", "LitlePest1", "cream_0", "cream_1", "cream_2"})
            writeItem(std::string("Prefabs/cream/") + p);
        for (int id : {1, 2, 3, 4, 5, 7, 40}) {
            writeItem("Prefabs/cream/line" + std::to_string(id));
            writeItem("Prefabs/cream/line" + std::to_string(id) + "_0");
            writeItem("Prefabs/Animation/cream/creamAni" + std::to_string(id));
        }
        writeTemplate("Prefabs/UI/flyGold",
                      R"({"name": "flyGold", "components": [{"type": "FlyGold"}]})");
        eng::Resources::setRoot(assets);
        eng::Prefabs::clearCache();
        pool = &managers->AddComponent<MyPool>();
    }

    void TearDown() override {
        world.reset();
        eng::Resources::setRoot(SW_ASSET_DIR);
        eng::Prefabs::clearCache();
        GameFixture::TearDown();
    }

    void writeTemplate(const std::string& path, const std::string& json) {
        const auto file = assets / "Resources" / (path + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << json;
    }

    void writeItem(const std::string& path) {
        const std::string name = path.substr(path.rfind('/') + 1);
        writeTemplate(path, R"({"name": ")" + name + R"(", "components": [{"type": "LineTestItem"}]})");
    }

    // A saved record for the line (unlocked unless told otherwise).
    std::shared_ptr<EngineInfo> record(int id, int lv, int rebirthLv = 0, int state = 2) {
        auto info = game->getEngineInfo(id);
        if (!info) info = game->createEngineInfo(id);
        info->lv = lv;
        info->rebirthLv = rebirthLv;
        info->state = state;
        return info;
    }

    // A line object with its parts wired as the line templates wire them.
    Engine& makeLine(int id) {
        auto& root = world->CreateObject("line" + std::to_string(id));
        auto& inObj = root.CreateChild("BeltIn");
        auto& bin = inObj.AddComponent<BeltEngine>();
        auto& machine = inObj.CreateChild("MaterialMachine").AddComponent<MaterialMachine>();
        auto& grinder = inObj.CreateChild("GearGrinder").AddComponent<TestGrinder>();
        bin.materialMachine.set(&machine);
        bin.gearGrinder.set(&grinder);
        auto& outObj = root.CreateChild("BeltOut");
        auto& bout = outObj.AddComponent<BeltEngine>();
        auto& cream = outObj.CreateChild("IceCream").AddComponent<TestCream>();
        bout.iceCream.set(&cream);
        auto& ui = root.CreateChild("EngineUI").AddComponent<EngineUI>();
        auto& line = root.AddComponent<Engine>();
        line.beltIn.set(&bin);
        line.beltOut.set(&bout);
        line.engineUI.set(&ui);
        line.engineType = static_cast<EngineType>((id - 1) % 3);
        return line;
    }

    // A running line: record, object, init.
    Engine& runLine(int id, int lv, int rebirthLv = 0) {
        record(id, lv, rebirthLv);
        Engine& line = makeLine(id);
        line.init(id, 1);
        return line;
    }

    static TestGrinder& grinderOf(Engine& line) {
        return *static_cast<TestGrinder*>(line.in()->grinder());
    }
    static TestCream& creamOf(Engine& line) {
        return *static_cast<TestCream*>(line.out()->cream());
    }

    std::filesystem::path assets;
    MyPool* pool = nullptr;
};

} // namespace linetest
