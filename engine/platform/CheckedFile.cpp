/*
 * Tells damaged save files from good ones with a small text sidecar of CRC-32 and length pairs.
 * formatChecksums writes that text and parseChecksums accepts it only if formatting the result
 * gives the same bytes back. readChecksums turns a sidecar into a Checksums, whose vouchesFor is
 * the test readCheckedFile applies to a file's content. loadWithBackup drives them all: it reads
 * the sidecar once, then tries the file and its backup in that order, and moves aside each
 * candidate that fails.
 */
#include "engine/platform/CheckedFile.h"

#include <array>
#include <charconv>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"
#include "engine/platform/AtomicFile.h"

namespace eng {
namespace {
constexpr std::string_view kHeader = "scoopworks-checksums 1\n";
// One version per line; three at most (the new file, the one it replaces and the backup,
// while a save is in flight).
constexpr std::size_t kMaxSums = 3;

// Takes and returns a finished CRC: the inversion on entry undoes the one on exit, so a result can
// be passed back in with the bytes that follow. A fresh sum starts from 0, and no bytes at all
// give 0.
std::uint32_t crc32Update(std::uint32_t crc, std::string_view bytes) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (unsigned char b : bytes)
        crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

std::string hex8(std::uint32_t v) {
    char buf[9];
    std::snprintf(buf, sizeof buf, "%08x", v);
    return buf;
}

std::string describe(const FileSum& s) {
    return "CRC-32 " + hex8(s.crc) + ", " + std::to_string(s.size) + " bytes";
}
} // namespace

FileSum fileSum(std::string_view bytes) {
    return {crc32Update(0, bytes), bytes.size()};
}

std::filesystem::path checksumPathFor(const std::filesystem::path& file) {
    std::filesystem::path base = file;
    // Both names must lead to one sidecar: "a.dat.bak" loses ".bak" and becomes "a.dat.sum", the
    // same as "a.dat" does.
    if (base.extension() == ".bak") base.replace_extension();
    base += ".sum";
    return base;
}

std::string formatChecksums(const std::vector<FileSum>& sums) {
    std::string text(kHeader);
    for (const FileSum& s : sums)
        text += "crc32 " + hex8(s.crc) + " size " + std::to_string(s.size) + "\n";
    // The sidecar vouches for itself too: a flipped digit must not name another file.
    text += "end " + hex8(crc32Update(0, text)) + "\n";
    return text;
}

std::optional<std::vector<FileSum>> parseChecksums(std::string_view text, std::string& error) {
    if (text.substr(0, kHeader.size()) != kHeader) {
        error =
            "it does not start with \"" + std::string(kHeader.substr(0, kHeader.size() - 1)) + "\"";
        return std::nullopt;
    }
    std::vector<FileSum> sums;
    std::size_t pos = kHeader.size();
    constexpr std::string_view kCrc = "crc32 ", kSize = " size ";
    // The limit lets one line too many through on purpose: a fourth version makes the count 4,
    // which the check below refuses, where stopping at three would hide it.
    while (text.substr(pos, kCrc.size()) == kCrc && sums.size() <= kMaxSums) {
        const std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) break;
        const std::string_view line = text.substr(pos + kCrc.size(), end - pos - kCrc.size());
        // The length test has to come first, because substr throws when its start lies past the
        // end of the line.
        if (line.size() < 8 || line.substr(8, kSize.size()) != kSize) break;
        FileSum sum;
        const char* first = line.data();
        const char* last = line.data() + line.size();
        // All eight characters must be hex digits. Capitals pass here, but hex8 writes lower case,
        // so the comparison with the formatted text refuses them.
        if (std::from_chars(first, first + 8, sum.crc, 16).ptr != first + 8) break;
        const char* digits = first + 8 + kSize.size();
        // A number too large for 64 bits still moves ptr to the end and leaves size at 0. It
        // passes here and is caught later, since it would format as "size 0".
        if (std::from_chars(digits, last, sum.size).ptr != last) break;
        sums.push_back(sum);
        pos = end + 1;
    }
    if (sums.empty() || sums.size() > kMaxSums) {
        error = "it names " + std::to_string(sums.size()) + " versions, not 1 to " +
                std::to_string(kMaxSums);
        return std::nullopt;
    }
    // Whatever the lines parsed to, only the exact text they format to is accepted: no other
    // spelling of a number, no stray byte, and the closing line must match.
    if (formatChecksums(sums) != text) {
        error = "its lines do not match its closing checksum";
        return std::nullopt;
    }
    return sums;
}

bool Checksums::vouchesFor(std::string_view bytes) const {
    // A Damaged sidecar lets everything through just as a missing one does; only a Good list can
    // refuse bytes.
    if (state != State::Good) return true;
    const FileSum s = fileSum(bytes);
    for (const FileSum& known : sums)
        if (known == s) return true;
    return false;
}

Checksums readChecksums(const std::filesystem::path& sidecar) {
    Checksums c;
    FileRead r = readRegularFile(sidecar);
    // Only a missing sidecar leaves the state at None. One that exists but cannot be read is
    // Damaged, so that loadWithBackup moves it aside.
    if (r.status == FileRead::Status::Missing) return c;
    if (!r.ok()) {
        c.state = Checksums::State::Damaged;
        c.error = r.error;
        return c;
    }
    std::string why;
    if (auto sums = parseChecksums(r.bytes, why)) {
        c.state = Checksums::State::Good;
        c.sums = std::move(*sums);
    } else {
        c.state = Checksums::State::Damaged;
        c.error = sidecar.string() + " does not read: " + why;
    }
    return c;
}

std::optional<std::string> readCheckedFile(const std::filesystem::path& file, const Checksums& sums,
                                           std::string& problem) {
    FileRead r = readRegularFile(file);
    if (!r.ok()) {
        problem = std::move(r.error);
        return std::nullopt;
    }
    if (!sums.vouchesFor(r.bytes)) {
        problem = "its " + describe(fileSum(r.bytes)) + " are not among the versions " +
                  checksumPathFor(file).filename().string() + " names: the file is damaged";
        return std::nullopt;
    }
    return std::move(r.bytes);
}

BackupLoad loadWithBackup(const std::filesystem::path& file, std::string_view label,
                          const std::function<bool(const std::string&, std::string&)>& accept) {
    const std::string what(label);
    const auto sidecar = checksumPathFor(file);
    Checksums sums = readChecksums(sidecar);
    if (sums.state == Checksums::State::Damaged) {
        // Without a trustworthy list nothing can be told from damage by its checksum, and
        // refusing every file for it would lose good progress: the format checks decide, and
        // the next save writes a new sidecar.
        std::string moveError;
        const auto moved = quarantineFile(sidecar, moveError);
        log::error(what + " checksum file " + sidecar.string() + " is damaged (" + sums.error +
                   "); kept as " + (moved.empty() ? moveError : moved.string()) + ", and the " +
                   what + " is checked by its format alone");
        // Back to state None, so readCheckedFile accepts whatever it can read and accept has the
        // last word.
        sums = {};
    }
    std::filesystem::path backup = file;
    backup += ".bak";
    BackupLoad result;
    for (const auto& candidate : {file, backup}) {
        std::error_code ec;
        // symlink_status does not follow links, so a dangling link counts as existing and is
        // handled as a failed candidate, not skipped as missing.
        if (!std::filesystem::exists(std::filesystem::symlink_status(candidate, ec))) continue;
        std::string problem;
        auto bytes = readCheckedFile(candidate, sums, problem);
        // accept sees only bytes that passed the checksum test, and the reason it leaves in
        // problem goes into the log line below.
        if (bytes && accept(*bytes, problem)) {
            if (candidate != file)
                log::warn(what + " restored from its backup " + candidate.string());
            result.bytes = std::move(bytes);
            result.from = candidate;
            return result;
        }
        ++result.movedAside;
        std::string moveError;
        const auto moved = quarantineFile(candidate, moveError);
        log::error(what + " file " + candidate.string() + " does not read (" + problem +
                   "); kept as " + (moved.empty() ? moveError : moved.string()));
    }
    // Empty bytes with movedAside at 0 mean there was nothing to load; with 1 or 2, something was
    // there and was refused.
    return result;
}

} // namespace eng
