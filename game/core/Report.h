#pragma once
// The game state as JSON, for --report: what tests and reviewers read after
// a headless run.
//
// Besides the game state it lists what the player sees at exit: "windows",
// the class names of the open main-screen windows (BaseUI), and "dialogs",
// the main screen's dialogs that are shown (active and on the screen, not
// parked out of sight). Layers above the game state add their own parts with
// addReportSection.

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

nlohmann::ordered_json buildGameReport();

// Adds key to every later report, filled by section when the report is
// built (leaving it null leaves the key out). A key added again is replaced;
// a null section removes it.
using ReportSection = std::function<void(nlohmann::ordered_json& value)>;
void addReportSection(const std::string& key, ReportSection section);
