// Scenes described in JSON: what gets built, and what is refused.

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <nlohmann/json.hpp>

#include "engine/core/Assert.h"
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
    // The fixture points this at its own list in SetUp and clears it in TearDown, because that
    // list dies with each test. While it is null, note() records nothing.
    static inline Events* log = nullptr;
    std::string name = "unset";
    int scoops = 0;
    void Deserialize(eng::FieldReader& f) override {
        // The name is read before the note is made, so the entry already carries it. An object
        // whose fields lack a name would report as "unset".
        f.read("name", name);
        f.read("scoops", scoops);
        note("Deserialize");
    }
    void Awake() override { note("Awake"); }
    void OnEnable() override { note("OnEnable"); }
    void note(const std::string& what) {
        if (log) log->push_back(name + ":" + what);
    }
};

// One tree covers the cases that differ on waking: an active object with an enabled component
// (Counter), a disabled component on an active object (Cone), and an inactive object with a child
// that is itself active (Freezer and Tray).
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

// Turns a temporary directory into the resource root, so a scene asked for as "Parlour" is read
// from Resources/Scenes/Parlour.json inside it. Members are destroyed in reverse order, log before
// world, so TearDown has to clear Flavour::log first.
class EngineSceneFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::ComponentRegistry::add<Flavour>("EngineTest.Flavour");
        Flavour::log = &log;
        // The root is shared by the whole process, so the old one is kept here and put back in
        // TearDown for whatever test runs next.
        m_oldRoot = eng::Resources::root();
        eng::Resources::setRoot(dir.path());
        // An ofstream does not create directories. Without this, writeScene would write nothing
        // and say nothing about it.
        std::filesystem::create_directories(dir / "Resources/Scenes");
    }
    void TearDown() override {
        eng::Resources::setRoot(m_oldRoot);
        Flavour::log = nullptr;
    }
    void writeScene(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // a test asks for the scene.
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
    // An async load is spread over several frames, so isDone is looked at only after three of
    // them.
    for (int i = 0; i < 3; ++i) world.frame(0.25f);
    ASSERT_TRUE(load->isDone);
    ASSERT_FALSE(load->failed);

    // Fields arrive before anything wakes; the disabled component wakes but is
    // not enabled; the inactive subtree sleeps.
    const Events expected{"vanilla:Deserialize", "cone:Deserialize", "frozen:Deserialize",
                          "tray:Deserialize",    "vanilla:Awake",    "vanilla:OnEnable",
                          "cone:Awake"};
    // All four Deserialize calls come first, parents before children in file order, and only then
    // does each object wake. Cone has "enabled": false and so gets Awake without OnEnable.
    EXPECT_EQ(log, expected);

    auto* counter = world.Find("Counter");
    ASSERT_NE(counter, nullptr);
    auto* f = counter->GetComponent<Flavour>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->scoops, 2);
    const auto& t = counter->transform();
    EXPECT_EQ(t.localPosition(), (eng::Vec3{1, 2, 3}));
    EXPECT_FLOAT_EQ(t.localRotation(), 30.0f);
    // The file gives two numbers, [2, 4], and the missing z becomes 1, which leaves that axis
    // unscaled.
    EXPECT_EQ(t.localScale(), (eng::Vec3{2, 4, 1}));
    EXPECT_FALSE(world.Find("Counter/Cone")->GetComponent<Flavour>()->enabled());

    auto* freezer = world.Find("Freezer");
    ASSERT_NE(freezer, nullptr);
    EXPECT_FALSE(freezer->activeSelf());
    // Find reaches inactive objects as well. The component exists with its fields read, but has
    // not had its Awake.
    EXPECT_FALSE(freezer->GetComponent<Flavour>()->awoken());
    log.clear();
    freezer->SetActive(true);
    // Activation wakes the subtree inside the SetActive call, with no frame needed: parent before
    // child, and each Awake followed directly by its own OnEnable.
    EXPECT_EQ(log, (Events{"frozen:Awake", "frozen:OnEnable", "tray:Awake", "tray:OnEnable"}));
}

// Each case holds one mistake. The reason needs to be only a part of the error, so short ones such
// as "objects" leave the wording free, while long ones fix the node path, the key and the
// offending value.
TEST_F(EngineSceneFileTest, BadDescriptionsAreRefusedWithAReason) {
    struct Case {
        const char* name;
        const char* json;
        const char* reason; // part of the error
    };
    // Nested nodes are named by their path, as in 'A/B', and list entries by index, as in
    // 'components[0].type'. Values are not converted: the text "2" is refused where an int is
    // wanted.
    const Case cases[] = {
        {"unknown component type",
         R"({"objects":[{"name":"A","children":[{"name":"B","components":[{"type":"NoSuchThing"}]}]}]})",
         "scene: node 'A/B', key 'components[0].type': expected a registered component type"},
        {"no objects array", R"({"name":"x"})", "objects"},
        {"objects is not an array", R"({"objects":{}})", "objects"},
        {"node is not an object", R"({"objects":[42]})", "expected an object, got 42"},
        {"position of words", R"({"objects":[{"name":"A","transform":{"position":["a",1]}}]})",
         "node 'A', key 'transform.position': expected [x, y] or [x, y, z], got [\"a\",1]"},
        {"rotation of words", R"({"objects":[{"transform":{"rotation":"left"}}]})",
         "key 'transform.rotation': expected a number, got \"left\""},
        {"component without a type", R"({"objects":[{"components":[{}]}]})",
         "key 'components[0].type'"},
        {"component that is a number", R"({"objects":[{"components":[7]}]})",
         "key 'components[0]': expected an object, got 7"},
        {"misspelt node key", R"({"objects":[{"name":"A","chidlren":[]}]})",
         "node 'A', key 'chidlren': unknown key"},
        {"field of the wrong type",
         R"({"objects":[{"name":"A","children":[{"name":"B","components":[
             {"type":"EngineTest.Flavour","fields":{"scoops":"2"}}]}]}]})",
         "scene: node 'A/B', component EngineTest.Flavour, key 'scoops': expected a whole number "
         "from -2147483648 to 2147483647, got \"2\""},
        {"unknown field",
         R"({"objects":[{"components":[{"type":"EngineTest.Flavour","fields":{"scops":2}}]}]})",
         "component EngineTest.Flavour, key 'scops': unknown key"},
        {"fields that are not an object",
         R"({"objects":[{"components":[{"type":"EngineTest.Flavour","fields":[1]}]}]})",
         "key 'components[0].fields': expected an object of the component's fields, got [1]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene for each case, so that nothing built before one refusal is carried into the
        // next.
        eng::Scene scene("S");
        std::string error;
        // Each text here is well-formed JSON, so parse succeeds and the refusal comes from
        // buildFromJson. Text that does not parse is tried through the world in the Garbled scene
        // below.
        EXPECT_FALSE(eng::SceneFile::buildFromJson(nlohmann::json::parse(c.json), scene, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST_F(EngineSceneFileTest, BuildingANodeWithNowhereToPutItIsAMisuse) {
    // The handler throws, which turns the failed assertion into something EXPECT_THROW can catch.
    // It is global, so the old one is kept and restored at the end.
    const auto old = eng::setAssertHandler(
        [](std::string_view, std::string_view message, std::string_view, int) {
            throw std::logic_error(std::string(message));
        });
    std::string error;
    // The two null arguments leave the new node with neither a scene nor a parent to go into.
    EXPECT_THROW(eng::SceneFile::instantiate(nlohmann::json::object(), nullptr, nullptr, error),
                 std::logic_error);
    eng::setAssertHandler(old);
}

TEST_F(EngineSceneFileTest, ASceneThatDoesNotBuildFailsToLoadAndTheGameGoesOn) {
    engtest::LogCapture capture;
    writeScene("Broken", R"({"objects":[{"name":"A","components":[{"type":"EngineTest.Flavour",
                                "fields":{"name":["vanilla"]}}]}]})");
    writeScene("Garbled", "{ not json");
    // Lives in the current scene, so finding it later shows that a failed load did not replace
    // that scene.
    world.CreateObject("Still here");
    for (const char* name : {"Broken", "Garbled"}) {
        SCOPED_TRACE(name);
        auto load = world.LoadSceneAsync(name);
        for (int i = 0; i < 3; ++i) world.frame(0.25f);
        EXPECT_TRUE(load->failed);
        // A failed load also counts as done, so code that waits on isDone alone does not wait
        // forever.
        EXPECT_TRUE(load->isDone);
        EXPECT_NE(world.Find("Still here"), nullptr);
    }
    // One error for each bad scene. This is an ASSERT because the lines below index into the list.
    ASSERT_EQ(capture.errors.size(), 2u);
    // Loaded through the world, the message begins with the scene's file, where buildFromJson on
    // its own begins with "scene:".
    EXPECT_NE(capture.errors[0].find("Scenes/Broken.json: node 'A', component EngineTest.Flavour, "
                                     "key 'name': expected a string, got [\"vanilla\"]"),
              std::string::npos)
        << capture.errors[0];
    EXPECT_NE(capture.errors[1].find("Scenes/Garbled.json: not JSON"), std::string::npos)
        << capture.errors[1];
}

} // namespace
