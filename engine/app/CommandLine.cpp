/*
 * Turns command line arguments into engine options by way of a table, where an entry joins a name,
 * an optional value name, a help text and a function that stores the value. The constructor enters
 * the engine's own options and add puts in further ones. parse looks up each option and runs its
 * function, and usage prints the same table in order, so an option has to be added before either
 * is called.
 */
#include "engine/app/CommandLine.h"

#include "engine/core/Assert.h"

#include <algorithm>
#include <charconv>

namespace eng {
namespace {
// Succeeds only when the whole text is a number that fits T: "12" passes, while "12x", "+5", " 5"
// and an empty string fail.
template <class T> bool parseInt(const std::string& s, T& out) {
    const char* b = s.data();
    const char* e = b + s.size();
    auto [p, ec] = std::from_chars(b, e, out);
    return ec == std::errc() && p == e && !s.empty();
}

// Where help lines start after the option and its value.
constexpr std::size_t kHelpColumn = 22;
} // namespace

// Control characters become '?', so a line break in an argument can't split the message. The cast
// matters where char is signed: bytes from 0x80 up, as in UTF-8 text, would otherwise be negative
// and replaced as well.
std::string quotedArgument(std::string_view s) {
    std::string out = "\"";
    for (const char ch : s)
        out += static_cast<unsigned char>(ch) < 0x20 ? '?' : ch;
    return out + "\"";
}

CommandLine::CommandLine() {
    // The functions below keep a reference to this object's m_engine and write to it when parse
    // runs them.
    EngineOptions& o = m_engine;
    add({"--headless", "", "run without a window (fixed 1/60 s step)",
         [&o](const std::string&, std::string&) { return o.headless = true; }, ""});
    add({"--frames", "N", "run N frames, then close as a player would (saves)",
         [&o](const std::string& v, std::string& error) {
             long long n = 0;
             // Zero is allowed and means a run without frames.
             if (!parseInt(v, n) || n < 0) {
                 error = "--frames needs a whole number of frames, not " + quotedArgument(v);
                 return false;
             }
             o.frames = n;
             return true;
         },
         ""});
    add({"--data-dir", "DIR", "keep saves and preferences in DIR",
         [&o](const std::string& v, std::string& error) {
             if (v.empty()) {
                 error = "--data-dir needs a directory";
                 return false;
             }
             o.dataDir = v;
             return true;
         },
         ""});
    add({"--seed", "N", "seed the random source",
         [&o](const std::string& v, std::string& error) {
             // Being unsigned makes parseInt refuse "-1" instead of wrapping it to a huge seed.
             std::uint64_t s = 0;
             if (!parseInt(v, s)) {
                 error = "--seed needs a non-negative whole number, not " + quotedArgument(v);
                 return false;
             }
             o.seed = s;
             return true;
         },
         ""});
    add({"--script", "FILE", "touches, taps and screenshots to play (docs/scripting.md)",
         [&o](const std::string& v, std::string&) {
             o.scriptFile = v;
             return true;
         },
         ""});
    add({"--screenshot", "[N:]FILE", "write frame N (repeatable), or else the last frame, as PNG",
         [&o](const std::string& v, std::string& error) {
             const auto colon = v.find(':');
             long long frame = 0;
             // Only a whole number before the first colon counts as a frame: "30:a.png" is frame
             // 30 into a.png, while "shot:a.png" and ":a.png" fall through as plain file names.
             if (colon != std::string::npos && colon > 0 && parseInt(v.substr(0, colon), frame)) {
                 if (frame < 0) {
                     error = "--screenshot needs a frame from 0, not " + quotedArgument(v);
                     return false;
                 }
                 if (colon + 1 == v.size()) {
                     error = "--screenshot " + quotedArgument(v) + " needs a file after the frame";
                     return false;
                 }
                 o.screenshotsAt.emplace_back(frame, v.substr(colon + 1));
                 return true;
             }
             if (v.empty()) {
                 error = "--screenshot needs a PNG file name, or FRAME:FILE";
                 return false;
             }
             // A later plain file replaces an earlier one, whereas numbered frames add up.
             o.screenshotFile = v;
             return true;
         },
         ""});
    // Added last, since add looks for it at the back of the list to place later options above it.
    add({"--help", "", "show this text",
         [&o](const std::string&, std::string&) { return o.help = true; }, ""});
}

// The result points into m_options, so it shouldn't be kept across a call to add.
const OptionDef* CommandLine::find(std::string_view name) const {
    auto it = std::find_if(m_options.begin(), m_options.end(),
                           [&](const OptionDef& d) { return d.name == name; });
    return it == m_options.end() ? nullptr : &*it;
}

void CommandLine::add(OptionDef def) {
    SW_ASSERT(def.name.rfind("--", 0) == 0 && def.apply,
              "CommandLine::add: an option needs a name starting with -- and an apply function");
    // parse would only ever reach the first of two entries with the same name.
    SW_ASSERT(!find(def.name), "CommandLine::add: the option is already taken; pick another name");
    auto at = m_options.end();
    if (def.listBefore.empty()) {
        // Above --help, which closes the list, once the engine has added it.
        if (!m_options.empty() && m_options.back().name == "--help") at = std::prev(at);
    } else {
        // The option named by listBefore has to be in the list already; the new one goes right
        // above it.
        at = std::find_if(m_options.begin(), m_options.end(),
                          [&](const OptionDef& d) { return d.name == def.listBefore; });
        SW_ASSERT(at != m_options.end(),
                  "CommandLine::add: listBefore names no option added so far");
    }
    m_options.insert(at, std::move(def));
}

// Applies options from left to right and stops at the first error, so those before it have already
// taken effect.
bool CommandLine::parse(const std::vector<std::string>& args, std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const OptionDef* def = find(a == "-h" ? "--help" : a);
        if (!def) {
            error = "unknown argument " + quotedArgument(a) + " (try --help)";
            return false;
        }
        std::string value;
        if (!def->valueName.empty()) {
            if (i + 1 >= args.size()) {
                error = "option " + a + " needs a value";
                return false;
            }
            // Takes the next argument whatever it looks like: "--data-dir --headless" names a
            // directory "--headless". Moving i on keeps the value from being read as an option.
            value = args[++i];
        }
        if (!def->apply(value, error)) return false;
    }
    return true;
}

std::string CommandLine::usage(const std::string& program) const {
    std::string out = "usage: " + program + " [options]\n";
    for (const OptionDef& d : m_options) {
        std::string left = d.valueName.empty() ? d.name : d.name + " " + d.valueName;
        // Pads to the help column, or to one space past a longer text. "--headless" grows from 10
        // to 22 characters; "--screenshot [N:]FILE" has 21 and gets its single space.
        left.resize(std::max(kHelpColumn, left.size() + 1), ' ');
        out += "  " + left + d.help + "\n";
    }
    return out;
}

} // namespace eng
