#pragma once
// Reads and writes the archive file. The file is one binary object stream
// holding the Archive record; writes are crash-safe, keep the previous good
// file as a backup and a checksum of both beside them ("AAAA.sum").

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
    // The archive in the file (or in a backup "<path>.bak"), checked against
    // the checksum file when there is one, or std::nullopt with error set.
    std::optional<Archive> DeserializeObject(const std::filesystem::path& path, std::string& error);
    // The archive at path, else its backup; each file that exists but is
    // damaged is moved aside and logged. std::nullopt when neither reads.
    std::optional<Archive> LoadNewestGood(const std::filesystem::path& path);
    // Anything at all (even something that is not a regular file) at path or
    // its backup: then the player has played before.
    bool hasFile(const std::filesystem::path& path) const;
};
