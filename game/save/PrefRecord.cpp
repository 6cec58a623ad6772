/*
 * Reads one JSON object from the preference store and hands out its fields as checked values. The
 * constructor parses the text once into doc_; each getter then looks its field up with find, tests
 * type and range, and returns the value or the caller's fallback. Refused values go through
 * refuse, so their log lines share one form. Nothing is written back to the store.
 */
#include "game/save/PrefRecord.h"

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"

#include <charconv>
#include <cmath>

namespace {
// Keeps a log line short: text over 40 bytes becomes its first 37 plus three dots. The replace
// handler matters because dump would otherwise throw on invalid UTF-8.
std::string shown(const nlohmann::json& v) {
    std::string s = v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (s.size() > 40) s = s.substr(0, 37) + "...";
    return s;
}

// to_chars gives the shortest text that reads back as the same double, where to_string would print
// 0.0000001 as 0.000000.
std::string formatReal(double v) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::to_string(v);
}
} // namespace

PrefRecord::PrefRecord(std::string key) : key_(std::move(key)) {
    using P = eng::PlayerPrefs;
    // Something other than text under the key has been logged by GetString; like an empty
    // text it is no record at all.
    const std::string text = P::GetString(key_, "");
    if (text.empty()) return;
    present_ = true;
    // With exceptions off, malformed text yields a discarded value, which is not an object either,
    // so both cases end in the branch below and doc_ stays an empty object.
    auto doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object()) {
        eng::log::error("preference record " + key_ + " in " + P::file().string() +
                        " is not a JSON object; its fields keep their defaults");
        return;
    }
    doc_ = std::move(doc);
}

const nlohmann::json* PrefRecord::find(const char* field) const {
    auto it = doc_.find(field);
    return it == doc_.end() ? nullptr : &*it;
}

void PrefRecord::refuse(const char* field, const nlohmann::json& v, const std::string& why,
                        const std::string& used) const {
    eng::log::error("preference " + key_ + "." + field + " in " +
                    eng::PlayerPrefs::file().string() + " is " + shown(v) + ", " + why + "; " +
                    used + " is used instead");
}

bool PrefRecord::number(const char* field, const nlohmann::json& v, double& out) const {
    if (v.is_number()) {
        out = v.get<double>();
        return true;
    }
    if (!v.is_string()) return false;
    const std::string& s = v.get_ref<const std::string&>();
    const char* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data(), end, out);
    // The whole text must be used up: "40" gives 40, but "40x" stops early and is refused.
    if (ec != std::errc() || ptr != end || s.empty()) return false;
    eng::log::warn("preference " + key_ + "." + field + " is the text " + shown(v) +
                   "; read as the number it spells");
    return true;
}

std::int32_t PrefRecord::int32(const char* field, std::int32_t fallback, std::int32_t min,
                               std::int32_t max) const {
    const nlohmann::json* v = find(field);
    if (!v) return fallback;
    double d = 0;
    if (!number(field, *v, d)) {
        refuse(field, *v, "not a number", std::to_string(fallback));
        return fallback;
    }
    // Checked as a double before any conversion: casting one outside the range is undefined.
    if (!(d >= min && d <= max) || std::trunc(d) != d) {
        refuse(field, *v,
               "not a whole number from " + std::to_string(min) + " to " + std::to_string(max),
               std::to_string(fallback));
        return fallback;
    }
    return static_cast<std::int32_t>(d);
}

float PrefRecord::real(const char* field, float fallback, float min, float max) const {
    const nlohmann::json* v = find(field);
    if (!v) return fallback;
    double d = 0;
    if (!number(field, *v, d)) {
        refuse(field, *v, "not a number", formatReal(fallback));
        return fallback;
    }
    // Text such as "nan" or "inf" can get through number(), and this test stops it. The bounds are
    // floats, so the cast below stays in range.
    if (!(d >= min && d <= max)) {
        refuse(field, *v, "not a number from " + formatReal(min) + " to " + formatReal(max),
               formatReal(fallback));
        return fallback;
    }
    return static_cast<float>(d);
}

bool PrefRecord::flag(const char* field, bool fallback) const {
    const nlohmann::json* v = find(field);
    if (!v) return fallback;
    if (v->is_boolean()) return v->get<bool>();
    // Any nonzero number is true, 0.5 included. Text is not converted here, so "1" in quotes is
    // refused.
    if (v->is_number()) return v->get<double>() != 0.0;
    refuse(field, *v, "not true or false", fallback ? "true" : "false");
    return fallback;
}

std::string PrefRecord::text(const char* field, std::string fallback) const {
    const nlohmann::json* v = find(field);
    if (!v) return fallback;
    if (v->is_string()) return v->get<std::string>();
    refuse(field, *v, "not text", "\"" + fallback + "\"");
    return fallback;
}
