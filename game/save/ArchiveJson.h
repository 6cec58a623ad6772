#pragma once
// The archive as JSON, every field in file order: what the save tool prints
// and takes back, so players can back up and move saves and tests can set up
// states.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "game/save/Archive.h"

nlohmann::ordered_json archiveToJson(const Archive& archive);
// std::nullopt with error set, naming the field, when a field is missing, of
// the wrong type, out of range for its type or breaks a refusing rule.
std::optional<Archive> archiveFromJson(const nlohmann::json& json, std::string& error);
