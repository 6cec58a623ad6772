#pragma once
// Save files that can tell damage from content. Beside a file written with
// AtomicWriteOptions::checksum sits "<file>.sum", a few lines of text naming
// the CRC-32 and length of each version the loader may meet under the file's
// two names (the file and its backup "<file>.bak"). The file's own bytes are
// untouched, so its format stays what it always was. docs/saving.md gives the
// format, the write order and why an interrupted save is never taken for
// damage.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct FileSum {
    std::uint32_t crc = 0; // CRC-32 as zip and PNG use it
    std::uint64_t size = 0;
    bool operator==(const FileSum&) const = default;
};
FileSum fileSum(std::string_view bytes);

// "<file>.sum"; a backup "<file>.bak" shares its file's.
std::filesystem::path checksumPathFor(const std::filesystem::path& file);

std::string formatChecksums(const std::vector<FileSum>& sums);
// Only text formatChecksums could have written is accepted: the sidecar is checked as
// strictly as the file it vouches for.
std::optional<std::vector<FileSum>> parseChecksums(std::string_view text, std::string& error);

// What a sidecar says.
struct Checksums {
    enum class State {
        None,    // no sidecar: a file from before checksums, checked by its format only
        Good,    // sums holds the versions that may be met
        Damaged, // the sidecar itself does not read; error says why
    };
    State state = State::None;
    std::vector<FileSum> sums;
    std::string error;

    // True when these bytes may be read: always without a (readable) sidecar.
    bool vouchesFor(std::string_view bytes) const;
};
Checksums readChecksums(const std::filesystem::path& sidecar);

// The whole of file when it is a regular file the sidecar vouches for; otherwise nothing,
// with problem saying why (missing, a FIFO, a checksum no line names, ...).
std::optional<std::string> readCheckedFile(const std::filesystem::path& file, const Checksums& sums,
                                           std::string& problem);

// Reads file, else its backup, each checked against the sidecar and then by accept (the
// caller's decoding, false with a reason). A candidate that exists but fails is moved aside
// ("<name>.bad-N", never overwriting one) and logged as "<label> file ... does not read";
// so is a damaged sidecar, after which the files are checked by accept alone.
struct BackupLoad {
    std::optional<std::string> bytes;
    std::filesystem::path from; // which of the two names the bytes came from
    int movedAside = 0;         // candidates that existed but were refused
};
BackupLoad loadWithBackup(const std::filesystem::path& file, std::string_view label,
                          const std::function<bool(const std::string&, std::string&)>& accept);

} // namespace eng
