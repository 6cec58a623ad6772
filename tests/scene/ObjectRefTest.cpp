// References between objects written in scene and template files, templates
// inside templates, and writing built objects back with their wiring.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/res/Resources.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ObjectRef.h"
#include "engine/scene/Prefabs.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SourceFields.h"
#include "engine/scene/World.h"
#include "tests/engine/EngineTestSupport.h"

namespace {

using engtest::Events;

// A label and nothing else, which makes it the simplest target for a typed reference. A node that
// lists only the type keeps an empty label.
struct Tag : eng::Component {
    std::string label;
    void Deserialize(eng::FieldReader& f) override { f.read("label", label); }
};

// Wired in data; writes what its references reach when it wakes.
struct Wired : eng::Component {
    // Shared by every Wired, since the build creates the components and a test cannot hand each
    // one its log. While it is null, Awake writes nothing.
    static inline Events* log = nullptr;
    std::string label;
    eng::ObjectRef<eng::GameObject> target;
    eng::ObjectRef<Tag> tag;
    std::vector<eng::ObjectRef<Tag>> tags;
    // The keys hold paths, not objects, and the objects they name may be listed later in the same
    // file. Nothing here follows a reference; Awake is the first place that does.
    void Deserialize(eng::FieldReader& f) override {
        f.read("label", label);
        eng::readRef(f, "target", target);
        eng::readRef(f, "tag", tag);
        eng::readRefs(f, "tags", tags);
    }
    // Writes one entry per component, as label:target,tag and then each element of tags, with "-"
    // for an empty reference. A target named BeltIn whose Tag says "in" gives "engine:BeltIn,in"
    // before the list. A reference bound too late would therefore show up as "-".
    void Awake() override {
        if (!log) return;
        std::string s = label + ":" + (target ? target->name() : "-") + "," +
                        (tag ? tag->label : "-");
        for (auto& t : tags) s += "," + (t ? t->label : std::string("-"));
        log->push_back(s);
    }
};

// Builds a template of its own while it is read: a build inside a build.
struct Builds : eng::Component {
    // Read after the inner build has run, so it resolves only if that build left the outer one's
    // pending references alone.
    eng::ObjectRef<Tag> own;
    eng::GameObject* made = nullptr;
    void Deserialize(eng::FieldReader& f) override {
        // The inner build has to come before the readRef below, or the test would not show that
        // the outer build carries on afterwards. Its parent is a separate world object, so the
        // made belt does not become part of the outer template.
        made = eng::Prefabs::Instantiate("Prefabs/BeltIn", &eng::World::current()->CreateObject("Side"));
        eng::readRef(f, "own", own);
    }
};

// Gives each test its own resource folder, world and log. Templates are either written to that
// folder and built by path, or passed as JSON text and built directly; what woke is then read from
// the log.
class ObjectRefTest : public ::testing::Test {
protected:
    void SetUp() override {
        // These names are what the JSON gives as "type" and what error messages print, so changing
        // one means changing the test data and the expected texts with it.
        eng::ComponentRegistry::add<Tag>("SceneTest.Tag");
        eng::ComponentRegistry::add<Wired>("SceneTest.Wired");
        eng::ComponentRegistry::add<Builds>("SceneTest.Builds");
        Wired::log = &log;
        m_oldRoot = eng::Resources::root();
        eng::Resources::setRoot(dir.path());
        std::filesystem::create_directories(dir / "Resources/Scenes");
        std::filesystem::create_directories(dir / "Resources/Prefabs");
        // Different tests write different folders under the same template path, such as
        // Prefabs/BeltIn. Parsed files are kept by the cache, so it is emptied on both sides of a
        // test to keep one test's templates out of the next.
        eng::Prefabs::clearCache();
    }
    void TearDown() override {
        eng::Prefabs::clearCache();
        eng::Resources::setRoot(m_oldRoot);
        // The pointer is static and the log belongs to the fixture, so leaving it set would let a
        // Wired that wakes in a later test write into a destroyed vector.
        Wired::log = nullptr;
    }
    // Takes the path in the form Instantiate uses, without the folder or the extension:
    // "Prefabs/BeltIn" becomes Resources/Prefabs/BeltIn.json. The stream is a temporary, so the
    // file is closed and complete when this returns.
    void write(const std::string& path, const std::string& text) {
        std::ofstream(dir / ("Resources/" + path + ".json")) << text;
    }
    // Builds a node and gives the error it was refused with, "" when it built.
    std::string refusal(const std::string& node, const std::string& file = "Prefabs/T.json") {
        std::string error;
        eng::Scene scene("S");
        // Goes to SceneFile directly instead of through Prefabs, because here the error comes back
        // as text and not only in the log. The file name only labels the node; no such file has to
        // exist.
        if (eng::SceneFile::instantiate(nlohmann::json::parse(node), nullptr, &scene, error, file))
            return "";
        // An empty text means success to the callers, so a refusal that gives no reason is turned
        // into a visible one.
        return error.empty() ? "(refused without a reason)" : error;
    }

    engtest::TempDir dir;
    engtest::FreshClocks clocks;
    eng::World world;
    Events log;

private:
    std::filesystem::path m_oldRoot;
};

// The tags cover each form a path can take: "" and "." both mean the template's own root, then a
// path to a child, then null for an empty reference. The Wired is listed before the children it
// points to.
constexpr const char* kLine = R"({
  "name": "line0",
  "components": [ { "type": "SceneTest.Tag", "fields": { "label": "root" } },
                  { "type": "SceneTest.Wired", "fields": { "label": "engine",
                      "target": "Belts/BeltIn", "tag": "Belts/BeltIn",
                      "tags": ["", ".", "Belts/BeltOut", null] } } ],
  "children": [ { "name": "Belts", "children": [
      { "name": "BeltIn", "components": [ { "type": "SceneTest.Tag", "fields": { "label": "in" } } ] },
      { "name": "BeltOut", "components": [ { "type": "SceneTest.Tag", "fields": { "label": "out" } } ] } ] } ]
})";

TEST_F(ObjectRefTest, TemplateReferencesAreBoundBeforeAnythingWakes) {
    eng::GameObject* line = eng::Prefabs::InstantiateNode(nlohmann::json::parse(kLine));
    ASSERT_NE(line, nullptr);
    // One entry, read from left to right: the target's name BeltIn, its Tag "in", "root" twice for
    // "" and ".", "out" for BeltOut and "-" for null.
    EXPECT_EQ(log, (Events{"engine:BeltIn,in,root,root,out,-"}));
    auto* w = line->GetComponent<Wired>();
    // The same path text serves both fields. A reference to a GameObject gives the object itself,
    // while a reference to a Tag gives that object's Tag component.
    EXPECT_EQ(w->target.get(), line->Find("Belts/BeltIn"));
    EXPECT_EQ(w->tag.get(), line->Find("Belts/BeltIn")->GetComponent<Tag>());
    ASSERT_EQ(w->tags.size(), 4u);
    EXPECT_EQ(w->tags[0].get(), line->GetComponent<Tag>());
    EXPECT_FALSE(w->tags[3]);

    // A second copy is wired to its own parts.
    eng::GameObject* again = eng::Prefabs::InstantiateNode(nlohmann::json::parse(kLine));
    // Both copies have the same names in the same world, so a lookup by name across the world
    // could find the first copy's belt.
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetComponent<Wired>()->target.get(), again->Find("Belts/BeltIn"));
}

TEST_F(ObjectRefTest, SceneReferencesStartWithARootNameAndAreBoundBeforeAwake) {
    // Counter points to Freezer, a root listed after it, and to a Tag listed after its own Wired.
    // Binding therefore has to wait until all the roots are built.
    write("Scenes/Parlour", R"({ "objects": [
        { "name": "Counter", "components": [ { "type": "SceneTest.Wired", "fields": {
            "label": "counter", "target": "Freezer/Tray", "tag": "Freezer/Tray", "tags": ["Counter"] } },
            { "type": "SceneTest.Tag", "fields": { "label": "counter" } } ] },
        { "name": "Freezer", "children": [ { "name": "Tray",
            "components": [ { "type": "SceneTest.Tag", "fields": { "label": "tray" } } ] } ] } ] })");
    auto load = world.LoadScene("Parlour");
    // The load completes within a world frame, not inside LoadScene, so isDone is checked only
    // after this call. A finished load can still have failed, which is why both flags are checked.
    world.frame(0.1f);
    ASSERT_TRUE(load->isDone && !load->failed);
    EXPECT_EQ(log, (Events{"counter:Tray,tray,counter"}));
    EXPECT_EQ(world.Find("Counter")->GetComponent<Wired>()->target.get(), world.Find("Freezer/Tray"));
}

TEST_F(ObjectRefTest, ReferencesThatDoNotResolveRefuseTheBuildByFileNodeComponentAndKey) {
    struct Case {
        const char* name;
        const char* fields;
        const char* reason;
    };
    // The first case spells out the whole message, from file to known children; the others match
    // the part that differs. List elements are counted from zero, so the second of two paths is
    // reported as tags[1], while a list of the wrong kind is reported under the key alone.
    const Case cases[] = {
        {"missing step", R"({"target": "Belts/BeltIn"})",
         "Prefabs/Lines/line0.json: node 'line0/Engine', component SceneTest.Wired, key 'target': "
         "no object 'Belts/BeltIn' in this template (children of 'Belts': BeltOut)"},
        {"missing first step", R"({"target": "Bolts"})",
         "key 'target': no object 'Bolts' in this template (children of the root: Belts, Engine)"},
        {"wrong type", R"({"tag": "Belts"})",
         "key 'tag': object 'Belts' has no SceneTest.Tag component"},
        {"list element", R"({"tags": ["Belts/BeltOut", "Belts/Nope"]})",
         "key 'tags[1]': no object 'Belts/Nope' in this template (children of 'Belts': BeltOut)"},
        {"not a path", R"({"target": 3})", "key 'target': expected a path to an object"},
        {"list of numbers", R"({"tags": [1]})", "key 'tags': expected an array of paths"},
        {"absolute, missing", R"({"target": "/Nowhere/Else"})",
         "key 'target': no object '/Nowhere/Else' in the world"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fields of the case are spliced into the Engine node, and the closing text ends the
        // component, its list, Engine, the children and the root. Paths start at line0 even though
        // the component sits on Engine, so "Belts" is found and "Belts/BeltIn" is not.
        const std::string node = R"({"name": "line0", "children": [
            {"name": "Belts", "children": [ {"name": "BeltOut",
                "components": [{"type": "SceneTest.Tag"}]} ]},
            {"name": "Engine", "components": [{"type": "SceneTest.Wired", "fields": )" +
                                 std::string(c.fields) + "}]}]}";
        const std::string error = refusal(node, "Prefabs/Lines/line0.json");
        // If the node builds after all, the error is empty and the search fails as well, so this
        // one check covers a missing refusal and a wrong message.
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    // In a scene no path names "the root".
    eng::Scene scene("S");
    std::string error;
    // A template accepts the same empty path as its root, as the first tag in kLine does. A scene
    // has a list of roots, so the empty path is refused.
    EXPECT_FALSE(eng::SceneFile::buildFromJson(
        nlohmann::json::parse(R"({"objects": [{"name": "A", "components": [
            {"type": "SceneTest.Wired", "fields": {"target": ""}}]}]})"),
        scene, error, "Scenes/s.json"));
    EXPECT_NE(error.find("Scenes/s.json: node 'A', component SceneTest.Wired, key 'target': a "
                         "path in a scene starts with the name of one of its root objects"),
              std::string::npos)
        << error;
}

TEST_F(ObjectRefTest, ARefusedCopyLeavesNothingAwakeOrBehind) {
    auto& holder = world.CreateObject("holder");
    // InstantiateNode reports a refusal with a null result and a logged error, so the log has to
    // be captured to count it.
    engtest::LogCapture capture;
    EXPECT_EQ(eng::Prefabs::InstantiateNode(nlohmann::json::parse(R"({"name": "P",
        "components": [{"type": "SceneTest.Wired", "fields": {"label": "p", "target": "Gone"}}]})"),
                                            &holder),
              nullptr);
    // Gives anything delayed its chance to run: a part of the refused copy that was still waiting
    // to wake would write to the log during this frame.
    world.frame(0.0f);
    EXPECT_TRUE(holder.children().empty());
    EXPECT_TRUE(log.empty());
    ASSERT_EQ(capture.errors.size(), 1u);
}

TEST_F(ObjectRefTest, OutsideABuildAReferenceIsAnError) {
    eng::ContentErrors errors;
    const auto fields = nlohmann::json::parse(R"({"target": "A"})");
    // A reader made by hand has fields and a place name but no build behind it, so there is no
    // tree in which a path could be looked up. The failure is collected in errors under that place
    // name.
    eng::FieldReader f(fields, "by hand", errors);
    eng::ObjectRef<eng::GameObject> ref;
    EXPECT_FALSE(eng::readRef(f, "target", ref));
    ASSERT_TRUE(errors.failed());
    EXPECT_NE(errors.errors()[0].find("by hand, key 'target': a reference is read only while a "
                                      "scene or template is built"),
              std::string::npos)
        << errors.errors()[0];
}

// Its own paths start at BeltIn, so "Cap" has to keep working when the belt is nested deeper. The
// scale is there to be overridden by the line.
constexpr const char* kBeltIn = R"({
  "name": "BeltIn", "transform": { "scale": [2, 2] },
  "components": [ { "type": "SceneTest.Wired", "fields": { "label": "belt", "target": "Cap", "tag": "Cap" } } ],
  "children": [ { "name": "Cap", "components": [ { "type": "SceneTest.Tag", "fields": { "label": "cap" } } ] } ]
})";

// The belt alone and inside a line, with the line's overrides and its own
// references into the belt.
constexpr const char* kNestedLine = R"({
  "name": "Line",
  "components": [ { "type": "SceneTest.Wired", "fields": { "label": "line",
      "target": "In/Extra", "tag": "In/Cap", "tags": ["In/Cap", "In/Extra"] } } ],
  "children": [
    { "prefab": "Prefabs/BeltIn", "name": "In", "transform": { "position": [5, 0] },
      "components": [ { "type": "SceneTest.Wired", "fields": { "label": "in", "tags": ["In/Extra", "/Silo"] } },
                      { "type": "SceneTest.Tag", "fields": { "label": "added" } } ],
      "children": [ { "name": "Extra", "components": [ { "type": "SceneTest.Tag", "fields": { "label": "extra" } } ] } ] } ]
})";

TEST_F(ObjectRefTest, NestedTemplatesResolveTheirOwnPathsAndTakeTheOuterNodesOverrides) {
    write("Prefabs/BeltIn", kBeltIn);
    write("Prefabs/Line", kNestedLine);
    // "/Silo" is looked up in the world and not in the template, so the object and its Tag must
    // exist before the line is built.
    world.CreateObject("Silo").AddComponent<Tag>().label = "silo";
    eng::GameObject* line = eng::Prefabs::Instantiate("Prefabs/Line");
    ASSERT_NE(line, nullptr);
    eng::GameObject* in = line->Find("In");
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(in->transform().localPosition(), (eng::Vec3{5, 0, 0}));
    EXPECT_EQ(in->transform().localScale(), (eng::Vec3{1, 1, 1})); // replaced as a whole
    // The template's children come first and those added by the outer node follow.
    ASSERT_EQ(in->children().size(), 2u);
    EXPECT_EQ(in->children()[0]->name(), "Cap");
    EXPECT_EQ(in->children()[1]->name(), "Extra");
    // Two and not three: the outer Wired is merged into the template's Wired key by key, while Tag
    // is a type the belt's root did not have and is appended. In the merge label changes to "in",
    // target and tag keep the template's values and tags is added.
    ASSERT_EQ(in->components().size(), 2u);

    // The template's own keys resolve in the template; the override's in the line.
    auto* belt = in->GetComponent<Wired>();
    EXPECT_EQ(belt->label, "in");
    EXPECT_EQ(belt->target.get(), in->Find("Cap"));
    EXPECT_EQ(belt->tag->label, "cap");
    ASSERT_EQ(belt->tags.size(), 2u);
    EXPECT_EQ(belt->tags[0]->label, "extra");
    EXPECT_EQ(belt->tags[1]->label, "silo");
    EXPECT_EQ(in->GetComponent<Tag>()->label, "added");
    auto* lineWired = line->GetComponent<Wired>();
    // The line's paths see the belt after merging, so they reach both Extra, which the outer node
    // added, and Cap, which comes from the belt's file.
    EXPECT_EQ(lineWired->target.get(), in->Find("Extra"));
    EXPECT_EQ(lineWired->tag->label, "cap");
    // Every reference was bound before the first Awake.
    EXPECT_EQ(log, (Events{"line:Extra,cap,cap,extra", "in:Cap,cap,extra,silo"}));
}

TEST_F(ObjectRefTest, CopiesShareTheParsedFileAndBuildsInsideBuildsKeepTheirOwnReferences) {
    write("Prefabs/BeltIn", kBeltIn);
    eng::GameObject* a = eng::Prefabs::Instantiate("Prefabs/BeltIn");
    eng::GameObject* b = eng::Prefabs::Instantiate("Prefabs/BeltIn");
    ASSERT_TRUE(a && b);
    // source() gives the fields a component was read from. The same pointer in both copies shows
    // that the parsed JSON is shared, so changing it through one copy would change the other too.
    const eng::SourceFields* fa = a->Find("Cap")->GetComponent<Tag>()->source();
    const eng::SourceFields* fb = b->Find("Cap")->GetComponent<Tag>()->source();
    ASSERT_TRUE(fa && fb);
    EXPECT_EQ(fa->fields.get(), fb->fields.get());

    // Reading Builds starts a second build in the middle of this one. Afterwards "Part" must
    // resolve in O and "Cap" in the inner belt, with neither looked up in the other's tree.
    eng::GameObject* outer = eng::Prefabs::InstantiateNode(nlohmann::json::parse(R"({"name": "O",
        "components": [{"type": "SceneTest.Builds", "fields": {"own": "Part"}}],
        "children": [{"name": "Part", "components": [{"type": "SceneTest.Tag",
                      "fields": {"label": "part"}}]}]})"));
    ASSERT_NE(outer, nullptr);
    auto* builds = outer->GetComponent<Builds>();
    EXPECT_EQ(builds->own->label, "part");
    ASSERT_NE(builds->made, nullptr);
    EXPECT_EQ(builds->made->GetComponent<Wired>()->target.get(), builds->made->Find("Cap"));
}

TEST_F(ObjectRefTest, AnOverrideThatDoesNotResolveNamesTheOuterFile) {
    write("Prefabs/BeltIn", kBeltIn);
    // Cap does exist inside the belt, but an override's path starts at the root of the file that
    // wrote it. From Line the only child is BeltIn, so the path that would work is "BeltIn/Cap".
    // The nested node has no name of its own and takes the template's.
    const std::string error = refusal(R"({"name": "Line", "children": [{"prefab": "Prefabs/BeltIn",
        "components": [{"type": "SceneTest.Wired", "fields": {"target": "Cap"}}]}]})",
                                      "Prefabs/Line.json");
    EXPECT_NE(error.find("Prefabs/Line.json: node 'Line/BeltIn', component SceneTest.Wired, key "
                         "'target': no object 'Cap' in this template (children of the root: BeltIn)"),
              std::string::npos)
        << error;
}

TEST_F(ObjectRefTest, MissingAndSelfIncludingTemplatesAreRefusedByName) {
    // A includes B and B includes A, a loop over two files; Self is the shortest loop, a root that
    // names its own file. Without a check on the chain, either would be expanded without end.
    write("Prefabs/A", R"({"name": "A", "children": [{"name": "Slot", "prefab": "Prefabs/B"}]})");
    write("Prefabs/B", R"({"name": "B", "children": [{"prefab": "Prefabs/A"}]})");
    write("Prefabs/Self", R"({"name": "Self", "prefab": "Prefabs/Self"})");
    engtest::LogCapture capture;
    EXPECT_EQ(eng::Prefabs::Instantiate("Prefabs/A"), nullptr);
    EXPECT_EQ(eng::Prefabs::Instantiate("Prefabs/Self"), nullptr);
    // One error for each Instantiate call, in call order, although the loop through A is found two
    // files deep.
    ASSERT_EQ(capture.errors.size(), 2u);
    // The node at fault is the one in B that closes the loop, not the one in A where the build
    // began. The chain lists each file in the order it was entered and ends with the repeated one.
    EXPECT_NE(capture.errors[0].find("Prefabs/B.json: node 'B/GameObject', key 'prefab': the template "
                                     "includes itself: Prefabs/A.json -> Prefabs/B.json -> "
                                     "Prefabs/A.json"),
              std::string::npos)
        << capture.errors[0];
    EXPECT_NE(capture.errors[1].find("Prefabs/Self.json -> Prefabs/Self.json"), std::string::npos)
        << capture.errors[1];

    const std::string error = refusal(R"({"name": "L", "children": [{"name": "Slot",
                                          "prefab": "Prefabs/Nope"}]})");
    EXPECT_NE(error.find("Prefabs/T.json: node 'L/Slot', key 'prefab': template not found: "
                         "Prefabs/Nope"),
              std::string::npos)
        << error;
}

// Two builds of the same thing write the same JSON, references included.
TEST_F(ObjectRefTest, WritingBackAndBuildingAgainGivesTheSameTree) {
    write("Prefabs/BeltIn", kBeltIn);
    write("Prefabs/Line", kNestedLine);
    // The tag list holds references to Tag, so Silo needs that component for "/Silo" to bind. Its
    // label can stay empty, because only paths are written back.
    world.CreateObject("Silo").AddComponent<Tag>();
    eng::GameObject* line = eng::Prefabs::Instantiate("Prefabs/Line");
    ASSERT_NE(line, nullptr);
    const nlohmann::json first = eng::Prefabs::toJson(*line);
    const auto& fields = first["children"][0]["components"][0]["fields"];
    EXPECT_EQ(fields["label"], "in");
    // The belt's file says "Cap", but the tree is written as one template rooted at Line, so the
    // path gains the step "In". "/Silo" lies outside the tree and keeps its leading slash.
    EXPECT_EQ(fields["target"], "In/Cap") << fields;
    EXPECT_EQ(fields["tags"], (nlohmann::json{"In/Extra", "/Silo"}));
    EXPECT_EQ(first["components"][0]["fields"]["tags"], (nlohmann::json{"In/Cap", "In/Extra"}));

    eng::GameObject* copy = eng::Prefabs::InstantiateNode(first, nullptr, "copy");
    ASSERT_NE(copy, nullptr);
    // Building from the written JSON and writing again must change nothing; comparing the whole
    // document also covers names, transforms and component order.
    EXPECT_EQ(eng::Prefabs::toJson(*copy), first);
    EXPECT_EQ(copy->GetComponent<Wired>()->target.get(), copy->Find("In/Extra"));
}

TEST_F(ObjectRefTest, ACloneIsWiredToItselfInsideAndToTheSameTargetsOutside) {
    auto& silo = world.CreateObject("Silo");
    silo.AddComponent<Tag>().label = "silo";
    auto& holder = world.CreateObject("Holder");
    // Part lies inside the copied tree and Silo outside it. The clone must switch to its own Part
    // but share the one Silo, in single references and in lists alike.
    eng::GameObject* line = eng::Prefabs::InstantiateNode(nlohmann::json::parse(R"({"name": "L",
        "components": [{"type": "SceneTest.Wired", "fields": {"target": "Part", "tag": "/Silo",
                        "tags": ["Part", "/Silo"]}}],
        "children": [{"name": "Part", "components": [{"type": "SceneTest.Tag"}]}]})"),
                                                          &holder);
    ASSERT_NE(line, nullptr);
    // Code-made components write their type only, and are copied as such.
    line->AddComponent<Tag>().label = "made in code";

    eng::GameObject* clone = eng::Prefabs::Clone(*line, nullptr);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->parent(), nullptr);
    auto* w = clone->GetComponent<Wired>();
    EXPECT_EQ(w->target.get(), clone->Find("Part"));
    EXPECT_EQ(w->tag.get(), silo.GetComponent<Tag>());
    EXPECT_EQ(w->tags[0].get(), clone->Find("Part")->GetComponent<Tag>());
    EXPECT_EQ(w->tags[1].get(), silo.GetComponent<Tag>());
    ASSERT_EQ(clone->components().size(), 2u);
    // Index 1 is the Tag added in code, which is what makes the cast valid. Its label was set on
    // the object and not read from fields, so the clone starts with the default.
    EXPECT_EQ(static_cast<Tag&>(*clone->components()[1]).label, "");
    const auto written = eng::Prefabs::toJson(*line);
    EXPECT_FALSE(written["components"][1].contains("fields"));
}

TEST_F(ObjectRefTest, AReferenceToSomethingDestroyedReadsEmptyAndWritesNull) {
    eng::GameObject* line = eng::Prefabs::InstantiateNode(nlohmann::json::parse(kLine));
    ASSERT_NE(line, nullptr);
    auto* w = line->GetComponent<Wired>();
    // The object is removed only at the end of the frame, yet references must read empty from this
    // call on, or code running in between could use something that is on its way out.
    world.Destroy(*line->Find("Belts/BeltIn"));
    EXPECT_FALSE(w->target); // already while it waits for the end of the frame
    world.frame(0.0f);
    EXPECT_FALSE(w->target);
    EXPECT_FALSE(w->tag);
    // The list's third element points to BeltOut, a sibling that was not destroyed, so it must
    // keep its target.
    EXPECT_EQ(w->tags[2]->label, "out");
    const auto written = eng::Prefabs::toJson(*line);
    // Index 1 is the Wired, since kLine lists the Tag first. The key is still written, with null,
    // the same form that reads as an empty reference when the tree is built again.
    EXPECT_TRUE(written["components"][1]["fields"]["target"].is_null());
    // What was written builds again, the gone target as an empty reference.
    eng::GameObject* again = eng::Prefabs::InstantiateNode(written);
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->GetComponent<Wired>()->target);
    EXPECT_EQ(again->GetComponent<Wired>()->tags[2].get(), again->Find("Belts/BeltOut")->GetComponent<Tag>());
}

} // namespace
