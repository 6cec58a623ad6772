// What the engine keeps of files read below the asset root belongs to that
// root: tools and tests move the root after start, and must then see the new
// root's files, not what an earlier one left behind.

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/res/Resources.h"
#include "engine/scene/Prefabs.h"
#include "engine/ui/Text.h"
#include "tests/engine/EngineTestSupport.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>

namespace {

// Checks that cached templates, clips, controllers and fonts follow the resource root. Each test
// writes small files into temporary directories, moves the root between them and reads through the
// normal loaders, so the content shows which root an answer came from. The root is static state;
// it is saved before a test and put back in TearDown, which runs even after a failed ASSERT or a
// skip.
class ResourceRoot : public ::testing::Test {
protected:
    void SetUp() override { m_old = eng::Resources::root(); }
    void TearDown() override { eng::Resources::setRoot(m_old); }

    static void write(const engtest::TempDir& root, const std::string& rel,
                      const std::string& text) {
        const auto path = root / rel;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }

private:
    std::filesystem::path m_old;
};

struct Kind {
    const char* what;
    const char* file;                            // below the root
    std::function<std::string(const char*)> doc; // a document that says the word
    std::function<std::string()> read;           // the word the cached copy says
};

TEST_F(ResourceRoot, TemplatesClipsAndControllersAreReadAgainWhenTheRootMoves) {
    const Kind kinds[] = {
        {"template", "Resources/Prefabs/Thing.json",
         [](const char* w) {
             return nlohmann::json{{"name", w}}.dump();
         },
         [] {
             auto doc = eng::Prefabs::load("Prefabs/Thing");
             return doc ? doc->value("name", "?") : "none";
         }},
        {"clip", "Resources/Animations/spin.json",
         [](const char* w) {
             // A clip has no text to carry the word, so it is coded as a length: 1 for "a", 2 for
             // "b". The reader below turns it back.
             return nlohmann::json{{"length", w[0] == 'a' ? 1 : 2}}.dump();
         },
         [] {
             auto clip = eng::AnimationClip::load("Animations/spin");
             return !clip ? "none" : clip->length == 1.0f ? "a" : "b";
         }},
        {"controller", "Resources/Animations/Gear.json",
         [](const char* w) { return std::string(R"({"states": [{"name": ")") + w + "\"}]}"; },
         [] {
             auto ctl = eng::AnimatorController::load("Animations/Gear");
             return ctl ? ctl->states.at(0).name : "none";
         }},
    };
    // New directories for each kind, so no root path was seen before. The last step changes the
    // file in the first directory while the root is elsewhere: an answer of "a" would be the copy
    // kept from the first visit.
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.what);
        engtest::TempDir a, b;
        write(a, k.file, k.doc("a"));
        write(b, k.file, k.doc("b"));
        eng::Resources::setRoot(a.path());
        EXPECT_EQ(k.read(), "a");
        eng::Resources::setRoot(b.path());
        EXPECT_EQ(k.read(), "b");
        // Back again: the first root's file, read anew.
        write(a, k.file, k.doc("b"));
        eng::Resources::setRoot(a.path());
        EXPECT_EQ(k.read(), "b");
    }
}

// Setting an unchanged root must not count as a move: the generation stays, and the second load
// returns what the first one did.
TEST_F(ResourceRoot, SettingTheSameRootKeepsWhatWasRead) {
    engtest::TempDir a;
    write(a, "Resources/Prefabs/Thing.json", R"({"name": "first"})");
    eng::Resources::setRoot(a.path());
    const auto before = eng::Resources::generation();
    auto doc = eng::Prefabs::load("Prefabs/Thing");
    eng::Resources::setRoot(a.path());
    EXPECT_EQ(eng::Resources::generation(), before);
    EXPECT_EQ(eng::Prefabs::load("Prefabs/Thing"), doc);
}

TEST_F(ResourceRoot, UiFontsAreTheCurrentRootsFonts) {
    eng::Resources::setRoot(SW_ASSET_DIR);
    // Asking for the fonts here also loads them under the real root, so the empty directory below
    // has something to displace.
    if (eng::ui::TextResources::fonts().faceCount() == 0) GTEST_SKIP() << "no fonts in the build";
    engtest::TempDir bare;
    {
        // Lives only while the root is bare, and expects exactly one error even though the fonts
        // are merely missing, not damaged.
        engtest::LogCapture logs;
        eng::Resources::setRoot(bare.path());
        EXPECT_EQ(eng::ui::TextResources::fonts().faceCount(), 0u);
        ASSERT_EQ(logs.errors.size(), 1u);
        EXPECT_NE(logs.errors[0].find("no fonts"), std::string::npos);
    }
    eng::Resources::setRoot(SW_ASSET_DIR);
    EXPECT_GT(eng::ui::TextResources::fonts().faceCount(), 0u);
}

} // namespace
