#pragma once
// Writing a file so that a crash or power cut leaves either the old content
// or the new, never a mix: write a temporary file beside it, flush and fsync
// it, rename it over the old one, fsync the directory.

#include <filesystem>
#include <string>
#include <string_view>

namespace eng {

struct AtomicWriteOptions {
    // Keep the file being replaced as "<name>.bak" (itself replaced atomically).
    bool keepBackup = false;
};

bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         std::string& error, AtomicWriteOptions options = {});

// Moves a file that does not read out of the way under a new name
// ("<name>.bad-<n>"), never overwriting an earlier one. Returns the new path,
// or an empty path when the move failed.
std::filesystem::path quarantineFile(const std::filesystem::path& path, std::string& error);

} // namespace eng
