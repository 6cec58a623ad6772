#pragma once
// What the engine is told about the game: its name on the desktop and for its
// data folder, its window, the colour behind every scene, and the options its
// command line adds to the engine's.

#include "engine/app/Application.h"
#include "engine/app/CommandLine.h"
#include "engine/core/Color.h"
#include "engine/core/Math.h"

#include <optional>
#include <string>
#include <vector>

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

// A script for runs without a player (--script FILE; docs/scripting.md): a
// JSON array of steps, each played at the start of its frame (the number of
// frames run before it, from 0), before any game object reads the finger.
//   {"frame": 10, "down": true, "x": 540, "y": 900}  finger down, moved or up,
//                                                     in window pixels (y down)
//   {"frame": 120, "tap": "MainUI/Panel/Button"}     down at the centre of the
//                                                     object, up one frame later
//   {"frame": 300, "screenshot": "shot.png"}         PNG of that frame
//   {"frame": 300, "report": "state.json"}           the --report JSON as of that
//                                                     frame's start
struct TouchStep {
    enum class Kind { Touch, Tap, Screenshot, Report };
    Kind kind = Kind::Touch;
    long long frame = 0;
    bool down = false;
    eng::Vec2 position{};
    std::string target; // Tap: the object's path; Screenshot: the PNG file; Report: the JSON file
    std::size_t index = 0; // the step's place in the file, for errors
};

// The steps in frame order (steps of one frame in file order), or
// std::nullopt with error naming the file, the step and what it needs.
std::optional<std::vector<TouchStep>> loadTouchScript(const std::string& file, std::string& error);
std::optional<std::vector<TouchStep>> parseTouchScript(const std::string& text,
                                                       const std::string& file, std::string& error);

// Where a tap on the object at path lands this frame, in window pixels, or
// std::nullopt with why: no such object, inactive, off the screen, or under
// another control that would take the touch.
std::optional<eng::Vec2> tapPosition(eng::World& world, const std::string& path, std::string& why);

// Plays the touches and taps in world from an object of its persistent
// scene, whose update comes before every object of the game scene; file
// names the script in errors. A tap that cannot land logs the error and
// ends the run with status 2. Screenshot steps are the application's
// (AppConfig::screenshotsAt) and are skipped here.
void playTouchScript(eng::World& world, std::vector<TouchStep> steps,
                     const std::string& file = "script");
