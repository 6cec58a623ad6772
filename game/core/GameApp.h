#pragma once
// What the engine is told about the game: its name on the desktop and for its
// data folder, its window, the colour behind every scene, and the options its
// command line adds to the engine's.

#include <optional>
#include <string>

#include "engine/app/Application.h"
#include "engine/app/CommandLine.h"
#include "engine/core/Color.h"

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
