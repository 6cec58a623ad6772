#include "engine/prefs/PlayerPrefs.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/CheckedFile.h"
#include "engine/platform/Device.h"
#include "engine/res/Resources.h"

namespace eng {
namespace {
struct Store {
    bool loaded = false;
    std::filesystem::path file;
    nlohmann::json values = nlohmann::json::object();
};
Store& store() {
    static Store s;
    return s;
}

std::filesystem::path storeFile() {
    auto& s = store();
    if (!s.file.empty()) return s.file;
    return Device::persistentDataPath() / "prefs.json";
}

nlohmann::json& values() {
    auto& s = store();
    if (!s.loaded) {
        s.loaded = true;
        s.values = nlohmann::json::object();
        // The file, else its backup; what fails either way is moved aside and logged.
        loadWithBackup(storeFile(), "preference", [&](const std::string& text, std::string& error) {
            auto doc = nlohmann::json::parse(text, nullptr, false);
            if (doc.is_discarded() || !doc.is_object()) {
                error = "not a JSON object";
                return false;
            }
            s.values = std::move(doc);
            return true;
        });
    }
    return s.values;
}
} // namespace

std::int32_t PlayerPrefs::GetInt(const std::string& key, std::int32_t defaultValue) {
    auto& v = values();
    auto it = v.find(key);
    if (it == v.end()) return defaultValue;
    if (!it->is_number()) {
        log::error("preference " + key + " in " + storeFile().string() + " is " +
                   std::string(it->type_name()) + ", not a number; " +
                   std::to_string(defaultValue) + " is used");
        return defaultValue;
    }
    // A hand-edited file can hold any number: only whole numbers an int32 holds are taken, as
    // converting any other is undefined or silently wrong. Such a number is no value at all
    // and is dropped, so the next save writes a good store and a chooser keyed on HasKey
    // (the first-start language) asks again.
    const double d = it->get<double>();
    if (std::trunc(d) == d && d >= std::numeric_limits<std::int32_t>::min() &&
        d <= std::numeric_limits<std::int32_t>::max())
        return static_cast<std::int32_t>(d);
    log::error("preference " + key + " in " + storeFile().string() + " is " + it->dump() +
               ", not a 32-bit whole number; removed, and " + std::to_string(defaultValue) +
               " is used");
    v.erase(it);
    return defaultValue;
}

void PlayerPrefs::SetInt(const std::string& key, std::int32_t value) { values()[key] = value; }

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    auto& v = values();
    auto it = v.find(key);
    if (it == v.end()) return defaultValue;
    if (!it->is_string()) {
        // Left in place: a record written by hand as JSON rather than text is still the
        // player's, and whoever reads it decides.
        log::error("preference " + key + " in " + storeFile().string() + " is " +
                   std::string(it->type_name()) + ", not text; \"" + defaultValue + "\" is used");
        return defaultValue;
    }
    return it->get<std::string>();
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    values()[key] = value;
}

bool PlayerPrefs::HasKey(const std::string& key) { return values().contains(key); }
void PlayerPrefs::DeleteKey(const std::string& key) { values().erase(key); }
void PlayerPrefs::DeleteAll() { values() = nlohmann::json::object(); }

bool PlayerPrefs::Save() {
    std::string error;
    // Bytes that are not UTF-8 would make dump() throw and lose the whole
    // save; they are written as replacement characters instead.
    const std::string text =
        values().dump(1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (!writeFileAtomically(storeFile(), text, error, {.keepBackup = true, .checksum = true})) {
        log::error("preferences not saved: " + error);
        return false;
    }
    return true;
}

void PlayerPrefs::setFile(std::filesystem::path file) {
    store().file = std::move(file);
    unload();
}

std::filesystem::path PlayerPrefs::file() { return storeFile(); }

void PlayerPrefs::unload() {
    store().loaded = false;
    store().values = nlohmann::json::object();
}

} // namespace eng
