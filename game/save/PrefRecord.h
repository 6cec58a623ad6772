#pragma once
// One preference record: a JSON object kept as text under one key of the
// preference store ("UserData", "AllBuff", ...). prefs.json is a text file a
// player can edit, so every field is checked on the way in: a missing field
// takes its default quietly, as an older record would; a field of the wrong
// type or out of range is refused with a log line naming the record, the
// field and what was used instead, never silently turned into 0.

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

class PrefRecord {
public:
    // Reads the record under key. An unreadable record logs once and reads as
    // one without fields.
    explicit PrefRecord(std::string key);

    // The key holds non-empty text (an unreadable record included): the
    // player has been here before.
    bool present() const { return present_; }

    std::int32_t int32(const char* field, std::int32_t fallback,
                       std::int32_t min = std::numeric_limits<std::int32_t>::min(),
                       std::int32_t max = std::numeric_limits<std::int32_t>::max()) const;
    // Finite and within [min, max]; always within float's range.
    float real(const char* field, float fallback, float min = -std::numeric_limits<float>::max(),
               float max = std::numeric_limits<float>::max()) const;
    // true/false, or a number (0 is false), as older records wrote them.
    bool flag(const char* field, bool fallback) const;
    std::string text(const char* field, std::string fallback) const;

private:
    const nlohmann::json* find(const char* field) const;
    // A number, or text that is exactly one (a hand edit's "40"), as a double.
    bool number(const char* field, const nlohmann::json& v, double& out) const;
    void refuse(const char* field, const nlohmann::json& v, const std::string& why,
                const std::string& used) const;

    std::string key_;
    nlohmann::json doc_ = nlohmann::json::object();
    bool present_ = false;
};
