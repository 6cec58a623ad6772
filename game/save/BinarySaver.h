#pragma once
// Reads and writes the archive file. The file is one binary object stream
// holding the Archive record; writes are crash-safe and keep the previous
// good file as a backup.

#include <filesystem>
#include <optional>
#include <string>

#include "game/save/Archive.h"

class BinarySaver {
public:
    // Writes the archive, replacing any old file; false with error set when it
    // could not be written (the old file is then untouched).
    bool SerializeObject(const Archive& archive, const std::filesystem::path& path,
                         std::string& error);
    // The archive in the file, or std::nullopt with error set.
    std::optional<Archive> DeserializeObject(const std::filesystem::path& path, std::string& error);
    bool hasFile(const std::filesystem::path& path) const;
};
