// Templates by resource path and the named object pools.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Time.h"
#include "engine/pool/ObjectPool.h"
#include "engine/scene/Prefabs.h"
#include "engine/res/Resources.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "tests/engine/EngineTestSupport.h"

namespace {
// Checks how JSON templates become live objects, and how named pools hand out copies, take them
// back and replace lost ones. The probe component writes its label and the callback's name to a
// static log, from which a test reads the exact wake order or sees that nothing woke. The fixture
// registers the probe before a template can name it, and empties the template cache and the log so
// that no test sees another's leftovers.
struct TestProbe : eng::Component {
    static inline std::vector<std::string> log;
    // Stays "?" in the log if a probe wakes before its fields were read.
    std::string label = "?";
    void Deserialize(eng::FieldReader& f) override { f.read("label", label); }
    void Awake() override { log.push_back(label + ":Awake"); }
    void OnEnable() override { log.push_back(label + ":OnEnable"); }
    void OnDisable() override { log.push_back(label + ":OnDisable"); }
};

class PrefabPoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Time::reset();
        eng::ComponentRegistry::add<TestProbe>("TestProbe");
        eng::Resources::setRoot(std::string(SW_TEST_DATA_DIR) + "/res");
        eng::Prefabs::clearCache();
        TestProbe::log.clear();
    }
    // The pool manager is one shared instance, so it is emptied here, before the fixture's world
    // is destroyed along with the objects in it.
    void TearDown() override { eng::PoolManager::instance().clear(); }
    eng::World world;
};
} // namespace

TEST_F(PrefabPoolTest, TemplateCopiesWakeWholeAndFindChildrenByPath) {
    eng::GameObject* a = eng::Prefabs::Instantiate("Prefabs/UI/testPanel");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->name(), "testPanel");
    EXPECT_TRUE(a->Find("PanelInfo/CollectButton"));
    EXPECT_FALSE(a->Find("PanelInfo/Missing"));
    EXPECT_EQ(a->transform().localScale().x, 2.0f);
    // Both probes exist before either wakes; the inactive one waits.
    EXPECT_EQ(TestProbe::log, (std::vector<std::string>{"panel:Awake", "panel:OnEnable",
                                                         "button:Awake", "button:OnEnable"}));
    eng::GameObject* b = eng::Prefabs::Instantiate("Prefabs/UI/testPanel", a);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->parent(), a);
    EXPECT_NE(b->Find("PanelInfo/CollectButton"), a->Find("PanelInfo/CollectButton"));
    EXPECT_FALSE(eng::Prefabs::Instantiate("Prefabs/UI/none"));
    // The indexes follow the same path as Find above: the first child is PanelInfo, and its first
    // child is CollectButton.
    const auto back = eng::Prefabs::toJson(*a);
    EXPECT_EQ(back["children"][0]["children"][0]["name"], "CollectButton");
    EXPECT_EQ(back["components"][0]["type"], "TestProbe");
}

TEST_F(PrefabPoolTest, ABrokenTemplateIsRefusedByFileAndKeyAndLeavesNothingBehind) {
    auto& holder = world.CreateObject("holder");
    engtest::LogCapture capture;
    const auto broken = nlohmann::json::parse(R"({ "name": "Panel", "children": [
        { "name": "Close", "components": [ { "type": "TestProbe", "fields": { "label": 12 } } ] } ] })");
    // The node comes from memory; the path only tells the error message which file to blame.
    // Panel/Close is put together from the names of the nested nodes.
    EXPECT_EQ(eng::Prefabs::InstantiateNode(broken, &holder, "Prefabs/UI/setUI.json"), nullptr);
    ASSERT_EQ(capture.errors.size(), 1u);
    EXPECT_NE(capture.errors[0].find("Prefabs/UI/setUI.json: node 'Panel/Close', component "
                                     "TestProbe, key 'label': expected a string, got 12"),
              std::string::npos)
        << capture.errors[0];
    // The root's own switch is checked too, though the copy is built switched off.
    EXPECT_EQ(eng::Prefabs::InstantiateNode(nlohmann::json::parse(R"({ "active": "yes" })"),
                                            &holder, "Prefabs/UI/setUI.json"),
              nullptr);
    ASSERT_EQ(capture.errors.size(), 2u);
    EXPECT_NE(capture.errors[1].find("key 'active': expected true or false, got \"yes\""),
              std::string::npos)
        << capture.errors[1];
    // Gives any late wake-up or removal a frame to happen, so the two checks below see the settled
    // state.
    world.frame(0.0f);
    EXPECT_TRUE(holder.children().empty());
    EXPECT_TRUE(TestProbe::log.empty()); // the half-built copy never woke
}

// Two copies are made in advance, so the third take has to create one. Afterwards only the object
// given back is parked, which is why the next take must return that very pointer. Giving it back
// twice is refused, as the pool could otherwise hand one object to two owners.
TEST_F(PrefabPoolTest, PoolsParkAndReuseObjects) {
    auto& pools = eng::PoolManager::instance();
    pools.registerPool("panel", "Prefabs/UI/testPanel", 2);
    EXPECT_EQ(pools.parkedCount("panel"), 2u);
    EXPECT_TRUE(TestProbe::log.empty()); // parked objects do not wake

    auto& holder = world.CreateObject("line");
    eng::GameObject* one = pools.take("panel", &holder);
    eng::GameObject* two = pools.take("panel", &holder);
    eng::GameObject* three = pools.take("panel", &holder); // made on demand
    ASSERT_TRUE(one && two && three);
    EXPECT_TRUE(one->activeInHierarchy());
    EXPECT_EQ(one->parent(), &holder);
    EXPECT_EQ(pools.liveCount("panel"), 3u);
    EXPECT_EQ(pools.parkedCount("panel"), 0u);

    EXPECT_TRUE(pools.giveBack("panel", two));
    EXPECT_FALSE(two->activeInHierarchy());
    EXPECT_FALSE(pools.giveBack("panel", two)); // not out any more
    auto& stranger = world.CreateObject("stranger");
    EXPECT_FALSE(pools.giveBack("panel", &stranger));
    EXPECT_EQ(pools.take("panel", &holder), two); // reused, not made again
    EXPECT_EQ(pools.take("nope"), nullptr);
}

// The pool must notice objects that were destroyed without its knowledge, both parked and handed
// out. Ids are compared, not pointers, because a new object may be given the freed one's address;
// the id is copied first, since parked must not be followed after the frame below.
TEST_F(PrefabPoolTest, ObjectsDestroyedByOthersAreNeitherHandedOutNorCounted) {
    auto& pools = eng::PoolManager::instance();
    pools.registerPool("panel", "Prefabs/UI/testPanel", 1);
    auto& holder = world.CreateObject("line");
    eng::GameObject* out = pools.take("panel", &holder);
    eng::GameObject* parked = pools.take("panel", &holder);
    ASSERT_TRUE(out && parked);
    ASSERT_TRUE(pools.giveBack("panel", parked));
    const eng::ObjectId parkedId = parked->id();
    world.Destroy(*parked); // while parked
    world.Destroy(*out);    // while out
    world.frame(0.25f);
    EXPECT_EQ(pools.parkedCount("panel"), 0u);
    EXPECT_EQ(pools.liveCount("panel"), 0u);

    eng::GameObject* fresh = pools.take("panel", &holder);
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh->id(), parkedId) << "made anew, not the freed one handed out again";
    EXPECT_TRUE(fresh->activeInHierarchy());
    EXPECT_EQ(pools.liveCount("panel"), 1u);
}
