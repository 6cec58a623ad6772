// Every scene and template we ship builds cleanly, and a value of the wrong
// kind in any of their fields is refused by name instead of being ignored or
// thrown past the loader.

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/scene/Scene.h"
#include "engine/scene/SceneFile.h"
#include "game/GameComponents.h"
#include "tests/core/GameFixture.h"
#include "tests/engine/EngineTestSupport.h"

using testing_support::GameFixture;

namespace {

struct Field {
    nlohmann::json::json_pointer at;
    std::string type, key;
};

void collect(const nlohmann::json& node, const nlohmann::json::json_pointer& at,
             std::vector<Field>& out) {
    if (auto cs = node.find("components"); cs != node.end())
        for (std::size_t i = 0; i < cs->size(); ++i)
            if (auto f = (*cs)[i].find("fields"); f != (*cs)[i].end())
                for (auto it = f->begin(); it != f->end(); ++it)
                    out.push_back({at / "components" / i / "fields" / it.key(),
                                   (*cs)[i].value("type", ""), it.key()});
    if (auto ch = node.find("children"); ch != node.end())
        for (std::size_t i = 0; i < ch->size(); ++i)
            collect((*ch)[i], at / "children" / i, out);
}

bool build(const nlohmann::json& doc, const std::string& file, std::string& error) {
    eng::Scene scene("check");
    // A scene outside the World ends without OnDestroy: a main screen built
    // here would stay registered after it is freed, for the next file's
    // windows to call.
    struct Unregister {
        ~Unregister() { Ports::setMainScreen(nullptr); }
    } unregister;
    if (doc.contains("objects")) return eng::SceneFile::buildFromJson(doc, scene, error, file);
    return eng::SceneFile::instantiate(doc, nullptr, &scene, error, file) != nullptr;
}

} // namespace

class ContentFilesTest : public GameFixture {};

TEST_F(ContentFilesTest, ShippedFilesBuildAndEveryFieldRefusesTheWrongKindByName) {
    registerGameComponents();
    engtest::LogCapture quiet;
    const auto root = std::filesystem::path(SW_ASSET_DIR) / "Resources";
    std::size_t checked = 0;
    for (const char* folder : {"Scenes", "Prefabs"}) {
        for (const auto& e : std::filesystem::recursive_directory_iterator(root / folder)) {
            if (e.path().extension() != ".json") continue;
            const std::string file = e.path().lexically_relative(root).string();
            SCOPED_TRACE(file);
            const auto doc = nlohmann::json::parse(*eng::Resources::readFile(e.path()));
            std::string error;
            EXPECT_TRUE(build(doc, file, error)) << error;

            std::vector<Field> fields;
            if (doc.contains("objects"))
                for (std::size_t i = 0; i < doc["objects"].size(); ++i)
                    collect(doc["objects"][i], nlohmann::json::json_pointer("/objects") / i, fields);
            else
                collect(doc, nlohmann::json::json_pointer(), fields);
            checked += fields.size();
            for (const Field& f : fields) {
                SCOPED_TRACE(f.at.to_string());
                auto broken = doc;
                broken[f.at] = {{"not", "this"}};
                error.clear();
                EXPECT_FALSE(build(broken, file, error));
                EXPECT_NE(error.find(file + ": node '"), std::string::npos) << error;
                EXPECT_NE(error.find("component " + f.type + ", key '" + f.key), std::string::npos)
                    << error;
            }
        }
    }
    // The walk found the fields (a change of layout would make it check nothing).
    EXPECT_GT(checked, 0u);
}
