#pragma once
// The archive record as a binary object stream, member for member in the
// order the file has always had.

#include <optional>
#include <string>
#include <string_view>

#include "game/save/Archive.h"

// Throws eng::nrbf::Error when a record cannot be written (invalid UTF-8 text).
std::string encodeArchive(const Archive& archive);
std::optional<Archive> decodeArchive(std::string_view bytes, std::string& error);
