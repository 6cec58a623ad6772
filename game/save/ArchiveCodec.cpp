#include "game/save/ArchiveCodec.h"

#include "engine/nrbf/Nrbf.h"
#include "game/save/ArchiveRecords.h"

namespace nrbf = eng::nrbf;

// The save classes carry no namespace, as they always have; they belong to
// our own library. Member names, order and types are the tables' rows in
// ArchiveRecords.cpp.

std::string encodeArchive(const Archive& a) {
    const auto bytes = nrbf::write(nrbf::Value(saverec::encodeRecord(archiveRecord(), a)));
    return std::string(bytes.begin(), bytes.end());
}

std::optional<Archive> decodeArchive(std::string_view bytes, std::string& error) {
    try {
        const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
        nrbf::Graph g = nrbf::read({p, bytes.size()});
        if (g.root.kind() != nrbf::Value::Kind::Class || g.root.asClass()->name() != "Archive") {
            error = "the file holds " + g.root.describe() + ", not an archive";
            return std::nullopt;
        }
        Archive a = saverec::decodeRecord(archiveRecord(), g.root);
        // A value no game writes means the file is damaged: refused here, the
        // save manager sets the file aside and tries the backup.
        if (!saverec::checkRecord(archiveRecord(), a, "", error)) return std::nullopt;
        return a;
    } catch (const nrbf::Error& e) {
        error = e.what();
        return std::nullopt;
    }
}
