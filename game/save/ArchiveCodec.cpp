#include "game/save/ArchiveCodec.h"

std::string encodeArchive(const Archive&) { return {}; }
std::optional<Archive> decodeArchive(std::string_view, std::string& error) {
    error = "archive codec missing";
    return std::nullopt;
}
