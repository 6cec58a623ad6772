#pragma once
// The game state as JSON, for --report: what tests and reviewers read after
// a headless run.

#include <nlohmann/json.hpp>

nlohmann::ordered_json buildGameReport();
