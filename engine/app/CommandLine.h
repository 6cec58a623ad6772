#pragma once
// The options every Scoopworks executable run of the game understands.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace eng {

struct CommandLine {
    bool headless = false;
    std::optional<long long> frames;  // run this many frames, then close as a player would
    std::optional<std::string> dataDir;
    double clockOffsetSeconds = 0.0;
    std::optional<std::uint64_t> seed;
    std::optional<std::string> scriptFile;
    std::optional<std::string> screenshotFile;
    std::optional<std::string> reportFile; // "-" is standard output
    std::optional<int> language;
    bool help = false;

    // Parses argv[1..]. On a bad argument returns false and sets error to one
    // line that says what was wrong.
    static bool parse(const std::vector<std::string>& args, CommandLine& out, std::string& error);
    static std::string usage(const std::string& program);
};

} // namespace eng
