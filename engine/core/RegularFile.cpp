/*
 * Reads a whole file into memory, but only after the open descriptor has proved to be a regular
 * file. Every outcome comes back as a FileRead: failure builds the unsuccessful ones with a status
 * and a message, and the read loop fills the successful one. The descriptor is closed on each path
 * that leaves after a successful open.
 */
#include "engine/core/RegularFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace eng {
namespace {
std::filesystem::file_type typeOfMode(mode_t mode) {
    using T = std::filesystem::file_type;
    if (S_ISREG(mode)) return T::regular;
    if (S_ISDIR(mode)) return T::directory;
    if (S_ISFIFO(mode)) return T::fifo;
    if (S_ISSOCK(mode)) return T::socket;
    if (S_ISCHR(mode)) return T::character;
    if (S_ISBLK(mode)) return T::block;
    return T::unknown;
}

FileRead failure(FileRead::Status status, std::string error) {
    FileRead r;
    r.status = status;
    r.error = std::move(error);
    return r;
}
} // namespace

std::string describeFileType(std::filesystem::file_type type) {
    using T = std::filesystem::file_type;
    switch (type) {
    case T::regular:
        return "a regular file";
    case T::directory:
        return "a directory";
    case T::fifo:
        return "a FIFO";
    case T::socket:
        return "a socket";
    case T::character:
        return "a character device";
    case T::block:
        return "a block device";
    // Not reached from readRegularFile, since stat and fstat follow links and typeOfMode has no
    // case for them.
    case T::symlink:
        return "a symbolic link";
    default:
        return "not a file";
    }
}

FileRead readRegularFile(const std::filesystem::path& path) {
    // O_NONBLOCK only matters for the open itself: a FIFO opens at once instead of waiting for a
    // writer, and is then refused by the fstat below. Regular files ignore the flag.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT)
            return failure(FileRead::Status::Missing, path.string() + " does not exist");
        // Taken before the stat below, which may overwrite errno.
        const std::string why = std::strerror(errno);
        // A socket cannot be opened at all; say what it is rather than "no such device".
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
            return failure(FileRead::Status::NotRegular,
                           path.string() + " is " + describeFileType(typeOfMode(st.st_mode)) +
                               ", not a regular file");
        return failure(FileRead::Status::Failed, "cannot open " + path.string() + ": " + why);
    }
    struct stat st {};
    // Asks about the descriptor rather than the path, so the answer holds for the very file that
    // is read even if the path is replaced meanwhile.
    if (::fstat(fd, &st) != 0) {
        const std::string why = std::strerror(errno);
        ::close(fd);
        return failure(FileRead::Status::Failed, "cannot read " + path.string() + ": " + why);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return failure(FileRead::Status::NotRegular, path.string() + " is " +
                                                         describeFileType(typeOfMode(st.st_mode)) +
                                                         ", not a regular file");
    }
    FileRead r;
    // The size only saves reallocations; the loop reads until the end, whatever the length turns
    // out to be.
    r.bytes.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[16384];
    for (;;) {
        // A read may return less than the buffer holds, so only 0 means the end. A 40000 byte file
        // typically arrives as 16384, 16384 and 7232 bytes, then 0.
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            // A signal arrived before any data did; nothing is lost by asking again.
            if (errno == EINTR) continue;
            const std::string why = std::strerror(errno);
            ::close(fd);
            // Returns a fresh result, so bytes gathered before the error are dropped.
            return failure(FileRead::Status::Failed, "cannot read " + path.string() + ": " + why);
        }
        r.bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    r.status = FileRead::Status::Ok;
    return r;
}

} // namespace eng
