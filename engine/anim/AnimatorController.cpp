/*
 * Turns a JSON description into a checked state machine, or into nullptr with one error text. Data
 * flows from load, which reads and parses the resource, to fromJson, which builds the states
 * through readState, and from there to readTransition. Target names become indices only once the
 * last state is in, since a transition may point to a state written further down. Controllers read
 * by load are kept by resource path and shared, while fromJson builds a new one on each call.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/core/FieldReader.h"
#include "engine/core/Log.h"
#include "engine/res/Resources.h"

#include <map>
#include <nlohmann/json.hpp>

namespace eng {

// A linear search that gives -1 for no match; fromJson relies on that both to spot duplicate names
// and to refuse unknown targets. The index is a position in states, so reordering them would break
// each stored toIndex.
int AnimatorController::indexOf(std::string_view stateName) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

namespace {

// A value of the wrong kind names its key: "transition 0, key 'conditions[1].threshold'".
bool failed(const ContentErrors& problems, std::string& error) {
    // Leaves error untouched when nothing went wrong, so callers can run it after their last read.
    if (!problems.failed()) return false;
    error = problems.summary();
    return true;
}

// Fills tr in place and may leave it half filled on false; the caller then drops it.
bool readTransition(const nlohmann::json& j, AnimatorTransition& tr, std::string& error,
                    const std::string& where) {
    if (!j.is_object() || !j.contains("to") || !j["to"].is_string()) {
        error = "a transition needs a state name \"to\"";
        return false;
    }
    // Problems gather here while reading goes on, and are judged once after the last key.
    ContentErrors problems;
    FieldReader r(j, where, problems);
    r.read("to", tr.to);
    r.each("conditions", [&](FieldReader& cj) {
        AnimatorCondition c;
        cj.read("parameter", c.parameter);
        // A missing mode is an error, so a condition can't fall back to Greater unnoticed.
        if (!cj.has("mode"))
            cj.fail("mode", "Greater or Less");
        else
            cj.readEnum("mode", c.mode,
                        {{"Greater", ConditionMode::Greater}, {"Less", ConditionMode::Less}},
                        false);
        if (c.parameter.empty()) cj.fail("parameter", "the name of the parameter it tests");
        cj.read("threshold", c.threshold);
        tr.conditions.push_back(std::move(c));
    });
    bool onEnd = false;
    // Read before exitTime so that an explicit number wins: onEnd true with exitTime 0.75 gives
    // 0.75. An onEnd of false sets nothing.
    if (r.read("onEnd", onEnd) && onEnd) tr.exitTime = 1.0f;
    float exitTime = 0.0f;
    if (r.read("exitTime", exitTime)) tr.exitTime = exitTime;
    // Has to follow the last read, or a valid key not yet asked for would count as unknown.
    r.reportUnread(FieldReader::Unread::Error);
    if (failed(problems, error)) return false;
    // Tests whether an exit time was given, not its value: an exitTime of 0 passes.
    if (tr.conditions.empty() && !tr.exitTime) {
        // It would fire on every frame.
        error = "transition to \"" + tr.to + "\" needs conditions or an exit time";
        return false;
    }
    return true;
}

bool readState(const nlohmann::json& j, AnimatorState& st, std::string& error) {
    if (!j.is_object() || !j.contains("name") || !j["name"].is_string()) {
        error = "a state needs a \"name\"";
        return false;
    }
    st.name = j["name"].get<std::string>();
    if (auto c = j.find("clip"); c != j.end()) {
        if (c->is_string()) {
            st.clip = AnimationClip::load(c->get<std::string>());
            if (!st.clip) {
                error = "state \"" + st.name + "\": clip " + c->get<std::string>() +
                        " could not be read";
                return false;
            }
        } else {
            // An inline clip is edited in a copy, as j is const and a clip without a name takes
            // the state's.
            std::string clipError;
            auto doc = *c;
            if (doc.is_object() && !doc.contains("name")) doc["name"] = st.name;
            st.clip = AnimationClip::fromJson(doc, clipError);
            if (!st.clip) {
                error = "state \"" + st.name + "\": " + clipError;
                return false;
            }
        }
    }
    ContentErrors problems;
    FieldReader r(j, "state \"" + st.name + "\"", problems);
    st.speed = 1.0f;
    r.read("speed", st.speed);
    r.read("speedParameter", st.speedParameter);
    // The clip has to be resolved by now, because its flag is the default that a "loop" key
    // overrides. A state without a clip starts from false.
    st.loop = st.clip ? st.clip->loop : false;
    r.read("loop", st.loop);
    // These three keys are handled by hand, so they are marked as used before the unread ones are
    // reported.
    r.take("name");
    r.take("clip");
    r.take("transitions");
    r.reportUnread(FieldReader::Unread::Error);
    if (failed(problems, error)) return false;
    if (auto ts = j.find("transitions"); ts != j.end()) {
        if (!ts->is_array()) {
            error = "\"transitions\" is an array";
            return false;
        }
        // Keeps the written order, which decides between transitions that could fire together.
        for (std::size_t i = 0; i < ts->size(); ++i) {
            AnimatorTransition tr;
            const std::string where =
                "state \"" + st.name + "\", transition " + std::to_string(i);
            if (!readTransition((*ts)[i], tr, error, where)) {
                // Adds the place only when the message doesn't already start with it. A second
                // transition of "idle" without a target reads: state "idle", transition 1: a
                // transition needs a state name "to".
                if (error.rfind(where, 0) != 0) error = where + ": " + error;
                return false;
            }
            st.transitions.push_back(std::move(tr));
        }
    }
    return true;
}

// std::less<> lets find take a string_view without building a string first.
std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>>& cache() {
    static RootCache<std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>>>
        c;
    return c.get();
}

} // namespace

std::shared_ptr<const AnimatorController> AnimatorController::fromJson(const nlohmann::json& doc,
                                                                       std::string& error) {
    try {
        if (!doc.is_object() || !doc.contains("states") || !doc["states"].is_array() ||
            doc["states"].empty()) {
            error = "a controller needs a \"states\" array with at least one state";
            return nullptr;
        }
        auto ctl = std::make_shared<AnimatorController>();
        for (const auto& sj : doc["states"]) {
            AnimatorState st;
            if (!readState(sj, st, error)) return nullptr;
            // Checked before the push, or the state would find itself.
            if (ctl->indexOf(st.name) >= 0) {
                error = "two states are called \"" + st.name + "\"";
                return nullptr;
            }
            ctl->states.push_back(std::move(st));
        }
        for (auto& st : ctl->states)
            for (auto& tr : st.transitions) {
                tr.toIndex = ctl->indexOf(tr.to);
                // Refusing here means that a returned controller has a valid toIndex in each
                // transition.
                if (tr.toIndex < 0) {
                    error = "state \"" + st.name + "\": no state \"" + tr.to + "\" to go to";
                    return nullptr;
                }
            }
        ContentErrors problems;
        FieldReader r(doc, "controller", problems);
        // Without the key defaultState stays 0, which exists because an empty states array was
        // refused above.
        if (std::string name; r.read("defaultState", name)) {
            ctl->defaultState = ctl->indexOf(name);
            if (ctl->defaultState < 0) {
                error = "default state \"" + name + "\" does not exist";
                return nullptr;
            }
        }
        r.object("parameters", [&](FieldReader& ps) {
            // nlohmann::json sorts object keys, so parameters end up in name order: "level" comes
            // before "snSpeed" however they were written.
            for (auto it = ps.json().begin(); it != ps.json().end(); ++it) {
                float value = 0.0f;
                if (ps.read(it.key(), value)) ctl->parameters.emplace_back(it.key(), value);
            }
        });
        r.take("states");
        r.reportUnread(FieldReader::Unread::Error);
        if (failed(problems, error)) return nullptr;
        return ctl;
    } catch (const nlohmann::json::exception& e) {
        error = std::string("bad value in controller: ") + e.what();
        return nullptr;
    }
}

std::shared_ptr<const AnimatorController> AnimatorController::load(std::string_view resourcePath) {
    auto& c = cache();
    // Only successes are stored, so a path that failed is read, and its error logged, again on the
    // next call.
    if (auto it = c.find(resourcePath); it != c.end()) return it->second;
    auto text = Resources::loadText(resourcePath);
    if (!text) {
        log::error("animator controller not found: " + std::string(resourcePath));
        return nullptr;
    }
    // With exceptions off, bad JSON comes back as a discarded value; error is preset for that
    // case, as fromJson is then not called.
    auto doc = nlohmann::json::parse(*text, nullptr, false);
    std::string error = "not JSON";
    auto ctl = doc.is_discarded() ? nullptr : fromJson(doc, error);
    if (!ctl) {
        log::error(Resources::fileName(resourcePath) + ": " + error);
        return nullptr;
    }
    c.emplace(std::string(resourcePath), ctl);
    return ctl;
}

// Clears the clips too, or a reloaded controller could be handed the old ones. Controllers still
// held elsewhere live on through their shared_ptr.
void AnimatorController::clearCache() {
    cache().clear();
    AnimationClip::clearCache();
}

} // namespace eng
