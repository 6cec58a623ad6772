#pragma once
// Reading a whole file only when it is a regular file. Opening a FIFO for reading waits for a
// writer, so a data file replaced by one (or by a device) would hang start-up for good; the
// file is opened without waiting and looked at before a byte is read.

#include <filesystem>
#include <string>

namespace eng {

struct FileRead {
    enum class Status {
        Ok,         // bytes hold the whole file
        Missing,    // nothing at the path (a dangling link counts as nothing)
        NotRegular, // a FIFO, directory, socket or device: error names which
        Failed,     // it exists but could not be opened or read: error says why
    };
    Status status = Status::Missing;
    std::string bytes;
    std::string error; // set unless Ok, naming the path: "<path> is a FIFO, not a regular file"

    bool ok() const { return status == Status::Ok; }
};

FileRead readRegularFile(const std::filesystem::path& path);

// "a FIFO", "a directory", "a socket", "a character device", ...: what a path holds when it is
// not a regular file, for messages.
std::string describeFileType(std::filesystem::file_type type);

} // namespace eng
