#include "game/save/BinarySaver.h"

#include "engine/platform/AtomicFile.h"
#include "engine/res/Resources.h"
#include "game/save/ArchiveCodec.h"

bool BinarySaver::SerializeObject(const Archive& archive, const std::filesystem::path& path,
                                  std::string& error) {
    const std::string bytes = encodeArchive(archive);
    if (bytes.empty()) {
        error = "the archive could not be encoded";
        return false;
    }
    return eng::writeFileAtomically(path, bytes, error, {.keepBackup = true});
}

std::optional<Archive> BinarySaver::DeserializeObject(const std::filesystem::path& path,
                                                      std::string& error) {
    auto bytes = eng::Resources::readFile(path);
    if (!bytes) {
        error = "cannot read " + path.string();
        return std::nullopt;
    }
    return decodeArchive(*bytes, error);
}

bool BinarySaver::hasFile(const std::filesystem::path& path) const {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}
