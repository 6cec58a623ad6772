#include "game/core/GameApp.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "engine/core/Input.h"
#include "engine/core/WallClock.h"
#include "engine/res/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <nlohmann/json.hpp>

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

// ---- timed touches ----------------------------------------------------------

namespace {
class TouchScriptPlayer : public eng::Component {
public:
    explicit TouchScriptPlayer(std::vector<TouchStep> steps) : m_steps(std::move(steps)) {}
    void Update() override {
        auto* app = eng::Application::current();
        const long long frame = app ? app->framesRun() : m_frame;
        ++m_frame;
        while (m_next < m_steps.size() && m_steps[m_next].frame <= frame) {
            eng::Input::simulate(m_steps[m_next].down, m_steps[m_next].position);
            ++m_next;
        }
    }

private:
    std::vector<TouchStep> m_steps;
    std::size_t m_next = 0;
    long long m_frame = 0;
};
} // namespace

std::optional<std::vector<TouchStep>> loadTouchScript(const std::string& file, std::string& error) {
    std::string readError;
    const auto text = eng::Resources::readFile(file, readError);
    if (!text) {
        error = "--script " + file + ": " + readError;
        return std::nullopt;
    }
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(*text);
    } catch (const nlohmann::json::parse_error& e) {
        error = "--script " + file + ": not JSON (" + e.what() + ")";
        return std::nullopt;
    }
    if (!doc.is_array()) {
        error = "--script " + file + ": expected an array of touches";
        return std::nullopt;
    }
    std::vector<TouchStep> steps;
    for (std::size_t i = 0; i < doc.size(); ++i) {
        const auto& step = doc[i];
        const std::string at = "--script " + file + ": touch " + std::to_string(i) + ": ";
        if (!step.is_object() || !step.contains("frame") || !step["frame"].is_number_integer() ||
            step["frame"].get<long long>() < 0) {
            error = at + "expected {\"frame\": a whole number from 0, \"down\", \"x\", \"y\"}";
            return std::nullopt;
        }
        for (const auto& [key, value] : step.items()) {
            const bool known = key == "frame" || (key == "down" && value.is_boolean()) ||
                               ((key == "x" || key == "y") && value.is_number());
            if (!known) {
                error = at + "key '" + key + "' is not a frame, a down flag or a coordinate";
                return std::nullopt;
            }
        }
        TouchStep t;
        t.frame = step["frame"].get<long long>();
        t.down = step.value("down", false);
        t.position = {step.value("x", 0.0f), step.value("y", 0.0f)};
        steps.push_back(t);
    }
    std::stable_sort(steps.begin(), steps.end(),
                     [](const TouchStep& a, const TouchStep& b) { return a.frame < b.frame; });
    return steps;
}

void playTouchScript(eng::World& world, std::vector<TouchStep> steps) {
    auto& obj = world.CreateObject("TouchScript");
    world.DontDestroyOnLoad(obj);
    obj.AddComponent<TouchScriptPlayer>(std::move(steps));
}
