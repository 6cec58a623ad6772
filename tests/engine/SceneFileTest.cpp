// Scenes described in JSON: what gets built, and what is refused.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/res/Resources.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/World.h"
#include "tests/engine/EngineTestSupport.h"

namespace {

using engtest::Events;

// Registered by name, so it can only report through a shared log.
struct Flavour : eng::Component {
    static inline Events* log = nullptr;
    std::string name = "unset";
    int scoops = 0;
    void Deserialize(const nlohmann::json& f) override {
        name = f.value("name", name);
        scoops = f.value("scoops", scoops);
        note("Deserialize");
    }
    void Awake() override { note("Awake"); }
    void OnEnable() override { note("OnEnable"); }
    void note(const std::string& what) {
        if (log) log->push_back(name + ":" + what);
    }
};

constexpr const char* kParlour = R"({
  "name": "Parlour",
  "objects": [
    { "name": "Counter",
      "transform": { "position": [1, 2, 3], "rotation": 30, "scale": [2, 4] },
      "components": [ { "type": "EngineTest.Flavour", "fields": { "name": "vanilla", "scoops": 2 } } ],
      "children": [
        { "name": "Cone",
          "components": [ { "type": "EngineTest.Flavour", "enabled": false, "fields": { "name": "cone" } } ] }
      ] },
    { "name": "Freezer", "active": false,
      "components": [ { "type": "EngineTest.Flavour", "fields": { "name": "frozen" } } ],
      "children": [ { "name": "Tray", "components": [ { "type": "EngineTest.Flavour", "fields": { "name": "tray" } } ] } ] }
  ]
})";

class EngineSceneFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::ComponentRegistry::add<Flavour>("EngineTest.Flavour");
        Flavour::log = &log;
        m_oldRoot = eng::Resources::root();
        eng::Resources::setRoot(dir.path());
        std::filesystem::create_directories(dir / "Resources/Scenes");
    }
    void TearDown() override {
        eng::Resources::setRoot(m_oldRoot);
        Flavour::log = nullptr;
    }
    void writeScene(const std::string& name, const std::string& text) {
        std::ofstream(dir / ("Resources/Scenes/" + name + ".json")) << text;
    }

    engtest::TempDir dir;
    engtest::FreshClocks clocks;
    eng::World world;
    Events log;

private:
    std::filesystem::path m_oldRoot;
};

TEST_F(EngineSceneFileTest, BuildsTheTreeWithItsFieldsAndWakesOnlyActiveObjects) {
    writeScene("Parlour", kParlour);
    ASSERT_TRUE(world.hasScene("Parlour"));
    auto load = world.LoadSceneAsync("Parlour");
    for (int i = 0; i < 3; ++i) world.frame(0.25f);
    ASSERT_TRUE(load->isDone);
    ASSERT_FALSE(load->failed);

    // Fields arrive before anything wakes; the disabled component wakes but is
    // not enabled; the inactive subtree sleeps.
    const Events expected{"vanilla:Deserialize", "cone:Deserialize", "frozen:Deserialize",
                          "tray:Deserialize",    "vanilla:Awake",    "vanilla:OnEnable",
                          "cone:Awake"};
    EXPECT_EQ(log, expected);

    auto* counter = world.Find("Counter");
    ASSERT_NE(counter, nullptr);
    auto* f = counter->GetComponent<Flavour>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->scoops, 2);
    const auto& t = counter->transform();
    EXPECT_EQ(t.localPosition(), (eng::Vec3{1, 2, 3}));
    EXPECT_FLOAT_EQ(t.localRotation(), 30.0f);
    EXPECT_EQ(t.localScale(), (eng::Vec3{2, 4, 1}));
    EXPECT_FALSE(world.Find("Counter/Cone")->GetComponent<Flavour>()->enabled());

    auto* freezer = world.Find("Freezer");
    ASSERT_NE(freezer, nullptr);
    EXPECT_FALSE(freezer->activeSelf());
    EXPECT_FALSE(freezer->GetComponent<Flavour>()->awoken());
    log.clear();
    freezer->SetActive(true);
    EXPECT_EQ(log, (Events{"frozen:Awake", "frozen:OnEnable", "tray:Awake", "tray:OnEnable"}));
}

TEST_F(EngineSceneFileTest, BadDescriptionsAreRefusedWithAReason) {
    struct Case {
        const char* name;
        const char* json;
        const char* reason; // part of the error
    };
    const Case cases[] = {
        {"unknown component type",
         R"({"objects":[{"name":"A","children":[{"name":"B","components":[{"type":"NoSuchThing"}]}]}]})",
         "NoSuchThing\" on A/B"},
        {"no objects array", R"({"name":"x"})", "objects"},
        {"objects is not an array", R"({"objects":{}})", "objects"},
        {"node is not an object", R"({"objects":[42]})", "not a JSON object"},
        {"position of words", R"({"objects":[{"transform":{"position":["a",1]}}]})", "bad value"},
        {"rotation of words", R"({"objects":[{"transform":{"rotation":"left"}}]})", "bad value"},
        {"component without a type", R"({"objects":[{"components":[{}]}]})", "unknown component"},
        {"component that is a number", R"({"objects":[{"components":[7]}]})", "bad value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Scene scene("S");
        std::string error;
        EXPECT_FALSE(eng::SceneFile::buildFromJson(nlohmann::json::parse(c.json), scene, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST_F(EngineSceneFileTest, ASceneThatDoesNotBuildFailsToLoadAndTheGameGoesOn) {
    engtest::LogCapture capture;
    writeScene("Broken", R"({"objects":[{"name":"A","components":[{"type":"NoSuchThing"}]}]})");
    writeScene("Garbled", "{ not json");
    world.CreateObject("Still here");
    for (const char* name : {"Broken", "Garbled"}) {
        SCOPED_TRACE(name);
        auto load = world.LoadSceneAsync(name);
        for (int i = 0; i < 3; ++i) world.frame(0.25f);
        EXPECT_TRUE(load->failed);
        EXPECT_TRUE(load->isDone);
        EXPECT_NE(world.Find("Still here"), nullptr);
    }
    EXPECT_EQ(capture.errors.size(), 2u);
}

} // namespace
