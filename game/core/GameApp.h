#pragma once
// What the engine is told about the game: its name on the desktop and for its
// data folder, its window, the colour behind every scene, and the options its
// command line adds to the engine's.

#include <optional>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/app/CommandLine.h"
#include "engine/core/Color.h"
#include "engine/core/Math.h"

// The factory's cream, wherever no camera draws.
inline constexpr eng::Color kGameScreenColor = eng::Color::bytes(0xFB, 0xF3, 0xE4);

// An application definition with the game's identity filled in; the caller
// adds what the run needs (headless, frames, directories, the first scene).
eng::AppConfig gameAppConfig();

struct GameOptions {
    std::optional<std::string> reportFile; // "-" is standard output
    std::optional<int> language;
    double clockOffsetSeconds = 0.0;
};

// --clock-offset, --report and --language, with their help lines, in the
// places --help has always shown them.
void addGameOptions(eng::CommandLine& commandLine, GameOptions& out);

// Timed touches for runs without a player (--script FILE): the finger goes
// down, moves or lifts at the start of the given frame, before any game
// object reads it, in window pixels (origin top left, y down).
//   [{"frame": 10, "down": true, "x": 540, "y": 900}, ...]
struct TouchStep {
    long long frame = 0;
    bool down = false;
    eng::Vec2 position{};
};

// The steps in frame order, or std::nullopt with error naming the file and
// the step that is wrong.
std::optional<std::vector<TouchStep>> loadTouchScript(const std::string& file, std::string& error);
// Plays the steps in world from an object of its persistent scene, whose
// update comes before every object of the game scene.
void playTouchScript(eng::World& world, std::vector<TouchStep> steps);
