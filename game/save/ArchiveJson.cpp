#include "game/save/ArchiveJson.h"

#include "game/save/ArchiveRecords.h"

nlohmann::ordered_json archiveToJson(const Archive& a) {
    return saverec::recordToJson(archiveRecord(), a);
}

std::optional<Archive> archiveFromJson(const nlohmann::json& j, std::string& error) {
    Archive a;
    if (!saverec::recordFromJson(archiveRecord(), j, a, "", error)) return std::nullopt;
    // The same rules as a file read by the game, so what the tool writes the
    // game will read back.
    if (!saverec::checkRecord(archiveRecord(), a, "", error)) return std::nullopt;
    return a;
}
