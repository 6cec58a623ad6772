#pragma once
// The command line of an executable built on the engine: the options the
// engine itself understands, and the ones the executable adds for its game.
//
//   eng::CommandLine cl;
//   eng::OptionDef report;
//   report.name = "--report";
//   report.valueName = "FILE|-";
//   report.help = "write the game state as JSON at exit";
//   report.apply = [&](const std::string& value, std::string& error) { ... };
//   cl.add(report);
//   if (!cl.parse(args, error)) ...

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

// The engine's own options, as parsed.
struct EngineOptions {
    bool headless = false;
    std::optional<long long> frames; // run this many frames, then close as a player would
    std::optional<std::string> dataDir;
    std::optional<std::uint64_t> seed;
    std::optional<std::string> scriptFile;
    std::optional<std::string> screenshotFile; // the last frame
    // "--screenshot N:FILE", repeatable: frame N (counted from 0) as FILE.
    std::vector<std::pair<long long, std::string>> screenshotsAt;
    bool help = false;
};

// An option an executable adds beside the engine's.
struct OptionDef {
    std::string name;      // "--report"
    std::string valueName; // shown in --help ("FILE|-"); empty for a switch without a value
    std::string help;      // the rest of its line in --help
    // Takes the value ("" for a switch). On a bad one, returns false and sets
    // error to one line that names the option and says what it needs.
    std::function<bool(const std::string& value, std::string& error)> apply;
    // Its line in --help comes just before this option's; empty puts it after
    // the others, above --help.
    std::string listBefore;
};

class CommandLine {
public:
    CommandLine();
    CommandLine(const CommandLine&) = delete;
    CommandLine& operator=(const CommandLine&) = delete;

    // A name that is already taken, or a listBefore that names no option, is
    // a mistake in the executable and stops it here.
    void add(OptionDef def);

    // Parses argv[1..]. On a bad argument returns false and sets error to one
    // line that says what was wrong. A later option overrides an earlier one.
    bool parse(const std::vector<std::string>& args, std::string& error);
    std::string usage(const std::string& program) const;

    const EngineOptions& engine() const { return m_engine; }

private:
    const OptionDef* find(std::string_view name) const;

    EngineOptions m_engine;
    std::vector<OptionDef> m_options; // in --help order
};

// An argument as it appears in an error: in double quotes, on one line even
// when it holds a line break.
std::string quotedArgument(std::string_view argument);

} // namespace eng
