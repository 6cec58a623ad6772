#pragma once
// Writing a file so that a crash or power cut leaves either the old content
// or the new, never a mix: write a temporary file beside it, flush and fsync
// it, rename it over the old one, fsync the directory.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace eng {

struct AtomicWriteOptions {
    // Keep the file being replaced as "<name>.bak" (itself replaced atomically). Only once the
    // new content is safely in its temporary file, so a failed write leaves the backup as it
    // was: it is always the good save before the current one.
    bool keepBackup = false;
    // Keep "<name>.sum" (CheckedFile.h) naming the versions a reader may meet, in an order
    // that lets a save cut off at any point still read as good. A file that does not match
    // the sidecar is not made the backup.
    bool checksum = false;
};

bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         std::string& error, AtomicWriteOptions options = {});

// Tests stand in for a crash: the hook is asked at each step of writeFileAtomically ("temp
// written", "sidecar in flight", "backup staged", "file renamed", "backup renamed", "synced")
// and, when it answers true, the write stops there as a killed process would, cleaning up
// nothing. An empty hook removes it.
void setCrashPointForTesting(std::function<bool(std::string_view step)> hook);

// Moves a file that does not read out of the way under a new name
// ("<name>.bad-<n>"), never overwriting an earlier one. Returns the new path,
// or an empty path when the move failed.
std::filesystem::path quarantineFile(const std::filesystem::path& path, std::string& error);

// Removes a file written by writeFileAtomically together with everything
// that keeps a copy of it: its backup, its checksum file, the temporary
// files of a save cut off midway and every copy moved aside as damaged.
// Nothing left behind could bring the content back. False with error set
// when something could not be removed (the rest is removed all the same).
bool removeFileAndCopies(const std::filesystem::path& path, std::string& error);

} // namespace eng
