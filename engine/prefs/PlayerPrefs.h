#pragma once
// The key-value preference store: integers and strings by key, kept in one
// JSON file in the persistent data directory and written crash-safely.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace eng {

class PlayerPrefs {
public:
    static std::int32_t GetInt(const std::string& key, std::int32_t defaultValue = 0);
    static void SetInt(const std::string& key, std::int32_t value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Writes the store to its file; true when it is on disk.
    static bool Save();

    // The file the store lives in ("prefs.json" in the data directory unless set).
    static void setFile(std::filesystem::path file);
    static std::filesystem::path file();
    // Forgets what is in memory; the next read loads the file again.
    static void unload();
};

} // namespace eng
