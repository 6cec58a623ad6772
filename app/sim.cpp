// scoopworks-sim: plays the economy without the scene under a strategy and
// prints when each line opens, each rebirth happens and each player level
// is reached. The formulas are the game's own (game/sim/README.md).

#include "engine/core/Log.h"
#include "engine/res/Resources.h"
#include "game/sim/Report.h"
#include "game/sim/Simulator.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

namespace {

// The defaults quoted in this text are plain words, not read from sim::Options, and the option
// names are matched separately in parse. A change to either has to be repeated here.
constexpr const char* kHelp = R"(usage: scoopworks-sim [options]

Plays Scoopworks' economy without rendering, from the end of the tutorial
(line 1 at level 2, no gold, player level 1), and prints the game time at
which each line unlocks, each rebirth happens and each player level is
reached. The shop and the pests are left out (their bonuses stay at zero).

Strategy:
  --buy cheapest|newest  which level to buy next: the cheapest level of a
                         running line (default), or the newest line's levels
                         first. Unlocking is free once the player level is
                         reached, so every strategy unlocks as soon as allowed.
  --videos all|none      watch every video (sale boost kept on, random events
                         claimed, early unlocks, rebirth, reward dialogs at the
                         video multiple) or none (default: none)
  --rebirth yes|no       reborn a line as soon as allowed (needs --videos all,
                         rebirth is paid by a video; default: yes)
  --view N               lines that run: the newest N (default 3; a line out
                         of the view stands still)
Sessions and horizon:
  --away HOURS           come back every HOURS hours, with offline earnings
                         for the time away (default: play without a break)
  --session MINUTES      the length of each session with --away (default 10)
  --days N               the horizon in game days (default 30)
  --seed N               seeds the random events (default 7)
Output:
  --csv FILE             the milestones as CSV (seconds,kind,id,rebirth)
  --chart FILE.png       lines and player level over log time, 1200x700
  --title TEXT           the chart's title
  --quiet                no table on standard output
  --assets DIR           the game's asset folder (default: the build's)
  --help                 this text
)";

// Returns false so that parse can report and stop in one statement, "return fail(...)"; main then
// exits with 2.
bool fail(const std::string& msg) {
    std::cerr << "scoopworks-sim: " << msg << " (see --help)\n";
    return false;
}

// What the command line asked for. An empty string means the option was not given: no CSV, no
// chart, a title made by strategyText, and the asset folder found by locateRoot.
struct Cli {
    sim::Options options;
    std::string csv, chart, title, assets;
    bool quiet = false;
};

// Fills cli from left to right, so a repeated option keeps its last value. On false, cli may be
// partly filled and is not to be used.
bool parse(int argc, char** argv, Cli& cli) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << kHelp;
            // Leaves at once with success, so arguments after --help are not looked at, while a
            // bad one before it has already failed.
            std::exit(0);
        }
        if (arg == "--quiet") {
            cli.quiet = true;
            continue;
        }
        // From here on every option takes a value, so a new switch without one must be handled
        // above this line. The next argument is taken whatever it looks like: "--title --quiet"
        // sets the title to "--quiet".
        if (i + 1 >= argc) return fail("option " + std::string(arg) + " needs a value");
        const std::string value = argv[++i];
        // Accepts the value only if strtod consumes all of it: an empty string stops at its start,
        // and "3x" stops at the x. The test is written !(v >= min) rather than v < min because NaN
        // fails every comparison and would pass the latter. On failure out keeps its old value.
        auto number = [&](double& out, double min) {
            char* end = nullptr;
            const double v = std::strtod(value.c_str(), &end);
            if (end == value.c_str() || *end != '\0' || !(v >= min))
                return fail(std::string(arg) + ": not a number of at least " + std::to_string(min) +
                            ": " + value);
            out = v;
            return true;
        };
        sim::Strategy& st = cli.options.strategy;
        double v = 0;
        if (arg == "--buy") {
            if (value == "cheapest")
                st.buy = sim::Purchase::cheapest;
            else if (value == "newest")
                st.buy = sim::Purchase::newest;
            else
                return fail("--buy is cheapest or newest, not " + value);
        } else if (arg == "--videos") {
            if (value != "all" && value != "none") return fail("--videos is all or none");
            st.videos = value == "all";
        } else if (arg == "--rebirth") {
            if (value != "yes" && value != "no") return fail("--rebirth is yes or no");
            st.rebirth = value == "yes";
        } else if (arg == "--view") {
            if (!number(v, 1)) return false;
            // The minimum was checked before the cast, which drops the fraction: 2.9 runs 2 lines,
            // and the result is at least 1.
            st.linesInView = static_cast<int>(v);
        } else if (arg == "--away") {
            if (!number(cli.options.awayHours, 0)) return false;
        } else if (arg == "--session") {
            if (!number(cli.options.sessionMinutes, 1)) return false;
        } else if (arg == "--days") {
            if (!number(cli.options.days, 0.001)) return false;
        } else if (arg == "--seed") {
            if (!number(v, 0)) return false;
            cli.options.seed = static_cast<std::uint32_t>(v);
        } else if (arg == "--csv") {
            cli.csv = value;
        } else if (arg == "--chart") {
            cli.chart = value;
        } else if (arg == "--title") {
            cli.title = value;
        } else if (arg == "--assets") {
            cli.assets = value;
        } else {
            return fail("unknown option " + std::string(arg));
        }
    }
    // Combinations are not checked, so --rebirth yes passes without --videos all, and the order of
    // the two does not matter.
    return true;
}

// Describes the run in one line, for the table's heading and as the default chart title. Newest,
// all videos, no rebirth, away 8 and session 10 give "newest line, every video, no rebirth, back
// every 8 h for 10 min". Rebirth is named only with videos, since a video pays for it. Fractions
// of hours and minutes are dropped in this text only; the simulator gets the full values.
std::string strategyText(const Cli& cli) {
    const sim::Options& o = cli.options;
    std::string s = o.strategy.buy == sim::Purchase::cheapest ? "cheapest level" : "newest line";
    s += o.strategy.videos ? ", every video" : ", no videos";
    if (o.strategy.videos) s += o.strategy.rebirth ? ", rebirth" : ", no rebirth";
    if (o.awayHours > 0)
        s += ", back every " + std::to_string(static_cast<int>(o.awayHours)) + " h for " +
             std::to_string(static_cast<int>(o.sessionMinutes)) + " min";
    else
        s += ", continuous play";
    return s;
}

} // namespace

// Exit codes: 2 for bad arguments, 1 for a missing level table or an output that cannot be
// written, 0 otherwise.
int main(int argc, char** argv) {
    Cli cli;
    if (!parse(argc, argv, cli)) return 2;
    // The game state's own chatter (saves, resets) means nothing here.
    eng::log::setSink([](eng::log::Level level, std::string_view m) {
        // Errors go to standard error, so they do not mix with a table redirected from standard
        // output.
        if (level == eng::log::Level::Error) std::cerr << m << '\n';
    });
    const std::filesystem::path assets = cli.assets.empty()
                                             ? eng::Resources::locateRoot(SW_ASSET_DIR)
                                             : std::filesystem::path(cli.assets);

    sim::SimGame game(assets);
    if (game.game().maxLevel == 0) {
        std::cerr << "scoopworks-sim: no level table under " << assets << '\n';
        return 1;
    }
    sim::Simulator s(game.game(), cli.options);
    // Only run() is timed; loading the assets and writing the results stay outside.
    const auto wall0 = std::chrono::steady_clock::now();
    s.run();
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();

    // Used by the chart alone; the table's heading shows the strategy even when --title is given.
    const std::string title = cli.title.empty() ? strategyText(cli) : cli.title;
    if (!cli.quiet) {
        std::cout << "strategy: " << strategyText(cli) << "\n"
                  << "left out: the shop and the pests (no bonus from either)\n\n";
        sim::writeTable(std::cout, s);
        std::cout << '\n';
    }
    // now() is in game seconds, so 720 game hours played in 0.5 s print as 1440 a second. The
    // floor of 1e-9 keeps a run too short for the clock from dividing by zero. This line is
    // printed with --quiet too.
    std::printf("%.0f game hours in %.3f s of wall time: %.0f game hours a second\n",
                s.now() / 3600.0, wall, s.now() / 3600.0 / std::max(wall, 1e-9));
    if (!cli.csv.empty()) {
        std::ofstream out(cli.csv);
        sim::writeCsv(out, s);
        // A file that did not open leaves the stream failed and the writes do nothing, so one test
        // after writing covers both cases.
        if (!out) {
            std::cerr << "scoopworks-sim: cannot write " << cli.csv << '\n';
            return 1;
        }
    }
    // Runs after the CSV, which therefore stays on disk if the chart fails.
    if (!cli.chart.empty()) {
        std::string error;
        if (!sim::writeChart(cli.chart, s, title, error)) {
            std::cerr << "scoopworks-sim: cannot write " << cli.chart << ": " << error << '\n';
            return 1;
        }
    }
    return 0;
}
