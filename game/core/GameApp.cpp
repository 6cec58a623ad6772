/*
 * Gives the engine the game's identity and command-line options, and plays scripted input for runs
 * without a player. A script goes from file to text to checked steps sorted by frame, and
 * playTouchScript hands them to a component that walks through them as frames pass. Touches go
 * straight to the engine's input, while a tap first has its object path turned into a window
 * point. Option and parsing errors come back as text beside a false or empty result; errors met
 * during play are logged and ask the application to quit with a non-zero status.
 */
#include "game/core/GameApp.h"

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/platform/AtomicFile.h"
#include "engine/render/Camera.h"
#include "engine/res/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Report.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>

namespace {
// Accepts the text only when strtod consumes all of it, so "60" and "-1.5e3" pass while "60s"
// fails. The isfinite test turns away "inf", "nan" and numbers too large for a double. out may
// have been written even when the result is false.
bool parseSeconds(const std::string& s, double& out) {
    // Without this, empty text would pass as 0: strtod consumes nothing, and the end it reports is
    // also the end of the string.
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

// Each handler captures out by reference, so out must still exist when the arguments are handled.
// A handler writes to out only after its value has passed the checks; on false it fills error and
// leaves out as it was.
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
    cl.add({"--report", "FILE|-", "write the game state and what is on screen as JSON at exit",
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
                // from_chars takes no leading space or plus sign and reports overflow through ec.
                // The pointer test then rejects trailing text, so "3" passes while "3x" and "+3"
                // do not.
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

// ---- scripted play ------------------------------------------------------------

namespace {
// The index counts from 0, as in the file's array, so the third step is reported as step 2.
std::string stepAt(const std::string& file, std::size_t index) {
    return "--script " + file + ": step " + std::to_string(index) + ": ";
}

// Counts an object as within itself, and null as within nothing; tapPosition relies on the first
// when the target is itself the front control.
bool isWithin(const eng::GameObject* obj, const eng::GameObject& ancestor) {
    for (; obj; obj = obj->parent())
        if (obj == &ancestor) return true;
    return false;
}

// Built from the leaf upwards, which gives the root-first form with slashes that tapPosition
// takes.
std::string pathOf(const eng::GameObject& obj) {
    std::string path = obj.name();
    for (const eng::GameObject* p = obj.parent(); p; p = p->parent())
        path = p->name() + "/" + path;
    return path;
}

// Feeds the steps that are due into the engine's input on each update. m_next only moves forward,
// so no step is played twice, and a step whose frame has already passed is still played at the
// next update.
class TouchScriptPlayer : public eng::Component {
public:
    TouchScriptPlayer(std::vector<TouchStep> steps, std::string file)
        : m_steps(std::move(steps)), m_file(std::move(file)) {}
    void Update() override {
        auto* app = eng::Application::current();
        // The application's own frame count is the clock when there is one; otherwise the
        // component counts its updates from 0.
        const long long frame = app ? app->framesRun() : m_frame;
        ++m_frame;
        // The lift of an earlier tap goes before this frame's steps: a tap at frame 10 is released
        // at 11, and a new press at 11 comes after that release.
        if (m_liftAt && *m_liftAt <= frame) {
            eng::Input::simulate(false, m_liftPosition);
            m_liftAt.reset();
        }
        // Several steps can be due at once and are played in list order within this update. This
        // stops at the first step still ahead, so it relies on the list being sorted by frame.
        while (m_next < m_steps.size() && m_steps[m_next].frame <= frame) {
            const TouchStep& step = m_steps[m_next++];
            if (step.kind == TouchStep::Kind::Touch) {
                eng::Input::simulate(step.down, step.position);
            } else if (step.kind == TouchStep::Kind::Tap) {
                std::string why;
                eng::World* world = eng::World::current();
                // Worked out when the tap is played, not when the script is loaded, because the
                // object may appear, move or be covered in between.
                const auto at = world ? tapPosition(*world, step.target, why) : std::nullopt;
                if (!at) {
                    eng::log::error(stepAt(m_file, step.index) + "tap at frame " +
                                    std::to_string(frame) + ": " + why);
                    if (app) app->requestQuit(2);
                    // The remaining steps are dropped, since they would act on a scene that never
                    // got this tap.
                    m_next = m_steps.size();
                    return;
                }
                eng::Input::simulate(true, *at);
                // Lifted at the start of the next frame: a press and a
                // release in one frame would be one edge the buttons never see.
                m_liftAt = frame + 1;
                m_liftPosition = *at;
            } else if (step.kind == TouchStep::Kind::Report) {
                // What a long scenario checks on its way: one run stands for
                // many that would each have to play up to that frame.
                std::string error;
                if (!eng::writeFileAtomically(step.target, buildGameReport().dump(2) + "\n",
                                              error)) {
                    eng::log::error(stepAt(m_file, step.index) + "report at frame " +
                                    std::to_string(frame) + " not written: " + error);
                    // Unlike a failed tap, a report that cannot be written leaves the later steps
                    // in place.
                    if (app) app->requestQuit(1);
                }
            }
        }
    }

private:
    std::vector<TouchStep> m_steps;
    std::string m_file;
    std::size_t m_next = 0;
    long long m_frame = 0;
    // Set while a tap still holds the finger down: the first frame at which it is to be lifted.
    std::optional<long long> m_liftAt;
    eng::Vec2 m_liftPosition{};
};
} // namespace

std::optional<std::vector<TouchStep>> loadTouchScript(const std::string& file, std::string& error) {
    std::string readError;
    const auto text = eng::Resources::readFile(file, readError);
    if (!text) {
        error = "--script " + file + ": " + readError;
        return std::nullopt;
    }
    return parseTouchScript(*text, file, error);
}

// Stops at the first fault, so the caller gets the whole script or none of it. Steps are checked
// in file order and sorted only at the end.
std::optional<std::vector<TouchStep>>
parseTouchScript(const std::string& text, const std::string& file, std::string& error) {
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        error = "--script " + file + ": not JSON (" + e.what() + ")";
        return std::nullopt;
    }
    if (!doc.is_array()) {
        error = "--script " + file +
                ": expected an array of steps, e.g. [{\"frame\": 60, \"tap\": \"MainUI/...\"}]";
        return std::nullopt;
    }
    std::vector<TouchStep> steps;
    for (std::size_t i = 0; i < doc.size(); ++i) {
        const auto& step = doc[i];
        const std::string at = stepAt(file, i);
        // contains must come before the lookup, because indexing a constant JSON object with a key
        // it lacks is undefined. A frame written as 60.0 is a floating-point number to the parser
        // and is refused.
        if (!step.is_object() || !step.contains("frame") || !step["frame"].is_number_integer() ||
            step["frame"].get<long long>() < 0) {
            error = at + "expected an object with \"frame\": a whole number from 0";
            return std::nullopt;
        }
        TouchStep t;
        // Kept because the sort below can move the step away from its place in the file.
        t.index = i;
        t.frame = step["frame"].get<long long>();
        // A step is a touch or exactly one of these actions, each naming its target.
        static const std::pair<const char*, TouchStep::Kind> kActions[] = {
            {"tap", TouchStep::Kind::Tap},
            {"screenshot", TouchStep::Kind::Screenshot},
            {"report", TouchStep::Kind::Report}};
        const char* action = nullptr;
        for (const auto& [key, kind] : kActions) {
            if (!step.contains(key)) continue;
            if (action) {
                error =
                    at + "a step does one of a tap, a screenshot or a report; make it two steps";
                return std::nullopt;
            }
            action = key;
            t.kind = kind;
        }
        if (action) {
            const auto& v = step[action];
            if (!v.is_string() || v.get<std::string>().empty()) {
                const std::string what =
                    t.kind == TouchStep::Kind::Tap ? "an object path such as \"MainUI/TopPanel\""
                    : t.kind == TouchStep::Kind::Screenshot ? "a PNG file name"
                                                            : "a JSON file name";
                error = at + "\"" + action + "\" needs " + what;
                return std::nullopt;
            }
            // A key that goes with another kind of step, such as x beside tap, is an error here,
            // as ignoring it would hide a mistake in the script.
            for (const auto& [key, value] : step.items()) {
                if (key != "frame" && key != action) {
                    error = at + "key '" + key + "' does not go with \"" + action +
                            "\"; a step has a frame and one of a touch (down, x, y), a tap, a "
                            "screenshot or a report";
                    return std::nullopt;
                }
            }
            t.target = v.get<std::string>();
        } else {
            // A touch key needs both a known name and the right type: "down": 1 is refused because
            // 1 is a number and not a flag.
            for (const auto& [key, value] : step.items()) {
                const bool known = key == "frame" || (key == "down" && value.is_boolean()) ||
                                   ((key == "x" || key == "y") && value.is_number());
                if (!known) {
                    error = at + "key '" + key +
                            "' is not a frame, a down flag (true/false), a coordinate (a number), "
                            "a tap, a screenshot or a report";
                    return std::nullopt;
                }
            }
            // Missing keys mean finger up at 0, 0, so a step with only a frame is a release at the
            // window's corner. The types were checked above; value would throw on a wrong one.
            t.down = step.value("down", false);
            t.position = {step.value("x", 0.0f), step.value("y", 0.0f)};
        }
        steps.push_back(std::move(t));
    }
    // The sort has to be stable: a down and an up that share frame 20 must keep their file order.
    std::stable_sort(steps.begin(), steps.end(),
                     [](const TouchStep& a, const TouchStep& b) { return a.frame < b.frame; });
    return steps;
}

// Finds the object and checks that it is active, turns its centre into window pixels, then asks
// what a touch there would hit. It sends no input itself, and why is written only when the result
// is empty.
std::optional<eng::Vec2> tapPosition(eng::World& world, const std::string& path, std::string& why) {
    eng::GameObject* obj = world.Find(path);
    if (!obj) {
        why = "no object " + path + " (paths start at a root of the scene, e.g. MainUI/TopPanel)";
        return std::nullopt;
    }
    if (!obj->activeInHierarchy()) {
        why = path + " is not active; tap it at a frame where it is shown";
        return std::nullopt;
    }
    const eng::Vec2 screen = eng::ui::Canvas::screenSize();
    eng::Vec2 window{};
    auto* rect = obj->GetComponent<eng::ui::RectTransform>();
    const eng::ui::Canvas* canvas = nullptr;
    // The nearest canvas, on the object itself or above it, decides which conversion is used.
    for (const eng::GameObject* o = obj; o && !canvas; o = o->parent())
        canvas = o->GetComponent<eng::ui::Canvas>();
    if (rect && canvas && !canvas->isWorldSpace()) {
        const eng::Rect b = rect->worldBounds();
        // Bounds have y going up and the window has y going down. On a screen 1920 high, a rect at
        // y 100 with height 80 has its centre at 140, which becomes 1780.
        window = {b.x + b.width * 0.5f, screen.y - (b.y + b.height * 0.5f)};
    } else {
        eng::Camera* camera = eng::Camera::main();
        if (!camera) {
            why = path + " is in the world and no camera shows it";
            return std::nullopt;
        }
        eng::Vec2 centre{obj->transform().position().x, obj->transform().position().y};
        // The position need not be the middle of a rect, so the bounds replace it where there are
        // some.
        if (rect) {
            const eng::Rect b = rect->worldBounds();
            centre = {b.x + b.width * 0.5f, b.y + b.height * 0.5f};
        }
        window =
            camera->worldToScreen(centre, static_cast<int>(screen.x), static_cast<int>(screen.y));
    }
    // The upper limits are exclusive: at a width of 1080, x 1080 is already off the screen.
    if (window.x < 0 || window.y < 0 || window.x >= screen.x || window.y >= screen.y) {
        why = path + " is off the screen (its centre is at " + std::to_string(int(window.x)) +
              ", " + std::to_string(int(window.y)) + "); tap it at a frame where it is shown";
        return std::nullopt;
    }
    // The touch goes to the front-most control there; a tap meant for a
    // button under a dialog must not quietly press the dialog instead.
    const auto hits = eng::ui::Canvas::raycastAll(eng::ui::Canvas::screenFromWindow(window));
    // A label's touch goes to the button it sits on, which is what tapping
    // the label means.
    const eng::GameObject* front = hits.empty() ? nullptr : &hits.front()->gameObject();
    // Both directions pass, as the front control may be a child of the target or an ancestor of
    // it. With no hit at all the tap goes ahead, so an object that the raycast does not report can
    // still be aimed at.
    if (front && !isWithin(front, *obj) && !isWithin(obj, *front)) {
        why = path + " is covered by " + pathOf(*front) +
              ", which would take the touch; tap at a frame after it has gone";
        return std::nullopt;
    }
    return window;
}

// The steps must already be in frame order, as parseTouchScript returns them, because the player
// does not sort. The object is made persistent so that the script plays on across scene changes.
void playTouchScript(eng::World& world, std::vector<TouchStep> steps, const std::string& file) {
    auto& obj = world.CreateObject("TouchScript");
    world.DontDestroyOnLoad(obj);
    obj.AddComponent<TouchScriptPlayer>(std::move(steps), file);
}
