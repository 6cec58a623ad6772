// scoopworks-preview: renders any template or scene offscreen to a PNG, so a
// screen can be looked at without playing to it.
//
//   scoopworks-preview Prefabs/UI/setUI --out shot.png [--language N] [--size WxH]
//   scoopworks-preview Scenes/Loading --out loading.png [--frames N]
//
// A template is placed in an empty scene under a camera that shows the
// 1080 x 1920 reference canvas; a scene is loaded as it is and runs its own
// start-up for --frames frames (default 2 for templates, 150 for scenes).

#include <charconv>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/render/Camera.h"
#include "engine/scene/Prefabs.h"
#include "engine/res/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneFile.h"
#include "game/GameComponents.h"
#include "game/core/GameApp.h"
#include "game/data/GameDataMgr.h"
#include "game/data/Localization.h"

namespace {
int usage(const std::string& why) {
    if (!why.empty()) std::cerr << "scoopworks-preview: " << why << "\n";
    std::cerr << "usage: scoopworks-preview PREFAB|Scenes/NAME --out FILE.png [--language N] "
                 "[--size WxH] [--frames N]\n";
    return 2;
}

bool parseInt(const std::string& s, int& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string target, out;
    int width = 540, height = 960, frames = -1, language = -1;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto next = [&](std::string& v) {
            if (i + 1 >= args.size()) return false;
            v = args[++i];
            return true;
        };
        std::string v;
        if (a == "--out") {
            if (!next(out)) return usage("--out needs a file name");
        } else if (a == "--language") {
            if (!next(v) || !parseInt(v, language) || language < 0 || language > 8)
                return usage("--language needs a language index from 0 to 8");
        } else if (a == "--size") {
            const auto x = next(v) ? v.find('x') : std::string::npos;
            if (x == std::string::npos || !parseInt(v.substr(0, x), width) ||
                !parseInt(v.substr(x + 1), height) || width < 16 || height < 16 || width > 8192 ||
                height > 8192)
                return usage("--size needs WIDTHxHEIGHT in pixels, e.g. 540x960");
        } else if (a == "--frames") {
            if (!next(v) || !parseInt(v, frames) || frames < 1)
                return usage("--frames needs a positive number");
        } else if (a == "--help" || a == "-h") {
            return usage("") == 2 ? 0 : 0;
        } else if (!a.empty() && a[0] != '-' && target.empty()) {
            target = a;
        } else {
            return usage("unknown argument \"" + a + "\"");
        }
    }
    if (target.empty()) return usage("no template or scene given");
    if (out.empty()) return usage("--out is required");

    const bool isScene = target.rfind("Scenes/", 0) == 0;
    eng::AppConfig config = gameAppConfig();
    config.headless = true;
    config.windowWidth = width;
    config.windowHeight = height;
    config.assetDir = eng::Resources::locateRoot(SW_ASSET_DIR);
    config.screenshotFile = out;
    config.frames = frames > 0 ? frames : (isScene ? 150 : 2);
    // Previews never touch a player's saves.
    config.dataDir = std::filesystem::temp_directory_path() / "scoopworks-preview";
    std::filesystem::remove_all(config.dataDir);
    std::filesystem::create_directories(config.dataDir);
    if (language >= 0) Localization::forceLanguage(language);

    registerGameComponents();
    eng::Resources::setRoot(config.assetDir);
    if (!isScene && !eng::Resources::find(target)) {
        std::cerr << "scoopworks-preview: no template " << target << " in "
                  << config.assetDir.string() << "/Resources\n";
        return 1;
    }
    config.firstScene = isScene ? target.substr(7) : "__preview";
    eng::Application app(config);
    // A template that does not build is a failed preview, whatever the
    // frames show: a script checking every template must see it.
    bool built = true;
    if (!isScene) {
        app.world().registerScene("__preview", [target, &built](eng::Scene& scene) {
            // Texts of the template are filled from the text table.
            scene.CreateRoot("GameDataMgr").AddComponent<GameDataMgr>().nextScene.clear();
            auto& cam = scene.CreateRoot("PreviewCamera").AddComponent<eng::Camera>();
            cam.setOrthographicSize(9.6f);
            cam.setBackgroundColor(kGameScreenColor);
            auto doc = eng::Prefabs::load(target);
            std::string error;
            if (!doc) {
                built = false;
                std::cerr << "scoopworks-preview: template " << target << " does not read\n";
            } else if (!eng::SceneFile::instantiate(*doc, nullptr, &scene, error,
                                                    eng::Resources::fileName(target))) {
                built = false;
                std::cerr << "scoopworks-preview: " << error << "\n";
            }
        });
    }
    int status = app.run();
    if (status == 0 && !built) status = 1;
    if (status == 0) std::cout << out << "\n";
    return status;
}
