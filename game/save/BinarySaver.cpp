#include "game/save/BinarySaver.h"

#include "engine/nrbf/Value.h"
#include "engine/platform/AtomicFile.h"
#include "engine/res/Resources.h"
#include "game/save/ArchiveCodec.h"

bool BinarySaver::SerializeObject(const Archive& archive, const std::filesystem::path& path,
                                  std::string& error) {
    std::string bytes;
    try {
        bytes = encodeArchive(archive);
    } catch (const eng::nrbf::Error& e) {
        // A record that cannot be written must not take the game down, and
        // the file on disk stays as it was.
        error = std::string("the archive could not be encoded: ") + e.what();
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
