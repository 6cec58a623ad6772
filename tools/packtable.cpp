// Packs a spreadsheet (CSV, first row the column names) into the data file
// the game ships: a small JSON document that names its table kind, so a
// file of the wrong kind is recognised and refused at load time.
//
//   sw_packtable KIND INPUT.csv OUTPUT.assetbundle

#include <cstdio>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>

#include "engine/res/Csv.h"
#include "engine/res/Resources.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: sw_packtable KIND INPUT.csv OUTPUT\n";
        return 2;
    }
    const std::string kind = argv[1];
    auto text = eng::Resources::readFile(argv[2]);
    if (!text) {
        std::cerr << "sw_packtable: cannot read " << argv[2] << "\n";
        return 1;
    }
    std::string error;
    auto rows = eng::parseCsv(*text, error);
    if (!rows) {
        std::cerr << "sw_packtable: " << argv[2] << ": " << error << "\n";
        return 1;
    }
    if (rows->empty()) {
        std::cerr << "sw_packtable: " << argv[2] << " has no header row\n";
        return 1;
    }
    nlohmann::json doc;
    doc["format"] = "scoopworks-table";
    doc["version"] = 1;
    doc["kind"] = kind;
    doc["columns"] = (*rows)[0];
    nlohmann::json data = nlohmann::json::array();
    for (std::size_t i = 1; i < rows->size(); ++i) data.push_back((*rows)[i]);
    doc["rows"] = std::move(data);
    const std::string tmp = std::string(argv[3]) + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << doc.dump();
        if (!out) {
            std::cerr << "sw_packtable: cannot write " << tmp << "\n";
            return 1;
        }
    }
    if (std::rename(tmp.c_str(), argv[3]) != 0) {
        std::cerr << "sw_packtable: cannot replace " << argv[3] << "\n";
        return 1;
    }
    return 0;
}
