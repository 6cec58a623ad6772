#include "engine/anim/AnimatorController.h"

#include "engine/core/Log.h"
#include "engine/res/Resources.h"

#include <map>
#include <nlohmann/json.hpp>

namespace eng {

int AnimatorController::indexOf(std::string_view stateName) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

namespace {

bool readTransition(const nlohmann::json& j, AnimatorTransition& tr, std::string& error) {
    if (!j.is_object() || !j.contains("to") || !j["to"].is_string()) {
        error = "a transition needs a state name \"to\"";
        return false;
    }
    tr.to = j["to"].get<std::string>();
    if (auto cs = j.find("conditions"); cs != j.end()) {
        if (!cs->is_array()) {
            error = "\"conditions\" is an array";
            return false;
        }
        for (const auto& cj : *cs) {
            AnimatorCondition c;
            c.parameter = cj.value("parameter", std::string());
            const std::string mode = cj.value("mode", std::string());
            if (mode == "Greater")
                c.mode = ConditionMode::Greater;
            else if (mode == "Less")
                c.mode = ConditionMode::Less;
            else {
                error = "condition mode is Greater or Less, not \"" + mode + "\"";
                return false;
            }
            if (c.parameter.empty()) {
                error = "a condition names its parameter";
                return false;
            }
            c.threshold = cj.value("threshold", 0.0f);
            tr.conditions.push_back(std::move(c));
        }
    }
    if (j.value("onEnd", false)) tr.exitTime = 1.0f;
    if (auto e = j.find("exitTime"); e != j.end()) tr.exitTime = e->get<float>();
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
    st.speed = j.value("speed", 1.0f);
    st.speedParameter = j.value("speedParameter", std::string());
    st.loop = j.value("loop", st.clip ? st.clip->loop : false);
    if (auto ts = j.find("transitions"); ts != j.end()) {
        if (!ts->is_array()) {
            error = "\"transitions\" is an array";
            return false;
        }
        for (const auto& tj : *ts) {
            AnimatorTransition tr;
            if (!readTransition(tj, tr, error)) {
                error = "state \"" + st.name + "\": " + error;
                return false;
            }
            st.transitions.push_back(std::move(tr));
        }
    }
    return true;
}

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
            if (ctl->indexOf(st.name) >= 0) {
                error = "two states are called \"" + st.name + "\"";
                return nullptr;
            }
            ctl->states.push_back(std::move(st));
        }
        for (auto& st : ctl->states)
            for (auto& tr : st.transitions) {
                tr.toIndex = ctl->indexOf(tr.to);
                if (tr.toIndex < 0) {
                    error = "state \"" + st.name + "\": no state \"" + tr.to + "\" to go to";
                    return nullptr;
                }
            }
        if (auto d = doc.find("defaultState"); d != doc.end()) {
            ctl->defaultState = ctl->indexOf(d->get<std::string>());
            if (ctl->defaultState < 0) {
                error = "default state \"" + d->get<std::string>() + "\" does not exist";
                return nullptr;
            }
        }
        if (auto ps = doc.find("parameters"); ps != doc.end()) {
            if (!ps->is_object()) {
                error = "\"parameters\" maps names to numbers";
                return nullptr;
            }
            for (auto it = ps->begin(); it != ps->end(); ++it)
                ctl->parameters.emplace_back(it.key(), it.value().get<float>());
        }
        return ctl;
    } catch (const nlohmann::json::exception& e) {
        error = std::string("bad value in controller: ") + e.what();
        return nullptr;
    }
}

std::shared_ptr<const AnimatorController> AnimatorController::load(std::string_view resourcePath) {
    auto& c = cache();
    if (auto it = c.find(resourcePath); it != c.end()) return it->second;
    auto text = Resources::loadText(resourcePath);
    if (!text) {
        log::error("animator controller not found: " + std::string(resourcePath));
        return nullptr;
    }
    auto doc = nlohmann::json::parse(*text, nullptr, false);
    std::string error = "not JSON";
    auto ctl = doc.is_discarded() ? nullptr : fromJson(doc, error);
    if (!ctl) {
        log::error("animator controller " + std::string(resourcePath) + ": " + error);
        return nullptr;
    }
    c.emplace(std::string(resourcePath), ctl);
    return ctl;
}

void AnimatorController::clearCache() {
    cache().clear();
    AnimationClip::clearCache();
}

} // namespace eng
