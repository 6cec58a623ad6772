#include "engine/platform/AtomicFile.h"

#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"
#include "engine/platform/CheckedFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace eng {
namespace {
std::string sysError(const std::string& what, const std::filesystem::path& p) {
    return what + " " + p.string() + ": " + std::strerror(errno);
}

bool writeAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

bool syncDirectory(const std::filesystem::path& dir) {
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

std::function<bool(std::string_view)>& crashHook() {
    static std::function<bool(std::string_view)> hook;
    return hook;
}

bool crashesAt(std::string_view step) {
    return crashHook() && crashHook()(step);
}

// Writes and fsyncs "<path>.tmp"; the caller renames it into place.
bool writeTemp(const std::filesystem::path& tmp, std::string_view bytes, std::string& error) {
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = sysError("cannot create", tmp);
        return false;
    }
    if (!writeAll(fd, bytes) || ::fsync(fd) != 0) {
        error = sysError("cannot write", tmp);
        ::close(fd);
        ::unlink(tmp.c_str());
        return false;
    }
    if (::close(fd) != 0) {
        error = sysError("cannot close", tmp);
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}

std::filesystem::path withSuffix(const std::filesystem::path& p, const char* suffix) {
    std::filesystem::path out = p;
    out += suffix;
    return out;
}

// A small file replaced in one step, durable when this returns true.
bool replaceFile(const std::filesystem::path& path, std::string_view bytes, std::string& error) {
    const auto tmp = withSuffix(path, ".tmp");
    if (!writeTemp(tmp, bytes, error)) return false;
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        error = sysError("cannot replace", path);
        ::unlink(tmp.c_str());
        return false;
    }
    if (!syncDirectory(path.parent_path())) {
        error = sysError("cannot sync directory", path.parent_path());
        return false;
    }
    return true;
}

// The sum of what is at p now, when the sidecar vouches for it (or there is no usable
// sidecar): the same test the loader applies, so whatever it would have read stays readable.
std::optional<FileSum> vouchedSum(const std::filesystem::path& p, const Checksums& sums) {
    FileRead r = readRegularFile(p);
    if (!r.ok() || !sums.vouchesFor(r.bytes)) return std::nullopt;
    return fileSum(r.bytes);
}

void addUnique(std::vector<FileSum>& sums, const std::optional<FileSum>& s) {
    if (s && std::find(sums.begin(), sums.end(), *s) == sums.end()) sums.push_back(*s);
}
} // namespace

bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         std::string& error, AtomicWriteOptions options) {
    const auto dir = path.parent_path();
    std::error_code ec;
    if (!dir.empty()) std::filesystem::create_directories(dir, ec);
    const auto tmp = withSuffix(path, ".tmp");
    const auto backup = withSuffix(path, ".bak");
    const auto staged = withSuffix(path, ".bak.tmp");
    const auto sidecar = checksumPathFor(path);

    // What the current file and backup are worth, before anything changes.
    Checksums before;
    std::optional<FileSum> current, previous;
    if (options.checksum) {
        before = readChecksums(sidecar);
        current = vouchedSum(path, before);
        previous = vouchedSum(backup, before);
    }
    const FileSum next = fileSum(bytes);

    if (!writeTemp(tmp, bytes, error)) return false;
    if (crashesAt("temp written")) return false;

    if (options.checksum) {
        // In flight: every version either name may hold until the save completes.
        std::vector<FileSum> inFlight{next};
        addUnique(inFlight, current);
        addUnique(inFlight, previous);
        std::string why;
        if (!replaceFile(sidecar, formatChecksums(inFlight), why)) {
            error = "cannot write the checksum file: " + why;
            ::unlink(tmp.c_str());
            return false;
        }
        if (crashesAt("sidecar in flight")) return false;
    }

    // The backup is a hard link to the current file, put in place by rename once the new file
    // is, so at every moment some backup exists. A current file the sidecar does not vouch
    // for is damaged and never becomes the backup.
    bool rotated = false;
    if (options.keepBackup) {
        const bool worthKeeping =
            options.checksum ? current.has_value() : std::filesystem::is_regular_file(path, ec);
        ::unlink(staged.c_str());
        rotated = worthKeeping && ::link(path.c_str(), staged.c_str()) == 0;
        if (crashesAt("backup staged")) return false;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        error = sysError("cannot replace", path);
        ::unlink(tmp.c_str());
        if (rotated) ::unlink(staged.c_str());
        return false;
    }
    if (crashesAt("file renamed")) return false;
    if (rotated) {
        // When the backup already is the current file (a crash between these renames, or an
        // older build's failed save), rename succeeds without doing anything: remove the
        // staged link either way.
        rotated = ::rename(staged.c_str(), backup.c_str()) == 0;
        ::unlink(staged.c_str());
        if (crashesAt("backup renamed")) return false;
    }
    if (!syncDirectory(dir)) {
        error = sysError("cannot sync directory", dir);
        return false;
    }
    if (crashesAt("synced")) return false;

    if (options.checksum) {
        std::vector<FileSum> after{next};
        addUnique(after, rotated ? current : options.keepBackup ? previous : std::nullopt);
        std::string why;
        // The save itself is complete: the in-flight sidecar still vouches for it, only with
        // one version more than needed.
        if (!replaceFile(sidecar, formatChecksums(after), why))
            log::warn("checksum file " + sidecar.string() + " not trimmed: " + why);
    }
    return true;
}

void setCrashPointForTesting(std::function<bool(std::string_view step)> hook) {
    crashHook() = std::move(hook);
}

std::filesystem::path quarantineFile(const std::filesystem::path& path, std::string& error) {
    std::error_code ec;
    for (int n = 1; n < 10000; ++n) {
        std::filesystem::path target = path;
        target += ".bad-" + std::to_string(n);
        if (std::filesystem::exists(target, ec)) continue;
        // link + unlink instead of rename: rename would replace a file that
        // appeared in between, and a quarantined save must never be lost.
        if (::link(path.c_str(), target.c_str()) != 0) {
            if (errno == EEXIST) continue;
            error = sysError("cannot move aside", path);
            return {};
        }
        ::unlink(path.c_str());
        syncDirectory(path.parent_path());
        return target;
    }
    error = "too many files moved aside for " + path.string();
    return {};
}

namespace {
// What follows "<name>." in the files that keep a copy of <name>: the
// backup, the sidecar, the strays of a cut-off save, and anything moved aside
// ("bad-3", "bak.bad-1", "sum.bad-2").
bool isCopySuffix(std::string_view rest) {
    for (std::string_view exact : {"bak", "sum", "tmp", "bak.tmp", "sum.tmp"})
        if (rest == exact) return true;
    for (std::string_view lead : {"bak.", "sum."})
        if (rest.starts_with(lead)) rest.remove_prefix(lead.size());
    if (!rest.starts_with("bad-")) return false;
    rest.remove_prefix(4);
    return !rest.empty() &&
           std::all_of(rest.begin(), rest.end(), [](char c) { return c >= '0' && c <= '9'; });
}
} // namespace

bool removeFileAndCopies(const std::filesystem::path& path, std::string& error) {
    const std::filesystem::path dir = path.has_parent_path() ? path.parent_path() : ".";
    const std::string name = path.filename().string();
    std::vector<std::filesystem::path> doomed;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        const std::string file = entry.path().filename().string();
        if (file == name ||
            (file.size() > name.size() + 1 && file.starts_with(name) && file[name.size()] == '.' &&
             isCopySuffix(std::string_view(file).substr(name.size() + 1))))
            doomed.push_back(entry.path());
    }
    if (ec && ec != std::errc::no_such_file_or_directory) {
        error = "cannot list " + dir.string() + ": " + ec.message();
        return false;
    }
    bool ok = true;
    for (const auto& file : doomed) {
        std::filesystem::remove(file, ec);
        if (ec) {
            if (ok) error = "cannot remove " + file.string() + ": " + ec.message();
            ok = false;
        }
    }
    syncDirectory(dir);
    return ok;
}

} // namespace eng
