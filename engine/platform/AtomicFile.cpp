#include "engine/platform/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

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

bool writeTempAndRename(const std::filesystem::path& path, std::string_view bytes,
                        std::string& error) {
    std::filesystem::path tmp = path;
    tmp += ".tmp";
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
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        error = sysError("cannot replace", path);
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}
} // namespace

bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         std::string& error, AtomicWriteOptions options) {
    const auto dir = path.parent_path();
    std::error_code ec;
    if (!dir.empty()) std::filesystem::create_directories(dir, ec);
    if (options.keepBackup && std::filesystem::is_regular_file(path, ec)) {
        // The backup is a hard link to the current file, swapped in by rename,
        // so at every moment either the old backup or the new one exists.
        std::filesystem::path backup = path;
        backup += ".bak";
        std::filesystem::path link = path;
        link += ".bak.tmp";
        ::unlink(link.c_str());
        if (::link(path.c_str(), link.c_str()) == 0) {
            if (::rename(link.c_str(), backup.c_str()) != 0) ::unlink(link.c_str());
        }
    }
    if (!writeTempAndRename(path, bytes, error)) return false;
    if (!syncDirectory(dir)) {
        error = sysError("cannot sync directory", dir);
        return false;
    }
    return true;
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

} // namespace eng
