#pragma once
// Reading the fields of a content file (a component in a scene or template,
// an entry of a data table) so that a bad value is caught where it is
// written. A missing key keeps the value the caller already has; a present
// key of the wrong kind is an error naming the file, the place in it and the
// key, and the load that asked refuses instead of running with a default:
//
//   Scenes/game.json: node 'GameMgr/Belt', component Image, key 'color':
//   expected "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] in 0..1, got 12
//
// Keys nobody read are reported too, so a misspelt key is not silently a
// default either.

#include <concepts>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"

namespace eng {

// The problems found in one load, each a whole line.
class ContentErrors {
public:
    void error(std::string message) { m_errors.push_back(std::move(message)); }
    void warning(std::string message) { m_warnings.push_back(std::move(message)); }
    bool failed() const { return !m_errors.empty(); }
    const std::vector<std::string>& errors() const { return m_errors; }
    const std::vector<std::string>& warnings() const { return m_warnings; }
    // The first error and how many follow it: one line for a failure path
    // that has room for one.
    std::string summary() const;
    // Every warning to the log (errors go up the failure path instead).
    void logWarnings() const;

private:
    std::vector<std::string> m_errors;
    std::vector<std::string> m_warnings;
};

// A value as a message shows it: 12, "1800", [1,2]; long ones by their shape
// ("an array of 40"), so a message stays one line.
std::string describeJson(const nlohmann::json& value);

class FieldReader {
public:
    enum class Unread { Error, Warning };

    // where starts every message: "Scenes/game.json: node 'GameMgr', component GameMgr".
    // A non-object value reads as if empty, after one error saying so.
    FieldReader(const nlohmann::json& fields, std::string where, ContentErrors& errors);

    const nlohmann::json& json() const { return *m_fields; }
    bool has(std::string_view key) const;

    // true when the key was there and stored in out; false when it is missing
    // (out untouched) or wrong (out untouched, an error recorded).
    bool read(std::string_view key, bool& out);
    bool read(std::string_view key, float& out);
    bool read(std::string_view key, double& out);
    bool read(std::string_view key, std::string& out);
    bool read(std::string_view key, Vec2& out);
    // [x, y] or [x, y, z]; without z, out.z is kept.
    bool read(std::string_view key, Vec3& out);
    bool read(std::string_view key, Color& out);
    bool read(std::string_view key, std::vector<std::string>& out);
    // (bool& takes the overload above, not this one.)
    template <std::integral T> bool read(std::string_view key, T& out) {
        const nlohmann::json* v = take(key);
        if (!v) return false;
        if (v->is_number_unsigned()) {
            if (const auto u = v->get<std::uint64_t>(); std::in_range<T>(u)) {
                out = static_cast<T>(u);
                return true;
            }
        } else if (v->is_number_integer()) {
            if (const auto i = v->get<std::int64_t>(); std::in_range<T>(i)) {
                out = static_cast<T>(i);
                return true;
            }
        }
        fail(key, "a whole number from " + std::to_string(std::numeric_limits<T>::min()) + " to " +
                      std::to_string(std::numeric_limits<T>::max()));
        return false;
    }

    // An enumeration by name or, when byNumber, by its number.
    template <class E>
    bool readEnum(std::string_view key, E& out,
                  std::initializer_list<std::pair<std::string_view, E>> names,
                  bool byNumber = true) {
        const nlohmann::json* v = take(key);
        if (!v) return false;
        for (const auto& [name, value] : names) {
            if ((v->is_string() && v->get_ref<const std::string&>() == name) ||
                (byNumber && v->is_number_integer() &&
                 v->get<std::int64_t>() == static_cast<std::int64_t>(value))) {
                out = value;
                return true;
            }
        }
        std::string expected = "one of ";
        bool first = true;
        for (const auto& [name, value] : names) {
            if (!first) expected += ", ";
            first = false;
            expected += name;
        }
        if (byNumber) expected += " (or its number)";
        fail(key, expected);
        return false;
    }

    // A value the caller interprets itself; the key counts as read. nullptr
    // when it is missing.
    const nlohmann::json* take(std::string_view key);
    // "<where>, key '<key>': expected <expected>, got <the value>".
    void fail(std::string_view key, std::string_view expected);
    // A message about this reader's place that is not about one value.
    void error(std::string_view message);
    // "<where>, key '<key>'": the start of a message about one key, for
    // problems found after the reader is gone (a reference that resolves
    // at the end of a build).
    std::string place(std::string_view key) const;
    const std::string& where() const { return m_where; }
    // "<where>, key '<key>': <message>".
    void error(std::string_view key, std::string_view message);
    // Where key sits in the outermost reader's object (nested readers add
    // their own key or index), to find the value again later.
    nlohmann::json::json_pointer pointer(std::string_view key) const { return m_at / std::string(key); }

    // A nested object, read field by field through fn; its keys show as
    // "outer.inner". false when missing or not an object (an error).
    bool object(std::string_view key, const std::function<void(FieldReader&)>& fn);
    // Each element of an array of objects through fn, as "key[i].inner".
    bool each(std::string_view key, const std::function<void(FieldReader&)>& fn);

    // Reports every key nobody read. Nested readers report theirs, as
    // errors, when they finish.
    void reportUnread(Unread severity);

private:
    FieldReader(const nlohmann::json& fields, std::string where, std::string prefix,
                nlohmann::json::json_pointer at, ContentErrors& errors);
    std::string keyName(std::string_view key) const { return m_prefix + std::string(key); }

    const nlohmann::json* m_fields;
    std::string m_where;
    std::string m_prefix;
    nlohmann::json::json_pointer m_at;
    ContentErrors* m_errors;
    std::set<std::string, std::less<>> m_read;
};

} // namespace eng
