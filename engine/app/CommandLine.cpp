#include "engine/app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace eng {
namespace {
template <class T> bool parseInt(const std::string& s, T& out) {
    const char* b = s.data();
    const char* e = b + s.size();
    auto [p, ec] = std::from_chars(b, e, out);
    return ec == std::errc() && p == e && !s.empty();
}

// An argument as it appears in an error, which must stay on one line even
// when the argument holds a line break.
std::string quoted(const std::string& s) {
    std::string out = "\"";
    for (const char ch : s) out += static_cast<unsigned char>(ch) < 0x20 ? '?' : ch;
    return out + "\"";
}

bool parseDouble(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end == s.c_str() + s.size() && std::isfinite(out);
}
} // namespace

bool CommandLine::parse(const std::vector<std::string>& args, CommandLine& out,
                        std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& v) {
            if (i + 1 >= args.size()) {
                error = "option " + a + " needs a value";
                return false;
            }
            v = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            out.headless = true;
        } else if (a == "--help" || a == "-h") {
            out.help = true;
        } else if (a == "--frames") {
            long long n = 0;
            if (!value(v)) return false;
            if (!parseInt(v, n) || n < 0) {
                error = "--frames needs a whole number of frames, not " + quoted(v);
                return false;
            }
            out.frames = n;
        } else if (a == "--data-dir") {
            if (!value(v)) return false;
            if (v.empty()) {
                error = "--data-dir needs a directory";
                return false;
            }
            out.dataDir = v;
        } else if (a == "--clock-offset") {
            if (!value(v)) return false;
            if (!parseDouble(v, out.clockOffsetSeconds)) {
                error = "--clock-offset needs a number of seconds, not " + quoted(v);
                return false;
            }
        } else if (a == "--seed") {
            std::uint64_t s = 0;
            if (!value(v)) return false;
            if (!parseInt(v, s)) {
                error = "--seed needs a non-negative whole number, not " + quoted(v);
                return false;
            }
            out.seed = s;
        } else if (a == "--script") {
            if (!value(v)) return false;
            out.scriptFile = v;
        } else if (a == "--screenshot") {
            if (!value(v)) return false;
            out.screenshotFile = v;
        } else if (a == "--report") {
            if (!value(v)) return false;
            if (v.empty()) {
                error = "--report needs a file name or -";
                return false;
            }
            out.reportFile = v;
        } else if (a == "--language") {
            int n = 0;
            if (!value(v)) return false;
            if (!parseInt(v, n) || n < 0 || n > 8) {
                error = "--language needs a language index from 0 to 8, not " + quoted(v);
                return false;
            }
            out.language = n;
        } else {
            error = "unknown argument " + quoted(a) + " (try --help)";
            return false;
        }
    }
    return true;
}

std::string CommandLine::usage(const std::string& program) {
    return "usage: " + program +
           " [options]\n"
           "  --headless            run without a window (fixed 1/60 s step)\n"
           "  --frames N            run N frames, then close as a player would (saves)\n"
           "  --data-dir DIR        keep saves and preferences in DIR\n"
           "  --clock-offset S      shift the wall clock the game reads by S seconds\n"
           "  --seed N              seed the random source\n"
           "  --script FILE         timed touches to play\n"
           "  --screenshot FILE     write the last frame as PNG\n"
           "  --report FILE|-       write the game state as JSON at exit\n"
           "  --language N          start in language N (0-8)\n"
           "  --help                show this text\n";
}

} // namespace eng
