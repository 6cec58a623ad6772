// scoopworks: the game. See --help for the options tests and reviewers use.

#include "engine/app/Application.h"
#include "engine/app/CommandLine.h"
#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/Device.h"
#include "engine/res/Resources.h"
#include "engine/ui/Canvas.h"
#include "game/GameComponents.h"
#include "game/core/GameApp.h"
#include "game/core/Report.h"
#include "game/data/Localization.h"
#include "game/platform/MusicControl.h"
#include "game/ui/ScreenReport.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#ifdef __ANDROID__
#include "engine/platform/jni/JniBridge.h"

// SDL_main.h turns main below into the SDL_main that SDL's activity looks up
// in libmain.so.
#include <SDL_main.h>
#include <SDL_system.h>
#endif

namespace {
bool writeReport(const std::string& target) {
    const std::string text = buildGameReport().dump(2) + "\n";
    if (target == "-") {
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fflush(stdout);
        return true;
    }
    std::string error;
    if (!eng::writeFileAtomically(target, text, error)) {
        std::cerr << "scoopworks: report not written: " << error << "\n";
        return false;
    }
    return true;
}
} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    eng::CommandLine cl;
    GameOptions game;
    addGameOptions(cl, game);
    std::string error;
    if (!cl.parse(args, error)) {
        std::cerr << "scoopworks: " << error << "\n";
        return 2;
    }
    const eng::EngineOptions& engine = cl.engine();
    if (engine.help) {
        std::cout << cl.usage("scoopworks");
        return 0;
    }
    std::vector<TouchStep> touches;
    if (engine.scriptFile) {
        auto steps = loadTouchScript(*engine.scriptFile, error);
        if (!steps) {
            std::cerr << "scoopworks: " << error << "\n";
            return 2;
        }
        touches = std::move(*steps);
    }

    eng::AppConfig config = gameAppConfig();
    config.headless = engine.headless;
    config.frames = engine.frames;
    if (engine.screenshotFile) config.screenshotFile = *engine.screenshotFile;
    for (const auto& [frame, file] : engine.screenshotsAt)
        config.screenshotsAt.emplace_back(frame, file);
    for (const TouchStep& step : touches)
        if (step.kind == TouchStep::Kind::Screenshot)
            config.screenshotsAt.emplace_back(step.frame, step.target);
#ifdef __ANDROID__
    // The activity copied the APK's assets to internal storage before SDL_main
    // ran; the game's data lives next to them unless --data-dir says otherwise.
    if (const char* internal = SDL_AndroidGetInternalStoragePath()) {
        config.assetDir = std::filesystem::path(internal) / "assets";
        config.dataDir = internal;
    }
    // The activity installed the host and the SDK in onCreate; without them
    // the SDK supervisor falls back to the desktop host.
    if (eng::jni::JniBridge* bridge = eng::jni::JniBridge::installed())
        eng::NativeBridge::setCurrent(bridge);
#else
    config.assetDir = eng::Resources::locateRoot(SW_ASSET_DIR);
#endif
    if (engine.dataDir) {
        std::error_code ec;
        std::filesystem::create_directories(*engine.dataDir, ec);
        if (ec || !std::filesystem::is_directory(*engine.dataDir)) {
            std::cerr << "scoopworks: cannot use data directory " << *engine.dataDir << "\n";
            return 2;
        }
        config.dataDir = *engine.dataDir;
    }
    config.firstScene = "Loading";
    config.seed = engine.seed ? *engine.seed : (engine.headless ? 0 : std::random_device{}());
    // The option was checked against the clock's range when it was read.
    eng::WallClock::setOffsetSeconds(game.clockOffsetSeconds);

    // Without a window the screen would fall back to the reference size, and
    // the same script's touches would land elsewhere than in a run with a
    // screenshot, which has an offscreen window: headless is always the
    // window's size.
    if (config.headless)
        eng::ui::Canvas::setScreenSize(
            {static_cast<float>(config.windowWidth), static_cast<float>(config.windowHeight)});
    registerGameComponents();
    installScreenReport();
    installSoundReport();
    eng::Application app(config);
    if (engine.scriptFile) playTouchScript(app.world(), std::move(touches), *engine.scriptFile);
    // A language from the command line is shown but not saved as the player's.
    if (game.language) Localization::forceLanguage(*game.language);
    const int status = app.run();
    if (game.reportFile && !writeReport(*game.reportFile)) return status == 0 ? 1 : status;
    return status;
}
