// scoopworks-save: look at, write and check archive files.
//
//   scoopworks-save dump FILE         print the archive as JSON, every field in order
//   scoopworks-save load JSON FILE    write FILE from JSON (crash-safe, as the game saves)
//   scoopworks-save check FILE        exit 0 when FILE reads as an archive and matches the
//                                     checksum file beside it ("AAAA.sum"), if there is one

#include <iostream>
#include <string>

#include "engine/res/Resources.h"
#include "game/save/ArchiveJson.h"
#include "game/save/BinarySaver.h"

namespace {
int usage() {
    std::cerr << "usage: scoopworks-save dump FILE | load JSON FILE | check FILE\n";
    return 2;
}
} // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string cmd = argv[1];
    BinarySaver saver;
    if ((cmd == "dump" || cmd == "check") && argc == 3) {
        std::string error;
        auto archive = saver.DeserializeObject(argv[2], error);
        if (!archive) {
            std::cerr << "scoopworks-save: " << argv[2] << ": " << error << "\n";
            return 1;
        }
        if (cmd == "dump") std::cout << archiveToJson(*archive).dump(2) << "\n";
        return 0;
    }
    if (cmd == "load" && argc == 4) {
        auto text = eng::Resources::readFile(argv[2]);
        if (!text) {
            std::cerr << "scoopworks-save: cannot read " << argv[2] << "\n";
            return 1;
        }
        auto json = nlohmann::json::parse(*text, nullptr, false);
        if (json.is_discarded()) {
            std::cerr << "scoopworks-save: " << argv[2] << " is not JSON\n";
            return 1;
        }
        std::string error;
        auto archive = archiveFromJson(json, error);
        if (!archive) {
            std::cerr << "scoopworks-save: " << argv[2] << ": " << error << "\n";
            return 1;
        }
        if (!saver.SerializeObject(*archive, argv[3], error)) {
            std::cerr << "scoopworks-save: " << error << "\n";
            return 1;
        }
        return 0;
    }
    return usage();
}
