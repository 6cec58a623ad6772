#include "game/core/GameApp.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "engine/core/WallClock.h"

namespace {
bool parseSeconds(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end == s.c_str() + s.size() && std::isfinite(out);
}
} // namespace

eng::AppConfig gameAppConfig() {
    eng::AppConfig config;
    // The per-user data folder is named after these; changing them moves
    // every player's saves out of reach.
    config.organisation = "Scoopworks";
    config.name = "Scoopworks";
    config.title = "Scoopworks";
    config.screenColor = kGameScreenColor;
    return config;
}

void addGameOptions(eng::CommandLine& cl, GameOptions& out) {
    cl.add({"--clock-offset", "S", "shift the wall clock the game reads by S seconds",
            [&out](const std::string& v, std::string& error) {
                double s = 0.0;
                if (!parseSeconds(v, s)) {
                    error =
                        "--clock-offset needs a number of seconds, not " + eng::quotedArgument(v);
                    return false;
                }
                // Beyond this the clock cannot hold the shifted date.
                if (std::fabs(s) > eng::WallClock::kMaxOffsetSeconds) {
                    const std::string limit =
                        std::to_string(static_cast<long long>(eng::WallClock::kMaxOffsetSeconds));
                    error = "--clock-offset needs seconds from -" + limit + " to " + limit +
                            " (a century either way), not " + eng::quotedArgument(v);
                    return false;
                }
                out.clockOffsetSeconds = s;
                return true;
            },
            "--seed"});
    cl.add({"--report", "FILE|-", "write the game state as JSON at exit",
            [&out](const std::string& v, std::string& error) {
                if (v.empty()) {
                    error = "--report needs a file name or -";
                    return false;
                }
                out.reportFile = v;
                return true;
            },
            ""});
    cl.add({"--language", "N", "start in language N (0-8)",
            [&out](const std::string& v, std::string& error) {
                int n = 0;
                const auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
                if (v.empty() || ec != std::errc() || p != v.data() + v.size() || n < 0 || n > 8) {
                    error = "--language needs a language index from 0 to 8, not " +
                            eng::quotedArgument(v);
                    return false;
                }
                out.language = n;
                return true;
            },
            ""});
}
