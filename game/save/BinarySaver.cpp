/*
 * Carries an Archive between memory and disk as one string of bytes: encodeArchive and
 * decodeArchive deal with the content, the engine's file helpers with the files. Loading has two
 * routes. DeserializeObject checks the bytes against the stored checksums and hands the reason for
 * a failure to the caller, while LoadNewestGood lets loadWithBackup choose the file and returns no
 * reason. No state is kept between calls.
 */
#include "game/save/BinarySaver.h"

#include "engine/core/Log.h"
#include "engine/nrbf/Value.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/CheckedFile.h"
#include "game/save/ArchiveCodec.h"

bool BinarySaver::SerializeObject(const Archive& archive, const std::filesystem::path& path,
                                  std::string& error) {
    std::string bytes;
    try {
        // Encoding finishes before the disk is touched, so a throw here leaves nothing half
        // written.
        bytes = encodeArchive(archive);
    } catch (const eng::nrbf::Error& e) {
        // A record that cannot be written must not take the game down, and
        // the file on disk stays as it was.
        error = std::string("the archive could not be encoded: ") + e.what();
        return false;
    }
    return eng::writeFileAtomically(path, bytes, error, {.keepBackup = true, .checksum = true});
}

std::optional<Archive> BinarySaver::DeserializeObject(const std::filesystem::path& path,
                                                      std::string& error) {
    const eng::Checksums sums = eng::readChecksums(eng::checksumPathFor(path));
    auto bytes = eng::readCheckedFile(path, sums, error);
    if (!bytes) return std::nullopt;
    return decodeArchive(*bytes, error);
}

std::optional<Archive> BinarySaver::LoadNewestGood(const std::filesystem::path& path) {
    std::optional<Archive> archive;
    const auto loaded =
        eng::loadWithBackup(path, "archive", [&](const std::string& bytes, std::string& error) {
            // The check is the decoding itself: its result is kept, so accepted bytes need no
            // second pass.
            archive = decodeArchive(bytes, error);
            return archive.has_value();
        });
    if (loaded.movedAside > 0) eng::log::warn("error archive.");
    if (!loaded.bytes) return std::nullopt;
    return archive;
}

bool BinarySaver::hasFile(const std::filesystem::path& path) const {
    std::filesystem::path backup = path;
    backup += ".bak";
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link counts as present; a failed query
    // counts as absent.
    for (const auto& p : {path, backup})
        if (std::filesystem::exists(std::filesystem::symlink_status(p, ec))) return true;
    return false;
}
